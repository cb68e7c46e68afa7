// The rescue of boreholes from damaged project files: every borehole whose record survived a cut or
// an overwritten range is found whole; failed loads stay as rows that are never saved; hostile files
// end the scan by its bounds; the file-format flags are at rest after every scan.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_list.h"
#include "core/project/drawing_sheet.h"
#include "core/project/file_rescue.h"
#include "core/project/project.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace kv {
namespace {

bool allFlagsAtRest() {
    return FileAtLeast20 && FileAtLeast30 && FileAtLeast50 && FileAtLeast60 && FileAtLeast63 &&
           FileAtLeast64 && FileAtLeast65 && FileAtLeast68 && FileAtLeast70 && FileAtLeast71 &&
           FileVersionMajor == 7 && FileVersionMinor == 1;
}

QByteArray recordOf(TProfil* P) {
    TMemoryStream m;
    WriteObjectToStream(P, m);
    return QByteArray(reinterpret_cast<const char*>(m.Memory()), static_cast<qsizetype>(m.Size()));
}

QByteArray readFile(const QString& Name) {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& Name, const QByteArray& Data) {
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Data);
}

class FileRescue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        // five boreholes with layers, placed on the drawing sheet (whose items carry a similar class
        // name), written as the program writes a project
        TProject p;
        for (int i = 1; i <= 5; ++i) {
            TProfil* b = p.CreateNewBoreHole();
            b->SetName(QStringLiteral("B %1").arg(i));
            b->SetX(1000.5 * i);
            for (int k = 1; k <= i; ++k)
                b->InsertLayer(QStringLiteral("Schluff %1").arg(k), 1.5 * k, 1.5 * (k - 1));
            p.Drawing()->AddItem(b, false);
        }
        Sound = Dir.filePath(QStringLiteral("sound.KVD"));
        p.SaveToStream(Sound);
        Bytes = readFile(Sound);
        for (int i = 0; i < p.Count(); ++i)
            Records.push_back(recordOf(p.Profil(i)));
        // where each record lies in the file
        for (const QByteArray& r : Records) {
            const qsizetype at = Bytes.indexOf(r);
            ASSERT_GE(at, 0);
            Spans.emplace_back(at, at + r.size());
        }
    }

    /// The records of the boreholes a rescue loaded.
    static std::vector<QByteArray> rescued(TFileRescue& R) {
        std::vector<QByteArray> out;
        for (TRescueRow& row : R.Rows())
            if (row.Profil) out.push_back(recordOf(row.Profil.get()));
        return out;
    }

    /// Every borehole whose record lies outside [From, To) is rescued whole from Damaged.
    void expectIntactFound(const QByteArray& Damaged, qsizetype From, qsizetype To, const std::string& What) {
        const QString f = Dir.filePath(QStringLiteral("damaged.KVD"));
        writeFile(f, Damaged);
        TFileRescue r(f);
        EXPECT_TRUE(allFlagsAtRest()) << What;
        EXPECT_EQ(r.ScanEnd(), reComplete) << What;
        const std::vector<QByteArray> found = rescued(r);
        for (size_t i = 0; i < Records.size(); ++i) {
            const bool intact = Spans[i].second <= From || Spans[i].first >= To;
            if (!intact) continue;
            EXPECT_NE(std::find(found.begin(), found.end(), Records[i]), found.end())
                << What << ": borehole " << i + 1 << " lost";
        }
    }

    QTemporaryDir Dir;
    QString Sound;
    QByteArray Bytes;
    std::vector<QByteArray> Records;
    std::vector<std::pair<qsizetype, qsizetype>> Spans;
};

TEST_F(FileRescue, SoundFileListsEveryBoreholeInOrderAndSavesTheChosenOnes) {
    TFileRescue r(Sound);
    EXPECT_TRUE(allFlagsAtRest());
    EXPECT_EQ(r.FileMainVersion(), 7);
    EXPECT_EQ(r.FileMinorVersion(), 1);
    EXPECT_EQ(r.VersionText(), QStringLiteral("Dateiversion: 7.1"));
    EXPECT_EQ(r.SizeText(), QStringLiteral("Dateigröße: %1 Byte").arg(Bytes.size()));
    QStringList names;
    for (const TRescueRow& row : r.Rows()) {
        EXPECT_EQ(row.Number, &row - r.Rows().data() + 1);
        if (row.Profil) names << row.Name;
    }
    EXPECT_EQ(names, QStringList({"B 1", "B 2", "B 3", "B 4", "B 5"}));
    // the drawing sheet's items carry a class name of the same beginning: tried as well
    EXPECT_GT(r.Rows().size(), 5u);
    EXPECT_EQ(r.CountText(), QStringLiteral("Bohrungen: %1").arg(r.ProfilCount()));
    EXPECT_EQ(rescued(r), Records);

    // nothing checked: nothing written
    const QString out = Dir.filePath(QStringLiteral("out.KVD"));
    EXPECT_FALSE(r.SaveChecked(out));
    EXPECT_FALSE(QFileInfo::exists(out));

    // B 4 and B 2 checked: the new project holds them in list order
    for (TRescueRow& row : r.Rows())
        row.Checked = row.Name == "B 4" || row.Name == "B 2";
    ASSERT_TRUE(r.SaveChecked(out));
    TProjectOpenResult o = TProject::Open(out);
    ASSERT_EQ(o.Status, lsOk) << o.Message.toStdString();
    ASSERT_EQ(o.Project->Count(), 2);
    EXPECT_EQ(o.Project->Profil(0)->Name(), "B 2");
    EXPECT_EQ(o.Project->Profil(1)->Name(), "B 4");
    EXPECT_EQ(o.Project->Profil(1)->Layers()->Count(), 4);
    // the rescue still owns its boreholes after the save
    EXPECT_EQ(rescued(r), Records);
}

TEST_F(FileRescue, CutInTheThirdBoreholeKeepsTheFirstTwoAndARowThatIsNeverSaved) {
    const QByteArray cut = Bytes.left((Spans[2].first + Spans[2].second) / 2);
    const QString f = Dir.filePath(QStringLiteral("cut.KVD"));
    writeFile(f, cut);
    TFileRescue r(f);
    std::vector<const TRescueRow*> third;
    QStringList names;
    for (const TRescueRow& row : r.Rows()) {
        if (row.Profil) names << row.Name;
        if (row.Offset >= Spans[2].first && row.Offset < Spans[2].second && !row.Profil) third.push_back(&row);
    }
    EXPECT_EQ(names, QStringList({"B 1", "B 2"}));
    ASSERT_FALSE(third.empty());
    EXPECT_TRUE(third.front()->Name.isEmpty());

    r.CheckAll();
    EXPECT_EQ(r.CheckedCount(), static_cast<int32_t>(r.Rows().size()));
    const QString out = Dir.filePath(QStringLiteral("out.KVD"));
    ASSERT_TRUE(r.SaveChecked(out));
    TProjectOpenResult o = TProject::Open(out);
    ASSERT_EQ(o.Status, lsOk);
    ASSERT_EQ(o.Project->Count(), 2);
    EXPECT_EQ(recordOf(o.Project->Profil(1)), Records[1]);
}

TEST_F(FileRescue, EveryIntactBoreholeSurvivesCutsAtManyPoints) {
    const qsizetype step = std::max<qsizetype>(1, Bytes.size() / 300);
    for (qsizetype at = 0; at <= Bytes.size(); at += step)
        expectIntactFound(Bytes.left(at), at, Bytes.size() + 1, "cut at " + std::to_string(at));
}

TEST_F(FileRescue, EveryIntactBoreholeSurvivesOverwrittenRanges) {
    std::mt19937 rng(4711);
    for (int trial = 0; trial < 150; ++trial) {
        QByteArray d = Bytes;
        const qsizetype len = 1 + static_cast<qsizetype>(rng() % 200);
        const qsizetype from = static_cast<qsizetype>(rng() % static_cast<uint32_t>(d.size() - len));
        // garbage, ones (huge counts and lengths) or zeros
        for (qsizetype i = from; i < from + len; ++i)
            d[i] = trial % 3 == 0 ? char(rng()) : (trial % 3 == 1 ? char(0xFF) : char(0));
        expectIntactFound(d, from, from + len,
                          "trial " + std::to_string(trial) + " [" + std::to_string(from) + ", +" +
                              std::to_string(len) + ")");
    }
}

TEST_F(FileRescue, DestroyedMagicIsScannedWithTheNewestLayout) {
    QByteArray d = Bytes;
    d.replace(1, 5, "XXXXX");
    const QString f = Dir.filePath(QStringLiteral("nomagic.KVD"));
    writeFile(f, d);
    TFileRescue r(f);
    EXPECT_EQ(r.VersionText(), QStringLiteral("Dateiversion: 0.0"));
    EXPECT_EQ(rescued(r), Records);
    EXPECT_TRUE(allFlagsAtRest());
    // a sound project opens normally afterwards
    TProjectOpenResult o = TProject::Open(Sound);
    ASSERT_EQ(o.Status, lsOk);
    EXPECT_EQ(o.Project->Count(), 5);
}

TEST_F(FileRescue, HostileFilesEndTheScanByItsBounds) {
    const QString f = Dir.filePath(QStringLiteral("hostile.KVD"));
    // many class names: the row bound ends the scan
    writeFile(f, QByteArray("\x07TProfil\xFF\xFF\xFF\x7F").repeated(5000));
    {
        TRescueLimits l;
        l.MaxRows = 100;
        TFileRescue r(f, l);
        EXPECT_EQ(r.ScanEnd(), reRowLimit);
        EXPECT_EQ(r.Rows().size(), 100u);
        EXPECT_EQ(r.ProfilCount(), 0);
        EXPECT_FALSE(r.EndText().isEmpty());
    }
    // no time left: nothing is tried
    {
        TRescueLimits l;
        l.TimeLimitMs = -1;
        TFileRescue r(f, l);
        EXPECT_EQ(r.ScanEnd(), reTimeLimit);
        EXPECT_TRUE(r.Rows().empty());
    }
    // a file beyond the size bound is refused before anything is listed
    {
        TRescueLimits l;
        l.MaxFileSize = 1000;
        EXPECT_THROW(TFileRescue(f, l), EFOpenError);
    }
    // boreholes nested in each other's texts: the loaded records cover the file again and again
    {
        QByteArray inner = Records[0];
        TProject p;
        for (int depth = 0; depth < 4; ++depth) {
            if (inner.size() % 2) inner.append('\0');
            TProfil* b = p.CreateNewBoreHole();
            b->SetName(QString(reinterpret_cast<const QChar*>(inner.constData()), inner.size() / 2));
            inner = recordOf(b);
        }
        writeFile(f, inner.repeated(3));
        TFileRescue r(f);
        EXPECT_EQ(r.ScanEnd(), reMemoryLimit);
        EXPECT_TRUE(allFlagsAtRest());
    }
    EXPECT_THROW(TFileRescue(Dir.filePath(QStringLiteral("missing.KVD"))), EFOpenError);
    EXPECT_THROW(TFileRescue(Dir.path()), EFOpenError);
    EXPECT_TRUE(allFlagsAtRest());
}

} // namespace
} // namespace kv
