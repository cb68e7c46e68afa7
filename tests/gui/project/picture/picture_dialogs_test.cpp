// The georeference dialog of the background picture and the line dialog of the section-line pen.
#include "core/project/background_picture.h"
#include "core/project/section_line_pen.h"
#include "gui/foundation/symbols/color_button.h"
#include "gui/project/georeference_dialog.h"
#include "gui/project/line_properties_dialog.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

// Has to be called before the editor runs: the zero timer waits for the dialog's modal loop and
// then hands the dialog to Change. Change must close it in the end, or the editor does not return.
template <class Dlg> void whenOpen(std::function<void(Dlg*)> Change) {
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Change(dlg);
    });
}

void press(QDialog* Dlg, QDialogButtonBox::StandardButton Button) {
    Dlg->findChild<QDialogButtonBox*>()->button(Button)->click();
}

// Writes a number the way the user's settings do, so that the tests hold under any locale: with a
// comma as separator "1000.5" becomes "1000,5".
QString local(const char* Number) {
    QString t = Number;
    return t.replace('.', TFormatSettings::User().DecimalSeparator);
}

// Gives each test a picture of 320 x 240 pixels, loaded from a real file, with known corners and
// the editor registered. The corners are passed as x1, y1, x2, y2, which the dialog shows as llx,
// lly, urx and ury.
class GeoRefDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        const QString png = Dir.filePath("plan.png");
        QImage img(320, 240, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(img.save(png));
        Pict.SetFilename(png);
        Pict.LoadGraphic(png, false);
        Pict.SetCorners(3500000.125, 5600000, 3500320.5, 5600240);
        RegisterGeoRefEditor();
    }
    // The registry is shared by all tests of the program, so the editor is replaced by an empty
    // one after each test here.
    void TearDown() override { RegisterEditor(TGeoRefDlg::EditorName, {}); }
    QTemporaryDir Dir;
    TBackgroundPict Pict;
};

// The new corners differ from the old ones in all four values, so a field that is not written
// back, or is swapped with another, shows up in the checks below.
TEST_F(GeoRefDialog, ShowsSizeAndCornersAndTakesThemBackOnOk) {
    whenOpen<TGeoRefDlg>([](TGeoRefDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Kartenbild georeferenzieren");
        EXPECT_EQ(dlg->LblImageSize->text(), "Die Bildgröße beträgt 320 x 240 Pixel");
        EXPECT_FALSE(dlg->Image1->pixmap().isNull());
        EXPECT_EQ(dlg->edtllx->text(), local("3500000.125"));
        EXPECT_EQ(dlg->edtlly->text(), "5600000");
        EXPECT_EQ(dlg->edturx->text(), local("3500320.5"));
        dlg->edtllx->setText(local("1000.5"));
        dlg->edtlly->setText("1950");
        dlg->edturx->setText("1100");
        dlg->edtury->setText("2000");
        press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(RunEditor(TGeoRefDlg::EditorName, &Pict), EditChanged);
    EXPECT_EQ(Pict.X1(), 1000.5);
    EXPECT_EQ(Pict.Y1(), 1950);
    EXPECT_EQ(Pict.X2(), 1100);
    EXPECT_EQ(Pict.Y2(), 2000);
}

TEST_F(GeoRefDialog, RefusesJunkAndEqualCornersAndCancelChangesNothing) {
    whenOpen<TGeoRefDlg>([](TGeoRefDlg* dlg) {
        dlg->edtlly->setText("abc");
        press(dlg, QDialogButtonBox::Ok);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->ErrorLabel->text(), "\"abc\" ist keine gültige Zahl.");
        // Only the two y values are made equal, the x values still differ: one matching pair is
        // enough to be refused. Valid text in the first field is needed to get past the number
        // check.
        dlg->edtlly->setText("10");
        dlg->edtury->setText("10");
        press(dlg, QDialogButtonBox::Ok);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->ErrorLabel->text(), EqualCornersMessage);
        press(dlg, QDialogButtonBox::Cancel);
    });
    // After two refused attempts and Cancel the picture still has its original corners, so nothing
    // was stored on the way.
    EXPECT_EQ(RunEditor(TGeoRefDlg::EditorName, &Pict), EditNothingDone);
    EXPECT_EQ(Pict.X1(), 3500000.125);
    EXPECT_EQ(Pict.Y1(), 5600000);
    EXPECT_EQ(Pict.Y2(), 5600240);
}

// Edit() answers 1 after Cancel as well as after OK, so a caller cannot tell from the result
// whether the pen changed. The second round therefore checks the width: it stays at 7 although 1
// was entered.
TEST(LinePropDialog, EditsWidthStyleAndColourAndAnswersOneEitherWay) {
    RegisterLinePropEditor();
    TMyPen pen;
    pen.Width = 3;
    pen.Style = psDash;
    pen.Color = clBlack;
    whenOpen<TLinePropDlg>([](TLinePropDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Eigenschaften der Linie");
        EXPECT_EQ(dlg->WidthEdit->value(), 3);
        EXPECT_EQ(dlg->StyleCB->currentText(), "gestrichelt");
        EXPECT_EQ(dlg->StyleCB->count(), 6);
        EXPECT_EQ(dlg->StyleCB->itemText(5), "durchsichtig");
        dlg->WidthEdit->setValue(7);
        // The list's index follows the order of the pen styles: entry 4 is expected back as
        // psDashDotDot, and entry 5, the last of six, is the invisible line.
        dlg->StyleCB->setCurrentIndex(4);
        dlg->ColorBox->SetColor(clRed);
        press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(pen.Edit(), 1);
    EXPECT_EQ(pen.Width, 7);
    EXPECT_EQ(pen.Style, psDashDotDot);
    EXPECT_EQ(pen.Color, clRed);

    whenOpen<TLinePropDlg>([](TLinePropDlg* dlg) {
        dlg->WidthEdit->setValue(1);
        press(dlg, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(pen.Edit(), 1);
    EXPECT_EQ(pen.Width, 7);
    RegisterEditor(TMyPen::StaticClassName, {});
}

} // namespace
