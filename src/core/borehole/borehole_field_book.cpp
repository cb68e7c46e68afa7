// The borehole's exchange with the field book: written with its layers and items beside the log,
// read back from the rows of one borehole, and the pattern ids found in a description text.

#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/column/layer.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/settings/description_off.h"
#include "core/settings/settings_variables.h"

#include <QSqlQuery>
#include <QRegularExpression>
#include <QSqlRecord>
#include <cmath>
#include <numbers>

namespace kv {

namespace {


QVariant column(const QSqlQuery& Q, const char* Name) {
    const int i = Q.record().indexOf(QString::fromLatin1(Name));
    return i < 0 ? QVariant() : Q.value(i);
}

int32_t radiansToGon(double Value) {
    return static_cast<int32_t>(std::lround(Value * 200.0 / std::numbers::pi));
}

void addCommentText(TProfil& P, const QString& Text, int32_t Top) {
    TDrawItem* item = P.AddSymbol(ssFreeText);
    if (!item) return;
    item->SetText(Text);
    item->SetDrawRect(TRect{-100, Top, 400, Top});
}

} // namespace

void TProfil::WriteToBriefcase(const QString& Databasename, int32_t ProjectID) {
    QStringList blows;
    auto* diagram = dynamic_cast<TSchlagzahldiagramm*>(FSchlagzahldiagramm.get());
    for (int32_t i = 0; i < TSchlagzahldiagramm::RowCount; ++i)
        blows << QString::number(diagram ? diagram->Blows(i) : 0);

    TFieldBookConnection conn(Databasename);
    FieldBookTransaction(conn, [&] {
        const int32_t id = conn.Insert(
            QStringLiteral("INSERT INTO borehole (ProjectID, name, x, y, north, east, msl, benchmark, site, "
                           "drilldate, drilltype, technican, username, pdblows) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {ProjectID, Name(), FX, FY, FHoch, FRechts, NNAltitude(), FPAltitude(), SiteAltitude(), FDateText,
             static_cast<int32_t>(FBoreholeType), FBearbeiter, QStringLiteral("Koral Vist"), blows.join(',')});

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
    });
}

bool TProfil::ReadFromBriefcase(const QString& Databasename, int32_t BoreholeID, QStringList* Messages) {
    auto note = [Messages](const QString& Text) {
        if (Messages) Messages->append(Text);
    };
    TFieldBookConnection conn(Databasename);
    QSqlQuery b = conn.Exec(QStringLiteral("SELECT name, drilltype, drilldate, technican, x, y, north, east, msl, "
                                           "benchmark, site, comment, commentpd, pdblows FROM borehole WHERE ID=?"),
                            {BoreholeID});
    if (!b.next()) return false;
    const int32_t type = FieldBookInt(b.value(1));
    if (type < btBorehole || type > btDPH) {
        note(QStringLiteral("Die Bohrung \"%1\" im Feldbuch hat die unbekannte Bohrungsart %2 und wird nicht "
                            "übernommen.")
                 .arg(FieldBookText(b.value(0)))
                 .arg(type));
        return false;
    }
    SetName(FieldBookText(b.value(0)));
    FX = FieldBookReal(b.value(4));
    FY = FieldBookReal(b.value(5));
    FRechts = FieldBookReal(b.value(7));
    FHoch = FieldBookReal(b.value(6));
    SetNNAltitude(FieldBookReal(b.value(8)));
    SetFPAltitude(FieldBookReal(b.value(9)));
    SetSiteAltitude(FieldBookReal(b.value(10)));
    FDateText = FieldBookText(b.value(2));
    FBearbeiter = FieldBookText(b.value(3));
    FBoreholeType = static_cast<TBoreholeType>(type);

    const QString comment = FieldBookText(b.value(11));
    const QString commentPD = FieldBookText(b.value(12));
    if (!comment.isEmpty()) addCommentText(*this, comment, 0);
    if (!commentPD.isEmpty()) addCommentText(*this, commentPD, 300);

    FShowSchlagzahl = false;
    const QString pdblows = FieldBookText(b.value(13));
    auto* diagram = dynamic_cast<TSchlagzahldiagramm*>(FSchlagzahldiagramm.get());
    if (!pdblows.isEmpty() && diagram) {
        const QStringList values = pdblows.split(',');
        for (int32_t i = 0; i < values.size() && i < TSchlagzahldiagramm::RowCount; ++i) {
            bool ok = false;
            int32_t v = values[i].trimmed().toInt(&ok);
            if (!ok) v = 0;
            diagram->SetBlows(i, v);
            if (v > 0) FShowSchlagzahl = true;
        }
    }

    {
        TDescriptionOff off;
        QSqlQuery q = conn.Exec(QStringLiteral("SELECT * FROM layer WHERE boreholeid=? ORDER BY id"), {BoreholeID});
        while (q.next()) {
            AddLayer();
            auto* l = dynamic_cast<TLayer*>(ActivItem());
            if (!l) continue;
            const QString description = FieldBookText(column(q, "description"));
            l->SetDepth(FieldBookReal(column(q, "depth")));
            l->SetName(description);
            l->SetRemark(FieldBookText(column(q, "remark")));
            l->SetCondMaterial(FieldBookText(column(q, "material")));
            l->SetCondProgress(FieldBookText(column(q, "progress")));
            l->SetColor(FieldBookText(column(q, "color")));
            l->SetUsualName(FieldBookText(column(q, "usualname")));
            l->SetGeoName(FieldBookText(column(q, "geologicalname")));
            l->SetLimeCont(FieldBookText(column(q, "limecontent")));
            l->SetSoilGroup(FieldBookText(column(q, "soilgroup")));
            l->SetSoilClass(FieldBookText(column(q, "soilclass")));
            l->SetRow3(FieldBookText(column(q, "notes")));
            int32_t df1 = FieldBookInt(column(q, "df1"));
            int32_t df2 = FieldBookInt(column(q, "df2"));
            int32_t mf1 = FieldBookInt(column(q, "mf1"));
            int32_t mf2 = FieldBookInt(column(q, "mf2"));
            if (df1 <= 0 && df2 <= 0 && mf1 <= 0 && mf2 <= 0)
                ParseStrToGraphSymbol(description, df1, df2, mf1, mf2, SymbolLibrary);
            l->SetHBA1(df1);
            l->SetHBA2(df2);
            l->SetNBA1(mf1);
            l->SetNBA2(mf2);
        }
    }
    ResortLayers();

    QSqlQuery q = conn.Exec(QStringLiteral("SELECT * FROM symbols WHERE boreholeid=? ORDER BY id"), {BoreholeID});
    while (q.next()) {
        const int32_t cls = FieldBookInt(column(q, "classindex"));
        TDrawItem* item = cls >= ssWaterlevel && cls <= ssWeathering ? AddSymbol(cls) : nullptr;
        if (!item) {
            note(QStringLiteral("Ein Symbol der unbekannten Klasse %1 in der Bohrung \"%2\" wird übersprungen.")
                     .arg(cls)
                     .arg(Name()));
            continue;
        }
        item->SetSubTypeID(FieldBookInt(column(q, "typeindex")));
        item->SetDepth(FieldBookReal(column(q, "depth")));
        item->SetSndDepth(FieldBookReal(column(q, "snddepth")));
        item->SetText(FieldBookText(column(q, "comment")));
        const int32_t n1 = FieldBookInt(column(q, "num1"));
        const int32_t n2 = FieldBookInt(column(q, "num2"));
        const int32_t n3 = FieldBookInt(column(q, "num3"));
        if (auto* spt = dynamic_cast<TSPTSymbol*>(item)) {
            spt->SetBlows(0, n1);
            spt->SetBlows(1, n2);
            spt->SetBlows(2, n3);
        } else if (auto* dip = dynamic_cast<TInklinSymbol*>(item)) {
            dip->SetDirection(n1 * std::numbers::pi / 200.0);
            dip->SetInklination(n2 * std::numbers::pi / 200.0);
        }
    }
    UpdateItems();
    return true;
}

void TProfil::ParseStrToGraphSymbol(const QString& Source, int32_t& df1, int32_t& df2, int32_t& mf1, int32_t& mf2,
                                    const TSymbolList* SymbolLibary) {
    df1 = df2 = mf1 = mf2 = 0;
    if (Source.isEmpty()) return;
    QString text = Source.section(';', 0, 0);
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineEnd >= 0) text.truncate(lineEnd);
    QStringList pieces;
    for (const QString& part : text.split(','))
        for (QString piece : part.split('-')) {
            piece.remove('#');
            piece.remove('\'');
            pieces << piece.trimmed();
        }
    if (!SymbolLibary) return;
    for (const QString& piece : pieces) {
        int32_t id = 0;
        bool isHBA = false;
        SymbolLibary->GetSymbolByShortcut(piece, id, isHBA);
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
