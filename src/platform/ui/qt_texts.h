#pragma once
// The texts of the toolkit's own dialogs and buttons (file, print, colour dialogs, standard buttons)
// in the program's language.

#include <QString>
#include <memory>

class QTranslator;

namespace kv {

/// The toolkit's installed translation for the language ("de", "en", ...), installed into the
/// application; it stays installed while the returned object lives. Null when the toolkit has no
/// translation for the language (its texts stay as they are then).
std::unique_ptr<QTranslator> InstallQtTexts(const QString& Language);

} // namespace kv
