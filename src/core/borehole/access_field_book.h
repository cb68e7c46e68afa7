#pragma once
// The field application's Access (Jet 4) field books, read through libmdb and never written. The file
// is read whole into memory and its structure checked before the library walks it: page numbers
// against the file's pages, column and index counts, usage maps and the chains of long memos, so that
// a damaged file is refused and a file claiming huge tables allocates nothing for them.

#include "core/borehole/field_book_database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace kv {

/// The bytes that tell a Jet file from others.
constexpr int JetSignatureSize = 20;
/// True when the bytes begin like an Access (Jet or ACE) database file.
bool IsJetFile(const QByteArray& FirstBytes);

/// Scrambles (and unscrambles) the part of a Jet header page that the format keeps scrambled.
void JetHeaderCipher(QByteArray& Page);

/// The reader of an Access field book file; raises EFieldBookError (with the reason) for a file that
/// cannot be read whole. libmdb reads the file in the reader program (platform/rtl/foreign_reader.h),
/// so that a fault inside it ends in this error.
std::unique_ptr<IFieldBookReader> OpenAccessFieldBook(const QString& Path);
/// The same over the file's bytes (Name for the messages), read here: for the reader program.
std::unique_ptr<IFieldBookReader> OpenAccessFieldBook(const QByteArray& Bytes, const QString& Name);
/// Inside the reader program: the tables the field book's reader takes, as records (a table that cannot
/// be read as its refusal); raises EFieldBookError for a file that cannot be read at all.
QList<QStringList> AccessFieldBookRecords(const QByteArray& Bytes, const QString& Name);
/// The reader over the records AccessFieldBookRecords made; raises EFieldBookError for records it
/// cannot take.
std::unique_ptr<IFieldBookReader> OpenAccessFieldBookRecords(const QList<QStringList>& Records, const QString& Name);

/// The message for any write into an Access field book.
QString AccessReadOnlyText(const QString& DatabaseName);
/// The program's own field book offered in place of an Access one: an SQLite file beside it.
QString OwnFieldBookName(const QString& AccessName);

} // namespace kv
