#include "gui/common/window_texts.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace kv::gui {

namespace {

class TWindowTexts : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Polish) {
            if (auto* header = qobject_cast<QHeaderView*>(Watched)) header->setTextElideMode(Qt::ElideRight);
        } else if (Event->type() == QEvent::Show) {
            fitTitle(Watched);
        }
        return false;
    }

private:
    static void fitTitle(QObject* Watched) {
        auto* w = qobject_cast<QWidget*>(Watched);
        if (!w || !w->isWindow() || w->windowTitle().isEmpty()) return;
        if (w->windowType() != Qt::Dialog && w->windowType() != Qt::Window) return;
        // a message box sizes itself to its title
        if (qobject_cast<QMessageBox*>(w)) return;
        int needed = TitleBarWidth(w->windowTitle());
        if (const QScreen* screen = w->screen()) needed = std::min(needed, screen->availableGeometry().width());
        needed = std::min(needed, w->maximumWidth());
        if (w->width() < needed) w->resize(needed, w->height());
    }
};

} // namespace

int TitleBarWidth(const QString& Title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    // the window's icon and its three buttons, each about as wide as the bar is high, and the margins
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(font).horizontalAdvance(Title) + 5 * std::max(bar, QFontMetrics(font).height());
}

void InstallWindowTexts() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    // the platform would add the program's display name to every title: an empty one adds nothing
    QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
    qApp->installEventFilter(new TWindowTexts(qApp));
}

} // namespace kv::gui
