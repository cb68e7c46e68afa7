#pragma once
// The word-processor templates (.docx) the program fills, read and filled inside the reader program
// (kvreader): the package unpacked and packed again through libzip, its document through the checked
// XML reader. The program itself never runs these: it fills a template through app/title_sheet.h,
// which starts the reader.
//
// A text field's bookmark gets the text in place of what it held. A check box is a bookmark round a
// form check box (which is then checked) or round a box character ("☐", which becomes "☒").

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::reader {

/// The bookmarks of a .docx package's bytes as records "bookmark" with the name, the text inside the
/// bookmark and 1 or 0 for a checked box. Raises EReadError naming FileName for a package that cannot
/// be read.
QList<QStringList> TemplateBookmarkRecords(const QByteArray& Bytes, const QString& FileName);

/// The template filled: Input holds records (as ForeignRecord writes them, ended by "end") "field" with
/// the name, the text and 1 for a check box to set (0 for a text), and the one record "template" with
/// the package's bytes in base64. The package with the fields filled (bookmarks it lacks skipped) and
/// the document protected for form filling comes back as the one record "docx" with its bytes in
/// base64. Raises EReadError naming FileName when the input or the template cannot be read.
QList<QStringList> FilledTemplateRecords(const QByteArray& Input, const QString& FileName);

} // namespace kv::reader
