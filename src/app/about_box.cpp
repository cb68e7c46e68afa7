/*
 * Shows the program's about dialog and splash screen, and paints the picture the illustrated
 * variants use. The base block decides when and how a window appears, while two factory methods
 * decide which window it is; the picture block replaces both factories and leaves the showing
 * untouched. The fields, such as name, version, picture and label colour, are read only when a
 * window is created, so they must be set before that. The about dialog lives for one call, whereas
 * the splash is kept until it is switched off.
 */
#include "app/about_box.h"

#include "app/splash_screen.h"
#include "app/version_info.h"
#include "gui/common/dialog_size.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kv::app {

// --- the plain block ---

TApplicationInfo::TApplicationInfo(QObject* Owner) : QObject(Owner) {}

TApplicationInfo::~TApplicationInfo() = default;

QString TApplicationInfo::VersionText() const {
    // A version record set on the object takes precedence over the program's own. If the chosen
    // record is not valid, the Version text with "V. " before it is used instead.
    const TVersionInfo& v = VersionInfo ? *VersionInfo : ApplicationVersion();
    return v.Valid() ? FileVersionText(v) : QStringLiteral("V. ") + Version;
}

std::unique_ptr<QDialog> TApplicationInfo::createAbout() {
    return std::make_unique<TDlgAbout>(MainWindow, AppName, VersionText());
}

std::unique_ptr<QWidget> TApplicationInfo::createSplash() {
    return std::make_unique<TFormSplash>(AppName, Version);
}

void TApplicationInfo::AboutDlg() {
    // released on every path
    std::unique_ptr<QDialog> about = createAbout();
    about->setWindowModality(Qt::ApplicationModal);
    if (MainWindow) {
        // The dialog has not been shown yet, so it needs its final size before its centre can be
        // used. With the main window centred at (800, 500) and a 400 x 200 dialog, rect().center()
        // is (199, 99) and the top left corner lands at (601, 401).
        about->adjustSize();
        about->move(MainWindow->geometry().center() - about->rect().center());
    }
    // A set ExecModal replaces exec(). It must not return before the dialog is finished with,
    // because the dialog is destroyed at the end of this method.
    if (ExecModal)
        ExecModal(*about);
    else
        about->exec();
}

// Switching on twice shows the same splash again; switching off destroys it, so the next switch on
// builds a new one from the current fields. Switching off without a splash does nothing.
void TApplicationInfo::SetDisplaySplash(bool Value) {
    if (!Value) {
        if (FSplash) FSplash->hide();
        FSplash.reset();
        return;
    }
    if (!FSplash) FSplash = createSplash();
    FSplash->show();
}

// --- the picture block ---

std::unique_ptr<QDialog> TImageApplicationInfo::createAbout() {
    auto about = std::make_unique<TBmpAboutForm>(MainWindow, ScreenBitmap, LabelsColor);
    about->Form->LblPublisher->setText(Publisher);
    about->Form->LblWebsite->setText(Website);
    about->Form->LblVersion->setText(VersionText());
    return about;
}

std::unique_ptr<QWidget> TImageApplicationInfo::createSplash() {
    return std::make_unique<TBmpSplashForm>(ScreenBitmap, LabelsColor, Publisher, Version);
}

TTVAppInfo::TTVAppInfo(QObject* Owner) : TImageApplicationInfo(Owner) {
    setObjectName(QStringLiteral("ApplicationInfo"));
    AppName = QString::fromUtf8(ApplicationName);
    Version = QString::fromUtf8(ApplicationVersionProperty);
    LabelsColor = Qt::black;
    ScreenBitmap = ProductPicture();
    Publisher = QStringLiteral("© Terravon");
    Website = QStringLiteral("www.terravon.de");
}

QImage ProductPicture() {
    // The image starts with undefined pixels; the gradient below covers its whole area.
    QImage img(480, 280, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, img.height());
    sky.setColorAt(0, QColor(0xF7, 0xF4, 0xEC));
    sky.setColorAt(1, QColor(0xE4, 0xDE, 0xCF));
    p.fillRect(img.rect(), sky);
    // a borehole column: fill, sand, gravel, clay, marl
    const struct {
        int Height;
        QColor Colour;
        Qt::BrushStyle Hatch;
    } layers[] = {{22, QColor(0x9C, 0x8F, 0x7A), Qt::Dense5Pattern},
                  {48, QColor(0xF2, 0xD4, 0x6B), Qt::Dense6Pattern},
                  {36, QColor(0xE8, 0xB8, 0x5A), Qt::Dense4Pattern},
                  {52, QColor(0xA8, 0x7B, 0x5A), Qt::HorPattern},
                  {42, QColor(0x8A, 0x9A, 0x8C), Qt::BDiagPattern}};
    const int x = 370, w = 46;
    // The layer heights add up to 200, so y runs from 50 to 250 and stays inside the 280 pixel
    // height. The frame below takes its height from the final y and follows any change to the
    // layers.
    int y = 50;
    for (const auto& l : layers) {
        p.fillRect(x, y, w, l.Height, l.Colour);
        // The hatch is translucent black over the solid fill, so the layer's colour stays visible
        // through it.
        p.fillRect(x, y, w, l.Height, QBrush(QColor(0, 0, 0, 90), l.Hatch));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(x - 8, y, x + w, y);
        y += l.Height;
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(x, 50, w, y - 50);
    // the name
    QFont f(QStringLiteral("Arial"));
    // Sizes in pixels keep the lettering in proportion to the fixed picture whatever the screen's
    // resolution.
    f.setPixelSize(46);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x2B, 0x3A, 0x4A));
    p.drawText(QRect(28, 70, 320, 60), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(ApplicationName));
    f.setPixelSize(15);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(30, 128, 320, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Bohrprofile, Schichtenverzeichnisse, Schnitte"));
    return img;
}

// --- the forms ---

TBmpAboutForm::TBmpAboutForm(QWidget* Parent, const QImage& Picture, QColor LabelsColor) : QDialog(Parent) {
    setObjectName(QStringLiteral("BmpAboutForm"));
    setWindowTitle(QStringLiteral("Info"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Form = new TPictureForm(this, Qt::Widget, Picture, LabelsColor);
    layout->addWidget(Form);
    gui::FixDialogSize(*this);
    // Mouse events go to the picture widget rather than to the dialog, hence the filter.
    Form->Picture->installEventFilter(this);
    Form->Picture->setCursor(Qt::PointingHandCursor);
}

bool TBmpAboutForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Form->Picture && Event->type() == QEvent::MouseButtonRelease) {
        done(QDialog::Accepted);
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

TDlgAbout::TDlgAbout(QWidget* Parent, const QString& AppName, const QString& VersionText) : QDialog(Parent) {
    setObjectName(QStringLiteral("DlgAbout"));
    setWindowTitle(QStringLiteral("Info"));
    auto* layout = new QVBoxLayout(this);
    LblApp = new QLabel(AppName, this);
    QFont f = LblApp->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    LblApp->setFont(f);
    LblVersion = new QLabel(VersionText, this);
    layout->addWidget(LblApp);
    layout->addWidget(LblVersion);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace kv::app
