// The selection and the hover on the sheet as a user meets them: a picture pasted from the clipboard is
// selected at once and can be copied and deleted; the context menu's "Einfügen" follows the edit menu's;
// a file list on the clipboard is read when the user pastes, not on every window update; a verb of an
// embedded object that cannot run says why; the orange hover highlight goes when a command or another
// view makes the window forget what the mouse was over. A click on the texts a layout moved away from a
// sign's depth selects that sign, and a sign standing where they lie keeps its own clicks.
#include "app/commands/edit_commands.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "platform/clipboard/clipboard.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"
#include "support/window_steps.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <utility>
#include <vector>

using namespace kv;
using namespace kv::app;

namespace sheet_selection {

class TRecordedMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return mrOk;
    }
    QStringList Texts;
};

/// The clipboard in memory, counting how often each type's data is read.
class TCountingClipboard : public IClipboardBackend {
public:
    bool SetData(const QString& Mime, const QByteArray& Data) override {
        FData[Mime] = Data;
        return true;
    }
    std::optional<QByteArray> GetData(const QString& Mime) override {
        ++Reads[Mime];
        auto it = FData.find(Mime);
        if (it == FData.end()) return std::nullopt;
        return it->second;
    }
    QStringList Formats() override {
        QStringList f;
        for (const auto& [mime, data] : FData)
            f << mime;
        return f;
    }
    void Clear() override { FData.clear(); }
    std::map<QString, int> Reads;

private:
    std::map<QString, QByteArray> FData;
};

QByteArray pngOf(QRgb Colour) {
    QImage img(48, 32, QImage::Format_RGB32);
    img.fill(Colour);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

void putOnClipboard(const std::map<QString, QByteArray>& Formats) {
    auto* md = new QMimeData;
    for (const auto& [mime, data] : Formats)
        md->setData(mime, data);
    QApplication::clipboard()->setMimeData(md);
}

void sendMouse(QWidget* W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons, QPointF At) {
    QMouseEvent e(Type, At, W->mapToGlobal(At), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

/// The embedded objects beside the borehole's log.
QList<TOLEItem*> objectsOf(const TProfil* B) {
    QList<TOLEItem*> out;
    for (int32_t i = 0; B && i < B->SpSymbols()->Count(); ++i)
        if (auto* o = dynamic_cast<TOLEItem*>(B->SpSymbols()->DrawItem(i))) out << o;
    return out;
}

class SheetSelection : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TRecordedMessages>();
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        FOldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", Dir.path().toUtf8()); // opened content goes into the test's folder
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1400, 1000);
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Form->NewProject();
        for (int i = 0; i < 3; ++i)
            Form->BtnAddLayer->trigger();
        B = doc()->Activ();
        ASSERT_EQ(B->NumLayers(), 3);
        paint();
    }
    void TearDown() override {
        SetOleOpenHook({});
        SetOleSaveAsHook({});
        SetClipboardBackend(nullptr);
        QApplication::clipboard()->clear();
        if (Form) Form->SetIsModified(false);
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        qputenv("TMPDIR", FOldTemp);
        Work.Restore();
    }

    TProject* doc() const { return Form->Project() ? Form->Project()->Document() : nullptr; }

    /// Eight samples 5 cm apart from 0.5 m, drawn: the texts of the lower ones are moved down below their
    /// depths, the last one's below the signs. The last one.
    /// Eight samples 5 cm apart; the one whose shown texts the spreading moved farthest down.
    TSampleSymbol* closeSamples() {
        std::vector<TSampleSymbol*> samples;
        for (int i = 0; i < 8; ++i) {
            auto s = TSampleSymbol::CreateWithValues(0.5 + 0.05 * i, B->Scale(), 300, 0);
            s->SetSndDepth(NoSampleTop);
            s->SetSampleNumber(QStringLiteral("P %1").arg(i + 1));
            samples.push_back(s.get());
            B->SpSymbols()->Add(s.release());
        }
        B->SpSymbols()->Resort();
        B->UpdateItems();
        paint();
        TSampleSymbol* farthest = samples.front();
        for (TSampleSymbol* s : samples)
            if (s->TextsCut() == TLabelCut::Shown && s->TextShift() > farthest->TextShift()) farthest = s;
        return farthest;
    }

    /// The drawing makes the shapes the screen's hit tests use.
    void paint() {
        Form->PaintBoxD2->resize(900, 1300);
        Form->PaintBoxD2->grab();
    }

    QPointF layerPoint(int Index) const {
        return test::LayerPointOnScreen(*B, Form->Transform, Index);
    }

    QPointF itemPoint(TDrawItem* Item) const {
        return test::ItemPointOnScreen(*B, *Item, Form->Transform);
    }

    void moveTo(QPointF At) {
        sendMouse(Form->PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, At);
    }
    void clickAt(QPointF At) {
        moveTo(At);
        sendMouse(Form->PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, At);
        sendMouse(Form->PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At);
    }
    /// A right click on the sheet at At; true when the context menu opened. It is closed again, the
    /// test then chooses its items.
    bool contextMenuAt(QPointF At) {
        paint();
        sendMouse(Form->PaintBoxD2, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, At);
        const bool shown = Form->ProfilPopupMenu->isVisible();
        Form->ProfilPopupMenu->hide();
        return shown;
    }
    /// A key as the user presses it: to the widget that has the focus, in the window made active again
    /// (a menu that was shown takes the activation with it).
    void key(Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Form.get(), Key, Modifiers);
        QApplication::processEvents();
    }
    /// Copy and Delete of the edit menu as the window shows them once its update ran.
    bool copyAndDeleteOffered() {
        return QTest::qWaitFor(
            [this] { return Form->ActionEditCopy->isEnabled() && Form->ActionEditDelete->isEnabled(); },
            5000);
    }

    QTemporaryDir Dir;
    TRecordedMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;
    TProfil* B = nullptr;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
    QByteArray FOldTemp;
};

} // namespace sheet_selection

using sheet_selection::SheetSelection;

TEST_F(SheetSelection, APastedPictureIsSelectedAndCanBeCopiedAndDeleted) {
    TFrameForm& f = *Form;
    // a layer was selected before
    clickAt(layerPoint(0));
    ASSERT_EQ(B->MarkedItem(), B->Layer(0));
    sheet_selection::putOnClipboard({{"image/png", sheet_selection::pngOf(qRgb(0, 0, 255))}});
    ASSERT_TRUE(contextMenuAt({880, 1280}));
    ASSERT_TRUE(f.PopupPaste->isEnabled());
    f.PopupPaste->trigger();
    const QList<TOLEItem*> objects = sheet_selection::objectsOf(B);
    ASSERT_EQ(objects.size(), 1);
    TOLEItem* picture = objects[0];
    // selected as a click selects: marked, the only one marked, current and active
    EXPECT_TRUE(picture->Marked());
    EXPECT_FALSE(B->Layer(0)->Marked());
    EXPECT_EQ(B->MarkedItem(), picture);
    EXPECT_EQ(B->GetCurrent(), picture);
    // and shown in the inspector at once, as a clicked one is
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "OLE-Objekt");
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(picture)));
    EXPECT_TRUE(copyAndDeleteOffered());
    ASSERT_TRUE(contextMenuAt(itemPoint(picture)));
    EXPECT_TRUE(f.PopupCopy->isEnabled());

    // a click on it keeps it selected; "Kopieren" puts the object on the clipboard
    paint();
    clickAt(itemPoint(picture));
    EXPECT_EQ(B->MarkedItem(), picture);
    EXPECT_TRUE(picture->Marked());
    f.PopupCopy->trigger();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->hasFormat(QString::fromLatin1(KoralVistObjectMime)));

    // Ctrl+Del deletes it and leaves the layers
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(sheet_selection::objectsOf(B).isEmpty());
    EXPECT_EQ(B->NumLayers(), 3);
}

TEST_F(SheetSelection, AClickOnTextsMovedAwayFromTheirSignSelectsThatSign) {
    TSampleSymbol* moved = closeSamples();
    ASSERT_GT(moved->TextShift(), 150) << "the last sample's texts were not moved down";
    const TD2DMatrix3x2F frame = moved->GetTransformation() * B->GetZerolineTransformation() * Form->Transform;
    // just above the line the texts moved to: its depth right of the glyph, its name left of it
    const float y = MM10ToDIP(float(moved->TextShift() - 10));
    struct {
        const char* what;
        float x;
    } texts[] = {
        {"depth", MM10ToDIP(float(moved->SymbolWidth() + moved->TextDist() + moved->GlyphLead() + 30))},
        {"name", MM10ToDIP(float(-moved->TextDist() - 30))},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        B->MarkAll(false);
        paint();
        const TD2DPoint2F p = frame.TransformPoint({t.x, y});
        clickAt({p.x, p.y});
        EXPECT_EQ(B->MarkedItem(), moved);
    }
}

TEST_F(SheetSelection, ASignStandingWhereAnothersTextsWereMovedTakesTheClick) {
    // a dip 50 cm below the last sample: the samples' texts moved down lie across its row
    const TSampleSymbol* last = closeSamples();
    auto d = TInklinSymbol::CreateWithValues(last->GetDepth() + 0.5, B->Scale(), 300, 0);
    TInklinSymbol* dip = d.get();
    B->SpSymbols()->Add(d.release());
    B->SpSymbols()->Resort();
    B->UpdateItems();
    paint();

    // on the screen: a point where the dip alone stands and a sample's moved texts lie, and one where such
    // texts lie and no sign stands
    const TD2DMatrix3x2F zero = B->GetZerolineTransformation() * Form->Transform;
    auto in = [&](TDrawItem* Item, TSpecialSymbol::TShapePart Part, QPointF At) {
        TDrawItem* hit = nullptr;
        return static_cast<TSpecialSymbol*>(Item)->D2IsHitPart(Part, {float(At.x()), float(At.y())}, zero, hit) !=
               cpNone;
    };
    auto signsAt = [&](TSpecialSymbol::TShapePart Part, QPointF At) {
        std::vector<TDrawItem*> out;
        for (int32_t i = 0; i < B->SpSymbols()->Count(); ++i)
            if (in(B->SpSymbols()->DrawItem(i), Part, At)) out.push_back(B->SpSymbols()->DrawItem(i));
        return out;
    };
    struct TClick {
        QPointF At;
        TDrawItem* Selected = nullptr;
    };
    std::optional<TClick> onDip, textsAlone;
    const QSize size = Form->PaintBoxD2->size();
    for (int y = 0; y < size.height(); y += 2)
        for (int x = 0; x < size.width(); x += 2) {
            const QPointF at(x, y);
            const std::vector<TDrawItem*> texts = signsAt(TSpecialSymbol::TShapePart::MovedTexts, at);
            if (texts.size() != 1 || texts[0] == dip) continue;
            const std::vector<TDrawItem*> standing = signsAt(TSpecialSymbol::TShapePart::Own, at);
            if (standing.empty() && !textsAlone) textsAlone = TClick{at, texts[0]};
            if (standing == std::vector<TDrawItem*>{dip} && !onDip) onDip = TClick{at, dip};
        }
    ASSERT_TRUE(onDip) << "no sample's moved texts lie where the dip stands";
    ASSERT_TRUE(textsAlone) << "no sample's moved texts lie where no sign stands";

    for (const auto& [what, click] : {std::pair{"the dip's row under a sample's texts", *onDip},
                                      std::pair{"a sample's texts where no sign stands", *textsAlone}}) {
        SCOPED_TRACE(what);
        B->MarkAll(false);
        paint();
        clickAt(click.At);
        EXPECT_EQ(B->MarkedItem(), click.Selected);
    }
}

TEST_F(SheetSelection, APictureLandsSelectedInTheWellSketchToo) {
    Form->SetViewMode(vmAusbau);
    paint();
    sheet_selection::putOnClipboard({{"image/png", sheet_selection::pngOf(qRgb(255, 0, 0))}});
    Form->UpdateUI();
    ASSERT_TRUE(Form->ActionEditPaste->isEnabled());
    key(Qt::Key_V, Qt::ControlModifier);
    auto* object = dynamic_cast<TOLEItem*>(B->MarkedItem());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->Marked());
    EXPECT_EQ(Form->PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(object)));
    EXPECT_TRUE(copyAndDeleteOffered());
}

TEST_F(SheetSelection, TheContextMenusPasteIsEnabledExactlyWhenTheEditMenusIs) {
    TFrameForm& f = *Form;
    const QString file = Dir.filePath(QStringLiteral("Notiz.txt"));
    kv::test::WriteBytes(file, "Pegel 3,2 m");
    struct TCase {
        const char* Name;
        std::map<QString, QByteArray> Clip;
        bool Expected; // in the borehole view
    };
    const TCase cases[] = {
        {"empty", {}, false},
        {"text only", {{"text/plain", "1,0\tSand"}}, false},
        {"a picture", {{"image/png", sheet_selection::pngOf(qRgb(0, 128, 0))}}, true},
        {"a file list", {{"text/uri-list", QUrl::fromLocalFile(file).toEncoded() + "\r\n"}}, true},
        {"an object", {{KoralVistObjectMime, "x"}}, true},
    };
    for (const TCase& c : cases)
        for (TViewMode v : {vmProfil, vmLegende}) {
            f.SetViewMode(v);
            sheet_selection::putOnClipboard(c.Clip);
            f.UpdateUI();
            ASSERT_TRUE(contextMenuAt({600, 600})) << c.Name;
            EXPECT_EQ(f.PopupPaste->isEnabled(), f.ActionEditPaste->isEnabled())
                << c.Name << " view " << int(v);
            if (v == vmProfil) EXPECT_EQ(f.PopupPaste->isEnabled(), c.Expected) << c.Name;
        }
}

TEST_F(SheetSelection, AFileListIsReadWhenPastedNotOnEveryUpdate) {
    TFrameForm& f = *Form;
    auto owned = std::make_unique<sheet_selection::TCountingClipboard>();
    sheet_selection::TCountingClipboard& clip = *owned;
    SetClipboardBackend(std::move(owned));
    QByteArray list;
    for (const char* name : {"a.txt", "b.txt"}) {
        const QString file = Dir.filePath(QString::fromLatin1(name));
        kv::test::WriteBytes(file, name);
        list += QUrl::fromLocalFile(file).toEncoded() + "\r\n";
    }
    clip.SetData(QStringLiteral("text/uri-list"), list);
    for (int i = 0; i < 3; ++i)
        f.UpdateUI();
    ASSERT_TRUE(contextMenuAt({600, 600}));
    EXPECT_TRUE(f.ActionEditPaste->isEnabled());
    EXPECT_TRUE(f.ActionEditPasteSpecial->isEnabled());
    EXPECT_TRUE(f.PopupPaste->isEnabled());
    EXPECT_EQ(clip.Reads[QStringLiteral("text/uri-list")], 0);

    f.ActionEditPaste->trigger();
    EXPECT_GE(clip.Reads[QStringLiteral("text/uri-list")], 1);
    EXPECT_EQ(sheet_selection::objectsOf(B).size(), 2);

    // a list naming no file that exists is offered, and its paste says that it failed
    clip.SetData(QStringLiteral("text/uri-list"), "file:///gibt/es/nicht.txt\r\n");
    f.UpdateUI();
    ASSERT_TRUE(f.ActionEditPaste->isEnabled());
    Msgs->Texts.clear();
    f.ActionEditPaste->trigger();
    EXPECT_EQ(Msgs->Texts, QStringList{QString::fromUtf8(PasteFailedText)});
    EXPECT_EQ(sheet_selection::objectsOf(B).size(), 2);
}

TEST_F(SheetSelection, AVerbThatCannotRunSaysWhy) {
    TFrameForm& f = *Form;
    sheet_selection::putOnClipboard({{"image/png", sheet_selection::pngOf(qRgb(0, 0, 255))}});
    f.UpdateUI();
    f.ActionEditPaste->trigger();
    ASSERT_EQ(sheet_selection::objectsOf(B).size(), 1);
    TOLEItem* picture = sheet_selection::objectsOf(B)[0];
    auto verb = [&](int Index) {
        Msgs->Texts.clear();
        EXPECT_TRUE(contextMenuAt(itemPoint(picture)));
        const QList<QAction*> verbs = f.OLEPopupItem->actions();
        ASSERT_GT(verbs.size(), Index);
        verbs[Index]->trigger();
    };
    // no program for the type
    SetOleOpenHook([](const QString&) { return false; });
    verb(0);
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains("kein Programm")) << Msgs->Texts[0].toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(picture->ContentName())) << Msgs->Texts[0].toStdString();

    // "Speichern unter..." into a folder that is not there; cancelled it says nothing
    const QString target = Dir.filePath(QStringLiteral("fehlt/Bild.png"));
    SetOleSaveAsHook([&](const QString&) { return target; });
    verb(1);
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains(target)) << Msgs->Texts[0].toStdString();
    SetOleSaveAsHook([](const QString&) { return QString(); });
    verb(1);
    EXPECT_TRUE(Msgs->Texts.isEmpty());
}

TEST_F(SheetSelection, TheHoverHighlightGoesWhenTheWindowForgetsWhatTheMouseWasOver) {
    TFrameForm& f = *Form;
    struct TCase {
        const char* Name;
        std::function<void()> Prepare; // with layer 0 selected, before the hover
        std::function<void()> Command;
    };
    const TCase cases[] = {
        {"Alt+E", {}, [&] { key(Qt::Key_E, Qt::AltModifier); }},
        {"Eigenschaften im Kontextmenü",
         {},
         [&] {
             ASSERT_TRUE(contextMenuAt({880, 1280}));
             f.ActionActiveItemProperties->trigger();
         }},
        {"Ctrl+V",
         [&] {
             sheet_selection::putOnClipboard({{"image/png", sheet_selection::pngOf(qRgb(9, 9, 9))}});
         },
         [&] { key(Qt::Key_V, Qt::ControlModifier); }},
        {"Ctrl+Del", {}, [&] { key(Qt::Key_Delete, Qt::ControlModifier); }},
        {"Ctrl+Z", [&] { key(Qt::Key_Delete, Qt::ControlModifier); },
         [&] { key(Qt::Key_Z, Qt::ControlModifier); }},
        {"another view", {}, [&] { f.ViewActions[vmAusbau]->trigger(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        f.SetViewMode(vmProfil);
        paint();
        clickAt(layerPoint(0));
        ASSERT_EQ(B->MarkedItem(), B->Layer(0));
        if (c.Prepare) c.Prepare();
        f.UpdateUI();
        paint();
        // the mouse over the last layer lights it
        TLayer* hovered = B->Layer(B->NumLayers() - 1);
        moveTo(layerPoint(B->NumLayers() - 1));
        ASSERT_TRUE(hovered->Hovered());
        c.Command();
        // undo brings back the project as it was, another object: its layer of that place
        B = doc()->Activ();
        hovered = B->Layer(B->NumLayers() - 1);
        EXPECT_FALSE(hovered->Hovered());
        // and it stays dark across view switches until the mouse comes back
        f.SetViewMode(vmVerzeichnis);
        f.SetViewMode(vmProfil);
        EXPECT_FALSE(hovered->Hovered());
        while (B->NumLayers() < 3)
            f.BtnAddLayer->trigger();
    }
}
