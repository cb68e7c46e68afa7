#pragma once
// The title sheet: a word-processor template (.docx) whose bookmarks name the fields; the project and
// its active borehole fill them, and the filled document is handed to the desktop's word processor.
// The template is read and filled in the reader program (reader/docx_template.h), never here.
//
// A text field's bookmark gets the text in place of what it held. A check box is a bookmark round a
// form check box (which is then checked) or round a box character ("☐", which becomes "☒").

#include <QList>
#include <QString>

namespace kv {
class TProject;
}

namespace kv::app {

struct TTitleSheetField {
    QString Name;
    QString Text;          ///< text fields
    bool CheckBox = false; ///< a check box to set
};

/// The fields of the title sheet for the project and its active borehole; a field whose value is not
/// there (no water level) is left out.
QList<TTitleSheetField> TitleSheetFields(const TProject& Project);

/// The template: the setting's value when it is an absolute path to an existing file; else its file
/// name in the data folder, then in the program's folder; a name ending in .DOT or .DOTX is also
/// looked for as .docx there (the shipped template). Never the working folder. Empty when none exists.
QString FindTitleSheetTemplate(const QString& Setting, const QString& DataFolder, const QString& ProgramFolder);

/// Writes a copy of Template to Output with the fields filled and the document protected for form
/// filling. Bookmarks the template lacks are skipped. Raises an Exception when the template cannot be
/// read or the copy not written.
void FillTitleSheet(const QString& Template, const QString& Output, const QList<TTitleSheetField>& Fields);

/// The bookmark texts of a .docx (for checking a filled sheet): name and the text inside the bookmark.
QList<TTitleSheetField> ReadTitleSheetBookmarks(const QString& File);

} // namespace kv::app
