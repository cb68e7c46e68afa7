// Every value the XML exchange document carries survives export and import, over the example project
// and generated projects (KV_SEEDS for more), with a point and with a comma as the user's decimal
// separator: the borehole's head, altitudes and coordinates to the millimetre, every layer's depths and
// texts and the patterns the library holds, samples, water levels, consistencies, densities and every
// blow count (below the last layer, of probings without layers).

#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/project_exchange.h"
#include "exchange_fixture.h"
#include "support/generated_project.h"

#include <QBuffer>

using namespace kv;
using namespace kv::test;

namespace {

QString n(double V) {
    return QString::number(V, 'f', 6);
}

/// What the document carries of a borehole, one value a line, numbers to the micrometre.
QStringList carried(TProfil& P) {
    QStringList v;
    v << "Name " + P.Name() << "Bearbeiter " + P.Bearbeiter() << "Datum " + P.DateText()
      << QStringLiteral("Art %1").arg(int(P.BoreholeType()));
    v << "Höhen " + n(P.FPAltitude()) + " " + n(P.NNAltitude()) + " " + n(P.SiteAltitude());
    v << "Lage " + n(P.Rechts()) + " " + n(P.Hoch()) + " " + n(P.X()) + " " + n(P.Y());
    for (int32_t i = 0; i < P.NumLayers(); ++i) {
        const TLayer* l = P.Layer(i);
        const QString at = QStringLiteral("Schicht %1 ").arg(i);
        v << at + n(l->SndDepth()) + " - " + n(l->Depth());
        for (const QString& t : {l->Name(), l->Remark(), l->CondMaterial(), l->CondProgress(), l->Color(),
                                 l->UsualName(), l->GeoName(), l->LimeCont(), l->SoilGroup(), l->SoilClass(),
                                 l->Row3()})
            v << at + t;
        // a pattern is carried by its name in the library: one the library lacks is not
        for (const int32_t id : {l->HBA1(), l->HBA2(), l->NBA1(), l->NBA2()})
            v << at + QString::number(id > 0 && SymbolLibrary->GetSymbol(id) ? id : 0);
    }
    // the document groups the signs by kind, each kind in list order
    for (const char* kind : {"TSampleSymbol", "TWaterlevelSymbol", "TConsistenceSymbol", "TDensitySymbol"})
    for (int32_t i = 0; i < P.SymbolCount(); ++i) {
        TObject* o = P.SpSymbols()->Items(i);
        if (o->ClassName() != QLatin1String(kind)) continue;
        if (o->ClassName() == QLatin1String("TSampleSymbol")) {
            auto* s = static_cast<TSampleSymbol*>(o);
            v << QStringLiteral("Probe %1 ").arg(int(s->SampleType())) + n(s->Depth()) + " " + n(s->SndDepth()) +
                     " " + s->ContainerName() + " " + s->GetSampleNumber();
        } else if (o->ClassName() == QLatin1String("TWaterlevelSymbol")) {
            auto* w = static_cast<TWaterlevelSymbol*>(o);
            v << QStringLiteral("Wasser %1 ").arg(int(w->Wasserspiegel())) + n(w->Depth()) + " " +
                     (w->Wasserspiegel() == schwankend ? n(w->SndDepth()) : QString()) + " " + w->DateText();
        } else if (o->ClassName() == QLatin1String("TConsistenceSymbol")) {
            auto* c = static_cast<TConsistenceSymbol*>(o);
            v << QStringLiteral("Konsistenz %1 ").arg(int(c->Consistence())) + n(c->Depth()) + " " + n(c->SndDepth());
        } else if (o->ClassName() == QLatin1String("TDensitySymbol")) {
            auto* d = static_cast<TDensitySymbol*>(o);
            v << QStringLiteral("Lagerung %1 ").arg(int(d->Density())) + n(d->Depth()) + " " + n(d->SndDepth());
        }
    }
    if (P.ShowSchlagzahl()) {
        auto* d = static_cast<TSchlagzahldiagramm*>(P.Schlagzahldiagramm());
        for (int32_t row = 0; row < TSchlagzahldiagramm::RowCount; ++row)
            if (d->Blows(row) != 0) v << QStringLiteral("Schlagzahl %1 %2").arg(row).arg(d->Blows(row));
    }
    return v;
}

class ExchangeKeepsValues : public ExchangeTest {
protected:
    /// Exports Project, imports the document into a new project and compares what each borehole carries.
    void roundTrip(TProject& Project, const QString& Label) {
        for (const QChar decimal : {QChar(u'.'), QChar(u',')}) {
            SCOPED_TRACE((Label + " decimal " + decimal).toStdString());
            const TFormatPin pin(decimal);
            QStringList lines;
            WriteXMLToList(Project, &lines);
            QBuffer doc;
            doc.setData(lines.join(QStringLiteral("\r\n")).toUtf8());
            doc.open(QIODevice::ReadOnly);
            TProject back;
            Msgs->Texts.clear();
            ImportXML(back, doc);
            EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(back.Count(), Project.Count());
            for (int32_t i = 0; i < Project.Count(); ++i) {
                const QStringList before = carried(*Project.Profil(i)), after = carried(*back.Profil(i));
                for (qsizetype k = 0; k < std::max(before.size(), after.size()); ++k)
                    ASSERT_EQ(after.value(k), before.value(k)) << "borehole " << i << ", line " << k;
            }
        }
    }
};

TEST_F(ExchangeKeepsValues, TheExampleProject) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    roundTrip(*r.Project, QStringLiteral("Beispielprojekt"));
}

TEST_F(ExchangeKeepsValues, GeneratedProjects) {
    for (const uint32_t seed : GeneratedSeeds()) {
        const auto project = GenerateProject(seed);
        roundTrip(*project, QStringLiteral("seed %1").arg(seed));
        if (HasFatalFailure()) return;
    }
}

} // namespace
