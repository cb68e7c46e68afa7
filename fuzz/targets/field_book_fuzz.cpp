// The field book (a database file shared with the field application): its boreholes listed as its window
// lists them, and a few of them taken into a project as the window takes them, drawn in one of their
// views, picked by the input's length.
#include "fuzz_support.h"

#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/project/project.h"

#include <QFile>
#include <algorithm>

using namespace kv;

KV_FUZZ_TARGET(field_book) {
    const QString file = fuzz::WriteTempFile(QStringLiteral("feldbuch.db"), Data, Size);
    // no journal of an earlier input may be rolled back into this one
    for (const char* side : {"-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(side));
    const std::vector<TFieldBookEntry> entries = ReadFieldBookEntries(file);
    TProject p;
    constexpr size_t Few = 3;
    for (size_t i = 0; i < std::min(entries.size(), Few); ++i) {
        TProfil* b = p.CreateNewBoreHole();
        if (!b) return;
        QStringList messages;
        if (!b->ReadFromBriefcase(file, entries[i].BoreholeID, &messages)) {
            p.Remove(b);
            delete b;
        }
    }
    if (p.Count() > 0) {
        p.SetActiv(p.Profil(0));
        fuzz::DrawBoreholeInOneView(p, Size);
    }
}
