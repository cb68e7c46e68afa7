// The project's row in the field book, written before its boreholes are sent there.

#include "core/borehole/field_book_database.h"
#include "core/project/project.h"

namespace kv {

bool TProject::WriteToBriefcase(const QString& ADatabase, QString* Error) {
    try {
        TFieldBookConnection conn(ADatabase);
        const int32_t id = conn.Insert(QStringLiteral("INSERT INTO project (name, no, client) VALUES (?, ?, ?)"),
                                       {FName, FAz, Client});
        FbcProjectID = id;
        return true;
    } catch (const Exception& E) {
        if (Error) *Error = E.Message();
        return false;
    }
}

} // namespace kv
