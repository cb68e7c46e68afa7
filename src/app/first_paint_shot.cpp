#include "app/first_paint_shot.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace kv::app {

TFirstPaintShot::TFirstPaintShot(const std::vector<QWidget*>& Widgets, QString File) : FFile(std::move(File)) {
    for (QWidget* w : Widgets) {
        if (!w) continue;
        FWaiting.emplace_back(w);
        w->installEventFilter(this);
    }
}

QString TFirstPaintShot::RequestedFile() {
    return qEnvironmentVariable("KV_SCREENSHOT");
}

bool TFirstPaintShot::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::Paint) return false;
    auto* w = qobject_cast<QWidget*>(Watched);
    const auto it = std::find(FWaiting.begin(), FWaiting.end(), w);
    if (it == FWaiting.end()) return false;
    w->removeEventFilter(this);
    FWaiting.erase(it);
    if (FWaiting.empty() && !FScheduled) {
        FScheduled = true;
        // the painting that is under way ends with the picture handed to the display; then the screen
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
