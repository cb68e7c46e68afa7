#pragma once
// An embedded object (a spreadsheet, picture or document of another program) placed in a borehole
// log, a well drawing or a free drawing, with its own position and size in 1/10 mm.
//
// This system has no object linking and embedding. The object's stored container data (the compound
// document in which the object saved itself) is kept byte for byte and written back unchanged, so a
// file with embedded objects survives opening and saving; data that is no readable compound document
// is refused when the record is read. The item shows the object's cached picture when the data holds
// one that can be read (a device-independent bitmap, or an embedded picture file), an icon with the
// file's name for any other embedded file, otherwise a framed placeholder with the object's type
// name. New objects are package objects holding a file or a picture, made from a file or from the
// clipboard.
//
// Pictures come from outside (another program's clipboard, someone else's project file) and are
// drawn from their own bytes alone: an SVG picture that names a file, an address or a style sheet
// outside itself is not drawn (the object shows its icon), and is refused when pasted, so that opening,
// printing or copying never reads the user's other files.
//
// The object's content (the embedded file) goes out to one private temporary folder of the object's
// own (mode 0700, under a name of its own making), which is removed when the object is freed or the
// program ends. "Öffnen" hands that file to the desktop's program for its type (the open hook,
// installed by the widget library); when the window becomes active again, RefreshItem takes a changed
// file back into the object. "Speichern unter..." writes the content where the user chooses.
//
// Record: the special-symbol record, then
//   Position     2 x int32 (X, Y), 1/10 mm
//   Width        int32
//   Height       int32
//   KeepRatio    1 byte
//   DoPrint      1 byte
//   container    int32 mark 0x434F4442 ("BDOC"), int32 draw aspect (1 content, 4 icon),
//                int32 size N, then N bytes: the compound document

#include "core/logsymbols/special_symbol.h"
#include "platform/picture/picture_bytes.h"
#include "platform/rtl/read_file.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;

namespace kv {

class TOLEItem;

/// Registers the item's stored class.
void RegisterOLEItemClass();

/// Hands a file to the desktop's program for its type; true when that program was started. Installed
/// by the widget library; without it opening an object does nothing.
using TOleOpenHook = std::function<bool(const QString& FileName)>;
void SetOleOpenHook(TOleOpenHook Hook);
/// Asks where an object's content is saved, offering its name; the chosen file, empty when cancelled.
/// Installed by the widget library; without it "Speichern unter..." does nothing.
using TOleSaveAsHook = std::function<QString(const QString& Name)>;
void SetOleSaveAsHook(TOleSaveAsHook Hook);

// --- what the clipboard offers that an object can be made of ---

/// One thing on the clipboard an object can be made of: a local file of a file list, or a picture.
struct TOleClipboardOffer {
    QString Mime;     ///< "text/uri-list" for a file, else the picture's type ("image/png", ...)
    QString FileName; ///< the file of a file list; empty for a picture
    QString Caption;  ///< as the paste-special dialog lists it
};
/// The offers of the clipboard in the order a paste prefers them: the existing local files of a file
/// list, then a picture as PNG, JPEG, SVG or BMP.
QList<TOleClipboardOffer> OleClipboardOffers();
/// The clipboard holds a file list or a picture of a type an object is made of: the types alone are
/// looked at, not the list or the picture, so it is cheap enough for every window update (the offers
/// themselves are read when the user pastes).
bool OleClipboardMayOffer();
/// What the paste-special dialog (the editor registered as "TOLEItem.PasteSpecial") is given: the
/// offers; after OK the index of the one chosen.
struct TOlePasteSpecialRequest {
    QList<TOleClipboardOffer> Offers;
    int Chosen = -1;
};
/// The objects a paste makes: without the dialog one of every file of a file list, else one of the
/// first picture; with the dialog one of the offer chosen. Empty when the clipboard offers nothing or
/// the dialog is cancelled. Each further object stands 5 mm further right and down than the one before.
std::vector<std::unique_ptr<TOLEItem>> PasteOleItems(bool DoDialog);

// --- compound documents (the structured storage an embedded object saves itself in) ---

/// The streams directly below the root of a compound document, by name. Throws EReadError for data
/// that is no compound document or is damaged. With Views, a large stream whose sectors follow each
/// other is no copy but a view of Data, valid while Data lives unchanged.
QMap<QString, QByteArray> ReadCompoundStreams(const QByteArray& Data, bool Views = false);
/// A compound document holding the streams below its root, the root marked with the class ClsId
/// (16 bytes; empty for none). Streams shorter than 4096 bytes are stored padded with zeros to that
/// size (so that no mini stream is needed) and read back padded.
QByteArray WriteCompoundFile(const QMap<QString, QByteArray>& Streams, const QByteArray& ClsId = {});

class TOLEItem : public TSpecialSymbol {
    KV_CLASS(TOLEItem)
public:
    static constexpr int32_t ContainerMark = 0x434F4442;
    static constexpr int32_t AspectContent = 1;
    static constexpr int32_t AspectIcon = 4;
    /// The largest content an object takes, in bytes. The record stores the size of the compound
    /// document that holds the content in a signed 32-bit field (2,147,483,647 bytes); the document adds
    /// its header, directory and sector tables (less than 1/100 of the content), so this leaves room.
    static constexpr qint64 MaxContentSize = ReadBound::Embedded;

    /// 500 x 500 (50 x 50 mm) at (0, 0), printed, ratio not kept, with its (empty) container.
    TOLEItem();
    explicit TOLEItem(TBlank);
    /// The content's temporary folder goes with the item.
    ~TOLEItem() override;

    TPoint Position() const { return FPosition; }
    void SetPosition(TPoint Value) { FPosition = Value; }
    bool DoPrint() const { return fDoPrint; }
    void SetDoPrint(bool Value) { fDoPrint = Value; }
    bool KeepRatio() const { return fKeepRatio; }
    void SetKeepRatio(bool Value) { fKeepRatio = Value; }
    /// Width and height change only here, in the inspector and when an object is embedded.
    void SetSize(int32_t AWidth, int32_t AHeight);

    /// The name of the container, "KoralVistOLE" and the number of containers made so far.
    const QString& ContainerName() const { return FContainerName; }
    /// True while no object is held.
    bool IsEmpty() const { return FData.isEmpty(); }
    int32_t DrawAspect() const { return FAspect; }
    /// The compound document as stored.
    const QByteArray& StorageData() const { return FData; }
    /// The object's type as its data names it ("Microsoft Excel-Arbeitsblatt", "Paket: bild.png"),
    /// "OLE-Objekt" when it names none.
    QString ObjectTypeName() const;
    /// The cached picture; null when the data holds none that can be read.
    const QImage& Preview() const { return FPreview; }
    /// The object's natural size in 1/100 mm (the cached picture's extent); (0, 0) when unknown.
    TSize Extent() const { return FExtent; }
    /// The content that can be handed to other programs (the embedded file) and its name, reduced to
    /// its last component; both empty when there is none.
    /// A copy of the embedded file's bytes (the object keeps them within its storage).
    QByteArray Content() const { return QByteArray(FPackageData.constData(), FPackageData.size()); }
    QString ContentName() const;
    /// "Öffnen" and "Speichern unter..." when the content can be handed to other programs, else none.
    QStringList VerbList() const;

    /// Embeds the file as a package object (see InsertContent). 2, with a message naming the file, when
    /// it is no regular file, cannot be read or is larger than MaxContentSize (its size is looked at
    /// before anything is read).
    int32_t InsertFromFile(const QString& FileName);
    /// Embeds Content as a package object named Name (its last component). The object's natural size
    /// becomes the item's size: a picture's at its resolution (96 dots per inch when it names none),
    /// otherwise the icon's with the file's name. 1; 2 with a message when Content is larger than
    /// MaxContentSize.
    int32_t InsertContent(const QString& Name, const QByteArray& Content);
    /// The object chooser of the widget library (an editor registered as "TOLEItem.InsertNew");
    /// 2 without one or when cancelled.
    int32_t InsertNew();
    /// Embeds the first thing the clipboard offers (OleClipboardOffers); 1, or 2 when it offers
    /// nothing or it cannot be read.
    int32_t PasteFromClipboard();
    /// Lets the user choose among the clipboard's offers (the editor "TOLEItem.PasteSpecial") and
    /// embeds the one chosen; 2 when there is nothing, no dialog, or it is cancelled.
    int32_t PasteSpecialClipboard();
    /// Embeds one offer of the clipboard: a file as it is on disk, a picture as the clipboard holds it
    /// (named "Bild" with the extension of its type). 1, or 2 when it cannot be read or is an SVG
    /// picture that names something outside itself (with a message).
    int32_t PasteOffer(const TOleClipboardOffer& Offer);
    /// The content to the clipboard in the forms other programs take: its file (a file list naming
    /// the file in the object's folder), the content under its own type and, for a picture, the
    /// picture as PNG. Nothing for an object without such content.
    void CopyToClipboard() override;
    void Copy() { CopyToClipboard(); }
    /// Verb 0 "Öffnen": the content is written to the object's folder and handed to the desktop's
    /// program; verb 1 "Speichern unter...": written where the user chooses. False when the verb is
    /// not offered, cancelled or failed.
    bool DoVerb(int32_t Verb);
    /// The primary verb.
    bool Activate() { return DoVerb(0); }
    /// Writes the content to the object's private folder under its name; the file, empty when the
    /// content cannot be handed out or the folder cannot be made.
    QString ExtractContent();
    /// The object's private folder; empty until content went out.
    QString ContentFolder() const;
    /// When the file the content went out to has changed since, its bytes become the content (the
    /// cached picture follows); the change can be taken back with UndoContentChange. True then. A file
    /// grown past MaxContentSize is not read (a message says so once for each size).
    bool RefreshItem();
    /// Takes back the last content change RefreshItem brought into any object, while that object
    /// lives; true when something was taken back. Only the last change is kept.
    static bool UndoContentChange();
    /// Forgets the last content change (another step now stands to be undone).
    static void ForgetContentChange();
    /// How many content changes RefreshItem has brought in since the program started.
    static uint64_t ContentChanges();

    /// (Position, Position + (Width, Height)).
    TRect GetDrawRect() const override;
    /// Moves the item to the rectangle's top-left; the size remains.
    void SetDrawRect(const TRect& R) override;
    void SetWidth(int32_t) override {}
    TD2DMatrix3x2F GetTransformation() const override;
    TD2DRectF GetDIP_Rect() const override;
    /// Throws EWriteError before writing anything when the object's data does not fit the record.
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// The cached picture stretched over the item, or the framed placeholder; selection handles.
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    /// Opens the object; 1.
    int32_t Edit() override;
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    void DumpFields(TObjectDumper& D) const override;

private:
    void createContainer();
    /// Reads type name, picture and extent from the data.
    void analyse();
    /// The object's data with its content replaced by Bytes (the stale cached pictures left out).
    QByteArray withContent(const QByteArray& Bytes) const;
    /// Takes Data as the object's data and sizes the item from the new extent when it has one.
    void takeData(const QByteArray& Data, int32_t Aspect, bool Resize);

    TPoint fLastDrawnPoint{};
    TPoint fLastDrawnPointNext{};
    TPoint FPosition{};
    bool fDoPrint = false;
    bool fKeepRatio = false;
    QString FContainerName;
    int32_t FAspect = 0;
    QByteArray FData;
    // derived from FData
    QString FTypeName;
    QImage FPreview;
    TSize FExtent{};
    bool FPreviewIsIcon = false;
    QString FPackageName;
    QByteArray FPackageData;
    /// where the content went out, and what that file held when it was last written or read
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FContentFile;
    QByteArray FContentFileHash; ///< size and digest of the content file as last written or taken
    /// the size of the changed content file last refused as too large
    qint64 FRefusedSize = -1;
};

} // namespace kv
