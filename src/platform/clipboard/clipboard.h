#pragma once
// The clipboard: registered formats carried as MIME types, on QClipboard or in memory.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace kv {

/// MIME type of the clipboard format "Koral Vist Objekt".
inline const char* const KoralVistObjectMime = "application/x-koralvist-object";

/// Registers a named clipboard format and returns its identifier (the same name gives the same id).
/// "Koral Vist Objekt" travels as application/x-koralvist-object, other names as
/// application/x-koralvist-<name in lower case, blanks as dashes>.
uint16_t RegisterClipboardFormat(const QString& Name);
/// MIME type of a registered format; empty when unknown.
QString ClipboardFormatMime(uint16_t Format);

/// Where clipboard data goes: the desktop's clipboard or, headless and in tests, memory.
class IClipboardBackend {
public:
    virtual ~IClipboardBackend() = default;
    virtual bool SetData(const QString& Mime, const QByteArray& Data) = 0;
    virtual std::optional<QByteArray> GetData(const QString& Mime) = 0;
    /// The MIME types the clipboard holds now.
    virtual QStringList Formats() = 0;
    virtual void Clear() = 0;
};

/// The process's clipboard: QClipboard when a GUI application runs, else an in-memory one.
IClipboardBackend& Clipboard();
/// Replaces the backend (tests); null restores the default.
void SetClipboardBackend(std::unique_ptr<IClipboardBackend> Backend);
/// A backend that keeps the data in memory; RefuseWrites makes every SetData fail.
std::unique_ptr<IClipboardBackend> NewMemoryClipboard(bool RefuseWrites = false);

/// Puts Data under a registered format; false when the format is unknown or the clipboard refuses.
bool SetClipboardData(uint16_t Format, const QByteArray& Data);
std::optional<QByteArray> GetClipboardData(uint16_t Format);

} // namespace kv
