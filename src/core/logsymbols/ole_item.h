#pragma once
// An embedded object (a spreadsheet, picture or document of another program) placed in a borehole
// log, a well drawing or a free drawing, with its own position and size in 1/10 mm.
//
// This system has no object linking and embedding. The object's stored container data (the compound
// document in which the object saved itself) is kept byte for byte and written back unchanged, so a
// file with embedded objects survives opening and saving. The item shows the object's cached picture
// when the data holds one that can be read (a device-independent bitmap, or an embedded picture
// file), otherwise a framed placeholder with the object's type name. Opening the object hands its
// content to the desktop's program for its type through a temporary file (the open hook, installed by
// the widget library); the object's other verbs are not available. New objects are made by embedding
// a file.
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

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <functional>

namespace kv {

/// Registers the item's stored class.
void RegisterOLEItemClass();

/// Hands a file to the desktop's program for its type; true when that program was started. Installed
/// by the widget library; without it opening an object does nothing.
using TOleOpenHook = std::function<bool(const QString& FileName)>;
void SetOleOpenHook(TOleOpenHook Hook);

// --- compound documents (the structured storage an embedded object saves itself in) ---

/// The streams directly below the root of a compound document, by name. Throws EReadError for data
/// that is no compound document or is damaged.
QMap<QString, QByteArray> ReadCompoundStreams(const QByteArray& Data);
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

    /// 500 x 500 (50 x 50 mm) at (0, 0), printed, ratio not kept, with its (empty) container.
    TOLEItem();
    explicit TOLEItem(TBlank);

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
    /// The verbs the object offers here: only "Öffnen" when its content can be handed to a program.
    QStringList VerbList() const;

    /// Embeds the file as a package object; the size becomes the picture's natural size when the
    /// file is a picture, else stays. 1 when embedded, 2 when the file cannot be read.
    int32_t InsertFromFile(const QString& FileName);
    /// The object chooser of the widget library (an editor registered as "TOLEItem.InsertNew");
    /// 2 without one or when cancelled.
    int32_t InsertNew();
    /// Pasting objects from other programs is not available: 2.
    int32_t PasteFromClipboard() { return 2; }
    int32_t PasteSpecialClipboard() { return 2; }
    /// Runs verb 0 (open); any other verb is not available and does nothing (false).
    bool DoVerb(int32_t Verb);
    /// The primary verb.
    bool Activate() { return DoVerb(0); }
    /// Writes the object's content to a temporary file named for its type; empty when the content
    /// cannot be handed to another program.
    QString ExtractContent() const;
    void RefreshItem() {}

    /// (Position, Position + (Width, Height)).
    TRect GetDrawRect() const override;
    /// Moves the item to the rectangle's top-left; the size remains.
    void SetDrawRect(const TRect& R) override;
    void SetWidth(int32_t) override {}
    TD2DMatrix3x2F GetTransformation() const override;
    TD2DRectF GetDIP_Rect() const override;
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
    QString FPackageName;
    QByteArray FPackageData;
};

} // namespace kv
