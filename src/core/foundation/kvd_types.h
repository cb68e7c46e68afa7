#pragma once
// Program-wide enumerations, records, callback types and version constants.
// The ordinal of an enumeration member is what streams and the registry store: never reorder.

#include "core/foundation/object.h"
#include "platform/rtl/printer_orientation.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace kv {

class TCustomIniFile;
class TStreamFont;

// --- constants ---

constexpr int32_t UnitsPerMeter = 10000; ///< drawing units (1/10 mm) per metre at scale 1:1
constexpr int32_t GripSize = 16;
constexpr uint16_t ProgramFileVersionMajor = 7;
constexpr uint16_t ProgramFileVersionMinor = 1;
constexpr std::array<uint16_t, 3> OldFileVersionLimits = {2, 3, 5};
constexpr uint16_t SymbolFileVersionMajorCurrent = 4;
constexpr uint16_t SymbolFileVersionMinorCurrent = 0;

/// Packs a version: major in the low 16 bits, minor in the high 16 bits.
constexpr uint32_t PackVersion(uint16_t Major, uint16_t Minor) {
    return static_cast<uint32_t>(Major) | (static_cast<uint32_t>(Minor) << 16);
}
constexpr uint32_t ProgramFileVersion = PackVersion(ProgramFileVersionMajor, ProgramFileVersionMinor);
constexpr uint32_t SymbolFileVersion =
    PackVersion(SymbolFileVersionMajorCurrent, SymbolFileVersionMinorCurrent);

/// The packed version the project writer puts into the file header.
constexpr uint32_t CurrentFileVersion() {
    return ProgramFileVersion;
}

/// The second title line of the layer log sheet in the ISO form; the title block reads, writes and
/// stores it. Initially "nach DIN EN ISO 14688-1/14689-1".
extern QString LogFormSubtitle;

// --- enumerations ---

enum TViewMode : uint8_t {
    vmProfil,
    vmVerzeichnis,
    vmAusbau,
    vmSchnitt,
    vmLegende,
    vmKarte,
    vmDrawing,
    vmTable
};
enum TBoreholeType : uint8_t {
    btBorehole,
    btTrailPit,
    btBK,
    btBP,
    btBuP,
    btBS,
    btBKR,
    btBKB,
    btBKF,
    btDPL,
    btDPM,
    btDPH
};
enum TAltSystem : uint8_t { taBenchmark, taSealevel, taSite, taSurface };
enum TSymbolKind : uint8_t { skLayer, skSoftrock, skHardrock, skSpecialSymbol, skUser1, skUser2, skAusbau };
enum TSymbolFieldType : uint8_t { sfSoilDesc, sfUsualName, sfGeoName };
enum TSpecialSymbolItems : uint8_t {
    ssWaterlevel,
    ssSample,
    ssInklination,
    ssCored,
    ssConsistence,
    ssFreeText,
    ssSPT,
    ssWet,
    ssFractured,
    ssDensity,
    ssDiagram,
    ssWeathering
};
enum TAusbauSymbol : uint8_t {
    asHole,
    asFilterkies,
    asBohrklein,
    asTon,
    asFullCasing,
    asFilterCasing,
    asKonus,
    asPumpe,
    asKappe,
    asFiltersand,
    asGegenfilter,
    asBeton,
    asNoFilling,
    asZement,
    asManhole,
    asSEBA,
    asURohr,
    asWellHead,
    asHorzFilter
};
enum TSampleType : uint8_t {
    stSonderprobe,
    stBohrkern,
    stWasserprobe,
    stGlas,
    stHeadSpace,
    stStechzylinder,
    stEimer
};
enum TLayerFields : uint8_t {
    lfRemark,
    lfCondMaterial,
    lfCondProgress,
    lfColor,
    lfUsualName,
    lfGeolName,
    lfSoilGroup,
    lfLimeCont,
    lfUserStr1,
    lfUserStr2,
    lfSoilClass
};
enum TLineType : uint8_t {
    ltPolyLine,
    ltSliceLine,
    ltMapLine,
    ltCrossLayer,
    ltPolygon,
    ltRealPolygon,
    ltRealPolyline
};
enum TCursorPos : uint8_t {
    cpNone,
    cpOnBorder,
    cpInProfil,
    cpInLayer,
    cpInSpecial,
    cpInKopf,
    cpMapInProfil,
    cpInCrossLayer,
    cpInCrossLayerPoint,
    cpInStrat,
    cpSizeProfil
};
/// The water-level mark a point of a strata line carries.
enum TWaterlevelType : uint8_t { wlNone, wlRuhe, wlAngebohrt, wlEnde };
enum TRestoreState : uint8_t { rsNone, rsProfil, rsLayer, rsSymbol, rsCrossLayer, rsBestFit };
enum TDrawOrder : uint8_t { doForeground, doBackground, doForeward, doBackward };
enum TOverviewType : uint8_t { otLayers, otSymbols, otDrilling, otFillings, otMisc };
enum TProfilActionPanel : uint8_t {
    paTransferBeschreibung,
    paTransferDarstellung,
    paDefaultDarstellung,
    paTransferStratigraphie,
    paSaveStratigraphie,
    paSaveBeschreibung,
    paSelectStratFile
};
enum TPosition : uint8_t { poFull, poLeft, poRight };
enum TDirection : uint8_t { dLeft, dRight, dUp, dDown };
enum TSchlagzahlPos : uint8_t { spLeft, spRight, spAlone };
enum TRasterStyle : uint8_t { rstNone, rstVertLine, rstRaster, rstMillimeter, rstRasterZahl };
enum TXBeschriftung : uint8_t { xbAltitude, xbStandard, xbUser };

// --- records ---

#pragma pack(push, 1)
struct TPaintInfo {
    TPosition PosPattern = poFull;
    int32_t Pattern = -1; ///< symbol identifier; -1 = none
};
#pragma pack(pop)

using TPatternStruc = std::array<TPaintInfo, 4>;

/// PosPattern := poFull, Pattern := -1.
void ClearPaintInfo(TPaintInfo& Info);
/// True when both fields are equal.
bool SamePaintInfo(const TPaintInfo& A, const TPaintInfo& B);

struct THeadInfo {
    TViewMode Ansicht = vmProfil;
    QString Anlage, Blatt, Datum, Projekt, ProjektNr, Bohrung, Bearbeiter, Client;
    TBoreholeType BoreholeType = btBorehole;
};

using TSaveArray = std::array<int32_t, 11>;
/// A point or an extent of two doubles.
struct TDoublePoint {
    double x = 0;
    double y = 0;
    bool operator==(const TDoublePoint&) const = default;
};
using TDescOpt = std::array<bool, 11>;

// --- callback types ---

using TDescFunc = std::function<TDescOpt()>;
using TStrFunc = std::function<QString()>;
using TStringlistFunc = std::function<QStringList(int32_t AIndex)>;
using TIntFunc = std::function<int32_t()>;
using TIntProc = std::function<void(int32_t Value)>;
using TDblFunc = std::function<double(TObject* Sender)>;
using TDblValueFunc = std::function<double()>;
using TPointFunc = std::function<TPoint()>;
using TConvertProc = std::function<void(TPoint APoint, double& x, double& z)>;
using TConvertFunc = std::function<TPoint(double x, double z)>;
using TObjFunc = std::function<TObject*(int32_t Index)>;
using TGetIndexNo = std::function<int32_t(void* Item)>;
using TBoolFunc = std::function<bool()>;
using TBoolProc = std::function<void(bool Value)>;
using TAltSystemFunc = std::function<TAltSystem()>;
using TAltValueFunc = std::function<double(TAltSystem AAltSystem)>;
/// The owner's standard font.
using TGetStreamFontFunc = std::function<const TStreamFont*()>;

// --- names ---

/// "Benchmark", "Sealevel", "Site", "Surface"; empty for any other value.
QString AltSystemName(TAltSystem Value);
/// "B", "S", "BK", "BP", "BuP", "BS", "BKR", "BKB", "BKF", "DPL", "DPM", "DPH"; empty for any other value.
QString BoreholeTypeAbbrev(TBoreholeType Value);

// --- folders ---

/// Shell folder identifiers that GetSpecialFolder knows.
enum : int32_t {
    CSIDL_DESKTOP = 0x00,
    CSIDL_PERSONAL = 0x05,
    CSIDL_DESKTOPDIRECTORY = 0x10,
    CSIDL_APPDATA = 0x1A,
    CSIDL_LOCAL_APPDATA = 0x1C,
    CSIDL_COMMON_APPDATA = 0x23,
    CSIDL_MYPICTURES = 0x27,
};

/// The folder's path without a trailing separator: documents, desktop and pictures as the desktop
/// names them, the application-data folders as the per-user XDG data folder. A documents, desktop or
/// pictures folder that does not exist (no such folder made, or the desktop's setting names one that
/// is gone) is the user's home folder instead, so that a dialog never opens on a missing folder; the
/// application-data folders are named even before they are made. Empty for an unknown identifier or
/// when the folder cannot be determined.
QString GetSpecialFolder(int32_t CSIDL);

/// The data folder of the program, ending with '/': $KV_DATA_FOLDER when set, else the per-user XDG
/// data folder followed by "Terravon/Koral Vist/". Fixed at the first call unless SetDataFolder runs.
const QString& DataFolder();
/// Replaces the data folder (tests, start-up options); a missing final '/' is added.
void SetDataFolder(const QString& Folder);

// --- per-view print settings ---

/// The print settings of one view, kept by the settings store in its section
/// "Printer" + "Borehole" / "Form" / "Well" / "CrossSection" / "Legend" / "Map" / "Drawing".
class TViewPrint : public TObject {
    KV_CLASS(TViewPrint)
public:
    /// vmProfil, printer 0, DIN A4 (paper 4), portrait, margins 250, 180, 180, 100 (1/10 mm).
    TViewPrint() = default;

    TViewMode ViewMode = vmProfil;
    int32_t PrintIndex = 0; ///< index in the system's printer list
    int32_t PaperSize = 4;  ///< ordinal of TPaperDimension
    TPrinterOrientation Orientation = poPortrait;
    TRect Margin{250, 180, 180, 100}; ///< Left, Top, Right, Bottom in 1/10 mm

    /// The margins in millimetres (each truncated).
    TRect Margin10() const;
    void SetMargin10(const TRect& Value);

    /// Writes "Paper", "Printer", "Orientation", "Left", "Top", "Right", "Bottom" as integers into
    /// the view's section; false, writing nothing, for vmTable.
    bool WriteToIniFile(TCustomIniFile& Reg) const;
    /// ViewMode := AViewmode, then reads the seven values, each defaulting to its current value (an
    /// orientation other than 0 or 1 keeps the current one); false, changing nothing, for vmTable.
    bool ReadFromIniFile(TCustomIniFile& Reg, TViewMode AViewmode);
    /// Copies every field; nothing happens for none.
    void Assign(const TViewPrint* Source);

    /// "Printer" followed by the view's name; empty for vmTable.
    static QString SectionName(TViewMode AViewmode);
};

/// A borehole type with the texts used for it on the log and on the log sheet.
class TBoreholeDesc : public TObject {
    KV_CLASS(TBoreholeDesc)
public:
    TBoreholeDesc() = default;
    TBoreholeDesc(TBoreholeType AType, const QString& AProfilText, const QString& ALogFromText)
        : LogFormText(ALogFromText), ProfilText(AProfilText), BT(AType) {}

    QString LogFormText;
    QString ProfilText;
    TBoreholeType BT = btBorehole;

    /// Copies the three fields; nothing happens for none.
    void Assign(const TBoreholeDesc* Source);
};

} // namespace kv
