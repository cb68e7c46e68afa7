// The borehole's exchange with the field book: written with its layers and items beside the log,
// read back from the rows of one borehole, and the pattern ids found in a description text.

#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/column/layer.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/foundation/value_bounds.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/settings/description_off.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/number_input.h"

#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <numbers>

namespace kv {

namespace {

// Turns radians into whole gon, 200 to the half circle: π/2 gives 100, π gives 200.
// ReadFromBriefcase multiplies by π/200 to come back, so an angle keeps only whole gon over a
// round trip.
int32_t radiansToGon(double Value) {
    // an angle of a damaged file is held within the range of the column
    return HeldWholeNumber(Value * 200.0 / std::numbers::pi, INT32_MIN, INT32_MAX);
}

/// Every number of a borehole's rows passes the number door with its column's bounds.
int32_t wholeColumn(const TFieldBookRow& Row, const char* Column) {
    // The bounds are those of int32_t and say nothing about meaning. A column with a narrower set
    // of values, such as drilltype or classindex, has to be checked by the caller afterwards.
    return FieldBookInt(FieldBookValue(Row, Column), Column, INT32_MIN, INT32_MAX);
}

/// A decimal column read for a field with a declared range.
double realColumn(const TFieldBookRow& Row, const char* Column, const TNumberRange& Range) {
    return FieldBookReal(FieldBookValue(Row, Column), Column, Range);
}

// ReadFromBriefcase calls this with Top 0 for the comment column and 300 for commentpd, so the two
// texts start at different heights. When no item is created the text is left out without a note.
void addCommentText(TProfil& P, const QString& Text, int32_t Top) {
    TDrawItem* item = P.AddSymbol(ssFreeText);
    if (!item) return;
    item->SetText(Text);
    item->SetDrawRect(TRect{-100, Top, 400, Top});
}

} // namespace

// Opens the connection and runs the other overload inside one transaction, so that the borehole
// row, its layers and its symbols belong together.
void TProfil::WriteToBriefcase(const QString& Databasename, int32_t ProjectID) {
    TFieldBookConnection conn(Databasename);
    FieldBookTransaction(conn, [&] { WriteToBriefcase(conn, ProjectID); });
}

// Starts no transaction of its own: a caller who passes a connection decides what is grouped with
// this borehole, for example several boreholes of one project.
void TProfil::WriteToBriefcase(TFieldBookConnection& Conn, int32_t ProjectID) {
    QStringList blows;
    // Without a diagram every row is written as 0, so pdblows holds RowCount values either way and
    // the position in the list stands for the diagram row.
    auto* diagram = dynamic_cast<TSchlagzahldiagramm*>(FSchlagzahldiagramm.get());
    for (int32_t i = 0; i < TSchlagzahldiagramm::RowCount; ++i)
        blows << QString::number(diagram ? diagram->Blows(i) : 0);

    TFieldBookConnection& conn = Conn;
    {
        // The borehole goes first because the id returned here is the boreholeid of every layer
        // and symbol row below. The values are bound by position: north takes FHoch and east takes
        // FRechts, and a new column needs its place in all three lists.
        const int32_t id = conn.Insert(
            QStringLiteral("INSERT INTO borehole (ProjectID, name, x, y, north, east, msl, benchmark, site, "
                           "drilldate, drilltype, technican, username, pdblows) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {ProjectID, Name(), FX, FY, FHoch, FRechts, NNAltitude(), FPAltitude(), SiteAltitude(), FDateText,
             static_cast<int32_t>(FBoreholeType), FBearbeiter, QStringLiteral("Koral Vist"), blows.join(',')});

        // df1 and df2 hold the HBA pair, mf1 and mf2 the NBA pair; the reader relies on the same
        // pairing. A layer stored with none of the four set gets its patterns from the description
        // when it is read back.
        for (int32_t i = 0; i < NumLayers(); ++i) {
            const TLayer* l = Layer(i);
            if (!l) continue;
            conn.Exec(QStringLiteral("INSERT INTO layer (boreholeid, depth, description, remark, material, "
                                     "progress, color, usualname, geologicalname, limecontent, soilgroup, "
                                     "soilclass, notes, freetext, df1, df2, mf1, mf2) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {id, l->Depth(), l->Name(), l->Remark(), l->CondMaterial(), l->CondProgress(), l->Color(),
                       l->UsualName(), l->GeoName(), l->LimeCont(), l->SoilGroup(), l->SoilClass(), l->Row3(),
                       QString(), l->HBA1(), l->HBA2(), l->NBA1(), l->NBA2()});
        }

        for (int32_t i = 0; i < SymbolCount(); ++i) {
            const auto* s = FSpSymbols->ItemAs<TDrawItem>(i);
            if (!s) continue;
            // The row id is kept because num1 to num3 depend on the item's class and are filled by
            // a second statement. Items that are neither of the two classes below get no values
            // there.
            const int32_t row = conn.Insert(
                QStringLiteral("INSERT INTO symbols (boreholeid, depth, snddepth, classindex, typeindex, comment) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {id, s->Depth(), s->SndDepth(), s->ClassID(), s->SubTypeID(), s->GetText()});
            if (const auto* spt = dynamic_cast<const TSPTSymbol*>(s)) {
                conn.Exec(QStringLiteral("UPDATE symbols SET num1=?, num2=?, num3=? WHERE id=?"),
                          {spt->GetBlows(0), spt->GetBlows(1), spt->GetBlows(2), row});
            } else if (const auto* dip = dynamic_cast<const TInklinSymbol*>(s)) {
                conn.Exec(QStringLiteral("UPDATE symbols SET num1=?, num2=? WHERE id=?"),
                          {radiansToGon(dip->Direction()), radiansToGon(dip->Inklination()), row});
            }
        }
    }
}

bool TProfil::ReadFromBriefcase(const QString& Databasename, int32_t BoreholeID, QStringList* Messages) {
    const std::unique_ptr<IFieldBookReader> book = OpenFieldBookReader(Databasename);
    return ReadFromBriefcase(*book, BoreholeID, Messages);
}

// Works in two phases: first all rows are fetched and all their numbers converted into local
// variables, then the borehole is filled. Keep new numeric columns in the first phase, since a
// refusal after SetName would leave a half-filled borehole. Returns false when the id has no row
// or the drill type is unknown; an unknown symbol costs only that symbol.
bool TProfil::ReadFromBriefcase(IFieldBookReader& Book, int32_t BoreholeID, QStringList* Messages) {
    auto note = [Messages](const QString& Text) {
        if (Messages) Messages->append(Text);
    };
    IFieldBookReader* const book = &Book;
    TFieldBookRow b;
    if (!book->Borehole(BoreholeID, b)) return false;
    auto text = [&b](const char* Column) { return FieldBookText(FieldBookValue(b, Column)); };
    const int32_t type = wholeColumn(b, "drilltype");
    // This check is what permits the cast to TBoreholeType further down. It runs before the layers
    // and symbols are fetched.
    if (type < btBorehole || type > btDPH) {
        note(QStringLiteral("Die Bohrung \"%1\" im Feldbuch hat die unbekannte Bohrungsart %2 und wird nicht "
                            "übernommen.")
                 .arg(text("name"))
                 .arg(type));
        return false;
    }
    // every row first, so that a file that fails halfway leaves this borehole empty
    const std::vector<TFieldBookRow> layers = book->Layers(BoreholeID);
    const std::vector<TFieldBookRow> symbols = book->Symbols(BoreholeID);

    // every number read before the first is set: a value refused leaves this borehole empty
    const double x = realColumn(b, "x", ranges::BoreholeX), y = realColumn(b, "y", ranges::BoreholeY);
    const double east = realColumn(b, "east", ranges::Easting),
                 north = realColumn(b, "north", ranges::Northing);
    const double msl = realColumn(b, "msl", ranges::AltitudeMSL),
                 benchmark = realColumn(b, "benchmark", ranges::Altitude),
                 site = realColumn(b, "site", ranges::SiteAltitude);
    // Patterns keeps the order df1, df2, mf1, mf2, and the fill loop picks them out by index.
    struct TLayerNumbers {
        double Depth;
        int32_t Patterns[4];
    };
    // Runs parallel to layers: entry n belongs to row n, so neither list may be filtered or sorted
    // alone. The same holds for symbolNumbers and symbols.
    std::vector<TLayerNumbers> layerNumbers;
    for (const TFieldBookRow& q : layers)
        layerNumbers.push_back(
            {realColumn(q, "depth", ranges::Depth),
             {wholeColumn(q, "df1"), wholeColumn(q, "df2"), wholeColumn(q, "mf1"), wholeColumn(q, "mf2")}});
    struct TSymbolNumbers {
        int32_t ClassIndex, TypeIndex;
        double Depth, SndDepth;
        int32_t Num[3];
    };
    std::vector<TSymbolNumbers> symbolNumbers;
    for (const TFieldBookRow& q : symbols)
        symbolNumbers.push_back({wholeColumn(q, "classindex"),
                                 wholeColumn(q, "typeindex"),
                                 realColumn(q, "depth", ranges::Depth),
                                 realColumn(q, "snddepth", ranges::SndDepth),
                                 {wholeColumn(q, "num1"), wholeColumn(q, "num2"), wholeColumn(q, "num3")}});

    SetName(text("name"));
    FX = x;
    FY = y;
    FRechts = east;
    FHoch = north;
    SetNNAltitude(msl);
    SetFPAltitude(benchmark);
    SetSiteAltitude(site);
    FDateText = text("drilldate");
    FBearbeiter = text("technican");
    FBoreholeType = static_cast<TBoreholeType>(type);

    const QString comment = text("comment");
    const QString commentPD = text("commentpd");
    if (!comment.isEmpty()) addCommentText(*this, comment, 0);
    if (!commentPD.isEmpty()) addCommentText(*this, commentPD, 300);

    // Switched on again only by a count above 0 that fits the diagram. A list of zeros, as written
    // for a borehole without blows, leaves it off.
    FShowSchlagzahl = false;
    const QString pdblows = text("pdblows");
    auto* diagram = dynamic_cast<TSchlagzahldiagramm*>(FSchlagzahldiagramm.get());
    if (!pdblows.isEmpty() && diagram) {
        // The position decides the row, so an empty place still counts: "5,,7" sets rows 0, 1 and
        // 2 to 5, 0 and 7.
        const QStringList values = pdblows.split(',');
        int32_t beyond = 0;
        for (int32_t i = 0; i < values.size(); ++i) {
            // a value that is no count of blows gives 0
            int32_t v = 0;
            TryWholeNumberFromText(values[i], ranges::BlowCount, v);
            if (i >= TSchlagzahldiagramm::RowCount) {
                // Adds 1 for a value other than 0, so a tail of zeros past the last row raises no
                // note. The note counts values from one, hence RowCount + 1 for index RowCount.
                beyond += v != 0;
                continue;
            }
            diagram->SetBlows(i, v);
            if (v > 0) FShowSchlagzahl = true;
        }
        // the diagram reaches to 30 m: what lies deeper is said, never dropped in silence
        if (beyond > 0)
            note(QStringLiteral("Bohrung %1: %2 Schlagzahlen ab 30 m Tiefe (ab Wert %3) wurden nicht übernommen; "
                                "das Schlagzahldiagramm reicht bis 30 m.")
                     .arg(Name())
                     .arg(beyond)
                     .arg(TSchlagzahldiagramm::RowCount + 1));
    }

    {
        // Lives exactly as long as the layer loop; the braces end it before ResortLayers runs.
        TDescriptionOff off;
        for (size_t n = 0; n < layers.size(); ++n) {
            const TFieldBookRow& q = layers[n];
            AddLayer();
            // The new layer is reached as the active item, so nothing that changes the active item
            // may come between AddLayer and this line.
            auto* l = dynamic_cast<TLayer*>(ActivItem());
            if (!l) continue;
            auto lt = [&q](const char* Column) { return FieldBookText(FieldBookValue(q, Column)); };
            const QString description = lt("description");
            l->SetDepth(layerNumbers[n].Depth);
            l->SetName(description);
            l->SetRemark(lt("remark"));
            l->SetCondMaterial(lt("material"));
            l->SetCondProgress(lt("progress"));
            l->SetColor(lt("color"));
            l->SetUsualName(lt("usualname"));
            l->SetGeoName(lt("geologicalname"));
            l->SetLimeCont(lt("limecontent"));
            l->SetSoilGroup(lt("soilgroup"));
            l->SetSoilClass(lt("soilclass"));
            l->SetRow3(lt("notes"));
            int32_t df1 = layerNumbers[n].Patterns[0];
            int32_t df2 = layerNumbers[n].Patterns[1];
            int32_t mf1 = layerNumbers[n].Patterns[2];
            int32_t mf2 = layerNumbers[n].Patterns[3];
            // One stored pattern is enough to keep the row as it is: 0, 0, 5, 0 stays unchanged.
            // Only when none is above 0 is the description searched, which also replaces negative
            // values, as the search starts from 0.
            if (df1 <= 0 && df2 <= 0 && mf1 <= 0 && mf2 <= 0)
                ParseStrToGraphSymbol(description, df1, df2, mf1, mf2, SymbolLibrary);
            l->SetHBA1(df1);
            l->SetHBA2(df2);
            l->SetNBA1(mf1);
            l->SetNBA2(mf2);
        }
    }
    // Has to follow the loop, because the layers were added in row order and their depths are
    // known only now.
    ResortLayers();

    for (size_t n = 0; n < symbols.size(); ++n) {
        const TFieldBookRow& q = symbols[n];
        const TSymbolNumbers& numbers = symbolNumbers[n];
        const int32_t cls = numbers.ClassIndex;
        // A class outside the range never reaches AddSymbol. Both this case and a failed creation
        // end in the note below, and the loop goes on with the next row.
        TDrawItem* item = cls >= ssWaterlevel && cls <= ssWeathering ? AddSymbol(cls) : nullptr;
        if (!item) {
            note(QStringLiteral("Ein Symbol der unbekannten Klasse %1 in der Bohrung \"%2\" wird übersprungen.")
                     .arg(cls)
                     .arg(Name()));
            continue;
        }
        item->SetSubTypeID(numbers.TypeIndex);
        item->SetDepth(numbers.Depth);
        item->SetSndDepth(numbers.SndDepth);
        item->SetText(FieldBookText(FieldBookValue(q, "comment")));
        const int32_t n1 = numbers.Num[0], n2 = numbers.Num[1], n3 = numbers.Num[2];
        // The meaning of num1 to num3 follows from the class: three blow counts here, direction
        // and inclination in gon for a dip symbol. For other items they are read but not used.
        if (auto* spt = dynamic_cast<TSPTSymbol*>(item)) {
            spt->SetBlows(0, n1);
            spt->SetBlows(1, n2);
            spt->SetBlows(2, n3);
        } else if (auto* dip = dynamic_cast<TInklinSymbol*>(item)) {
            // Gon back to radians: a stored 100 gives π/2.
            dip->SetDirection(n1 * std::numbers::pi / 200.0);
            dip->SetInklination(n2 * std::numbers::pi / 200.0);
        }
    }
    UpdateItems();
    return true;
}

// Looks up each piece of the description's first part as a shortcut and fills the slots in order
// of appearance: the first two HBA hits go to df1 and df2, the first two others to mf1 and mf2.
// Further hits are dropped, and a shortcut named twice takes both slots. For "A, b-c'; d" the
// pieces are "A", "b" and "c".
void TProfil::ParseStrToGraphSymbol(const QString& Source, int32_t& df1, int32_t& df2, int32_t& mf1, int32_t& mf2,
                                    const TSymbolList* SymbolLibary) {
    // Cleared before any return, so an empty text or a null library yields four zeros and not the
    // caller's earlier values.
    df1 = df2 = mf1 = mf2 = 0;
    if (Source.isEmpty()) return;
    QString text = Source.section(';', 0, 0);
    // The text ends at the first semicolon or line break, whichever comes first; shortcuts behind
    // it are not searched.
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineEnd >= 0) text.truncate(lineEnd);
    QStringList pieces;
    for (const QString& part : text.split(','))
        for (QString piece : part.split('-')) {
            // Both marks are removed wherever they stand in the piece, and trimming comes last so
            // that a blank left beside a mark goes too: "b '" is looked up as "b".
            piece.remove('#');
            piece.remove('\'');
            pieces << piece.trimmed();
        }
    if (!SymbolLibary) return;
    for (const QString& piece : pieces) {
        int32_t id = 0;
        bool isHBA = false;
        SymbolLibary->GetSymbolByShortcut(piece, id, isHBA);
        // An id below 1 counts as no match, so ordinary words in the description are passed over.
        // This also keeps 0 free to mean an empty slot in the tests below.
        if (id < 1) continue;
        if (isHBA) {
            if (df1 == 0) df1 = id;
            else if (df2 == 0) df2 = id;
        } else {
            if (mf1 == 0) mf1 = id;
            else if (mf2 == 0) mf2 = id;
        }
    }
}

} // namespace kv
