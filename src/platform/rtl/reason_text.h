#pragma once
// Why something failed, in German, for a message to the user: the class library's short English texts
// (exceptions.h, msg::) are explained in German wherever they stand in a message ("Invalid count
// 1443247032 in stream (only 12 bytes left)" becomes "Eine Anzahl oder Länge (1443247032) reicht über
// das Ende der Datei hinaus (nur noch 12 Bytes)."); any other text stays as it is. The one way from an
// exception's message into a dialog: a message box never shows the library's English.

#include <QString>

#include <exception>

namespace kv {

QString ReasonText(const QString& Message);
/// The same for a caught exception: kv::Exception's message, too little memory, or another's text.
QString ReasonText(const std::exception& E);

} // namespace kv
