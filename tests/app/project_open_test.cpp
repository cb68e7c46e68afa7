// Opening a project file through the window: the project saved beforehand comes back and the paint
// box shows its active borehole's log on the page; a file that is no project is refused with its
// message and opens nothing.
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

class TRecordedMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return mrCancel;
    }
    QStringList Texts;
};

class ProjectOpen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ResetSettingsVariables();
        FOldStore = SetRegistryStore(TRegistryStore::CreateMemory());
        SetDataFolder(Dir.filePath(QStringLiteral("data")));
        QDir().mkpath(DataFolder());
        ASSERT_GT(InstallShippedData(QStringLiteral(KV_DATA_DIR), DataFolder()), 5);
        auto m = std::make_unique<TRecordedMessages>();
        Msgs = m.get();
        FOldMessages = SetMessageService(std::move(m));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        InstallProjectDocument();
    }
    void TearDown() override {
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        SetMessageService(std::move(FOldMessages));
        SetRegistryStore(FOldStore);
    }

    TFrameForm& start() {
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        QApplication::processEvents();
        return *Form;
    }

    /// A project "Baugrund Nord" with the borehole "B 1": fill, sand, clay down to 6 m.
    QString saveSampleProject() {
        TProject p;
        p.SetName(QStringLiteral("Baugrund Nord"));
        TProfil* b = p.CreateNewBoreHole();
        EXPECT_NE(b, nullptr);
        b->SetName(QStringLiteral("B 1"));
        struct L {
            double top, bottom;
            const char* sign;
        } layers[] = {{0, 0.4, "A"}, {0.4, 2.5, "S"}, {2.5, 6.0, "T"}};
        for (const L& l : layers) {
            int32_t id = 0;
            bool hba = true;
            Lib->GetSymbolByShortcut(l.sign, id, hba);
            EXPECT_GT(id, 0) << l.sign;
            auto* layer = new TLayer(b->Scale(), l.top, l.bottom);
            layer->SetHBA1(id);
            b->Layers()->Add(layer);
        }
        b->ResortLayers();
        b->UpdateItems();
        const QString file = Dir.filePath(QStringLiteral("Nord.KVD"));
        p.SaveToStream(file);
        return file;
    }

    QTemporaryDir Dir;
    TRecordedMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    std::shared_ptr<TRegistryStore> FOldStore;
    std::unique_ptr<IMessageService> FOldMessages;
    TSymbolList* FOldLibrary = nullptr;
};

/// Pixels of Area that are neither white nor the page's grey shadow.
int inkIn(const QImage& Img, QRect Area) {
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) {
            const QRgb c = Img.pixel(x, y);
            n += c != qRgb(255, 255, 255) && c != qRgb(128, 128, 128);
        }
    return n;
}

/// Pixels of Area that are not grey (red, green and blue differ).
int colouredIn(const QImage& Img, QRect Area) {
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) {
            const QRgb c = Img.pixel(x, y);
            n += qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
        }
    return n;
}

} // namespace

TEST_F(ProjectOpen, ASavedProjectOpensAndThePaintBoxShowsItsBorehole) {
    const QString file = saveSampleProject();
    TFrameForm& f = start();
    TTVPaintBoxD2D box;
    box.OnPaint = [&f](TTVPaintBoxD2D* Sender) { f.PaintBoxD2Paint(Sender); };
    box.resize(900, 1200);

    ASSERT_TRUE(f.Open(file));
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Project()->ProjectName(), "Baugrund Nord");
    EXPECT_TRUE(f.Project()->HasActiveBorehole());
    EXPECT_EQ(f.Project()->ViewMode(), vmProfil);
    // the borehole's own page: DIN A4 portrait with 20 mm margins
    EXPECT_EQ(f.Project()->Sheet(), (TSize{2100, 2970}));
    EXPECT_EQ(f.Project()->Margin(), (TRect{200, 200, 200, 200}));

    QImage img = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::SavePicture(img, "app_opened_project");
    // the title block heads the frame inside the margins (20 mm = 75.6 DIP) ...
    EXPECT_GT(inkIn(img, QRect(90, 85, 620, 90)), 200);
    // ... and below it the log's column 1:100 from 0 to 6 m (226.8 DIP), filled with the layers'
    // colours: sand yellow above 2.5 m, clay below
    const QRect log(385, 290, 28, 195);
    EXPECT_GT(colouredIn(img, log), log.width() * log.height() / 2);
    EXPECT_GT(colouredIn(img, QRect(385, 290, 28, 60)), 28 * 60 / 2);
    EXPECT_GT(colouredIn(img, QRect(385, 380, 28, 100)), 28 * 100 / 2);
    EXPECT_EQ(inkIn(img, QRect(100, 600, 600, 400)), 0); // nothing below the scale text

    // another view draws nothing of the borehole yet
    f.SetViewMode(vmSchnitt);
    QImage other = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(colouredIn(other, log), 0);
}

TEST_F(ProjectOpen, AFileThatIsNoProjectIsRefusedWithItsMessage) {
    const QString file = Dir.filePath(QStringLiteral("Kein.KVD"));
    test::WriteBytes(file, "Dies ist kein Projekt, nur Text.");
    const QString expected = TProject::Open(file).Message;
    ASSERT_FALSE(expected.isEmpty());
    TFrameForm& f = start();
    Msgs->Texts.clear();
    EXPECT_FALSE(f.Open(file));
    EXPECT_EQ(f.Project(), nullptr);
    EXPECT_EQ(Msgs->Texts, QStringList({expected}));
}
