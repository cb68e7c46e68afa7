// Every value the layer table carries survives its export and import, through a text table and a
// workbook, in the user's locale: the layers of generated projects (KV_SEEDS for more) and a table of
// our own written as a spreadsheet holds it (depths with a decimal comma, a description continued on
// rows without depth, cells holding the delimiter, quotes and line breaks, the user's numbers).
#include "app/frame_form.h"
#include "app/layer_table_file.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/user_fields.h"
#include "platform/ui/message_service.h"
#include "support/generated_project.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

class ExchangeKeepsValues : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        Msgs = static_cast<THeadlessMessages*>(&Messages());
        // "Fortfahren?" is answered Yes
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
        Form->ImportProgress = [](int) { return true; };
        QApplication::processEvents();
    }
    void TearDown() override {
        if (Form) Form->SetIsModified(false);
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
        ResetFieldsList();
    }

    /// Opens the project saved as Saved in the layer table.
    void open(const QByteArray& Saved) {
        if (Form->Project()) Form->SetIsModified(false);
        const QString file = Dir.filePath(QStringLiteral("Projekt.KVD"));
        QFile::remove(file);
        WriteBytes(file, Saved);
        ASSERT_TRUE(Form->Open(file));
        Form->SetViewMode(vmTable);
    }
    /// What the table carries of the active borehole's layers: each layer's cells, the depth also to
    /// the micrometre.
    QList<QStringList> carried() const {
        QList<QStringList> rows;
        const TProfil* p = Form->Project()->Document()->Activ();
        for (int32_t i = 0; i < p->NumLayers(); ++i) {
            QStringList row;
            p->Layer(i)->ToStrings(&row);
            row[0] = QString::number(p->Layer(i)->Depth(), 'f', 6);
            rows << row;
        }
        return rows;
    }
    /// Exports the active borehole's layers as File, imports the file into a new borehole and
    /// expects the same layers; the import says nothing but its question.
    void roundTrip(const QString& File) {
        SCOPED_TRACE(File.toStdString());
        const QList<QStringList> before = carried();
        // a borehole without layers (a probing) has no rows to carry: showing its table adds none
        if (before.isEmpty()) return;
        ASSERT_TRUE(Form->ExportLayerTable(File));
        Form->BtnAddBorehole->trigger();
        QApplication::processEvents();
        Msgs->Texts.clear();
        Form->ImportLayerTable(File);
        EXPECT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join(QLatin1Char('\n')).toStdString();
        const QList<QStringList> after = carried();
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype r = 0; r < before.size(); ++r)
            EXPECT_EQ(after[r], before[r]) << "layer " << r;
    }

    QTemporaryDir Dir;
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

TEST_F(ExchangeKeepsValues, TheLayerTableOfGeneratedProjects) {
    // the generated texts are written as they would be typed, without the graphic made from them
    Form->CBGenerateGrafik->setChecked(false);
    for (const uint32_t seed : GeneratedSeeds()) {
        SCOPED_TRACE(seed);
        const auto project = GenerateProject(seed);
        open(SavedBytes(*project));
        if (HasFatalFailure()) return;
        for (const char* name : {"Schichten.txt", "Schichten.xlsx"}) {
            roundTrip(Dir.filePath(QString::fromLatin1(name)));
            if (HasFatalFailure()) return;
            Form->ActionEditUndo->trigger();
        }
    }
}

// A table as a spreadsheet holds it: the depth with a decimal comma or a point, to the millimetre;
// a description continued on the rows below without a depth; cells with the delimiter, quotes and
// line breaks; the user's numbers. Every value is taken, the continued texts joined by a blank.
TEST_F(ExchangeKeepsValues, ALayerTableOfOurOwn) {
    Form->CBGenerateGrafik->setChecked(false);
    TProject p;
    p.CreateNewBoreHole()->SetName(QStringLiteral("BK 1"));
    open(SavedBytes(p));
    ASSERT_FALSE(HasFatalFailure());
    auto row = [](std::initializer_list<QString> Cells) {
        QStringList r{QString()};
        r << QStringList(Cells);
        while (r.size() < 20)
            r << QString();
        return r;
    };
    QStringList head = row({QStringLiteral("Tiefe [m]"), QStringLiteral("Benennung"), QStringLiteral("Ergänzung")});
    QStringList mutter = row({QStringLiteral("0,3"), QStringLiteral("Mutterboden, humos"), QStringLiteral("locker")});
    mutter[17] = QStringLiteral("12");
    mutter[19] = QStringLiteral("0,125");
    const QList<QStringList> rows = {
        head,
        mutter,
        row({QStringLiteral("1.275"), QStringLiteral("Sand, \"mittel\"; kiesig,"), QStringLiteral("a\tb")}),
        row({QString(), QStringLiteral("schwach schluffig"), QStringLiteral("Kernverlust\n0,9–1,0 m")}),
        row({QString(), QStringLiteral("braun")}),
        row({QStringLiteral("4,05"), QStringLiteral("Ton, steif")}),
    };
    for (const char* name : {"eigen.txt", "eigen.csv", "eigen.xlsx"}) {
        SCOPED_TRACE(name);
        const QString file = Dir.filePath(QString::fromLatin1(name));
        if (QString::fromLatin1(name).endsWith(QLatin1String(".csv"))) {
            // written with semicolons and quotes as a spreadsheet program saves it
            QByteArray text;
            for (const QStringList& r : rows) {
                QStringList cells;
                for (QString c : r)
                    cells << (c.contains(QLatin1Char(';')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n'))
                                  ? QLatin1Char('"') + c.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"')
                                  : c);
                text += cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
            }
            WriteBytes(file, text);
        } else {
            WriteTableFile(file, rows, {1, 17, 18, 19});
        }
        Msgs->Texts.clear();
        Form->ImportLayerTable(file);
        ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join(QLatin1Char('\n')).toStdString();
        const TProfil* b = Form->Project()->Document()->Activ();
        ASSERT_EQ(b->NumLayers(), 3);
        EXPECT_DOUBLE_EQ(b->Layer(0)->Depth(), 0.3);
        EXPECT_DOUBLE_EQ(b->Layer(1)->Depth(), 1.275);
        EXPECT_DOUBLE_EQ(b->Layer(2)->Depth(), 4.05);
        EXPECT_EQ(b->Layer(0)->Name(), QStringLiteral("Mutterboden, humos"));
        EXPECT_EQ(b->Layer(0)->Remark(), QStringLiteral("locker"));
        EXPECT_EQ(b->Layer(0)->UserInt1(), 12);
        EXPECT_DOUBLE_EQ(b->Layer(0)->UserDouble1(), 0.125);
        EXPECT_EQ(b->Layer(1)->Name(), QStringLiteral("Sand, \"mittel\"; kiesig, schwach schluffig braun"));
        EXPECT_EQ(b->Layer(1)->Remark(), QStringLiteral("a\tb Kernverlust\n0,9–1,0 m"));
        EXPECT_EQ(b->Layer(2)->Name(), QStringLiteral("Ton, steif"));
    }
}

} // namespace
