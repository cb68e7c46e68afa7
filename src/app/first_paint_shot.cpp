#include "app/first_paint_shot.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace kv::app {

TFirstPaintShot::TFirstPaintShot(QWidget* Window, QWidget* Content, QString File)
    : FWindow(Window), FContent(Content), FContentPainted(!Content), FFile(std::move(File)) {
    // the paintings of every widget: a window's parts may cover it whole, so that it paints nothing itself
    QCoreApplication::instance()->installEventFilter(this);
}

QString TFirstPaintShot::RequestedFile() {
    return qEnvironmentVariable("KV_SCREENSHOT");
}

bool TFirstPaintShot::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::Paint || !Watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(Watched);
    if (FWindow && w->window() == FWindow) FWindowPainted = true;
    if (FContent && w == FContent) FContentPainted = true;
    if (FWindowPainted && FContentPainted) {
        QCoreApplication::instance()->removeEventFilter(this);
        // the painting under way ends with the picture handed to the display; then the screen
        QTimer::singleShot(0, this, [this] { shoot(); });
    }
    return false;
}

void TFirstPaintShot::shoot() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
    const QString part = FFile + QStringLiteral(".part");
    QFile::remove(part);
    if (picture.isNull() || !picture.save(part, "PNG") || (QFile::exists(FFile) && !QFile::remove(FFile)) ||
        !QFile::rename(part, FFile)) {
        QFile::remove(part);
        std::fprintf(stderr, "Koral Vist: Bildschirmfoto \"%s\" kann nicht gespeichert werden\n",
                     QDir::toNativeSeparators(FFile).toLocal8Bit().constData());
    }
}

} // namespace kv::app
