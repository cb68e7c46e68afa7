/*
 * Loads lists of section lines and hands them on as TRealPolyLine objects. ReadUserLines reads the
 * outer list, TUserLine::ReadData each line in it and TLinePoint::Load each point; ConvertUserLine
 * then copies the values, so the old objects can be freed straight away. The two classes have to
 * be registered before such a list is read. The version flags FileAtLeast20 and FileAtLeast70
 * steer how strings are read, so they must already match the file.
 */
#include "core/project/legacy_section_lines.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/text_box.h"
#include "core/project/polylines.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/safe_size.h"

namespace kv {

namespace {

QString readLegacyString(TStream& S) {
    return FileAtLeast20 ? ReadStr(S, FileAtLeast70) : ReadShortStr(S);
}

} // namespace

void TLinePoint::Load(TStream& S) {
    // The order of the reads is the record's layout; swapping two of them would shift everything
    // after.
    X = ReadHeldNumber(S, ranges::SectionDistance);
    Z = ReadHeldNumber(S, ranges::Altitude);
    Text = readLegacyString(S);
}

void TLinePoint::Store(TStream& S) {
    // Unlike Load, this has one layout and does not look at the file version.
    S.WriteDouble(X);
    S.WriteDouble(Z);
    WriteStr(S, Text);
}

void TLinePoint::DumpFields(TObjectDumper& D) const {
    D.Field(QStringLiteral("X"), X);
    D.Field(QStringLiteral("Z"), Z);
    D.Field(QStringLiteral("Text"), Text);
}

TUserLine::TUserLine() : TObjectList(true, 0), LineStyle(psSolid), LineWidth(2) {}

void TUserLine::ReadData(TStream& S) {
    Name = readLegacyString(S);
    LineStyle = static_cast<TPenStyle>(ReadCheckedWhole(S, ranges::PenStyle, TStored::Byte));
    LineWidth = ReadHeldWhole(S, ranges::LineWidth, TStored::Small);
    FreeAll();
    DestroyObjects = true;
    try {
        TObjectList::ReadData(S);
    } catch (...) {
        // The failed read may already have changed the flag, so it is set again before the points
        // read so far are freed.
        DestroyObjects = true;
        FreeAll();
        throw;
    }
    DestroyObjects = true; // the line owns its points whatever the record says
    for (TObject* o : *this)
        if (!dynamic_cast<TLinePoint*>(o)) {
            // The name is fetched first because FreeAll destroys the object it comes from.
            const QString found = o->ClassName();
            FreeAll();
            throw EReadError(QStringLiteral("Ungültiger Punkt einer Schnittlinie: %1").arg(found));
        }
}

void TUserLine::WriteData(TStream& S) {
    WriteStr(S, Name);
    S.WriteByte(LineStyle);
    S.WriteInt32(LineWidth);
    TObjectList::WriteData(S);
}

void TUserLine::Draw(TCanvas& Canvas, int32_t HorzScale, int32_t VertScale, TPoint Offset, double) {
    // Point(0) below needs at least one entry.
    if (Count() == 0) return;
    Canvas.Pen().Width = LineWidth;
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Style = LineStyle;
    Canvas.Brush().Style = bsClear;
    auto at = [&](const TLinePoint* P) {
        // X is a double, so the division keeps fractions: 25 m at HorzScale 1000 gives 250 units.
        // Z is subtracted because heights grow upwards and canvas y grows downwards.
        return TPoint{Offset.X + Round32(P->X / HorzScale * 10000),
                      Offset.Y - Round32(P->Z / VertScale * 10000)};
    };
    TStreamFont font;
    font.Assign(Canvas.Font());
    const double line = std::ceil(TextBoxLineHeight(font));
    // a point's name above it, from the point up to the next point on its right (the last one its own
    // width), in two lines at most
    TTextBoxFormat f;
    f.Centred = false;
    f.Bottom = true;
    const TPoint first = at(Point(0));
    Canvas.MoveTo(first.X, first.Y);
    for (int32_t i = 0; i < Count(); ++i) {
        const TLinePoint* p = Point(i);
        if (!p) continue;
        const TPoint q = at(p);
        Canvas.LineTo(q.X, q.Y);
        if (!p->Text.isEmpty()) {
            // Computed in 64 bits and clamped only when the rectangle is built, so a wide text
            // near the edge of the int32 range cannot overflow.
            int64_t right = int64_t{q.X} + int64_t(std::ceil(TextBoxWidth(p->Text, font))) + 1;
            // With q.X = 250 and the next point at 400 the box ends at 390; with the next at 255
            // it would end at 245, so the maximum keeps it at 250. A next point straight above or
            // to the left leaves the text its own width.
            if (const TLinePoint* n = i + 1 < Count() ? Point(i + 1) : nullptr; n && at(n).X > q.X)
                right = std::max<int64_t>(q.X, int64_t{at(n).X} - 10);
            DrawTextBox(Canvas, p->Text,
                        TRect{q.X, Clamp32(q.Y - int64_t(2 * line)), Clamp32(right), q.Y}, font, f);
        }
        // The next segment starts here, whatever drawing the text did to the current position.
        Canvas.MoveTo(q.X, q.Y);
    }
}

void TUserLine::AddPoint(double X, double Z) {
    Add(new TLinePoint(X, Z));
}

void TUserLine::DumpFields(TObjectDumper& D) const {
    D.Field(QStringLiteral("Name"), Name);
    D.Field(QStringLiteral("LineStyle"), static_cast<int>(LineStyle));
    D.Field(QStringLiteral("LineWidth"), LineWidth);
    TObjectList::DumpFields(D);
}

std::unique_ptr<TRealPolyLine> ConvertUserLine(const TUserLine& L) {
    auto line = std::make_unique<TRealPolyLine>();
    line->SetName(L.Name);
    line->SetStyle(L.LineStyle);
    line->SetLineWidth(L.LineWidth);
    for (TObject* o : L) {
        const auto* p = dynamic_cast<const TLinePoint*>(o);
        if (!p) continue;
        TRCPoint* point = line->MakePoint(p->X, p->Z);
        point->Name = p->Text;
        // The new line gets its own points; L keeps its own and stays unchanged.
        line->LinePoints().Add(point);
    }
    return line;
}

std::vector<std::unique_ptr<TRealPolyLine>> ReadUserLines(TStream& S) {
    TObjectList lines(true, 0);
    try {
        lines.ReadData(S);
    } catch (...) {
        // Makes the local list free the entries already read when the exception leaves this
        // function.
        lines.DestroyObjects = true;
        throw;
    }
    lines.DestroyObjects = true;
    std::vector<std::unique_ptr<TRealPolyLine>> result;
    result.reserve(static_cast<size_t>(lines.Count()));
    for (TObject* o : lines) {
        const auto* l = dynamic_cast<const TUserLine*>(o);
        // Leaving by this exception also releases the lines converted so far, through their
        // unique_ptr.
        if (!l) throw EReadError(QStringLiteral("Ungültige Schnittlinie: %1").arg(o->ClassName()));
        result.push_back(ConvertUserLine(*l));
    }
    return result;
}

void RegisterLegacySectionLineClasses() {
    RegisterObjectClass<TLinePoint>(&TLinePoint::Load, &TLinePoint::Store);
    RegisterObjectClass([](TObject* o, TStream& s) { static_cast<TUserLine*>(o)->ReadData(s); },
                        [](TObject* o, TStream& s) { static_cast<TUserLine*>(o)->WriteData(s); },
                        ClassRefOf<TUserLine>());
}

} // namespace kv
