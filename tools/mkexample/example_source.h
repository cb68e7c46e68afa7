#pragma once
// The readable source of an example project (data/examples/*.txt; the format is described at the top
// of data/examples/Beispielprojekt.txt) and the project it describes, built through the program's own
// classes.

#include "platform/rtl/exceptions.h"

#include <QString>
#include <memory>

namespace kv {

class TProject;

/// A line of the source that cannot be read: "FILE:LINE: what is wrong".
class ESourceError : public Exception {
public:
    ESourceError(const QString& File, int Line, const QString& Text)
        : Exception(QString("%1:%2: %3").arg(File).arg(Line).arg(Text)) {}
};

/// Reads the source FileName and builds its project. The program's symbol library (SymbolLibrary) must
/// be loaded: the soils are named by their signs. Raises ESourceError for a bad line, EFOpenError when
/// the file cannot be read.
std::unique_ptr<TProject> BuildExampleProject(const QString& FileName);

} // namespace kv
