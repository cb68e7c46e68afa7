// The layer table's import as the window runs it: the file is read and every row checked before a
// layer changes. A row whose depth is no number is refused with its row's number, a file that is no
// table (a picture named as one) with what it is; either leaves the layers as they were and nothing to
// undo. A good import is one step, also into a borehole that had no layers.
#include "app/frame_form.h"
#include "app/layer_table_file.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "core/settings/user_fields.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

class TableImport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        Msgs = static_cast<THeadlessMessages*>(&Messages());
        // "Fortfahren?" is answered Yes; a refusal's "Wiederholen" is not chosen
        Msgs->Answer = mrYes;
        ResetFieldsList();
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        QApplication::processEvents();
    }
    void TearDown() override {
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
        ResetFieldsList();
    }

    /// A project of one borehole with Layers layers, opened in the view.
    void openTable(int Layers, TViewMode View = vmTable) {
        TProject p;
        TProfil* b = p.CreateNewBoreHole();
        b->SetName(QStringLiteral("BK 1"));
        for (int i = 0; i < Layers; ++i)
            b->AddLayer();
        b->ResortLayers();
        const QString file = Dir.filePath(QStringLiteral("Tabelle.KVD"));
        p.SaveToStream(file);
        ASSERT_TRUE(Form->Open(file));
        Form->SetViewMode(View);
        Form->SetIsModified(false);
    }
    QList<QStringList> layerRows() const { return Form->Project()->LayerRows(); }

    /// Imports File; the layers stay as they were, the one message (after the question) names the file
    /// and holds What, and there is nothing to undo.
    void expectRefused(const QString& File, const QString& What) {
        const QList<QStringList> before = layerRows();
        Msgs->Texts.clear();
        Form->ImportLayerTable(File);
        ASSERT_EQ(Msgs->Texts.size(), 2) << Msgs->Texts.join('|').toStdString();
        EXPECT_TRUE(Msgs->Texts[1].startsWith(QStringLiteral("Die Datei ") + File)) << Msgs->Texts[1].toStdString();
        EXPECT_TRUE(Msgs->Texts[1].contains(What)) << Msgs->Texts[1].toStdString();
        EXPECT_EQ(layerRows(), before);
        EXPECT_FALSE(Form->IsModified());
        EXPECT_FALSE(Form->ActionEditUndo->isEnabled());
    }

    QTemporaryDir Dir;
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

TEST_F(TableImport, ARowWhoseDepthIsNoNumberStopsTheImportNamingTheRow) {
    openTable(3);
    struct Case {
        const char* Suffix;
        QString Depth, What;
    };
    const Case cases[] = {
        {".txt", QStringLiteral("keine Zahl"), QStringLiteral("\"keine Zahl\" ist keine gültige Zahl")},
        {".csv", QStringLiteral("1e308"), QStringLiteral("muss zwischen")},
        {".xlsx", QStringLiteral("acht"), QStringLiteral("\"acht\" ist keine gültige Zahl")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Depth.toStdString() + c.Suffix);
        const QString file = Dir.filePath(QStringLiteral("schichten") + QLatin1String(c.Suffix));
        // the good rows before and after the bad one are not taken either
        WriteTableFile(file, {{QString(), QStringLiteral("Tiefe [m]"), QStringLiteral("Beschreibung")},
                              {QString(), QStringLiteral("1.5"), QStringLiteral("Sand")},
                              {QString(), c.Depth, QStringLiteral("Kies")},
                              {QString(), QStringLiteral("4"), QStringLiteral("Ton")}});
        expectRefused(file, QStringLiteral("Zeile 3: "));
        EXPECT_TRUE(Msgs->Texts[1].contains(c.What)) << Msgs->Texts[1].toStdString();
    }
}

TEST_F(TableImport, AFileThatIsNoTableIsRefusedWhole) {
    openTable(2);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&png, "PNG"));
    for (const char* name : {"bild.txt", "bild.csv", "bild.xls"}) {
        SCOPED_TRACE(name);
        const QString file = Dir.filePath(QString::fromLatin1(name));
        WriteBytes(file, png.data());
        expectRefused(file, QStringLiteral("weder eine Excel-Arbeitsmappe noch eine Tabelle als Text"));
    }
}

TEST_F(TableImport, UndoTakesAnImportIntoABoreholeWithoutLayersBack) {
    // in the log view: the table offers a borehole without layers an empty one to fill
    openTable(0, vmProfil);
    ASSERT_EQ(layerRows().size(), 1);
    const QString file = Dir.filePath(QStringLiteral("neu.txt"));
    WriteTableFile(file, {{QString(), QStringLiteral("Tiefe [m]"), QStringLiteral("Beschreibung")},
                          {QString(), QStringLiteral("2"), QStringLiteral("Sand")}});
    Msgs->Texts.clear();
    Form->ImportLayerTable(file);
    ASSERT_EQ(layerRows().size(), 2) << Msgs->Texts.join('|').toStdString();
    ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
    Form->ActionEditUndo->trigger();
    EXPECT_EQ(layerRows().size(), 1);
    EXPECT_FALSE(Form->ActionEditUndo->isEnabled());
}

TEST_F(TableImport, AbbrechenWhileTheLayersAreMadeLeavesThemAsTheyWereAndOtherwiseTheProgressEndsAt100) {
    openTable(3);
    QList<QStringList> rows{{QString(), QStringLiteral("Tiefe [m]"), QStringLiteral("Beschreibung")}};
    for (int r = 1; r <= 1200; ++r)
        rows << QStringList{QString(), QString::number(r), QStringLiteral("Sand %1").arg(r)};
    const QString file = Dir.filePath(QStringLiteral("lang.txt"));
    WriteTableFile(file, rows);
    const QList<QStringList> before = layerRows();
    struct Case {
        const char* What;
        int StopAtCall; // the call of the progress that answers "Abbrechen"; -1: none does
    } cases[] = {{"before the first layer", 1}, {"among the layers", 3}, {"not at all", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QList<int> told;
        Form->ImportProgress = [&](int Percent) {
            told << Percent;
            return told.size() != c.StopAtCall;
        };
        Msgs->Texts.clear();
        Form->ImportLayerTable(file);
        EXPECT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString(); // the question only
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        if (c.StopAtCall > 0) {
            EXPECT_EQ(told.size(), c.StopAtCall);
            EXPECT_EQ(layerRows(), before);
            EXPECT_FALSE(Form->IsModified());
            EXPECT_FALSE(Form->ActionEditUndo->isEnabled());
            continue;
        }
        EXPECT_EQ(told.value(told.size() - 1), 100);
        ASSERT_EQ(layerRows().size(), 1201);
        EXPECT_EQ(layerRows()[1200].value(2), QStringLiteral("Sand 1200"));
        EXPECT_TRUE(Form->IsModified());
        ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
        Form->ActionEditUndo->trigger();
        EXPECT_EQ(layerRows(), before);
    }
}

} // namespace
