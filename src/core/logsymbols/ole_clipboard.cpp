// Embedded objects and the clipboard: what the clipboard offers that an object can be made of, the
// pastes that make objects of it, and an object's content copied for other programs.
#include "core/logsymbols/ole_item.h"

#include "platform/clipboard/clipboard.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace kv {

namespace {

const char* const UriListMime = "text/uri-list";

// Mime is matched against the clipboard's formats, Caption is shown in the offer, and FileName is
// the name under which PasteOffer embeds the bytes.
struct TPictureFormat {
    const char* Mime;
    const char* Caption;
    const char* FileName;
};

/// The picture formats an object is made of, in the order a paste prefers them.
constexpr TPictureFormat PictureFormats[] = {{"image/png", "Bild (PNG)", "Bild.png"},
                                             {"image/jpeg", "Bild (JPEG)", "Bild.jpg"},
                                             {"image/svg+xml", "Bild (SVG)", "Bild.svg"},
                                             {"image/bmp", "Bild (BMP)", "Bild.bmp"}};

// Returns a pointer into the constant table, or null for a type not listed there, which PasteOffer
// treats as nothing to do.
const TPictureFormat* pictureFormat(const QString& Mime) {
    for (const TPictureFormat& f : PictureFormats)
        if (Mime == QLatin1String(f.Mime)) return &f;
    return nullptr;
}

/// True when Data is a picture of its type that can be shown from its bytes alone; an SVG picture
/// that names something outside itself is refused with a message.
bool readablePicture(const TPictureFormat& F, const QByteArray& Data) {
    // The refusal tells why a picture was turned down. Bytes that are refused without being too
    // large or naming something outside give false with no message.
    TPictureRefusal refusal;
    const bool svg = QLatin1String(F.Mime) == QLatin1String("image/svg+xml");
    if (!PictureFromBytes(Data, svg, &refusal).isNull()) return true;
    if (refusal.TooLarge)
        ShowWarning(QStringLiteral("Das Bild aus der Zwischenablage wird nicht eingefügt: %1.")
                        .arg(refusal.Reason()));
    else if (!refusal.Outside.isEmpty())
        ShowWarning(
            QStringLiteral("Das Bild aus der Zwischenablage wird nicht eingefügt: %1, und ein eingefügtes "
                           "Bild zeigt nur, was es selbst enthält.")
                .arg(refusal.Reason()));
    return false;
}

} // namespace

// Lists files before pictures, and pictures in table order. PasteFromClipboard takes the first
// entry and PasteOleItems stops at the first picture, so both depend on this order.
QList<TOleClipboardOffer> OleClipboardOffers() {
    IClipboardBackend& cb = Clipboard();
    const QStringList formats = cb.Formats();
    QList<TOleClipboardOffer> offers;
    if (formats.contains(QLatin1String(UriListMime)))
        if (const std::optional<QByteArray> list = cb.GetData(QLatin1String(UriListMime)))
            for (const QByteArray& line : list->split('\n')) {
                // Lines of a URI list end in CR LF; after splitting at LF, trimming takes off the
                // CR. Lines starting with # are comments in that format.
                const QByteArray entry = line.trimmed();
                if (entry.isEmpty() || entry.startsWith('#')) continue;
                const QUrl url = QUrl::fromEncoded(entry);
                if (!url.isLocalFile()) continue;
                const QFileInfo file(url.toLocalFile());
                // Folders, missing files and unreadable files are passed over, so they do not show
                // up as a choice.
                if (!file.isFile() || !file.isReadable()) continue;
                offers.append({QLatin1String(UriListMime), file.absoluteFilePath(),
                               QStringLiteral("Datei: ") + file.fileName()});
            }
    // Pictures are offered by format name alone; their bytes are fetched in PasteOffer, when one
    // has been picked.
    for (const TPictureFormat& f : PictureFormats)
        if (formats.contains(QLatin1String(f.Mime)))
            offers.append({QLatin1String(f.Mime), QString(), QString::fromUtf8(f.Caption)});
    return offers;
}

// Looks at the format names without fetching data, so it may say true where OleClipboardOffers
// finds nothing, for example for a list holding web addresses alone.
bool OleClipboardMayOffer() {
    const QStringList formats = Clipboard().Formats();
    if (formats.contains(QLatin1String(UriListMime))) return true;
    for (const TPictureFormat& f : PictureFormats)
        if (formats.contains(QLatin1String(f.Mime))) return true;
    return false;
}

std::vector<std::unique_ptr<TOLEItem>> PasteOleItems(bool DoDialog) {
    std::vector<std::unique_ptr<TOLEItem>> items;
    if (DoDialog) {
        auto item = std::make_unique<TOLEItem>();
        // The paste methods return 1 when the object got content; with another result the new item
        // is dropped here.
        if (item->PasteSpecialClipboard() == 1) items.push_back(std::move(item));
        return items;
    }
    const QList<TOleClipboardOffer> offers = OleClipboardOffers();
    for (const TOleClipboardOffer& offer : offers) {
        // every file of a file list; a picture only when there is no file
        if (!items.empty() && offer.Mime != QLatin1String(UriListMime)) break;
        auto item = std::make_unique<TOLEItem>();
        // An offer that fails does not end the paste: the next file, or the next picture format,
        // is tried.
        if (item->PasteOffer(offer) != 1) continue;
        if (!items.empty()) {
            const TPoint p = items.back()->Position();
            // Each further file is set 50 units right of and below the one before, so new objects
            // do not hide each other: 0,0 then 50,50 then 100,100.
            item->SetPosition(TPoint{p.X + 50, p.Y + 50});
        }
        items.push_back(std::move(item));
        // One picture is enough, since the remaining formats are usually the same picture in
        // another encoding.
        if (offer.Mime != QLatin1String(UriListMime)) break;
    }
    return items;
}

int32_t TOLEItem::PasteFromClipboard() {
    const QList<TOleClipboardOffer> offers = OleClipboardOffers();
    return offers.isEmpty() ? EditNothingDone : PasteOffer(offers.first());
}

int32_t TOLEItem::PasteSpecialClipboard() {
    TOlePasteSpecialRequest request{OleClipboardOffers(), -1};
    if (request.Offers.isEmpty()) return EditNothingDone;
    if (RunEditor(QStringLiteral("TOLEItem.PasteSpecial"), &request) != EditChanged) return EditNothingDone;
    // Chosen starts at -1, so an editor that ends without setting it leads here to nothing done
    // and not to a bad index.
    if (request.Chosen < 0 || request.Chosen >= request.Offers.size()) return EditNothingDone;
    return PasteOffer(request.Offers[request.Chosen]);
}

int32_t TOLEItem::PasteOffer(const TOleClipboardOffer& Offer) {
    if (Offer.Mime == QLatin1String(UriListMime)) return InsertFromFile(Offer.FileName);
    const TPictureFormat* format = pictureFormat(Offer.Mime);
    if (!format) return EditNothingDone;
    // The clipboard may have changed since the offers were listed, so the data can be missing or
    // empty by now.
    const std::optional<QByteArray> data = Clipboard().GetData(Offer.Mime);
    if (!data || data->isEmpty() || !readablePicture(*format, *data)) return EditNothingDone;
    return InsertContent(QString::fromLatin1(format->FileName), *data);
}

void TOLEItem::CopyToClipboard() {
    // The file list needs a real file, so the content is first written to the object's own folder.
    // If that fails the clipboard is left as it was.
    const QString file = ExtractContent();
    if (file.isEmpty()) return;
    IClipboardBackend& cb = Clipboard();
    cb.SetData(QLatin1String(UriListMime), QUrl::fromLocalFile(file).toEncoded() + "\r\n");
    const QString type = QMimeDatabase().mimeTypeForFileNameAndData(ContentName(), Content()).name();
    // application/octet-stream means that the type was not recognised, and such an entry would
    // tell other programs nothing.
    if (type != QLatin1String("application/octet-stream")) cb.SetData(type, Content());
    // A PNG of the preview serves programs that do not know the content's own type. An icon is
    // left out because it does not show the content, and PNG content has already been set above.
    if (!FPreview.isNull() && !FPreviewIsIcon && type != QLatin1String("image/png")) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        FPreview.save(&buffer, "PNG");
        cb.SetData(QStringLiteral("image/png"), png);
    }
}

} // namespace kv
