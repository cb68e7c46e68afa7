#include "app/splash_screen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace kv::app {

QString FileVersionText() {
#ifdef KV_PROGRAM_VERSION
    QStringList parts = QString::fromLatin1(KV_PROGRAM_VERSION).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return QStringLiteral("V. ") + parts.mid(0, 4).join(QLatin1Char('.'));
#else
    return {};
#endif
}

TSplashScreen::TSplashScreen() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF1, 0xEA));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    auto* name = new QLabel(QString::fromUtf8(ApplicationName), this);
    QFont f = name->font();
    f.setPointSizeF(f.pointSizeF() * 2.6);
    f.setBold(true);
    name->setFont(f);
    layout->addWidget(name);
    layout->addWidget(
        new QLabel(QStringLiteral("V. ") + QString::fromUtf8(ApplicationVersionProperty), this));
    layout->addStretch(1);
    layout->addWidget(new QLabel(QString::fromUtf8(PublisherLine), this));
    resize(420, 240);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

} // namespace kv::app
