#pragma once
// The pages of a written PDF as poppler's pdfinfo and pdftotext read them: each page's size in points
// (so its orientation), and a page's plain text.

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace kv::test {

/// The size of every page in points, in page order; a failure when pdfinfo cannot read the file.
inline QList<QSizeF> PdfPageSizes(const QString& File) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("100000"), File});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo (poppler-utils) cannot read " << File.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QList<QSizeF> sizes;
    static const QRegularExpression page(QStringLiteral("^Page\\s+\\d+\\s+size:\\s+([0-9.]+) x ([0-9.]+)"),
                                         QRegularExpression::MultilineOption);
    auto it = page.globalMatch(QString::fromLocal8Bit(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

/// "P" for a portrait page, "L" for a landscape one, in page order: "PLPL".
inline std::string PdfOrientations(const QString& File) {
    std::string s;
    for (const QSizeF& size : PdfPageSizes(File))
        s += size.width() > size.height() ? 'L' : 'P';
    return s;
}

/// The text of page Page (from 1) as pdftotext reads it.
inline QString PdfPageText(const QString& File, int Page) {
    QProcess p;
    const QString n = QString::number(Page);
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, File, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) cannot read " << File.toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace kv::test
