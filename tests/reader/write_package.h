#pragma once
// Zip packages (workbooks, word-processor documents) made for a test by Python's zip module.

#include "support/test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv::test {

/// Writes a zip package at Path: the entries of the package Base (none when empty) with Parts (name
/// and bytes) put in their place or added. A failure is a failure of the test; false then.
inline bool WritePackage(const QString& Path, const QList<QPair<QString, QByteArray>>& Parts,
                         const QString& Base = QString()) {
    QTemporaryDir parts;
    EXPECT_TRUE(parts.isValid());
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile\n"
                                    "base, out, parts = sys.argv[1], sys.argv[2], sys.argv[3:]\n"
                                    "new = {parts[i]: open(parts[i + 1], 'rb').read() for i in range(0, len(parts), 2)}\n"
                                    "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                    "    if base:\n"
                                    "        with zipfile.ZipFile(base) as b:\n"
                                    "            for i in b.infolist():\n"
                                    "                if i.filename not in new: z.writestr(i, b.read(i.filename))\n"
                                    "    for n, data in new.items(): z.writestr(n, data)\n"),
                     Base, Path};
    for (qsizetype i = 0; i < Parts.size(); ++i) {
        const QString file = parts.filePath(QString::number(i));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(Parts[i].second) != Parts[i].second.size()) {
            ADD_FAILURE() << "cannot write " << file.toStdString();
            return false;
        }
        args << Parts[i].first << file;
    }
    QProcess zip;
    zip.start(QStringLiteral("/usr/bin/python3"), args);
    const int code = ExitCodeOf(zip, 60000);
    EXPECT_EQ(code, 0) << zip.readAllStandardError().toStdString();
    return code == 0;
}

} // namespace kv::test
