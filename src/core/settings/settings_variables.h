#pragma once
// The program-wide settings variables.
//
// One plain global per preference. The initial values are the compiled-in defaults; the settings
// store overwrites them from the registry at start and writes them back; every other unit reads them
// directly. SettingsVariables() describes each of them (registry section and value name, kind,
// default, who writes it) in the order in which the store reads them, so that the store and the
// preferences can walk one table instead of naming every variable again.
//
// Sizes and positions are in drawing units (1/10 mm of paper); colours are $00BBGGRR values.
// Read the variables only once main() runs (their initial values are assigned during static
// initialisation of this unit).

#include "platform/rtl/number_input.h"
#include "platform/rtl/types.h"

#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

namespace kv {

/// The program's registry key under the current user: "Software\Terravon\Koral Vist\7.0".
extern QString RegistryKey;

// Read first, on its own.
extern bool GDIAdvanced; ///< switch read by the project's print and export routines, the diagram copy, the
                         ///< main window's copy and graphic-export commands and its map mode; true only when
                         ///< the stored switch is on and the platform allows it

// Symbols, layout, layers, column geometry and project fonts.
extern QString SymbolLibraryFile; ///< symbol library file, loaded by the main window at start
extern bool OuterFrame;           ///< "Äußerer Rahmen": outer frame of the title block
extern bool ColorPrint;           ///< "Farbdruck": patterns and symbols in colour
extern int32_t LineWidth;         ///< "Linienbreite": pen width of log lines
extern bool
    CreateDescription; ///< "Schichtbeschreibung erstellen": a layer's description is built from its patterns
extern bool LongDescription;  ///< long form of that description (the dialog shows the inverse
                              ///< "Schichtbeschreibung in Kurzform")
extern QString HBASeparator;  ///< "Tennzeichen für Hauptbodenarten": separator between main soil types in
                              ///< descriptions (choices ",", "/", "+")
extern bool StretchContainer; ///< "Probenbehälter stretchen": initial flag of new sample symbols
extern bool ShowStadiaRod; ///< "Meßlatte anzeigen": new boreholes and cross-sections show the levelling staff
extern bool
    MSTAlwaysLeft; ///< "Hauptbodenart nur in der linken Säulenhälfte": initial only-left flags of new layers
extern int32_t DefaultScale;  ///< "Maßstab 1:": scale of new boreholes and layers
extern int32_t DefaultRaster; ///< "Rasterfang (cm)": snap grid of new boreholes and cross-sections
extern int32_t LeftPos;       ///< left position of a new borehole log or drawing on its sheet
extern int32_t TopPos;        ///< top position of the same
extern bool ShowAltitude;     ///< new boreholes show the altitude
extern bool ShowScale;        ///< new boreholes show the scale
extern QString
    DefaultUser; ///< person in charge entered into new projects; updated when the project dialog closes
extern bool UseAltSymbol;          ///< "Höhensymbol": the borehole draws the altitude symbol
extern int32_t TextWidthLeft;      ///< column geometry of new boreholes: text column left of the log
extern int32_t TextWidthRight;     ///< text column right of the log
extern int32_t SignWidthLeft;      ///< symbol column left
extern int32_t ProfilWidth;        ///< width of the layer column
extern int32_t GroupWidth;         ///< soil-group column
extern int32_t SignWidthRight;     ///< symbol column right
extern int32_t TextDistLeft;       ///< gap between left texts and the log
extern int32_t TextDistRight;      ///< gap between the log and right texts
extern int32_t ClassWidth;         ///< soil-class column
extern int32_t BaselineExtend;     ///< extension of the base line
extern int32_t BaseHeight;         ///< height of the foot area
extern int32_t NameHeight;         ///< height of the name area
extern int32_t WellDistance;       ///< distance of the well sketch from the log
extern QString TitleSheetTemplate; ///< Word template of the title sheet ("MS Word-Vorlage zum Kopfblatt")
extern bool DisplayWaterlevel; ///< initial flag of new boreholes: water levels are drawn with the blow-count
                               ///< diagram when it stands alone
extern bool DisplayFreeText;   ///< the same for free texts
extern bool DisplayOLE;        ///< the same for embedded objects
extern QString ProfilFontName; ///< log font of new projects: name
extern int32_t ProfilFontHeight; ///< its height
extern bool ProfilFontBold;      ///< bold
extern bool ProfilFontItalic;    ///< italic
extern QString MainFontName;     ///< main font of new projects: name
extern int32_t MainFontHeight;   ///< its height
extern bool MainFontBold;        ///< bold
extern bool MainFontItalic;      ///< italic
extern bool
    UseBoreholeAppendix; ///< project default taken by new projects; updated when the project dialog closes
extern bool SPTN30;      ///< "SPT-Test als N30": SPT symbols show the blow count of 0.15 - 0.45 m
extern bool KappeOK;     ///< a well cap takes its top depth as reference depth

// Font and style of the layer log sheet (section "Schriften" through the font's registry pair).
extern QString LayerListFontName;   ///< font of the layer-log sheet
extern int32_t LayerListFontHeight; ///< its height
extern bool LayerListFontBold;      ///< bold
extern bool LayerListFontItalic;    ///< italic
extern TColor LayerListFontColor;   ///< colour
extern int32_t LayerListStyle;      ///< layout style of the layer-log sheet

// Program switches, file names, KML, heat chart, altitude texts, stratigraphy column.
extern bool ProgramStartMax;         ///< "Koral Vist als Vollbild starten"
extern bool ProgramStartLastProject; ///< "Beim Start das zuletzt geöffnete Projekt laden"
extern bool CreateBackup;            ///< "Backup-Dateien anlegen (*.BAK)"
extern bool Autosave;                ///< "automatisches Speichern alle 10 Minuten"
extern bool InstallationText;        ///< "Standardtexte im Ausbau": new well items get their standard texts
extern QString DepthMask;            ///< "Teufenmaske": pattern of depth labels (choices "<DEPTH>", "<MSL>",
                                     ///< "<BENCHMARK>", "<DEPTH> (NN <MSL>)", "<DEPTH> (Kote <BENCHMARK>)")
extern QString BriefcaseDBFile;      ///< field-book database file
extern bool BriefcaseDelete;         ///< "Bohrungen nach Übertragung aus dem Feldbuch löschen"
extern QString WordListFile;         ///< abbreviation list of the description parser
extern bool TextInKlammern;    ///< text in brackets takes part when patterns are made from a description (the
                               ///< dialog shows the inverse "Ausdrücke in Klammern ignorieren")
extern bool ShowStratigraphie; ///< "Stratigraphiesäule anzeigen": new boreholes show the stratigraphy column
extern int32_t ColorSchema;    ///< colour scheme (style number) of the user interface; the preferences list
                               ///< offers the numbers 0 to 7 and 9
extern int32_t InsBarFontSize; ///< font size of the inspector panel
extern bool ShowOnlineMap;     ///< the online-map view is offered
extern bool WellLabels;        ///< labels of well items are drawn
extern int32_t KMLField;       ///< coordinate pair converted for KML export: 0 "x,y", 1 "Rechts-Hoch"
extern int32_t KMLSystem;      ///< source coordinate system: 2 Gauß-Krüger 3° zones, 1 geographic
extern int32_t KMLDatum;       ///< geodetic datum: 1 "PD", 2 "ED50", 10 "WGS84"
extern int32_t KMLStyle;       ///< placemark style: 0 "Standard", 1 "Koral Vist"
extern bool KMLExportAlt;      ///< "Höhenangabe exportieren"
extern bool KMLShowIcon;       ///< "Icon anzeigen"
extern bool KMLOpenFile;       ///< "Datei nach dem Export öffnen"
extern bool HeatChartActiv;    ///< geothermal extraction diagram enabled ("Aktiviert")
extern int32_t HeatChartField; ///< user field holding the extraction value: 0 "Ganze Zahl 1", 1 "Ganze Zahl
                               ///< 2", 2 "Dezimalzahl" (user fields Int1, Int2, Dbl1)
extern TColor HeatChartColor;  ///< bar colour
extern int32_t HeatChartWidth; ///< diagram width
extern bool HeatChartCalculate; ///< "Gesamtleistung berechnen und als Freien Text anzeigen"
extern QString HeatChartText;   ///< caption of the diagram and of its user field
/// HeatChartField as it is used: a value outside 0..2 (a hand-edited settings file) counts as the first
/// field, "Ganze Zahl 1".
int32_t HeatChartFieldIndex();
extern QString NNText;          ///< "Text für NN-Höhe": name of the sea-level altitude system
extern QString BenchmarkText;   ///< name of altitudes relative to the benchmark
extern QString SiteText;        ///< name of altitudes relative to the site level
extern bool
    ShowCategory; ///< "Probenkategorie im Schichtenverzeichnis anzeigen": initial flag of new sample symbols
extern int32_t StratigraphieWidth;      ///< stratigraphy column of new boreholes: width
extern int32_t StratigraphiePosition;   ///< its position right of the log
extern bool StratigraphieFullname;      ///< show full names
extern bool StratigraphieShortname;     ///< show abbreviations
extern bool StratigraphieSummarize;     ///< adjacent layers of one unit drawn as one box
extern int32_t StratigraphieDepthWidth; ///< width of the depth column inside it
extern QString StratFileName;           ///< default stratigraphy file
extern int32_t LayerColumns; ///< bit set of the columns shown in the layer table (8190 = bits 1 to 12)
extern int32_t ColumnText; ///< bit set of the eleven description options of new boreholes (bit i = option i)
extern QString SEPDir;     ///< folder of SEP import files
extern int32_t DepthLineOffset; ///< overhang of depth lines at layer and stratigraphy boundaries
extern QString LastFile;        ///< last opened project
extern bool ShowHint;           ///< "Hinweise anzeigen": tool tips

// Section "Printer": PDF driver and tile printing.
extern bool PrintPDF;        ///< check box "Einschalten" of the group "PDF-Unterstützung"
extern QString PDFDriver;    ///< "PDF-Treiber": printer name of the PDF driver
extern int32_t PrintXMargin; ///< horizontal margin of tile printing
extern int32_t PrintYMargin; ///< vertical margin of tile printing
extern bool PrintPageLine;   ///< "Match-Markierungen" on printed tiles
extern int32_t PrintOverlap; ///< overlap of printed tiles
extern bool TilePreview;     ///< "Vorschau anzeigen" before tile printing

// Default font of new free texts (section "Schriften" through the font's registry pair).
extern QString FreeTextFontName;   ///< default font of new free texts: name
extern int32_t FreeTextFontHeight; ///< its height
extern bool FreeTextFontBold;      ///< bold
extern bool FreeTextFontItalic;    ///< italic

// Section "Extras", read only when the section exists.
extern bool SchnittSnap;      ///< cross-section points snap (read only when the section "Extras" exists)
extern bool SchnittArrow;     ///< cross-sections draw direction arrows
extern bool SchnittScaleText; ///< cross-sections draw a scale text
extern QString ScaleText;     ///< that scale text

// Well labels, hover highlight of the screen, example projects.
extern int32_t WellLabelHeight; ///< height of well item labels
extern TColor HoverColor;       ///< colour of the item under the mouse
extern float HoverOpacity;      ///< its opacity 0..1
extern bool ShowExamples;       ///< the list of example projects is shown

/// Separator file of the description parser in the data folder; it has no registry value.
extern QString SeparatorsFile;

// --- the table of the settings ---

/// How a value is kept: Boolean (written as text "0"/"1"), Integer and Color (DWORD), String (text),
/// Single (a float variable stored as an 8-byte double).
enum class TSettingKind : uint8_t { Boolean, Integer, Color, String, Single };

/// The step of the store's read in which a value is read (the table is in reading order).
enum class TSettingPhase : uint8_t {
    Platform,     ///< "GDIAdvanced", combined with the platform check
    Main,         ///< Symbols/"Libary" .. User/"KappeOK"
    LayerList,    ///< the layer-list pair: font "ListFont" and LayerList/"Style"
    Program,      ///< Program/"ProgramStartMax" .. Program/"ShowHint"
    Printer,      ///< the seven values of section "Printer" read with the view print settings
    FreeTextFont, ///< font "FreeText", read through a temporary font object
    Extras,       ///< section "Extras", only when it exists
    Late          ///< Program/"WellLabelHeight", D2D/"HoverColor", D2D/"HoverAlpha", Program/"ShowExamples"
};

/// Who writes a value besides (or instead of) the full write of all settings.
enum class TSettingWriter : uint8_t {
    None,                 ///< only the full write, or nobody (a value set by hand)
    ParserFile,           ///< WriteParserFile
    Kopfblatt,            ///< WriteKopfblatt
    LayerColumns,         ///< WriteLayerColumns
    ColumnText,           ///< WriteColumnText
    InspectorBarFontsize, ///< WriteInspectorBarFontsize
    GoogleMaps,           ///< WriteGoogleMaps
    WellLabels,           ///< WriteWellLabels
    ShowExampleProjects,  ///< WriteShowExampleProjects
    Verzeichnis,          ///< WriteVerzeichnis (layer-list font and style)
    FreeTextSymbol,       ///< the free-text symbol's editor, through the font's registry pair
    ShowFileKonvertInfo   ///< the settings object's ShowFileKonvertInfo accessor (writes False only)
};

/// The default the store passes when it reads a value.
enum class TSettingReadDefault : uint8_t {
    Current,         ///< the variable's current value
    Constant,        ///< the descriptor's Default, whatever the variable holds
    DataFolderPrefix ///< the data folder followed by the variable's current value
};

/// What a value the store brings outside its declared range gives: the nearer bound (a size, a font
/// height), or the default (an enumeration's ordinal, a set of flags, a text too long).
enum class TSettingHold : uint8_t { Clamp, Default };

using TSettingValue = std::variant<bool, int32_t, QString, float>;
/// The variable a descriptor belongs to; empty for a value kept by the settings object itself.
using TSettingVariable = std::variant<std::monostate, bool*, int32_t*, QString*, float*>;

struct TSettingDescriptor {
    const char* Variable; ///< name of the variable ("InitInfo.ShowFileKonvertInfo" for the object's field)
    QString Section;      ///< registry section (subkey of RegistryKey)
    QString Ident;        ///< value name in that section
    TSettingKind Kind;
    TSettingVariable Var;
    TSettingValue Default; ///< initial value of the variable
    TSettingPhase Phase;
    bool WrittenByWriteToFile; ///< written by the full write of all settings
    TSettingWriter Writer;     ///< single-key writer or other owner
    bool ProfilDarstellung;    ///< one of the twelve column-geometry values written together
    TSettingReadDefault ReadDefault;
    /// The declared range of a number (every value for a colour) or of a text's length; none for a Boolean.
    const TNumberRange* Range = nullptr;
    TSettingHold Hold = TSettingHold::Clamp;
};

/// Every setting, in the order in which the store reads them.
const std::vector<TSettingDescriptor>& SettingsVariables();
/// The descriptor of a variable by its name (case-sensitive); null when there is none.
const TSettingDescriptor* FindSettingVariable(const QString& Variable);

/// The value of the descriptor's variable (its Default when it has no variable).
TSettingValue GetSettingValue(const TSettingDescriptor& D);
/// Sets the descriptor's variable; raises EConvertError when Value is not of the variable's type.
/// A descriptor without variable ignores it.
void SetSettingValue(const TSettingDescriptor& D, const TSettingValue& Value);

/// Sets every settings variable (and SeparatorsFile) back to its initial value.
void ResetSettingsVariables();

} // namespace kv
