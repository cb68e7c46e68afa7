/*
 * Builds the version text and two frameless splash windows, one with labels over a picture and one
 * with plain text. TPictureForm creates its child labels and fixes its size, and its resize
 * handler then places them; TBmpSplashForm adds the texts and centres the finished form.
 * TFormSplash leaves the placing of its two labels to a layout. Both splashes take their size
 * before they are centred, because the position is worked out from it.
 */
#include "app/splash_screen.h"

#include "app/version_info.h"

#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace kv::app {

QString FileVersionText(const TVersionInfo& Version) {
    return Version.Valid() ? QStringLiteral("V. ") + VersionToString(Version.GetFileVersion()) : QString();
}

QString FileVersionText() {
    return FileVersionText(ApplicationVersion());
}

namespace {
/// The design size of the picture forms.
constexpr int DesignWidth = 420, DesignHeight = 240;

// Needs the widget's final size. A 420 x 240 form on a free area of 1920 x 1040 at 0, 0 moves to
// 959 - 209 = 750 and 519 - 119 = 400. Without a primary screen it is not moved.
void centreOnScreen(QWidget* W) {
    if (QScreen* s = QGuiApplication::primaryScreen())
        W->move(s->availableGeometry().center() - W->rect().center());
}
} // namespace

TPictureForm::TPictureForm(QWidget* Parent, Qt::WindowFlags Flags, const QImage& Picture, QColor LabelsColor)
    : QWidget(Parent, Flags) {
    // The parameter hides the member of the same name, hence this->. The picture is created first
    // so that the labels made after it lie on top.
    this->Picture = new QLabel(this);
    this->Picture->setObjectName(QStringLiteral("Picture"));
    this->Picture->setScaledContents(true);
    if (!Picture.isNull()) this->Picture->setPixmap(QPixmap::fromImage(Picture));
    QPalette labels;
    labels.setColor(QPalette::WindowText, LabelsColor);
    // Pointers to the members, so that the loop can store each new label in them.
    for (QLabel** l : {&LblPublisher, &LblWebsite, &LblVersion}) {
        *l = new QLabel(this);
        (*l)->setPalette(labels);
        (*l)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    LblPublisher->setObjectName(QStringLiteral("LblPublisher"));
    LblWebsite->setObjectName(QStringLiteral("LblWebsite"));
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    // sized to the picture only when it has one
    if (Picture.width() > 0 && Picture.height() > 0)
        setFixedSize(Picture.size());
    else
        setFixedSize(DesignWidth, DesignHeight);
}

// With 420 x 240 and a font height of 16 the publisher starts at y = 198 and the website line
// right below it at 214; the version runs from x = 210 for 198 pixels, which leaves 12 at the
// right edge.
void TPictureForm::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    Picture->setGeometry(rect());
    const int h = fontMetrics().height();
    LblPublisher->setGeometry(12, height() - 10 - 2 * h, width() / 2, h);
    LblWebsite->setGeometry(12, height() - 10 - h, width() / 2, h);
    LblVersion->setGeometry(width() / 2, 10, width() / 2 - 12, h);
    LblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TBmpSplashForm::TBmpSplashForm(const QImage& Picture, QColor LabelsColor, const QString& Publisher,
                               const QString& Version)
    : TPictureForm(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint, Picture, LabelsColor) {
    setObjectName(QStringLiteral("BmpSplashForm"));
    LblPublisher->setText(Publisher);
    LblVersion->setText(QStringLiteral("V. ") + Version);
    centreOnScreen(this);
}

TFormSplash::TFormSplash(const QString& AppName, const QString& Version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FormSplash"));
    auto* layout = new QVBoxLayout(this);
    LblWelcome = new QLabel(QStringLiteral("Willkommen zu"), this);
    // Both values go in with one arg call, so a "%2" inside the name is not replaced.
    LblApp = new QLabel(QStringLiteral("%1 %2").arg(AppName, Version), this);
    QFont f = LblApp->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    f.setBold(true);
    LblApp->setFont(f);
    layout->addWidget(LblWelcome);
    layout->addWidget(LblApp);
    resize(DesignWidth, DesignHeight / 2);
    centreOnScreen(this);
}

} // namespace kv::app
