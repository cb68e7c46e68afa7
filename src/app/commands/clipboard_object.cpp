/*
 * Turns one project object into clipboard bytes and back, through a memory stream each way.
 * Decoding reports failures as text in the result, so callers test Object.
 */
#include "app/commands/clipboard_object.h"

#include "core/foundation/object_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"

namespace kv::app {

QByteArray EncodeClipboardObject(TObject* Object) {
    TMemoryStream ms;
    WriteObjectToStream(Object, ms);
    // The byte array copies the stream's memory, which ends with ms.
    return QByteArray(reinterpret_cast<const char*>(ms.Memory()), static_cast<qsizetype>(ms.Size()));
}

TDecodedObject DecodeClipboardObject(const QByteArray& Data) {
    TDecodedObject r;
    if (Data.isEmpty()) {
        r.Error = QStringLiteral("Die Zwischenablage enthält kein Objekt.");
        return r;
    }
    // The limit also keeps the int32_t cast below from overflowing: 268435456 bytes at most, under
    // 2147483647.
    if (Data.size() > MaxClipboardObjectSize) {
        r.Error = QStringLiteral("Das Objekt in der Zwischenablage ist zu groß.");
        return r;
    }
    // a copy: the reader works on memory that nobody else changes meanwhile
    QByteArray copy(Data.constData(), Data.size());
    try {
        TAbsMemStream s(copy.data(), static_cast<int32_t>(copy.size()));
        std::unique_ptr<TObject> o = ReadObjectFromStream(s);
        // The reader can return null without throwing; that counts as no object, not as damage.
        if (!o) {
            r.Error = QStringLiteral("Die Zwischenablage enthält kein Objekt.");
        } else {
            r.Object = std::move(o);
        }
    } catch (const Exception& e) {
        r.Error = QStringLiteral("Das Objekt in der Zwischenablage ist beschädigt: ") + ReasonText(e);
    } catch (const std::exception& e) {
        r.Error = QStringLiteral("Das Objekt in der Zwischenablage ist beschädigt: ") + ReasonText(e);
    }
    return r;
}

} // namespace kv::app
