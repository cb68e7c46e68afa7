// The project's row in the field book, written before its boreholes are sent there. Its key belongs to
// the field-book file it was written to.

#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/project/project.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"

#include <QFileInfo>

namespace kv {

namespace {

/// A field-book file's name as the key remembers it: absolute, links resolved where the file exists.
QString fieldBookIdentity(const QString& ADatabase) {
    const QFileInfo fi(ADatabase);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

int32_t insertProjectRow(TFieldBookConnection& Conn, const TProject& P, const QString& Name,
                         const QString& Az) {
    return Conn.Insert(QStringLiteral("INSERT INTO project (name, no, client) VALUES (?, ?, ?)"),
                       {Name, Az, P.Client});
}

} // namespace

int32_t TProject::bcProjectIDIn(const QString& ADatabase) const {
    if (FbcProjectID < 0 || FbcDatabase.isEmpty() || ADatabase.isEmpty()) return -1;
    return fieldBookIdentity(ADatabase) == FbcDatabase ? FbcProjectID : -1;
}

bool TProject::WriteToBriefcase(const QString& ADatabase, QString* Error) {
    try {
        TFieldBookConnection conn(ADatabase);
        const int32_t id = insertProjectRow(conn, *this, FName, FAz);
        FbcProjectID = id;
        FbcDatabase = fieldBookIdentity(ADatabase);
        return true;
    } catch (const Exception& E) {
        if (Error) *Error = ReasonText(E);
        return false;
    }
}

bool TProject::SendToBriefcase(const QString& ADatabase, TProfil& Borehole, QString* Error) {
    try {
        TFieldBookConnection conn(ADatabase);
        int32_t key = bcProjectIDIn(ADatabase);
        FieldBookTransaction(conn, [&] {
            // the key names a row of this file only while the row is there (deleting a project's last
            // borehole in the field-book window deletes its row)
            if (key >= 0 && !conn.Exec(QStringLiteral("SELECT id FROM project WHERE id=?"), {key}).next())
                key = -1;
            if (key < 0) key = insertProjectRow(conn, *this, FName, FAz);
            Borehole.WriteToBriefcase(conn, key);
        });
        FbcProjectID = key;
        FbcDatabase = fieldBookIdentity(ADatabase);
        return true;
    } catch (const Exception& E) {
        if (Error) *Error = ReasonText(E);
        return false;
    }
}

} // namespace kv
