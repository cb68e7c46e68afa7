/*
 * Turns a drawing's model space into a DXF file, section by section: header, tables, blocks,
 * entities, objects. WriteDxfFile drives the section writers, which share one output stream whose
 * running counter hands out the handles; the objects section builds on the next free handle and
 * therefore comes last. Strings from the drawing pass through Encode, which produces the
 * Windows-1252 bytes that the header announces. Entity types are told apart by dynamic casts, once
 * for the extents and once for the output, so a new type needs a branch in both AddExtents and
 * WriteEntity. The finished scratch file is checked for its end marker before it replaces the
 * target.
 */
#include "platform/cad/dxf_writer.h"

#include "platform/cad/cad_document.h"
#include "platform/cad/cad_messages.h"
#include "platform/cad/cad_patterns.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/read_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>
#include <limits>
#include <numbers>
#include <optional>

namespace kv {

namespace {

/// The dxflib writer with numbers written independently of the C locale.
class TDxfOut : public DL_WriterA {
public:
    using DL_WriterA::DL_WriterA;

    // Whole numbers get a decimal part, so 2 is written as 2.0, while 0.5 stays as it is. The
    // search also looks for e and n, because adding .0 to an exponent form such as 1e+20, or to
    // nan or inf, would spoil it.
    void dxfReal(int gc, double value) const override {
        std::string s = FloatToStrShortest(value).toStdString();
        if (s.find_first_of(".en") == std::string::npos) s += ".0";
        DL_WriterA::dxfString(gc, s);
    }
};

constexpr const char* kLayer = "0";

// Despite the name, the result is what DxfText gives: Windows-1252 bytes with escapes, not UTF-8.
std::string Utf8(const QString& S) {
    return DxfText(S);
}

// The attributes shared by all entity kinds. Colour 256 means "by layer"; -1 as the true colour
// makes dxflib leave out group 420, so an entity without its own colour takes that of layer 0.
DL_Attributes Attributes(const IAcadEntity& E) {
    const int color24 = E.TrueColor() ? *E.TrueColor() : -1;
    return DL_Attributes(kLayer, 256, color24, E.LineWeight(), Utf8(E.Linetype()).c_str());
}

// Horizontal and vertical justification of the drawing format for an alignment code.
void Justification(int Alignment, int& H, int& V) {
    static const int table[15][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 3}, {1, 3},
                                     {2, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}};
    // Codes outside the table are pulled to its ends, so -1 counts as 0 and 20 as 14. Code 10, for
    // example, gives H = 1 and V = 2, which is centred and in the middle.
    const int a = std::clamp(Alignment, 0, 14);
    H = table[a][0];
    V = table[a][1];
}

// Extents of the drawing, for viewers that open at the drawing's size.
struct TExtents {
    // The limits start inverted, so the first point added sets all four of them, and MinX > MaxX
    // holds just as long as no point has been added.
    double MinX = std::numeric_limits<double>::max(), MinY = MinX;
    double MaxX = std::numeric_limits<double>::lowest(), MaxY = MaxX;
    void Add(double X, double Y) {
        MinX = std::min(MinX, X);
        MinY = std::min(MinY, Y);
        MaxX = std::max(MaxX, X);
        MaxY = std::max(MaxY, Y);
    }
    void Add(const TCadPoint& P) { Add(P.X, P.Y); }
    bool Empty() const { return MinX > MaxX; }
};

// Widens the extents by the points that bound an entity; an entity of a type not listed here adds
// nothing.
void AddExtents(const IAcadEntity& E, TExtents& X) {
    if (auto* line = dynamic_cast<const IAcadLine*>(&E)) {
        X.Add(line->StartPoint());
        X.Add(line->EndPoint());
    } else if (auto* text = dynamic_cast<const IAcadText*>(&E)) {
        X.Add(text->InsertionPoint());
        X.Add(text->TextAlignmentPoint());
    } else if (auto* mtext = dynamic_cast<const IAcadMText*>(&E)) {
        TCadPoint a, b;
        mtext->GetBoundingBox(a, b);
        X.Add(a);
        X.Add(b);
    } else if (auto* poly = dynamic_cast<const IAcadLWPolyline*>(&E)) {
        const auto& c = poly->Coordinates();
        // The coordinates are a flat list of x, y pairs; testing i + 1 keeps the loop from reading
        // past the end if the count is odd.
        for (size_t i = 0; i + 1 < c.size(); i += 2)
            X.Add(c[i], c[i + 1]);
    } else if (auto* solid = dynamic_cast<const IAcadSolid*>(&E)) {
        for (int i = 0; i < 4; ++i)
            X.Add(solid->Coordinate(i));
    } else if (auto* circle = dynamic_cast<const IAcadCircle*>(&E)) {
        const auto& c = circle->Center();
        X.Add(c.X - circle->Radius(), c.Y - circle->Radius());
        X.Add(c.X + circle->Radius(), c.Y + circle->Radius());
    } else if (auto* ellipse = dynamic_cast<const IAcadEllipse*>(&E)) {
        const auto& c = ellipse->Center();
        // The length of the major axis serves as the radius in both directions, which encloses the
        // ellipse whatever its rotation. An axis of (3, 4) gives r = 5, a box of 10 by 10 around
        // the centre.
        const double r = std::hypot(ellipse->MajorAxis().X, ellipse->MajorAxis().Y);
        X.Add(c.X - r, c.Y - r);
        X.Add(c.X + r, c.Y + r);
    } else if (auto* hatch = dynamic_cast<const IAcadHatch*>(&E)) {
        for (const auto& loop : hatch->Loops()) {
            for (const auto& v : loop.Vertices)
                X.Add(v);
            for (const auto& e : loop.Edges)
                X.Add(e.P1);
        }
    }
}

void WriteHeader(TDxfOut& W, IAcadDocument& Doc) {
    IAcadModelSpace& ms = Doc.ModelSpace();
    TExtents ext;
    for (int i = 0; i < ms.Count(); ++i)
        AddExtents(*ms.Item(i), ext);
    // Without this an empty drawing would be written with the inverted start values, about
    // 1.8e308, as its extents.
    if (ext.Empty()) ext = TExtents{0, 0, 0, 0};
    // Every record written takes one handle from 0x30 on; a generous bound keeps the seed above them.
    const long seed =
        0x30 + 0x400 +
        2L * (ms.Count() + Doc.TextStyles().Count() + static_cast<long>(Doc.Linetypes().size()));
    const std::string seedText = QString::number(seed, 16).toUpper().toStdString();

    W.sectionHeader();
    W.dxfString(9, "$ACADVER");
    // Must agree with the version given to TDxfOut in WriteDxfFile, since dxflib chooses the
    // groups it writes by that version.
    W.dxfString(1, "AC1015");
    W.dxfString(9, "$DWGCODEPAGE");
    // Encode relies on this entry: it writes characters from 0x80 up as single bytes of this code
    // page.
    W.dxfString(3, "ANSI_1252");
    W.dxfString(9, "$HANDSEED");
    W.dxfString(5, seedText);
    W.dxfString(9, "$MEASUREMENT");
    W.dxfInt(70, 1);
    W.dxfString(9, "$LWDISPLAY");
    W.dxfInt(290, 1);
    W.dxfString(9, "$EXTMIN");
    W.coord(10, ext.MinX, ext.MinY, 0);
    W.dxfString(9, "$EXTMAX");
    W.coord(10, ext.MaxX, ext.MaxY, 0);
    W.sectionEnd();
}

// Writes one line type record with its dashes. The table must already be open, and the handle
// comes from the running counter.
void WriteLinetype(TDxfOut& W, const QString& Name, const QString& Description,
                   const std::vector<double>& Dashes) {
    W.dxfString(0, "LTYPE");
    W.handle();
    W.dxfString(100, "AcDbSymbolTableRecord");
    W.dxfString(100, "AcDbLinetypeTableRecord");
    W.dxfString(2, DxfText(Name));
    W.dxfInt(70, 0);
    W.dxfString(3, DxfText(Description));
    W.dxfInt(72, 65);
    W.dxfInt(73, static_cast<int>(Dashes.size()));
    // Group 40 is the length of one full repetition, so gaps count with their absolute value:
    // dashes of 0.5 and -0.25 give 0.75, and a dot adds nothing.
    double total = 0;
    for (double d : Dashes)
        total += std::abs(d);
    W.dxfReal(40, total);
    for (double d : Dashes) {
        W.dxfReal(49, d);
        W.dxfInt(74, 0);
    }
}

// Style may be null for a style that texts name but the document lacks; it then gets Arial and
// height 0, which leaves the height to the single text.
void WriteStyle(TDxfOut& W, const QString& Name, const IAcadTextStyle* Style) {
    const QString face = Style ? Style->TypeFace() : QStringLiteral("Arial");
    const double height = Style ? Style->Height() : 0;
    W.dxfString(0, "STYLE");
    W.handle();
    W.dxfString(100, "AcDbSymbolTableRecord");
    W.dxfString(100, "AcDbTextStyleTableRecord");
    W.dxfString(2, DxfText(Name));
    W.dxfInt(70, 0);
    W.dxfReal(40, height);
    W.dxfReal(41, 1.0);
    W.dxfReal(50, 0.0);
    W.dxfInt(71, 0);
    // The last used height must be a usable number even when the style's own height is 0, hence
    // the fallback 2.5.
    W.dxfReal(42, height > 0 ? height : 2.5);
    W.dxfString(3, DxfText(face));
    W.dxfString(4, "");
    // The font as the drawing programs keep it: typeface, bold and italic bits, character set, pitch.
    int flags = 0;
    if (Style) {
        // The four parts occupy separate bits of one number. Bold with character set 204 and pitch
        // 34 gives 0x01000000 + 0xCC00 + 0x22 = 0x0100CC22. The masks keep a larger value from
        // spilling into its neighbours.
        if (Style->Bold()) flags |= 0x01000000;
        if (Style->Italic()) flags |= 0x02000000;
        flags |= (Style->CharSet() & 0xFF) << 8;
        flags |= Style->PitchAndFamily() & 0xFF;
    }
    // Extended data must name a registered application; the APPID table in WriteTables holds the
    // matching ACAD entry.
    W.dxfString(1001, "ACAD");
    W.dxfString(1000, DxfText(face));
    W.dxfInt(1071, flags);
}

// Writes the symbol tables. The layer names the line type CONTINUOUS, and the entities later name
// the line types and styles listed here. ExtraStyles must come from MissingStyles for the same
// document, or texts would refer to styles that the file does not define.
void WriteTables(DL_Dxf& Dxf, TDxfOut& W, IAcadDocument& Doc, const QStringList& ExtraStyles) {
    W.sectionTables();
    Dxf.writeVPort(W);

    W.tableLinetypes(3 + static_cast<int>(Doc.Linetypes().size()));
    Dxf.writeLinetype(W, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    Dxf.writeLinetype(W, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    Dxf.writeLinetype(W, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    for (const QString& name : Doc.Linetypes()) {
        const TCadLinetype* type = FindLinetype(name);
        // A name that FindLinetype does not know has no dash pattern to write and gets no record.
        if (type) WriteLinetype(W, type->Name, type->Description, type->Dashes);
    }
    W.tableEnd();

    W.tableLayers(1);
    Dxf.writeLayer(W, DL_LayerData(kLayer, 0), DL_Attributes("", 7, -1, acLnWtByLwDefault, "CONTINUOUS"));
    W.tableEnd();

    IAcadTextStyles& styles = Doc.TextStyles();
    W.tableStyle(styles.Count() + static_cast<int>(ExtraStyles.size()));
    for (int i = 0; i < styles.Count(); ++i) {
        IAcadTextStyle* s = styles.Item(i);
        if (s->Name().compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) {
            // Through dxflib, which keeps its handle for the dimension style.
            Dxf.writeStyle(W, DL_StyleData("Standard", 0, s->Height(), 1.0, 0.0, 0,
                                           s->Height() > 0 ? s->Height() : 2.5, DxfText(s->TypeFace()), ""));
        } else {
            WriteStyle(W, s->Name(), s);
        }
    }
    for (const QString& name : ExtraStyles)
        WriteStyle(W, name, nullptr);
    W.tableEnd();

    Dxf.writeView(W);
    Dxf.writeUcs(W);
    W.tableAppid(1);
    Dxf.writeAppid(W, "ACAD");
    W.tableEnd();
    // Has to follow the style table, because dxflib puts the handle it kept from the Standard
    // style into this record.
    Dxf.writeDimStyle(W, 2.5, 0.625, 0.625, 0.625, 2.5);
    Dxf.writeBlockRecord(W);
    // writeBlockRecord leaves its table open so that further records could follow, unlike
    // writeDimStyle, which closes its own; the table is therefore ended here.
    W.tableEnd();
    W.sectionEnd();
}

// Writes empty definitions for model space and the two paper spaces, matching the block records
// from writeBlockRecord. The drawing's content goes into the entities section instead.
void WriteBlocks(DL_Dxf& Dxf, TDxfOut& W) {
    W.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        Dxf.writeBlock(W, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        Dxf.writeEndBlock(W, name);
    }
    W.sectionEnd();
}

// Writes a hatch group by group in a fixed order: boundary loops first, then the pattern. Readers
// tell repeated group codes apart by their position, so the groups must not be rearranged, and the
// counts in 91, 93, 78 and 79 must match what follows them.
void WriteHatch(TDxfOut& W, const IAcadHatch& H) {
    W.entity("HATCH");
    W.dxfString(100, "AcDbEntity");
    W.entityAttributes(Attributes(H));
    W.dxfString(100, "AcDbHatch");
    W.coord(10, 0, 0, 0);
    W.dxfReal(210, 0);
    W.dxfReal(220, 0);
    W.dxfReal(230, 1);
    W.dxfString(2, DxfText(H.PatternName()));
    W.dxfInt(70, H.IsSolidFill() ? 1 : 0);
    W.dxfInt(71, 0); // the boundary is copied, not linked
    W.dxfInt(91, static_cast<int>(H.Loops().size()));
    for (const TCadHatchLoop& loop : H.Loops()) {
        if (loop.IsPolyline()) {
            // Works on a copy, since a closing point may have to be dropped before the count is
            // written. A square given as five points with the first repeated is written with four.
            std::vector<TCadPoint> v = loop.Vertices;
            // A repeated first point closes the outline; the loop is closed by its flag.
            if (v.size() > 2 && v.front().X == v.back().X && v.front().Y == v.back().Y) v.pop_back();
            W.dxfInt(92, 1 | 2); // external, polyline
            W.dxfInt(72, 0);
            W.dxfInt(73, 1);
            W.dxfInt(93, static_cast<int>(v.size()));
            for (const auto& p : v) {
                W.dxfReal(10, p.X);
                W.dxfReal(20, p.Y);
            }
        } else {
            W.dxfInt(92, 1); // external
            W.dxfInt(93, static_cast<int>(loop.Edges.size()));
            for (const TCadHatchEdge& e : loop.Edges) {
                // The enum value goes straight into the file, so the values of Kind have to be the
                // edge codes of the format.
                W.dxfInt(72, e.Kind);
                W.dxfReal(10, e.P1.X);
                W.dxfReal(20, e.P1.Y);
                switch (e.Kind) {
                case TCadHatchEdge::ekLine:
                    W.dxfReal(11, e.P2.X);
                    W.dxfReal(21, e.P2.Y);
                    break;
                case TCadHatchEdge::ekCircularArc:
                    W.dxfReal(40, e.Radius);
                    W.dxfReal(50, e.StartAngle);
                    W.dxfReal(51, e.EndAngle);
                    W.dxfInt(73, 1);
                    break;
                // For this kind the format reads groups 11 and 21 as the end of the major axis
                // measured from the centre, and group 40 as the ratio of the minor to the major
                // axis, so P2 and Radius must hold these here.
                case TCadHatchEdge::ekEllipticArc:
                    W.dxfReal(11, e.P2.X);
                    W.dxfReal(21, e.P2.Y);
                    W.dxfReal(40, e.Radius);
                    W.dxfReal(50, e.StartAngle);
                    W.dxfReal(51, e.EndAngle);
                    W.dxfInt(73, 1);
                    break;
                }
            }
        }
        // No source objects are listed for the loop, in line with the 0 in group 71.
        W.dxfInt(97, 0);
    }
    W.dxfInt(75, 0);                            // odd parity
    W.dxfInt(76, acHatchPatternTypePreDefined); // predefined
    if (!H.IsSolidFill()) {
        const std::vector<TCadPatternLine>* lines = FindHatchPattern(H.PatternName());
        const double s = H.PatternScale();
        W.dxfReal(52, 0.0);
        W.dxfReal(41, s);
        W.dxfInt(77, 0);
        // A pattern without a known definition is still written by its name, with no definition
        // lines.
        W.dxfInt(78, lines ? static_cast<int>(lines->size()) : 0);
        if (lines) {
            for (const TCadPatternLine& l : *lines) {
                // The offset is given in the line's own direction; the file holds it in drawing axes.
                const double a = l.Angle * std::numbers::pi / 180;
                // Rotates the offset by the line angle and then scales it. With an angle of 90, an
                // offset of (0, 2) and scale 3, ox is -6 and oy about 0. Base point and dashes are
                // multiplied by the same scale below, while the angle stays unscaled.
                const double ox = (l.OffsetX * std::cos(a) - l.OffsetY * std::sin(a)) * s;
                const double oy = (l.OffsetX * std::sin(a) + l.OffsetY * std::cos(a)) * s;
                W.dxfReal(53, l.Angle);
                W.dxfReal(43, l.BaseX * s);
                W.dxfReal(44, l.BaseY * s);
                W.dxfReal(45, ox);
                W.dxfReal(46, oy);
                W.dxfInt(79, static_cast<int>(l.Dashes.size()));
                for (double d : l.Dashes)
                    W.dxfReal(49, d * s);
            }
        }
    }
    W.dxfInt(98, 0);
}

// Picks the writer by the entity's type; an entity of a type not listed is passed over without an
// error.
void WriteEntity(DL_Dxf& Dxf, TDxfOut& W, const IAcadEntity& E) {
    const DL_Attributes attr = Attributes(E);
    if (auto* line = dynamic_cast<const IAcadLine*>(&E)) {
        const auto &a = line->StartPoint(), &b = line->EndPoint();
        Dxf.writeLine(W, DL_LineData(a.X, a.Y, a.Z, b.X, b.Y, b.Z), attr);
    } else if (auto* text = dynamic_cast<const IAcadText*>(&E)) {
        int h = 0, v = 0;
        Justification(text->Alignment(), h, v);
        const auto& ip = text->InsertionPoint();
        // Left-aligned text is placed by its insertion point, so that point is used for both; with
        // any other alignment the second point decides the position.
        const auto& ap = text->Alignment() == acAlignmentLeft ? ip : text->TextAlignmentPoint();
        Dxf.writeText(W,
                      DL_TextData(ip.X, ip.Y, ip.Z, ap.X, ap.Y, ap.Z, text->Height(), 1.0, 0, h, v,
                                  DxfText(text->TextString()), DxfText(text->StyleName()), 0.0),
                      attr);
    } else if (auto* mtext = dynamic_cast<const IAcadMText*>(&E)) {
        const auto& ip = mtext->InsertionPoint();
        Dxf.writeMText(W,
                       DL_MTextData(ip.X, ip.Y, ip.Z, 1.0, 0.0, 0.0, mtext->Height(), mtext->Width(),
                                    mtext->AttachmentPoint(), 1, 1, 1.0, DxfMText(mtext->TextString()),
                                    DxfText(mtext->StyleName()), 0.0),
                       attr);
    } else if (auto* poly = dynamic_cast<const IAcadLWPolyline*>(&E)) {
        const auto& c = poly->Coordinates();
        // The vertex count is written ahead of the vertices, so VertexCount() must equal the
        // number of pairs that the loop below writes.
        Dxf.writePolyline(W, DL_PolylineData(poly->VertexCount(), 0, 0, poly->Closed() ? 1 : 0), attr);
        for (size_t i = 0; i + 1 < c.size(); i += 2)
            Dxf.writeVertex(W, DL_VertexData(c[i], c[i + 1], 0, 0));
        Dxf.writePolylineEnd(W);
    } else if (auto* solid = dynamic_cast<const IAcadSolid*>(&E)) {
        const auto &p1 = solid->Coordinate(0), &p2 = solid->Coordinate(1), &p3 = solid->Coordinate(2),
                   &p4 = solid->Coordinate(3);
        Dxf.writeSolid(
            W, DL_SolidData(p1.X, p1.Y, p1.Z, p2.X, p2.Y, p2.Z, p3.X, p3.Y, p3.Z, p4.X, p4.Y, p4.Z, 0.0),
            attr);
    } else if (auto* circle = dynamic_cast<const IAcadCircle*>(&E)) {
        const auto& c = circle->Center();
        Dxf.writeCircle(W, DL_CircleData(c.X, c.Y, c.Z, circle->Radius()), attr);
    } else if (auto* ellipse = dynamic_cast<const IAcadEllipse*>(&E)) {
        const auto &c = ellipse->Center(), &m = ellipse->MajorAxis();
        Dxf.writeEllipse(W,
                         DL_EllipseData(c.X, c.Y, c.Z, m.X, m.Y, m.Z, ellipse->RadiusRatio(),
                                        ellipse->StartParameter(), ellipse->EndParameter()),
                         attr);
    } else if (auto* hatch = dynamic_cast<const IAcadHatch*>(&E)) {
        WriteHatch(W, *hatch);
    }
}

// The handles of the objects that the tables and blocks refer to: the layouts of the block records of
// model space and the two paper spaces, and the dictionaries above them. The records and entities take
// their handles from 0x30 on.
constexpr int kRootDictionary = 0x0C, kGroups = 0x0D, kPlotStyleNames = 0x0E, kPlotStyleNormal = 0x0F,
              kMlineStyles = 0x17, kMlineStandard = 0x18, kPlotSettings = 0x19, kLayouts = 0x1A;
// Ties a layout to the block record of its space. Besides the position of the tab, TabOrder
// selects the sheet size and extents in WriteLayout, and Model selects the plot flags.
struct TLayoutHandles {
    const char* Name;
    int Layout;
    int BlockRecord;
    int TabOrder;
    bool Model;
};
// as the block record table of the drawing library names them
constexpr TLayoutHandles kLayoutHandles[] = {
    {"Layout1", 0x1E, 0x1B, 1, false}, {"Model", 0x22, 0x1F, 0, true}, {"Layout2", 0x26, 0x23, 2, false}};

// Starts an object with a handle given by the caller instead of W.handle(), because other objects
// refer to it, sometimes before it is written. The running counter does not move.
void ObjectHead(TDxfOut& W, const char* Type, unsigned long Handle, unsigned long Owner) {
    W.dxfString(0, Type);
    W.dxfHex(5, static_cast<int>(Handle));
    W.dxfHex(330, static_cast<int>(Owner));
}

// Writes a dictionary as pairs of name and handle. The object behind an entry has to be written
// separately with that same handle and with this dictionary as its owner.
void Dictionary(TDxfOut& W, unsigned long Handle, unsigned long Owner,
                std::initializer_list<std::pair<const char*, unsigned long>> Entries) {
    ObjectHead(W, "DICTIONARY", Handle, Owner);
    W.dxfString(100, "AcDbDictionary");
    W.dxfInt(280, 0);
    W.dxfInt(281, 1);
    for (const auto& [name, handle] : Entries) {
        W.dxfString(3, name);
        W.dxfHex(350, static_cast<int>(handle));
    }
}

void WriteLayout(TDxfOut& W, const TLayoutHandles& L) {
    ObjectHead(W, "LAYOUT", L.Layout, kLayouts);
    W.dxfString(100, "AcDbPlotSettings");
    W.dxfString(1, "");
    W.dxfString(2, "none_device");
    W.dxfString(4, "");
    W.dxfString(6, "");
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141})
        W.dxfReal(code, 0.0);
    W.dxfReal(142, 1.0);
    W.dxfReal(143, 1.0);
    W.dxfInt(70, L.Model ? 1712 : 688);
    W.dxfInt(72, 0);
    W.dxfInt(73, 0);
    W.dxfInt(74, L.Model ? 0 : 5);
    W.dxfString(7, "");
    W.dxfInt(75, L.Model ? 0 : 16);
    W.dxfReal(147, 1.0);
    W.dxfReal(148, 0.0);
    W.dxfReal(149, 0.0);
    // The subclass marker gives the group codes a new meaning: 70 held the plot flags above and
    // holds the layout flags below, and the 330 at the end is the block record, not the owner
    // written by ObjectHead.
    W.dxfString(100, "AcDbLayout");
    W.dxfString(1, L.Name);
    W.dxfInt(70, 1);
    W.dxfInt(71, L.TabOrder);
    // the limits are two-dimensional
    W.dxfReal(10, 0.0);
    W.dxfReal(20, 0.0);
    W.dxfReal(11, L.TabOrder == 1 ? 420.0 : 12.0);
    W.dxfReal(21, L.TabOrder == 1 ? 297.0 : 9.0);
    W.coord(12, 0.0, 0.0, 0.0);
    // The first layout gets inverted extents, minimum 1e20 and maximum -1e20, which stand for
    // "nothing drawn yet"; the others get zeros.
    const double far = L.TabOrder == 1 ? 1e20 : 0.0;
    W.coord(14, far, far, far);
    W.coord(15, -far, -far, -far);
    W.dxfReal(146, 0.0);
    W.coord(13, 0.0, 0.0, 0.0);
    W.coord(16, 1.0, 0.0, 0.0);
    W.coord(17, 0.0, 1.0, 0.0);
    W.dxfInt(76, 0);
    W.dxfHex(330, L.BlockRecord); // the block record of its space
}

// The OBJECTS section: the root dictionary (owned by no one) and everything below it, each object
// naming its owner, so that strict readers need not repair the tree; the summary information with the
// drawing's title.
void WriteObjects(TDxfOut& W, const IAcadDocument& Doc) {
    // Reads the next free handle without taking it and numbers four objects from there: if it is
    // 0x95, they get 0x95 to 0x98. Nothing may call W.handle() after this point, or the same
    // numbers would be given out twice.
    const unsigned long variables = W.getNextHandle();
    const unsigned long dimAssoc = variables + 1, hideText = variables + 2, props = variables + 3;
    W.sectionObjects();
    Dictionary(W, kRootDictionary, 0,
               {{"ACAD_GROUP", kGroups},
                {"ACAD_LAYOUT", kLayouts},
                {"ACAD_MLINESTYLE", kMlineStyles},
                {"ACAD_PLOTSETTINGS", kPlotSettings},
                {"ACAD_PLOTSTYLENAME", kPlotStyleNames},
                {"AcDbVariableDictionary", variables},
                {"DWGPROPS", props}});
    Dictionary(W, kGroups, kRootDictionary, {});
    // Written by hand rather than through Dictionary, since this type also names a default entry
    // in group 340, here the same placeholder as its one normal entry.
    ObjectHead(W, "ACDBDICTIONARYWDFLT", kPlotStyleNames, kRootDictionary);
    W.dxfString(100, "AcDbDictionary");
    W.dxfInt(281, 1);
    W.dxfString(3, "Normal");
    W.dxfHex(350, kPlotStyleNormal);
    W.dxfString(100, "AcDbDictionaryWithDefault");
    W.dxfHex(340, kPlotStyleNormal);
    ObjectHead(W, "ACDBPLACEHOLDER", kPlotStyleNormal, kPlotStyleNames);
    Dictionary(W, kMlineStyles, kRootDictionary, {{"Standard", kMlineStandard}});
    ObjectHead(W, "MLINESTYLE", kMlineStandard, kMlineStyles);
    W.dxfString(100, "AcDbMlineStyle");
    W.dxfString(2, "STANDARD");
    W.dxfInt(70, 0);
    W.dxfString(3, "");
    W.dxfInt(62, 256);
    W.dxfReal(51, 90.0);
    W.dxfReal(52, 90.0);
    // The number of line elements, which must match the two offsets in the loop below.
    W.dxfInt(71, 2);
    for (double offset : {0.5, -0.5}) {
        W.dxfReal(49, offset);
        W.dxfInt(62, 256);
        W.dxfString(6, "BYLAYER");
    }
    Dictionary(W, kPlotSettings, kRootDictionary, {});
    Dictionary(W, kLayouts, kRootDictionary,
               {{kLayoutHandles[0].Name, static_cast<unsigned long>(kLayoutHandles[0].Layout)},
                {kLayoutHandles[2].Name, static_cast<unsigned long>(kLayoutHandles[2].Layout)},
                {kLayoutHandles[1].Name, static_cast<unsigned long>(kLayoutHandles[1].Layout)}});
    for (const TLayoutHandles& l : kLayoutHandles)
        WriteLayout(W, l);
    Dictionary(W, variables, kRootDictionary, {{"DIMASSOC", dimAssoc}, {"HIDETEXT", hideText}});
    for (const auto& [handle, value] : {std::pair{hideText, "2"}, std::pair{dimAssoc, "1"}}) {
        ObjectHead(W, "DICTIONARYVAR", handle, variables);
        W.dxfString(100, "DictionaryVariables");
        W.dxfInt(280, 0);
        W.dxfString(1, value);
    }
    ObjectHead(W, "XRECORD", props, kRootDictionary);
    W.dxfString(100, "AcDbXrecord");
    W.dxfInt(280, 1);
    W.dxfString(1, "DWGPROPS COOKIE");
    // The title is the one value taken from the document; the other text fields of the record
    // carry no content.
    W.dxfString(2, DxfText(Doc.SummaryTitle()));
    for (int code : {3, 4, 6, 7, 8, 9})
        W.dxfString(code, "");
    for (int code = 300; code <= 309; ++code)
        W.dxfString(code, "=");
    W.dxfReal(40, 0.0);
    W.dxfReal(41, 0.0);
    W.sectionEnd();
}

// Text styles named by texts but never added: they are written with the default font.
QStringList MissingStyles(IAcadDocument& Doc) {
    QStringList result;
    IAcadModelSpace& ms = Doc.ModelSpace();
    for (int i = 0; i < ms.Count(); ++i) {
        QString name;
        if (auto* t = dynamic_cast<const IAcadText*>(ms.Item(i)))
            name = t->StyleName();
        else if (auto* m = dynamic_cast<const IAcadMText*>(ms.Item(i)))
            name = m->StyleName();
        // Entities without a style name, including those that are not texts, are skipped here, as
        // are styles that the document has.
        if (name.isEmpty() || Doc.TextStyles().Find(name) != nullptr) continue;
        // Names differing just in case count as one style: "Notes" and "NOTES" give a single entry
        // in the spelling met first.
        if (!result.contains(name, Qt::CaseInsensitive)) result << name;
    }
    return result;
}

// Converts text to the bytes of the file; Multi selects the rules for multi-line text. It works on
// whole code points, so a character stored as a surrogate pair is handled once and not as two
// halves.
std::string Encode(const QString& Text, bool Multi) {
    std::string out;
    out.reserve(static_cast<size_t>(Text.size()));
    const QList<uint> codes = Text.toUcs4();
    for (int i = 0; i < codes.size(); ++i) {
        const uint c = codes[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair counts as one break: the LF is skipped, so "a", CR, LF, "b" becomes
            // a\Pb, or "a b" in single-line text.
            if (c == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n') ++i;
            out += Multi ? "\\P" : " ";
            continue;
        }
        if (Multi && (c == '\\' || c == '{' || c == '}')) {
            out += '\\';
            out += static_cast<char>(c);
            continue;
        }
        // A value takes exactly one line of the file, so control characters such as tabs become
        // blanks.
        if (c < 0x20) {
            out += ' ';
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            const QByteArray b = ToWin1252(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
            // The character is at least 0x80 here, so a question mark in the result can only mean
            // that the code page lacks it. U+00E9 becomes the byte E9, U+03A9 the text \U+03A9,
            // and a code above FFFF, too long for four digits, a question mark.
            if (b.size() == 1 && b[0] != '?') {
                out += b[0];
            } else if (c <= 0xFFFF) {
                out += "\\U+" + QString::number(c, 16).toUpper().rightJustified(4, u'0').toStdString();
            } else {
                out += '?';
            }
        }
    }
    return out;
}

} // namespace

std::string DxfText(const QString& Text) {
    return Encode(Text, false);
}
std::string DxfMText(const QString& Text) {
    return Encode(Text, true);
}

void WriteDxfFile(IAcadDocument& Document, const QString& FileName) {
    // the drawing is written into a scratch file, whose bytes then replace the target atomically
    const QString failed = cad_messages::CannotWrite(QStringLiteral("%1")) + QStringLiteral(" %2");
    std::optional<TScratchFile> scratch;
    try {
        scratch.emplace(FileName, failed);
    } catch (const Exception& e) {
        // Errors of the scratch file are turned into ECadError, so that callers have one type to
        // catch; the same happens around Save.
        throw ECadError(e.Message());
    }
    // Kept in a variable because the writer gets a bare pointer into these bytes.
    const QByteArray tempName = QFile::encodeName(scratch->Name());
    {
        TDxfOut w(tempName.constData(), DL_Codes::AC1015);
        if (w.openFailed()) throw ECadError(cad_messages::CannotWrite(FileName));
        DL_Dxf dxf;
        const QStringList extraStyles = MissingStyles(Document);
        WriteHeader(w, Document);
        WriteTables(dxf, w, Document, extraStyles);
        WriteBlocks(dxf, w);
        w.sectionEntities();
        IAcadModelSpace& ms = Document.ModelSpace();
        for (int i = 0; i < ms.Count(); ++i)
            WriteEntity(dxf, w, *ms.Item(i));
        w.sectionEnd();
        WriteObjects(w, Document);
        w.dxfEOF();
        // The stream must be closed before the check below, or buffered data might not yet be in
        // the file.
        w.close();
    }
    {
        // the library does not tell a write that ran short: a whole drawing ends with its end marker
        TReadableFile written(scratch->Name(), ReadBound::Project, nullptr);
        const int64_t size = written.IsOpen() ? written.Size() : 0;
        QByteArray tail(8, '\0');
        // Eight bytes hold the marker and its line end. A file that did not open counts as size 0
        // and fails here too, before Save has touched the target.
        if (size < 8 || written.ReadAt(size - 8, tail.data(), 8) != 8 || !tail.trimmed().endsWith("EOF"))
            throw ECadError(cad_messages::CannotWrite(FileName));
    }
    try {
        scratch->Save(failed, failed);
    } catch (const Exception& e) {
        throw ECadError(e.Message());
    }
}

} // namespace kv
