#pragma once
// The error of an XML reader as the program reports it.

#include "platform/rtl/exceptions.h"

#include <QXmlStreamReader>

namespace kv {

/// Raises EReadError naming the line when the reader has met an error.
inline void CheckXmlReader(const QXmlStreamReader& R) {
    if (R.hasError())
        throw EReadError(QStringLiteral("Fehler im XML-Dokument in Zeile %1: %2")
                             .arg(R.lineNumber())
                             .arg(R.errorString()));
}

} // namespace kv
