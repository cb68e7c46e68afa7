/*
 * Checks, stores and moves the geometry and properties of drawing entities, and derives wrapped
 * text lines, bounding boxes and ellipse parameters from them. A rejected value raises ECadError
 * with a text from cad_messages, while line weights and a negative text width are adjusted
 * instead. Move turns two points into a vector and hands it to the virtual Translate, where each
 * kind shifts its own points. A hatch copies the geometry of its boundary entities, so moving
 * those later leaves the hatch where it was. Through its model space an entity reaches the
 * document's line types and text styles and gets itself removed.
 */
#include "platform/cad/cad_entities.h"

#include "platform/cad/cad_document.h"
#include "platform/cad/cad_messages.h"
#include "platform/cad/cad_patterns.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kv {

namespace {

// Line weights of the drawing format, hundredths of a millimetre.
constexpr int kLineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// Distance of the baselines of two lines of a multi-line text, in character heights.
constexpr double kLinePitch = 5.0 / 3.0;

} // namespace

// All three values are checked before the first assignment, so a throw leaves the old colour
// whole. Without the check the casts would wrap, turning 256 into 0.
void IAcadAcCmColor::SetRGB(int Red, int Green, int Blue) {
    if (Red < 0 || Red > 255 || Green < 0 || Green > 255 || Blue < 0 || Blue > 255)
        throw ECadError(
            cad_messages::InvalidValue(QStringLiteral("RGB %1, %2, %3").arg(Red).arg(Green).arg(Blue)));
    FRed = static_cast<uint8_t>(Red);
    FGreen = static_cast<uint8_t>(Green);
    FBlue = static_cast<uint8_t>(Blue);
}

// --- IAcadEntity ---

IAcadEntity::IAcadEntity(IAcadModelSpace& Owner)
    : FOwner(&Owner), FLinetype(Owner.Document().ActiveLinetype()) {}

// Packs the bytes as $RRGGBB: 255, 128, 0 becomes 0xFF8000. The value is a copy, so changing the
// colour object later has no effect on the entity.
void IAcadEntity::SetTrueColor(const IAcadAcCmColor& Color) {
    FTrueColor = (Color.Red() << 16) | (Color.Green() << 8) | Color.Blue();
}

void IAcadEntity::SetLineWeight(int Weight) {
    if (Weight == acLnWtByLayer || Weight == acLnWtByBlock || Weight == acLnWtByLwDefault) {
        FLineWeight = Weight;
        return;
    }
    // The named special values are negative too, so they must be handled before this test; other
    // negative numbers fall back to the default weight.
    if (Weight < 0) {
        FLineWeight = acLnWtByLwDefault;
        return;
    }
    // The strict comparison keeps the smaller step on a tie: 7 lies between 5 and 9 and becomes 5.
    // Weights above 211 end at 211.
    int best = kLineWeights[0];
    for (int w : kLineWeights)
        if (std::abs(w - Weight) < std::abs(best - Weight)) best = w;
    FLineWeight = best;
}

// The built-in names are recognised in any letter case, but the name is stored as the caller wrote
// it. An unknown name throws and the previous line type stays.
void IAcadEntity::SetLinetype(const QString& Name) {
    const QString upper = Name.toUpper();
    if (upper != QLatin1String("BYLAYER") && upper != QLatin1String("BYBLOCK") &&
        upper != QLatin1String("CONTINUOUS") && !FOwner->Document().HasLinetype(Name))
        throw ECadError(cad_messages::UnknownLinetype(Name));
    FLinetype = Name;
}

// Only the difference of the two points counts, so From need not lie on the entity.
void IAcadEntity::Move(const TCadPoint& From, const TCadPoint& To) {
    Translate(To.X - From.X, To.Y - From.Y, To.Z - From.Z);
}

// Nothing may use this object after Remove returns, because the model space destroys it there.
void IAcadEntity::Delete() {
    FOwner->Remove(this);
}

static void Shift(TCadPoint& P, double DX, double DY, double DZ) {
    P.X += DX;
    P.Y += DY;
    P.Z += DZ;
}

// --- line ---

IAcadLine::IAcadLine(IAcadModelSpace& Owner, const TCadPoint& Start, const TCadPoint& End)
    : IAcadEntity(Owner), FStart(Start), FEnd(End) {}

void IAcadLine::Translate(double DX, double DY, double DZ) {
    Shift(FStart, DX, DY, DZ);
    Shift(FEnd, DX, DY, DZ);
}

// --- text ---

IAcadText::IAcadText(IAcadModelSpace& Owner, const QString& Text, const TCadPoint& InsertionPoint,
                     double Height)
    : IAcadEntity(Owner), FText(Text), FInsertion(InsertionPoint), FAlignmentPoint(InsertionPoint),
      FHeight(0) {
    // Runs the setter's check during construction, so a text with a height of zero or less is
    // never built.
    SetHeight(Height);
}

void IAcadText::SetHeight(double Height) {
    // The negated comparison also rejects NaN, which a test for Height <= 0 would let through.
    if (!(Height > 0)) throw ECadError(cad_messages::InvalidValue(QStringLiteral("Texthöhe %1").arg(Height)));
    FHeight = Height;
}

void IAcadText::SetAlignment(int Alignment) {
    if (Alignment < acAlignmentLeft || Alignment > acAlignmentBottomRight)
        throw ECadError(cad_messages::InvalidValue(QStringLiteral("Textausrichtung %1").arg(Alignment)));
    FAlignment = Alignment;
}

// Both points move together, otherwise an aligned text would lose its position relative to its
// alignment point.
void IAcadText::Translate(double DX, double DY, double DZ) {
    Shift(FInsertion, DX, DY, DZ);
    Shift(FAlignmentPoint, DX, DY, DZ);
}

// --- multi-line text ---

IAcadMText::IAcadMText(IAcadModelSpace& Owner, const TCadPoint& InsertionPoint, double Width,
                       const QString& Text)
    : IAcadEntity(Owner), FInsertion(InsertionPoint), FWidth(Width < 0 ? 0 : Width), FText(Text) {}

void IAcadMText::SetHeight(double Height) {
    if (!(Height > 0)) throw ECadError(cad_messages::InvalidValue(QStringLiteral("Texthöhe %1").arg(Height)));
    FHeight = Height;
}

// GetBoundingBox computes column and row from this number, so it must stay within 1 to 9.
void IAcadMText::SetAttachmentPoint(int Point) {
    if (Point < acAttachmentPointTopLeft || Point > acAttachmentPointBottomRight)
        throw ECadError(cad_messages::InvalidValue(QStringLiteral("Bezugspunkt %1").arg(Point)));
    FAttachment = Point;
}

double IAcadMText::TextWidth(const QString& S) const {
    // The character height of a drawing is the height of capital letters: scale the font so.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return S.size() * FHeight * 0.75; // no font system: an average character width
    QFont font;
    // A style name the document does not know is no error here; the text is then measured in plain
    // Arial.
    const IAcadTextStyle* style = ModelSpace().Document().TextStyles().Find(FStyleName);
    font.setFamily(style ? style->TypeFace() : QStringLiteral("Arial"));
    font.setBold(style && style->Bold());
    font.setItalic(style && style->Italic());
    // The size itself cancels out below, since advance and capital height grow together. With a
    // capital height of 700 and an advance of 1400, a text of height 2.5 is 5 units wide.
    font.setPixelSize(1000);
    QFontMetricsF metrics(font);
    const double cap = metrics.capHeight() > 0 ? metrics.capHeight() : metrics.ascent() * 0.7;
    return metrics.horizontalAdvance(S) * FHeight / cap;
}

QStringList IAcadMText::Lines() const {
    QStringList result;
    // The pair \r\n comes first in the pattern so that it counts as one break, not two. Empty
    // paragraphs are kept, so the result has at least one line even for an empty text.
    const QStringList paragraphs = FText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& paragraph : paragraphs) {
        if (FWidth <= 0) {
            result << paragraph;
            continue;
        }
        // Wrapping collapses runs of spaces and drops leading and trailing ones, whereas the
        // unwrapped branch above keeps the paragraph unchanged.
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A single word wider than FWidth is not split but gets a line of its own; the test
            // for an empty line avoids putting a blank line before it.
            if (!line.isEmpty() && TextWidth(candidate) > FWidth) {
                result << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        // Adds the last, still open line; for an empty paragraph this is the blank line that keeps
        // its place.
        result << line;
    }
    return result;
}

// Three lines of height 2.5 give 2.5 + 2 * 5/3 * 2.5, about 10.83. Lines never returns an empty
// list, so n - 1 cannot become negative.
double IAcadMText::BoundingBoxHeight() const {
    const auto n = Lines().size();
    return FHeight + static_cast<double>(n - 1) * kLinePitch * FHeight;
}

void IAcadMText::GetBoundingBox(TCadPoint& MinPoint, TCadPoint& MaxPoint) const {
    const QStringList lines = Lines();
    double width = 0;
    for (const QString& l : lines)
        width = std::max(width, TextWidth(l));
    // The set width is the least width of the box; a word too long to wrap makes it wider.
    if (FWidth > 0) width = std::max(width, FWidth);
    const double height = BoundingBoxHeight();
    const int column = (FAttachment - 1) % 3; // 0 left, 1 centre, 2 right
    const int row = (FAttachment - 1) / 3;    // 0 top, 1 middle, 2 bottom
    // Attachment point 6 gives column 2 and row 1, so the box starts a full width left of the
    // insertion point and its top lies half the height above it.
    const double left = FInsertion.X - column * width / 2;
    const double top = FInsertion.Y + row * height / 2;
    MinPoint = {left, top - height, FInsertion.Z};
    MaxPoint = {left + width, top, FInsertion.Z};
}

void IAcadMText::Translate(double DX, double DY, double DZ) {
    Shift(FInsertion, DX, DY, DZ);
}

// --- lightweight polyline ---

IAcadLWPolyline::IAcadLWPolyline(IAcadModelSpace& Owner, std::vector<double> Coordinates)
    : IAcadEntity(Owner), FCoordinates(std::move(Coordinates)) {
    // Two vertices are the minimum, and an odd count would leave an x without its y. The member is
    // tested because the parameter has already been moved from.
    if (FCoordinates.size() < 4 || FCoordinates.size() % 2 != 0)
        throw ECadError(cad_messages::InvalidValue(
            QStringLiteral("Polylinie mit %1 Koordinaten").arg(FCoordinates.size())));
}

// The vertices hold no z, so the third component of the vector is ignored.
void IAcadLWPolyline::Translate(double DX, double DY, double) {
    for (size_t i = 0; i + 1 < FCoordinates.size(); i += 2) {
        FCoordinates[i] += DX;
        FCoordinates[i + 1] += DY;
    }
}

// --- solid ---

IAcadSolid::IAcadSolid(IAcadModelSpace& Owner, const TCadPoint& P1, const TCadPoint& P2, const TCadPoint& P3,
                       const TCadPoint& P4)
    : IAcadEntity(Owner), FCorners{P1, P2, P3, P4} {}

void IAcadSolid::Translate(double DX, double DY, double DZ) {
    for (auto& p : FCorners)
        Shift(p, DX, DY, DZ);
}

// --- circle ---

IAcadCircle::IAcadCircle(IAcadModelSpace& Owner, const TCadPoint& Center, double Radius)
    : IAcadEntity(Owner), FCenter(Center), FRadius(Radius) {
    if (!(Radius > 0)) throw ECadError(cad_messages::InvalidValue(QStringLiteral("Radius %1").arg(Radius)));
}

void IAcadCircle::Translate(double DX, double DY, double DZ) {
    Shift(FCenter, DX, DY, DZ);
}

// --- ellipse ---

IAcadEllipse::IAcadEllipse(IAcadModelSpace& Owner, const TCadPoint& Center, const TCadPoint& MajorAxis,
                           double RadiusRatio)
    : IAcadEntity(Owner), FCenter(Center), FMajorAxis(MajorAxis), FRatio(RadiusRatio),
      FEndAngle(2 * std::numbers::pi) {
    if (!(RadiusRatio > 0 && RadiusRatio <= 1))
        throw ECadError(cad_messages::InvalidValue(QStringLiteral("Achsenverhältnis %1").arg(RadiusRatio)));
    // A zero vector has no direction from which the angles could be measured.
    if (MajorAxis.X == 0 && MajorAxis.Y == 0 && MajorAxis.Z == 0)
        throw ECadError(cad_messages::InvalidValue(QStringLiteral("Hauptachse der Länge 0")));
}

// A point with parameter t lies at (cos t, ratio * sin t), hence tan t = tan Angle / ratio. With
// ratio 0.5, an angle of 45 degrees gives about 63.4 degrees. atan2 keeps the quadrant but returns
// negative values for the lower half, which are lifted by one turn.
double IAcadEllipse::ParameterOfAngle(double Angle) const {
    double t = std::atan2(std::sin(Angle), FRatio * std::cos(Angle));
    if (t < 0) t += 2 * std::numbers::pi;
    return t;
}

// The small tolerance lets a turn that was computed with rounding errors still count as full; the
// direction does not matter.
static bool IsFullTurn(double Start, double End) {
    return std::abs(End - Start) >= 2 * std::numbers::pi - 1e-12;
}

double IAcadEllipse::StartParameter() const {
    return IsFullTurn(FStartAngle, FEndAngle) ? 0 : ParameterOfAngle(FStartAngle);
}

double IAcadEllipse::EndParameter() const {
    // Must be decided before the conversion, which maps both ends of a full turn to practically
    // the same parameter.
    if (IsFullTurn(FStartAngle, FEndAngle)) return 2 * std::numbers::pi;
    const double start = ParameterOfAngle(FStartAngle);
    double end = ParameterOfAngle(FEndAngle);
    // An arc across the major axis needs an extra turn: on a ratio of 1, from 270 to 90 degrees
    // ends at 450. Equal angles likewise come out as one full turn.
    if (end <= start) end += 2 * std::numbers::pi;
    return end;
}

// The major axis is a vector relative to the centre, so it must not be shifted.
void IAcadEllipse::Translate(double DX, double DY, double DZ) {
    Shift(FCenter, DX, DY, DZ);
}

// --- hatch ---

IAcadHatch::IAcadHatch(IAcadModelSpace& Owner, int PatternType, const QString& PatternName,
                       bool Associativity)
    : IAcadEntity(Owner), FPatternType(PatternType), FPatternName(PatternName), FAssociative(Associativity) {
    // Only predefined patterns are accepted; any other type fails with the same message as an
    // unknown name.
    if (PatternType != acHatchPatternTypePreDefined || FindHatchPattern(PatternName) == nullptr)
        throw ECadError(cad_messages::UnknownHatchPattern(PatternName));
    // The lookup ignores case, but IsSolidFill compares exactly, so "solid" has to be stored as
    // "SOLID".
    FPatternName = PatternName.toUpper();
}

bool IAcadHatch::IsSolidFill() const {
    return FPatternName == QLatin1String("SOLID");
}

void IAcadHatch::SetPatternScale(double Scale) {
    if (!(Scale > 0))
        throw ECadError(cad_messages::InvalidValue(QStringLiteral("Musterskalierung %1").arg(Scale)));
    FScale = Scale;
}

void IAcadHatch::AppendOuterLoop(const std::vector<IAcadEntity*>& Boundary) {
    TCadHatchLoop loop;
    // One polyline makes a polyline loop; anything else becomes a chain of edges.
    if (Boundary.size() == 1) {
        if (auto* poly = dynamic_cast<IAcadLWPolyline*>(Boundary[0])) {
            const auto& c = poly->Coordinates();
            for (size_t i = 0; i + 1 < c.size(); i += 2)
                loop.Vertices.push_back({c[i], c[i + 1], 0});
            FLoops.push_back(std::move(loop));
            return;
        }
    }
    for (IAcadEntity* e : Boundary) {
        TCadHatchEdge edge;
        if (auto* poly = dynamic_cast<IAcadLWPolyline*>(e)) {
            const auto& c = poly->Coordinates();
            // Joins each vertex to the next one: six coordinates give two edges, with i at 0 and
            // 2.
            for (size_t i = 0; i + 3 < c.size(); i += 2) {
                edge.Kind = TCadHatchEdge::ekLine;
                edge.P1 = {c[i], c[i + 1], 0};
                edge.P2 = {c[i + 2], c[i + 3], 0};
                loop.Edges.push_back(edge);
            }
            // The edges are already in the loop; falling through would reach the error branch
            // below.
            continue;
        }
        if (auto* line = dynamic_cast<IAcadLine*>(e)) {
            edge.Kind = TCadHatchEdge::ekLine;
            edge.P1 = line->StartPoint();
            edge.P2 = line->EndPoint();
        } else if (auto* circle = dynamic_cast<IAcadCircle*>(e)) {
            edge.Kind = TCadHatchEdge::ekCircularArc;
            edge.P1 = circle->Center();
            edge.Radius = circle->Radius();
            edge.StartAngle = 0;
            edge.EndAngle = 360;
        } else if (auto* ellipse = dynamic_cast<IAcadEllipse*>(e)) {
            edge.Kind = TCadHatchEdge::ekEllipticArc;
            edge.P1 = ellipse->Center();
            edge.P2 = ellipse->MajorAxis();
            edge.Radius = ellipse->RadiusRatio();
            // Hatch edges hold degrees, the ellipse returns radians. The end may exceed 360, since
            // EndParameter can add a turn.
            edge.StartAngle = ellipse->StartParameter() * 180 / std::numbers::pi;
            edge.EndAngle = ellipse->EndParameter() * 180 / std::numbers::pi;
        } else {
            // A null pointer fails all the casts and ends here too, reported as "?". The loop is
            // still local, so the hatch keeps its earlier loops unchanged.
            throw ECadError(cad_messages::InvalidHatchBoundary(e ? e->EntityName() : QStringLiteral("?")));
        }
        loop.Edges.push_back(edge);
    }
    // A loop without edges would pass for a polyline in IsPolyline, so an empty boundary is
    // rejected.
    if (loop.Edges.empty()) throw ECadError(cad_messages::InvalidHatchBoundary(QStringLiteral("(leer)")));
    FLoops.push_back(std::move(loop));
}

void IAcadHatch::Translate(double DX, double DY, double DZ) {
    for (auto& loop : FLoops) {
        for (auto& v : loop.Vertices)
            Shift(v, DX, DY, DZ);
        for (auto& e : loop.Edges) {
            Shift(e.P1, DX, DY, DZ);
            // For an elliptic arc P2 is the axis vector, and shifting it would distort the arc; a
            // circular arc does not use it.
            if (e.Kind == TCadHatchEdge::ekLine) Shift(e.P2, DX, DY, DZ);
        }
    }
}

} // namespace kv
