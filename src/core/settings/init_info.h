#pragma once
// The settings store: moves the program-wide settings variables (settings_variables.h) between memory
// and the settings registry, keeps the print settings of the seven printable views and the defaults of
// the blow-count diagram.
//
// One instance, InitInfo, is made by the main window at start on RegistryKey; ReadFromfile follows at
// once. Every unit then reads the variables directly; the store writes them back when the preferences
// are confirmed (Edit), when the main window closes (WriteToFile) and through the single-key writers.
//
//   InitInfo = std::make_unique<TInitInfo>(RegistryKey);
//   InitInfo->ReadFromfile();
//   TViewPrint* vp = InitInfo->GetViewPrint(vmProfil);
//
// Sections are subkeys of the key, settings named values; the value kinds are those of
// TRegistryIniFile (a value written by hand as text stays text). A missing key, section or value gives
// the default; registry failures pass to the caller as ERegistryException.

#include "core/foundation/kvd_types.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry_ini_file.h"

#include <functional>
#include <memory>

namespace kv {

/// A notification with its sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

/// Section of the blow-count diagram's defaults.
inline constexpr const char* PDSectionName = "PenetrationDiagram";

class TInitInfo : public TRegistryIniFile {
public:
    /// Opens (making it when missing) HKEY_CURRENT_USER\AName of the store (the program's when null),
    /// sets the diagram defaults and the default print settings of the seven views.
    explicit TInitInfo(const QString& AName, std::shared_ptr<TRegistryStore> Store = nullptr);
    ~TInitInfo() override;

    /// Reads every setting into the settings variables, the view print settings, the free-text and
    /// layer-list fonts, the diagram defaults, the section "Extras" (when it exists) and the user fields.
    void ReadFromfile();
    /// Writes the settings the program changes (the rows the table marks as written by the full write),
    /// the view print settings, the last project, the user fields and the hint switch, saved at once.
    void WriteToFile();
    /// Runs the preferences dialog registered for "TInitInfo"; after OK (1) the settings are written.
    /// 2 when it was cancelled or no dialog is registered.
    int Edit();

    /// Print settings of a view; null for vmTable. Before ReadFromfile: the defaults.
    TViewPrint* GetViewPrint(TViewMode AViewmode) const;
    /// The seven view print settings, index = view mode.
    const TObjectList& Relations() const { return *FRelations; }

    void ReadPDSettings();
    void WritePDSettings();
    /// Layer-list font (values "ListFont..." of section "Schriften") and LayerList/"Style"; writing also
    /// writes the layer log sheet's view print settings.
    void ReadVerzeichnis();
    void WriteVerzeichnis();

    // Single-key writers: each writes one setting from its variable.
    void WriteLayerColumns();
    void WriteColumnText();
    void WriteParserFile();
    void WriteKopfblatt();
    void WriteInspectorBarFontsize();
    void WriteWellLabels();
    void WriteGoogleMaps();
    void WriteShowExampleProjects();
    /// The twelve column-geometry values of section "Profil".
    void WriteProfilDarstellung();

    /// Program/"FileKonvertInfo": whether the note on converted files is shown. Switching it off writes
    /// the value at once; switching it on is kept in memory only.
    bool ShowFileKonvertInfo() const { return fShowFileKonvertInfo; }
    void SetShowFileKonvertInfo(bool Value);

    // Defaults of the blow-count diagram.
    bool PDDepthLabels() const { return FPDDepthLabels; }
    void SetPDDepthLabels(bool Value) { FPDDepthLabels = Value; }
    bool PDShowNumbers() const { return FPDShowNumbers; }
    void SetPDShowNumbers(bool Value) { FPDShowNumbers = Value; }
    int32_t PDMaxHits() const { return FPDMaxHits; }
    void SetPDMaxHits(int32_t Value) { FPDMaxHits = Value; }
    int32_t PDHitsPerCM() const { return FPDHitsPerCM; }
    void SetPDHitsPerCM(int32_t Value) { FPDHitsPerCM = Value; }
    const QString& PDXLabel() const { return FPDXLabel; }
    void SetPDXLabel(const QString& Value) { FPDXLabel = Value; }
    TColor PDColColor() const { return FPDColColor; }
    void SetPDColColor(TColor Value) { FPDColColor = Value; }
    TRasterStyle PDRasterStyle() const { return FPDRasterStyle; }
    void SetPDRasterStyle(TRasterStyle Value) { FPDRasterStyle = Value; }
    TXBeschriftung PDXLabelStyle() const { return FPDXLabelStyle; }
    void SetPDXLabelStyle(TXBeschriftung Value) { FPDXLabelStyle = Value; }
    bool PDColorCoded() const { return FPDColorCoded; }
    void SetPDColorCoded(bool Value) { FPDColorCoded = Value; }
    int32_t PDColorRangeDense() const { return FPDColorRangeDense; }
    void SetPDColorRangeDense(int32_t Value) { FPDColorRangeDense = Value; }
    int32_t PDColorRangeSoft() const { return FPDColorRangeSoft; }
    void SetPDColorRangeSoft(int32_t Value) { FPDColorRangeSoft = Value; }
    TColor PDDenseColor() const { return FPDDenseColor; }
    void SetPDDenseColor(TColor Value) { FPDDenseColor = Value; }
    TColor PDSoftColor() const { return FPDSoftColor; }
    void SetPDSoftColor(TColor Value) { FPDSoftColor = Value; }
    TColor PDCompactColor() const { return FPDCompactColor; }
    void SetPDCompactColor(TColor Value) { FPDCompactColor = Value; }

    /// Fired after the preferences switched the symbol library.
    const TNotifyEvent& OnSymbolLibChange() const { return FOnSymbolLibChange; }
    void SetOnSymbolLibChange(TNotifyEvent Value) { FOnSymbolLibChange = std::move(Value); }

    /// Font of the layer log sheet: "Arial", height 40 until read.
    TStreamFont LayerListFont;

protected:
    /// The platform family as the operating system reports it: 2 for systems whose canvas offers the
    /// advanced graphics mode (world transforms), as ours always does. GDIAdvanced needs 2.
    virtual int32_t PlatformId() const { return 2; }

private:
    void readSetting(const TSettingDescriptor& D);
    void writeSetting(const TSettingDescriptor& D);
    void writeByWriter(TSettingWriter Writer);
    void readViewPrintSettings();
    void writeViewPrintSettings();
    void readFreeTextFont();
    void readExtras();

    bool fShowFileKonvertInfo = true;
    std::unique_ptr<TObjectList> FRelations;
    bool FPDDepthLabels = false;
    bool FPDShowNumbers = true;
    int32_t FPDMaxHits = 70;
    int32_t FPDHitsPerCM = 10;
    QString FPDXLabel;
    TColor FPDColColor = 0xFFFFFF;
    TRasterStyle FPDRasterStyle = rstRasterZahl;
    TXBeschriftung FPDXLabelStyle = xbAltitude;
    QString fPDSection;
    bool FPDColorCoded = false;
    int32_t FPDColorRangeDense = 45;
    int32_t FPDColorRangeSoft = 20;
    TColor FPDDenseColor = 0x808080;
    TColor FPDSoftColor = 0x0000FF;
    TColor FPDCompactColor = 0x008000;
    TNotifyEvent FOnSymbolLibChange;
};

/// The program's settings store; made and freed by the main window.
extern std::unique_ptr<TInitInfo> InitInfo;

} // namespace kv
