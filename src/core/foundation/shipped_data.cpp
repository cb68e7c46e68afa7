/*
 * Finds the folder of the shipped data and fills a target folder with the files it lacks, calling
 * itself for each subfolder and adding up the copies.
 */
#include "core/foundation/shipped_data.h"
#include "platform/rtl/read_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv {

QString ShippedDataFolder() {
    // A variable that is set but empty counts as not set.
    QByteArray env = qgetenv("KV_SHIPPED_DATA");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStringLiteral(KV_SHIPPED_DATA_DIR);
}

int InstallShippedData(const QString& Shipped, const QString& Target) {
    const QDir from(Shipped);
    if (!from.exists() || !QDir().mkpath(Target)) return 0;
    const QDir to(Target);
    int copied = 0;
    for (const QFileInfo& f : from.entryInfoList(QDir::Files, QDir::Name)) {
        const QString dest = to.filePath(f.fileName());
        if (QFileInfo::exists(dest)) continue;
        QByteArray bytes;
        // Reading comes before dest is opened, so a source that cannot be read leaves no empty
        // file behind.
        if (!TryReadFileBytes(f.filePath(), ReadBound::Project, bytes)) continue;
        QFile out(dest);
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly) && out.write(bytes) == bytes.size()) {
            out.close();
            // A shipped file may be read-only; its copy must stay writable for its owner.
            out.setPermissions(f.permissions() | QFile::WriteOwner);
            ++copied;
        } else if (out.isOpen()) {
            // Remove dest only if this call opened it: with NewOnly, open also fails when the file
            // has appeared since the check above, and that file must stay.
            out.close();
            out.remove(); // half a copy is no copy: the next start tries again
        }
    }
    // the subfolders (the example projects) the same way; links are not followed
    for (const QFileInfo& d :
         from.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        copied += InstallShippedData(d.filePath(), to.filePath(d.fileName()));
    return copied;
}

} // namespace kv
