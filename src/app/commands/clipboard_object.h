#pragma once
// One object of the project on the clipboard: the record of its class (the class name, then its
// fields) under the MIME type application/x-koralvist-object. Another running program may have put it
// there, so reading bounds every count and length by the data at hand and refuses a damaged record.

#include <QByteArray>
#include <QString>
#include <memory>

namespace kv {
class TObject;
}

namespace kv::app {

/// The largest object record taken from the clipboard.
constexpr qsizetype MaxClipboardObjectSize = 256 * 1024 * 1024;

/// The record of Object.
QByteArray EncodeClipboardObject(TObject* Object);

/// What decoding a record gave: the object, or null and the reason.
struct TDecodedObject {
    std::unique_ptr<TObject> Object;
    QString Error;
};
/// Reads one object from Data; an empty, oversized, truncated or otherwise damaged record gives no
/// object and the reason.
TDecodedObject DecodeClipboardObject(const QByteArray& Data);

} // namespace kv::app
