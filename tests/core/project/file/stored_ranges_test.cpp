// Numbers a project record brings are held to their declared ranges as they are read, and noted: the
// placement of a symbol's text, the interval of a levelling staff, the points of a section line, and a
// table of hostile values for every kind of record; saved again, a record reads without a note and
// writes the same bytes.

#include "core/borehole/borehole.h"
#include "core/borehole/well_head.h"
#include "core/chart/axis.h"
#include "core/chart/chart.h"
#include "core/column/levelling_staff.h"
#include "core/documents/title_block.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/draw_actions.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/polylines.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace kv;

namespace {

/// A record written as its kind writes it.
template <class T> std::vector<uint8_t> recordBytes(T& Record) {
    TMemoryStream m;
    // The writer is picked at compile time: Store if the type has it, else WriteToStream, else
    // WriteData, so a type with none of the three does not compile. The order mirrors the one in
    // readRecord. A type offering methods of two kinds must offer them in matching pairs, or its
    // bytes would be written in one format and read in another.
    if constexpr (requires { Record.Store(m); })
        Record.Store(m);
    else if constexpr (requires { Record.WriteToStream(m); })
        Record.WriteToStream(m);
    else
        Record.WriteData(m);
    return m.Data();
}

/// Bytes read into Record as its kind reads them; the notes of the reading.
template <class T> QStringList readRecord(T& Record, const std::vector<uint8_t>& Bytes) {
    TMemoryStream m(Bytes);
    // The result is dropped on purpose: notes left over from an earlier reading are taken away
    // first, so that those returned below come from this reading alone.
    TakeHeldNotes();
    if constexpr (requires { Record.Load(m); })
        Record.Load(m);
    else if constexpr (requires { Record.LoadFromStream(m); })
        Record.LoadFromStream(m);
    else
        Record.ReadData(m);
    // The reading has to end exactly where the writing did. A field skipped or read with the wrong
    // size shows here even when the value under test came through well.
    EXPECT_EQ(m.Position(), m.Size());
    return TakeHeldNotes();
}

/// The record of Source read into Copy; the notes of the reading.
template <class T> QStringList readRecordBack(T& Source, T& Copy) {
    // Source has to carry the hostile value into the bytes unchanged. If its setter already held
    // the value, the reading would find nothing to note and the counts expected by the tests would
    // fail.
    return readRecord(Copy, recordBytes(Source));
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(StoredRanges, ASymbolsTextPlacementIsHeldSoThatItsWidthsStayWidths) {
    TWaterlevelSymbol w;
    w.SetTextDist(INT32_MAX);
    w.SetTextExt(INT32_MIN);
    TWaterlevelSymbol back;
    const QStringList notes = readRecordBack(w, back);
    // The two fields are driven to opposite ends: the largest whole number comes back as the top
    // of the range, the smallest as 0, and each correction leaves its own note, hence two.
    EXPECT_EQ(back.TextDist(), ranges::SheetDistance.MaxWhole());
    EXPECT_EQ(back.TextExt(), 0);
    EXPECT_EQ(notes.size(), 2) << notes.join('|').toStdString();
}

TEST(StoredRanges, AStaffsIntervalIsHeldToItsRange) {
    const struct {
        // No number at all becomes the interval 1.0 and not an end of the range, while an infinite
        // or huge value goes to the nearer end. A stored 0 is read as 0.001, so the interval never
        // comes back as nought.
        double Stored, Read;
    } rows[] = {{NaN, 1.0}, {-Inf, ranges::StaffInterval.Min}, {1e308, ranges::StaffInterval.Max}, {0, 0.001},
                {0.5, 0.5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Stored);
        TStadiaRod rod;
        rod.SetScaleUnit(row.Stored);
        TStadiaRod back;
        const QStringList notes = readRecordBack(rod, back);
        EXPECT_EQ(back.ScaleUnit(), row.Read);
        // A note is due exactly when the reading changed the value. The NaN row counts as changed,
        // since NaN compares unequal to 1.0; only the 0.5 row expects silence.
        EXPECT_EQ(notes.size(), row.Stored == row.Read ? 0 : 1);
    }
}

TEST(StoredRanges, ASectionPointIsNeverKeptAsNoNumber) {
    const struct {
        double X, Z, ReadX, ReadZ;
    } rows[] = {{NaN, -Inf, 0, -MaxDepthValue},
                {Inf, NaN, MaxCoordinateValue, 0},
                {12.5, -3.25, 12.5, -3.25}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.X);
        TRCPoint p(row.X, row.Z);
        // The copy starts one off from the expected result in both coordinates, so a reading that
        // left the point as it was could not pass for a correct one.
        TRCPoint back(row.ReadX + 1, row.ReadZ + 1);
        const QStringList notes = readRecordBack(p, back);
        EXPECT_EQ(back.StoredX(), row.ReadX);
        EXPECT_EQ(back.StoredZ(), row.ReadZ);
        // X alone decides the count because a row has either both coordinates out of range or
        // neither: 12.5 gives 0 notes, NaN or Inf gives 2. A row with a single bad coordinate
        // would need a count of its own.
        EXPECT_EQ(notes.size(), row.X == row.ReadX ? 0 : 2);
    }
}

namespace {

/// What one hostile value of a field came to: the value read, the notes of the reading, and whether
/// the record saved again reads without a note to the same value and writes the same bytes.
struct THostileOutcome {
    double Read = 0;
    qsizetype Notes = 0;
    bool Stable = false;
};

/// A field of a kind of record: its declared range and how a hostile value goes through load and save.
struct TFieldCase {
    const char* Record;
    const char* Field;
    const TNumberRange* Range;
    std::function<THostileOutcome(double)> Run;
};

template <class T, class Make, class Set, class Get>
TFieldCase fieldCase(const char* Record, const char* Field, const TNumberRange& Range, Make make, Set set, Get get) {
    // Only the address of the range is kept, so Range must outlive the case; a temporary passed
    // here would dangle by the time the case runs.
    return {Record, Field, &Range, [make, set, get](double V) {
                // Three separate objects take part: source carries the raw value, back reads it,
                // and again reads what back saved. Nothing can survive in an object from one step
                // to the next.
                std::unique_ptr<T> source = make(), back = make(), again = make();
                set(*source, V);
                THostileOutcome o;
                o.Notes = readRecord(*back, recordBytes(*source)).size();
                o.Read = double(get(*back));
                const std::vector<uint8_t> saved = recordBytes(*back);
                const bool quiet = readRecord(*again, saved).isEmpty();
                // Stable needs all three: no note on the second reading, the same value, and the
                // same bytes. A value read as NaN fails here too, since NaN is not equal to
                // itself.
                o.Stable = quiet && double(get(*again)) == o.Read && recordBytes(*again) == saved;
                return o;
            }};
}

} // namespace

TEST(StoredRanges, HostileValuesOfEveryKindOfRecordAreHeldNotedAndSavedValid) {
    ResetSettingsVariables();
    // Each run of a borehole case builds new boreholes with pointers to this font, so it is
    // declared before the cases and outlives them.
    TStreamFont font;
    font.SetFontName(QStringLiteral("Arial"));
    font.SetFontHeight(35);
    auto borehole = [&] { return std::make_unique<TProfil>(&font, &font); };
    // The pointer argument only tells the lambda which type to make; it is null and is not
    // dereferenced.
    auto plain = []<class T>(T*) { return [] { return std::make_unique<T>(); }; };
    auto strata = [] { return std::make_unique<TStrata>(nullptr, QStringLiteral("q"), QStringLiteral("Quartär"), 0, 0); };
    const std::vector<TFieldCase> cases = {
        fieldCase<TProfil>("Bohrung", "SignWidthLeft", ranges::Extent, borehole,
                           [](TProfil& R, double V) { R.SetSignWidthLeft(int32_t(V)); }, [](TProfil& R) { return R.SignWidthLeft(); }),
        fieldCase<TProfil>("Bohrung", "PenetrationDistance", ranges::SheetDistance, borehole,
                           [](TProfil& R, double V) { R.SetPenetrationDistance(int32_t(V)); },
                           [](TProfil& R) { return R.PenetrationDistance(); }),
        fieldCase<TProfil>("Bohrung", "X", ranges::BoreholeX, borehole, [](TProfil& R, double V) { R.SetX(V); },
                           [](TProfil& R) { return R.X(); }),
        fieldCase<TSchnitt>("Profilschnitt", "HorzScale", ranges::Scale, plain((TSchnitt*)nullptr),
                            [](TSchnitt& R, double V) { R.SetHorzScale(int32_t(V)); }, [](TSchnitt& R) { return R.HorzScale(); }),
        fieldCase<TSchnitt>("Profilschnitt", "ClassWidth", ranges::Extent, plain((TSchnitt*)nullptr),
                            [](TSchnitt& R, double V) { R.SetClassWidth(int32_t(V)); }, [](TSchnitt& R) { return R.ClassWidth(); }),
        fieldCase<TWellHead>("Brunnenstube", "ManholeWidth", ranges::WellDiameter, plain((TWellHead*)nullptr),
                             [](TWellHead& R, double V) { R.SetManholeWidth(int32_t(V)); },
                             [](TWellHead& R) { return R.ManholeWidth(); }),
        fieldCase<TWellHead>("Brunnenstube", "ConeLength", ranges::ConeLength, plain((TWellHead*)nullptr),
                             [](TWellHead& R, double V) { R.SetConeLength(V); }, [](TWellHead& R) { return R.ConeLength(); }),
        fieldCase<TSchlagzahldiagramm>("Schlagzahldiagramm", "MaxPunches", ranges::BlowCountMaxPunches,
                                       plain((TSchlagzahldiagramm*)nullptr),
                                       [](TSchlagzahldiagramm& R, double V) { R.SetMaxPunches(int32_t(V)); },
                                       [](TSchlagzahldiagramm& R) { return R.MaxPunches(); }),
        fieldCase<TStrata>("Stratigraphie", "Level", ranges::StrataLevel, strata,
                           [](TStrata& R, double V) { R.SetLevel(int32_t(V)); }, [](TStrata& R) { return R.Level(); }),
        fieldCase<TDrawLine>("Symbolbibliothek", "X1", ranges::ElementCoordinate, plain((TDrawLine*)nullptr),
                             [](TDrawLine& R, double V) { R.X1 = int32_t(V); }, [](TDrawLine& R) { return R.X1; }),
        fieldCase<TKopf>("Schriftfeld", "Width", ranges::Extent, plain((TKopf*)nullptr),
                         [](TKopf& R, double V) { R.SetWidth(int32_t(V)); }, [](TKopf& R) { return R.Width(); }),
        fieldCase<TTVChart>("Diagramm", "ChartWidth", ranges::ChartSize, plain((TTVChart*)nullptr),
                            [](TTVChart& R, double V) { R.SetChartWidth(int32_t(V)); }, [](TTVChart& R) { return R.ChartWidth(); }),
        fieldCase<TTVChart>("Diagramm", "MarginLeft", ranges::SheetSize, plain((TTVChart*)nullptr),
                            [](TTVChart& R, double V) { R.SetMarginLeft(int32_t(V)); }, [](TTVChart& R) { return R.MarginLeft(); }),
        fieldCase<TTVHorzAxis>("Diagrammachse", "Min", ranges::AxisBound, plain((TTVHorzAxis*)nullptr),
                               [](TTVHorzAxis& R, double V) { R.SetMin(V); }, [](TTVHorzAxis& R) { return R.Min(); }),
        fieldCase<TTVHorzAxis>("Diagrammachse", "TickLen", ranges::SheetSize, plain((TTVHorzAxis*)nullptr),
                               [](TTVHorzAxis& R, double V) { R.SetTickLen(int32_t(V)); }, [](TTVHorzAxis& R) { return R.TickLen(); }),
        fieldCase<TDrawing>("Zeichnung", "GridWidth", ranges::Extent, plain((TDrawing*)nullptr),
                            [](TDrawing& R, double V) { R.SetGridWidth(int32_t(V)); }, [](TDrawing& R) { return R.GridWidth(); }),
    };
    // Whole ranges get only values that fit 32 bits, because the setters of those cases convert
    // with int32_t(V), which is undefined for NaN, infinities or 1e308. A case with such a
    // conversion therefore needs a range marked Whole.
    const double wholes[] = {INT32_MIN, INT32_MAX, -1};
    const double decimals[] = {NaN, -Inf, Inf, -1e308, 1e308, -1};
    for (const TFieldCase& c : cases) {
        const TNumberRange& r = *c.Range;
        std::vector<double> values(r.Whole ? std::begin(wholes) : std::begin(decimals), r.Whole ? std::end(wholes) : std::end(decimals));
        // The ends themselves belong to the range: both must be read unchanged and without a note.
        values.push_back(r.Min);
        values.push_back(r.Max);
        for (double v : values) {
            SCOPED_TRACE(std::string(c.Record) + " " + c.Field + " " + std::to_string(v));
            const THostileOutcome o = c.Run(v);
            EXPECT_TRUE(r.Contains(o.Read)) << o.Read;
            // a value within the range is read as it is, without a note; one outside is held and noted
            if (r.Contains(v)) {
                EXPECT_EQ(o.Read, v);
                EXPECT_EQ(o.Notes, 0);
            } else {
                // NaN is asked for first, since any comparison with it is false and it would
                // otherwise be expected at Max. For a range of 0 to 100, -1 is expected as 0 and
                // INT32_MAX as 100. A field that turns NaN into something other than 0, as the
                // staff's interval does, does not fit this table.
                EXPECT_EQ(o.Read, std::isnan(v) ? 0.0 : v < r.Min ? r.Min : r.Max);
                // Only a lower bound is checked, so a record may note more than the one field set
                // here.
                EXPECT_GE(o.Notes, 1);
            }
            // This holds for values within the range as well: they too must survive a second round
            // with identical bytes.
            EXPECT_TRUE(o.Stable);
        }
    }
}
