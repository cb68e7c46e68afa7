#pragma once
// Program-wide enumerations, records, callback types and version constants.
// The ordinal of an enumeration member is what streams and the registry store: never reorder.

#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace kv {

class TObject;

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
constexpr uint32_t SymbolFileVersion = PackVersion(SymbolFileVersionMajorCurrent, SymbolFileVersionMinorCurrent);

/// The packed version the project writer puts into the file header.
constexpr uint32_t CurrentFileVersion() { return ProgramFileVersion; }

// --- enumerations ---

enum TViewMode : uint8_t { vmProfil, vmVerzeichnis, vmAusbau, vmSchnitt, vmLegende, vmKarte, vmDrawing, vmTable };
enum TBoreholeType : uint8_t { btBorehole, btTrailPit, btBK, btBP, btBuP, btBS, btBKR, btBKB, btBKF, btDPL, btDPM, btDPH };
enum TAltSystem : uint8_t { taBenchmark, taSealevel, taSite, taSurface };
enum TSymbolKind : uint8_t { skLayer, skSoftrock, skHardrock, skSpecialSymbol, skUser1, skUser2, skAusbau };
enum TSymbolFieldType : uint8_t { sfSoilDesc, sfUsualName, sfGeoName };
enum TSpecialSymbolItems : uint8_t {
    ssWaterlevel, ssSample, ssInklination, ssCored, ssConsistence, ssFreeText,
    ssSPT, ssWet, ssFractured, ssDensity, ssDiagram, ssWeathering
};
enum TAusbauSymbol : uint8_t {
    asHole, asFilterkies, asBohrklein, asTon, asFullCasing, asFilterCasing, asKonus, asPumpe, asKappe, asFiltersand,
    asGegenfilter, asBeton, asNoFilling, asZement, asManhole, asSEBA, asURohr, asWellHead, asHorzFilter
};
enum TSampleType : uint8_t { stSonderprobe, stBohrkern, stWasserprobe, stGlas, stHeadSpace, stStechzylinder, stEimer };
enum TLayerFields : uint8_t {
    lfRemark, lfCondMaterial, lfCondProgress, lfColor, lfUsualName, lfGeolName, lfSoilGroup, lfLimeCont,
    lfUserStr1, lfUserStr2, lfSoilClass
};
enum TLineType : uint8_t { ltPolyLine, ltSliceLine, ltMapLine, ltCrossLayer, ltPolygon, ltRealPolygon, ltRealPolyline };
enum TCursorPos : uint8_t {
    cpNone, cpOnBorder, cpInProfil, cpInLayer, cpInSpecial, cpInKopf, cpMapInProfil, cpInCrossLayer,
    cpInCrossLayerPoint, cpInStrat, cpSizeProfil
};
enum TRestoreState : uint8_t { rsNone, rsProfil, rsLayer, rsSymbol, rsCrossLayer, rsBestFit };
enum TDrawOrder : uint8_t { doForeground, doBackground, doForeward, doBackward };
enum TOverviewType : uint8_t { otLayers, otSymbols, otDrilling, otFillings, otMisc };
enum TProfilActionPanel : uint8_t {
    paTransferBeschreibung, paTransferDarstellung, paDefaultDarstellung, paTransferStratigraphie,
    paSaveStratigraphie, paSaveBeschreibung, paSelectStratFile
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

struct THeadInfo {
    TViewMode Ansicht = vmProfil;
    QString Anlage, Blatt, Datum, Projekt, ProjektNr, Bohrung, Bearbeiter, Client;
    TBoreholeType BoreholeType = btBorehole;
};

using TSaveArray = std::array<int32_t, 11>;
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

} // namespace kv
