// Every value the XML exchange document carries survives export and import, over the example project
// and generated projects (KV_SEEDS for more), with a point and with a comma as the user's decimal
// separator: the borehole's head, altitudes and coordinates to the millimetre, every layer's depths and
// texts and the patterns the library holds, samples, water levels, consistencies, densities and every
// blow count (below the last layer, of probings without layers). The SEP import keeps every value a
// SEP file written from a generated borehole carries: the head, each layer's depth (to the millimetre,
// with a point or a comma), texts and soil codes, and the samples.

#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/project_exchange.h"
#include "core/project/project_import.h"
#include "platform/rtl/codepage.h"
#include "exchange_fixture.h"
#include "support/generated_project.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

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

namespace {

/// A SEP header record of exactly 80 characters: the code in columns 11-13, the texts at their columns
/// (from 1), each cut to its field's width.
QByteArray sepRecord(int Code, std::initializer_list<std::tuple<int, int, QString>> Fields) {
    QByteArray line(80, ' ');
    line.replace(10, 3, QByteArray::number(Code).rightJustified(3, ' '));
    for (const auto& [first, last, text] : Fields) {
        const QByteArray t = ToCP850(text).left(last - first + 1);
        line.replace(first - 1, t.size(), t);
    }
    return line.left(80);
}

/// What a SEP text field holds of Text: its characters in code page 850, a "/" (the field separator)
/// as "-".
QString sepText(const QString& Text) {
    return FromCP850(ToCP850(QString(Text).replace(QLatin1Char('/'), QLatin1Char('-'))));
}

/// A number as the file writes it, to the millimetre, with a point or a comma.
QString sepNumber(double V, bool Comma) {
    QString t = QString::number(V, 'f', 3);
    return Comma ? t.replace(QLatin1Char('.'), QLatin1Char(',')) : t;
}

double millimetre(double V) {
    return std::round(V * 1000) / 1000;
}

} // namespace

TEST_F(ExchangeKeepsValues, ASepFileOfEachGeneratedBorehole) {
    // soil codes of the SEP table: main soils (one or two) and secondary ones (none to two) by turns
    const QStringList mains = {QStringLiteral("mS"), QStringLiteral("G"), QStringLiteral("T"), QStringLiteral("U"),
                               QStringLiteral("fS"), QStringLiteral("Mu")};
    const QStringList secondaries = {QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("g"),
                                     QStringLiteral("s")};
    constexpr int32_t NotCompared = -1000;
    for (const uint32_t seed : GeneratedSeeds()) {
        const auto project = GenerateProject(seed, TGeneratedProjectOptions::Small());
        const TProfil& b = *project->Profil(0);
        ASSERT_GT(b.NumLayers(), 0);
        SCOPED_TRACE(QStringLiteral("seed %1, %2").arg(seed).arg(b.Name()).toStdString());
        struct TExpected {
            double Depth;
            QString Geo, Codes, Usual, Color, Remark;
            int32_t Ids[4];
        };
        std::vector<TExpected> layers;
        struct TSample {
            double Top, Bottom;
            QString Container;
        };
        std::vector<TSample> samples;
        QList<QByteArray> lines = {"Kopf",
                                   sepRecord(1, {{32, 38, QString::number(b.NNAltitude(), 'f', 3)}}),
                                   sepRecord(2, {{15, 54, b.Name()}}),
                                   sepRecord(8, {{15, 22, QString(b.DateText()).remove(QLatin1Char('.'))}})};
        // the samples go into the first layer's record: "top-bottom(container),kind(code)"
        QStringList sampleTexts;
        for (int32_t i = 0; i < b.SymbolCount(); ++i)
            if (auto* s = dynamic_cast<TSampleSymbol*>(b.SpSymbols()->Items(i))) {
                const QString container = QStringLiteral("P%1").arg(samples.size() + 1);
                // the file holds a sample's top and bottom: one taken at a depth gets a top of 10 cm above
                const double top = s->SndDepth() >= 0 ? s->SndDepth() : std::max(0.0, s->Depth() - 0.1);
                samples.push_back({millimetre(top), millimetre(s->Depth()), container});
                // "," parts the entry: the sample's depths are written with a point
                sampleTexts << sepNumber(top, false) + QLatin1Char('-') + sepNumber(s->Depth(), false) +
                                   QLatin1Char('(') + container + QStringLiteral("),1(x)");
            }
        for (int32_t i = 0; i < b.NumLayers(); ++i) {
            const TLayer* l = b.Layer(i);
            QStringList main{mains[i % mains.size()]};
            if (i % 3 == 1) main << mains[(i + 2) % mains.size()];
            QStringList secondary;
            for (int k = 0; k < i % 3; ++k)
                secondary << secondaries[(i + k) % secondaries.size()];
            const QString codes = main.join(QLatin1Char(',')) +
                                  (secondary.isEmpty() ? QString() : QLatin1Char(';') + secondary.join(QLatin1Char(',')));
            TExpected e{millimetre(l->Depth()), sepText(l->GeoName()), codes, sepText(l->UsualName()),
                        sepText(l->Color()), sepText(l->Remark()), {}};
            e.Ids[0] = lib->GetIDFromSEP(main[0]);
            // a code the record does not name leaves the new layer's pattern (not compared)
            e.Ids[1] = main.size() > 1 ? lib->GetIDFromSEP(main[1]) : NotCompared;
            e.Ids[2] = secondary.isEmpty() ? -1 : lib->GetIDFromSEP(secondary[0]);
            e.Ids[3] = secondary.size() > 1 ? lib->GetIDFromSEP(secondary[1]) : NotCompared;
            layers.push_back(e);
            const QString payload = QStringList{sepNumber(l->Depth(), i % 2), e.Geo, codes, e.Usual, e.Color, e.Remark,
                                                i == 0 ? sampleTexts.join(QLatin1Char(';')) : QString()}
                                        .join(QLatin1Char('/'));
            lines << QByteArray("BK") + QByteArray::number(seed).leftJustified(8, ' ') +
                         QByteArray::number(100 + i).rightJustified(3, ' ') + ToCP850(payload);
        }
        const QString file = path(QStringLiteral("BK%1.SEP").arg(seed));
        WriteBytes(file, lines.join("\r\n") + "\r\n");

        TProject back;
        Msgs->Texts.clear();
        TProjectImport header;
        ReadSepProject(header, file);
        TProfil* p = CreateSepProfil(back, file, {true, false, false, false, false}, std::move(header));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(p->Name(), FromCP850(ToCP850(b.Name()).left(40)).trimmed());
        EXPECT_EQ(p->DateText(), b.DateText());
        if (QString::number(b.NNAltitude(), 'f', 3).size() <= 7)
            EXPECT_EQ(n(p->NNAltitude()), n(millimetre(b.NNAltitude())));
        ASSERT_EQ(p->NumLayers(), int32_t(layers.size()));
        for (int32_t i = 0; i < p->NumLayers(); ++i) {
            SCOPED_TRACE(i);
            const TLayer* l = p->Layer(i);
            const TExpected& e = layers[size_t(i)];
            EXPECT_EQ(n(l->Depth()), n(e.Depth));
            EXPECT_EQ(n(l->SndDepth()), n(i ? layers[size_t(i - 1)].Depth : 0.0));
            EXPECT_EQ(l->GeoName(), e.Geo);
            EXPECT_EQ(l->Name(), e.Codes);
            EXPECT_EQ(l->UsualName(), e.Usual);
            EXPECT_EQ(l->Color(), e.Color);
            EXPECT_EQ(l->Remark(), e.Remark);
            const int32_t ids[4] = {l->HBA1(), l->HBA2(), l->NBA1(), l->NBA2()};
            for (int k = 0; k < 4; ++k)
                if (e.Ids[k] != NotCompared) EXPECT_EQ(ids[k], e.Ids[k]) << "pattern " << k;
        }
        std::vector<TSample> read;
        for (int32_t i = 0; i < p->SymbolCount(); ++i)
            if (auto* s = dynamic_cast<TSampleSymbol*>(p->SpSymbols()->Items(i)))
                read.push_back({s->SndDepth(), s->Depth(), s->ContainerName()});
        ASSERT_EQ(read.size(), samples.size()) << p->Layer(0)->Row3().toStdString();
        for (size_t k = 0; k < samples.size(); ++k) {
            SCOPED_TRACE(samples[k].Container.toStdString());
            const auto at = std::find_if(read.begin(), read.end(),
                                         [&](const TSample& S) { return S.Container == samples[k].Container; });
            ASSERT_NE(at, read.end());
            EXPECT_EQ(n(at->Top), n(samples[k].Top));
            EXPECT_EQ(n(at->Bottom), n(samples[k].Bottom));
        }
        if (HasFatalFailure()) return;
    }
}

} // namespace

