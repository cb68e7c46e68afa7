/*
 * Paints the quadrant picture and runs command-line tools for the picture tests, blocking the
 * caller until the tool ends or a minute has passed.
 */
#include "picture_files.h"

#include <QPainter>
#include <QProcess>

namespace kv::test {

QImage QuadrantPicture(int W, int H) {
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, W / 2, H / 2, QColor::fromRgb(QuadTopLeft));
    // The right and lower quadrants take the remainder, so an odd size leaves no unpainted pixels:
    // a width of 5 splits into 2 and 3.
    p.fillRect(W / 2, 0, W - W / 2, H / 2, QColor::fromRgb(QuadTopRight));
    p.fillRect(0, H / 2, W / 2, H - H / 2, QColor::fromRgb(QuadBottomLeft));
    p.fillRect(W / 2, H / 2, W - W / 2, H - H / 2, QColor::fromRgb(QuadBottomRight));
    return img;
}

QByteArray RunTool(const QString& Program, const QStringList& Args, QString* Error) {
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (Error)
            *Error =
                Program + ": " + p.errorString() + " " + QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    QByteArray out = p.readAllStandardOutput();
    // A null array means failure to the caller, so a successful run without output gets an empty
    // one that is not null.
    if (out.isNull()) out = QByteArray("");
    return out;
}

} // namespace kv::test
