/*
 * Maps clipboard format names to numeric identifiers and MIME types, and passes data to an
 * exchangeable backend. SetClipboardData and GetClipboardData look up the MIME type of an
 * identifier and hand it to Clipboard(), so a format must be registered before use. The format
 * table and the backend are function-local statics that live as long as the process.
 */
#include "platform/clipboard/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <map>

namespace kv {

namespace {

// Both maps are filled together by RegisterClipboardFormat. Identifiers follow the order of
// registration, 0xC000, 0xC001 and so on, so store the name rather than the number.
struct FormatTable {
    std::map<uint16_t, QString> mimeById;
    std::map<QString, uint16_t> idByName;
    uint16_t next = 0xC000; // the range of registered formats
};

FormatTable& formats() {
    static FormatTable t;
    return t;
}

class MemoryClipboard : public IClipboardBackend {
public:
    explicit MemoryClipboard(bool refuse) : FRefuse(refuse) {}
    bool SetData(const QString& Mime, const QByteArray& Data) override {
        if (FRefuse) return false;
        // Replaces data of the same type and leaves other types in place.
        FData[Mime] = Data;
        return true;
    }
    std::optional<QByteArray> GetData(const QString& Mime) override {
        auto it = FData.find(Mime);
        if (it == FData.end()) return std::nullopt;
        return it->second;
    }
    QStringList Formats() override {
        QStringList f;
        for (const auto& [mime, data] : FData)
            f << mime;
        return f;
    }
    void Clear() override { FData.clear(); }

private:
    bool FRefuse;
    std::map<QString, QByteArray> FData;
};

class QtClipboard : public IClipboardBackend {
public:
    bool SetData(const QString& Mime, const QByteArray& Data) override {
        QClipboard* cb = QGuiApplication::clipboard();
        if (!cb) return false;
        // keep what is already there (the caller may put several formats), add ours
        auto* md = new QMimeData;
        if (const QMimeData* old = cb->mimeData())
            for (const QString& f : old->formats()) md->setData(f, old->data(f));
        // Set after the copying, so the new data wins over old data of the same type.
        md->setData(Mime, Data);
        // The clipboard takes ownership of md and drops its former contents. Since old formats are
        // carried over, a caller who wants a fresh start must call Clear first.
        cb->setMimeData(md);
        return true;
    }
    std::optional<QByteArray> GetData(const QString& Mime) override {
        QClipboard* cb = QGuiApplication::clipboard();
        const QMimeData* md = cb ? cb->mimeData() : nullptr;
        // Tells a missing type, which gives nullopt, from one that is present but empty.
        if (!md || !md->hasFormat(Mime)) return std::nullopt;
        return md->data(Mime);
    }
    QStringList Formats() override {
        QClipboard* cb = QGuiApplication::clipboard();
        const QMimeData* md = cb ? cb->mimeData() : nullptr;
        return md ? md->formats() : QStringList();
    }
    void Clear() override {
        if (QClipboard* cb = QGuiApplication::clipboard()) cb->clear();
    }
};

std::unique_ptr<IClipboardBackend>& backendSlot() {
    static std::unique_ptr<IClipboardBackend> b;
    return b;
}

} // namespace

uint16_t RegisterClipboardFormat(const QString& Name) {
    FormatTable& t = formats();
    // Case is ignored: "My Data" and "MY DATA" share one identifier and the type
    // application/x-koralvist-my-data.
    QString key = Name.toLower();
    if (auto it = t.idByName.find(key); it != t.idByName.end()) return it->second;
    QString mime = key == QLatin1String("koral vist objekt")
                       ? QString::fromLatin1(KoralVistObjectMime)
                       : "application/x-koralvist-" + QString(key).replace(' ', '-');
    uint16_t id = t.next++;
    t.idByName[key] = id;
    t.mimeById[id] = mime;
    return id;
}

QString ClipboardFormatMime(uint16_t Format) {
    auto it = formats().mimeById.find(Format);
    return it == formats().mimeById.end() ? QString() : it->second;
}

IClipboardBackend& Clipboard() {
    auto& b = backendSlot();
    // The choice is made on the first call and kept: if no GUI application exists by then, memory
    // stays in use until the backend is replaced.
    if (!b) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            b = std::make_unique<QtClipboard>();
        else
            b = std::make_unique<MemoryClipboard>(false);
    }
    return *b;
}

// Destroys the previous backend, so references obtained earlier from Clipboard() must not be used
// afterwards.
void SetClipboardBackend(std::unique_ptr<IClipboardBackend> Backend) { backendSlot() = std::move(Backend); }

std::unique_ptr<IClipboardBackend> NewMemoryClipboard(bool RefuseWrites) {
    return std::make_unique<MemoryClipboard>(RefuseWrites);
}

bool SetClipboardData(uint16_t Format, const QByteArray& Data) {
    QString mime = ClipboardFormatMime(Format);
    if (mime.isEmpty()) return false;
    return Clipboard().SetData(mime, Data);
}

// An unregistered identifier and a format without data both give nullopt.
std::optional<QByteArray> GetClipboardData(uint16_t Format) {
    QString mime = ClipboardFormatMime(Format);
    if (mime.isEmpty()) return std::nullopt;
    return Clipboard().GetData(mime);
}

} // namespace kv
