// A title sheet's template (.docx) as the program reads it: its bookmarks read and the template filled
// from a project, both in the reader program, whose faults end in a refused template here.
#include "fuzz_support.h"

#include "app/title_sheet.h"
#include "core/borehole/borehole.h"
#include "core/project/project.h"

using namespace kv;

KV_FUZZ_TARGET(title_template) {
    const QString file = fuzz::WriteTempFile(QStringLiteral("Kopfblatt.docx"), Data, Size);
    app::ReadTitleSheetBookmarks(file);
    TProject project;
    project.SetName(QStringLiteral("Erschließung Am Mühlbach"));
    if (TProfil* p = project.CreateNewBoreHole()) p->SetName(QStringLiteral("BK 1"));
    const QString out = fuzz::TempFolder() + QStringLiteral("/Kopfblatt-gefüllt.docx");
    app::FillTitleSheet(file, out, app::TitleSheetFields(project));
    app::ReadTitleSheetBookmarks(out);
}
