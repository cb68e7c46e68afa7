/*
 * Holds the program-wide settings as plain globals and a table that ties them to a registry
 * section, value name, kind, initial value, range and read and write rules. BuildTable makes the
 * table once, SettingsVariables hands it out, and the get and set functions reach a variable
 * through the typed pointer in its row. During static initialisation ResetSettingsVariables copies
 * the initial values from the table into the globals; until then they are zero, false or empty.
 * The code here neither reads nor writes the registry and checks no range on assignment.
 * RegistryKey and SeparatorsFile are outside the table.
 */
#include "core/settings/settings_variables.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/kvd_types.h"
#include "platform/rtl/exceptions.h"

using namespace Qt::StringLiterals;

namespace kv {

// Has its own initialiser because no table row covers it: ResetSettingsVariables leaves it alone,
// and FindSettingVariable does not find it.
QString RegistryKey = u"Software\\Terravon\\Koral Vist\\7.0"_s;

// The variables get their initial values from the table below (ResetSettingsVariables at the end
// of this unit's static initialisation), so that each default is written once.
bool GDIAdvanced;
// The variable's name and its place in the registry are independent. Stored values are found by
// the section and value name in the row, so renaming a variable is harmless to them, while
// changing either string in the row makes existing values unreachable.
QString SymbolLibraryFile;
bool OuterFrame;
bool ColorPrint;
int32_t LineWidth;
bool CreateDescription;
bool LongDescription;
QString HBASeparator;
bool StretchContainer;
bool ShowStadiaRod;
bool MSTAlwaysLeft;
// The row names a range but no H::Default, unlike the rows where a value outside the range gives
// the initial value. What happens instead is the default of the descriptor's hold field. LeftPos,
// TopPos and the font heights are declared the same way.
int32_t DefaultScale;
int32_t DefaultRaster;
int32_t LeftPos;
int32_t TopPos;
bool ShowAltitude;
bool ShowScale;
QString DefaultUser;
bool UseAltSymbol;
// From here to NameHeight stand the twelve variables whose rows carry the PD mark, the group that
// WriteProfilDarstellung writes together. The full write includes them too. WellDistance, which
// follows, lies in the same section "Profil" but is not part of the group.
int32_t TextWidthLeft;
int32_t TextWidthRight;
int32_t SignWidthLeft;
int32_t ProfilWidth;
int32_t GroupWidth;
int32_t SignWidthRight;
int32_t TextDistLeft;
int32_t TextDistRight;
int32_t ClassWidth;
int32_t BaselineExtend;
int32_t BaseHeight;
int32_t NameHeight;
int32_t WellDistance;
// Stored as Program/"Kopfblatt". Its row has both the full-write mark and a writer of its own, so
// the value can reach the registry on two paths; WordListFile is the other row with both.
QString TitleSheetTemplate;
bool DisplayWaterlevel;
bool DisplayFreeText;
bool DisplayOLE;
// The value name is "ProfilFont", without the "Name" of the variable; MainFontName is likewise
// stored as "MainFont". The height and the two style flags keep the variable's name.
QString ProfilFontName;
int32_t ProfilFontHeight;
bool ProfilFontBold;
bool ProfilFontItalic;
QString MainFontName;
int32_t MainFontHeight;
bool MainFontBold;
bool MainFontItalic;
bool UseBoreholeAppendix;
bool SPTN30;
// Marked NW with no other writer: a stored value is read, but a change made in memory is not
// carried back by the full write. DepthLineOffset and WellLabelHeight are declared the same way.
bool KappeOK;
// The five font values lie in section "Schriften", LayerListStyle in "LayerList". All six share
// the read phase LayerList and the writer Verzeichnis and are left out of the full write, so a
// change to them is kept only when that writer runs.
QString LayerListFontName;
int32_t LayerListFontHeight;
bool LayerListFontBold;
bool LayerListFontItalic;
TColor LayerListFontColor;
int32_t LayerListStyle;
bool ProgramStartMax;
bool ProgramStartLastProject;
bool CreateBackup;
bool Autosave;
bool InstallationText;
QString DepthMask;
QString BriefcaseDBFile;
bool BriefcaseDelete;
QString WordListFile;
bool TextInKlammern;
bool ShowStratigraphie;
// A choice among numbered schemes, so the row asks for H::Default: a stored number outside the
// range gives 9, not the nearest permitted scheme.
int32_t ColorSchema;
int32_t InsBarFontSize;
// Stored as Program/"GoogleMaps". It is left out of the full write and has its own writer, as have
// InsBarFontSize, WellLabels and ShowExamples.
bool ShowOnlineMap;
bool WellLabels;
int32_t KMLField;
int32_t KMLSystem;
int32_t KMLDatum;
int32_t KMLStyle;
bool KMLExportAlt;
bool KMLShowIcon;
bool KMLOpenFile;
bool HeatChartActiv;
// May hold a number that is no valid index, since any unit can assign it directly.
// HeatChartFieldIndex gives the value limited to 0 to 2.
int32_t HeatChartField;
TColor HeatChartColor;
int32_t HeatChartWidth;
bool HeatChartCalculate;
QString HeatChartText;
QString NNText;
// This row and the one for SiteText use the read default Constant, where nearly all others use
// Current, and neither text has a writer. NNText, their neighbour in section "Profil", is written
// by the full write.
QString BenchmarkText;
QString SiteText;
bool ShowCategory;
int32_t StratigraphieWidth;
int32_t StratigraphiePosition;
bool StratigraphieFullname;
bool StratigraphieShortname;
bool StratigraphieSummarize;
int32_t StratigraphieDepthWidth;
// Stored in section "Program" under the value name "Stratigraphie", not in the section of that
// name, which holds the six variables above. Its row is the only one with the read default
// DataFolderPrefix.
QString StratFileName;
// Treated as a set of flags: a stored number outside the range is replaced as a whole by the
// initial 8190. ColumnText shares the range and falls back to 0. Each has its own writer and is
// left out of the full write.
int32_t LayerColumns;
int32_t ColumnText;
// The initial value is the user's documents folder, asked from the system while the table is
// built. The answer stays in the row, so a later reset gives the same path without asking again.
QString SEPDir;
QString OnlineMapURL;
QString MarkerIconURL;
int32_t DepthLineOffset;
// Stored as Program/"LastProject"; the initial value "Tutor1.KVD" applies until another project
// name is assigned or read.
QString LastFile;
bool ShowHint;
bool PrintPDF;
QString PDFDriver;
int32_t PrintXMargin;
int32_t PrintYMargin;
bool PrintPageLine;
int32_t PrintOverlap;
bool TilePreview;
// The four free-text font values have a read phase of their own, and their rows name the writer
// FreeTextSymbol. The full write passes over them.
QString FreeTextFontName;
int32_t FreeTextFontHeight;
bool FreeTextFontBold;
bool FreeTextFontItalic;
// This variable and the next three belong to section "Extras", which is read only when it exists.
// Their rows name no writer.
bool SchnittSnap;
bool SchnittArrow;
bool SchnittScaleText;
QString ScaleText;
int32_t WellLabelHeight;
TColor HoverColor;
// The only setting held as float, stored as D2D/"HoverAlpha". Its initial value in the table must
// be a float as well, because Assign accepts no other numeric type.
float HoverOpacity;
bool ShowExamples;
// Has no row in the table, so it is neither found by name nor covered by code that walks the rows.
// ResetSettingsVariables sets it separately.
QString SeparatorsFile;

namespace {

// Must be defined before VariablesInitialised: within one unit such objects are initialised in the
// order of their definition, and the reset run there copies this string.
const QString InitialSeparatorsFile = u"kv7.spr"_s;

using K = TSettingKind;
using P = TSettingPhase;
using Wr = TSettingWriter;
using RD = TSettingReadDefault;
using H = TSettingHold;
// W and NW fill the full-write column, PD and NP the column-geometry column. All four are plain
// bool, so the compiler does not notice a mark put in the wrong column.
constexpr bool W = true;   // written by the full write
constexpr bool NW = false; // not written by the full write
constexpr bool PD = true;  // column geometry written together
constexpr bool NP = false;

// Builds the rows; a new setting needs a global above and a row here. The initial value must have
// exactly the variable's type, hence int32_t(2) for LineWidth and int32_t(0x800080) for a colour;
// any other type makes the reset at start throw. Trailing columns may be left out and then take
// the descriptor's own defaults, as the Boolean rows do with range and hold. The row
// "InitInfo.ShowFileKonvertInfo" has an empty variable because its value lives in the store
// object, not in a global.
std::vector<TSettingDescriptor> BuildTable() {
    // clang-format off
    return {
        // variable, section, value name, kind, variable, initial value, read phase, full write, other writer,
        // column geometry, read default, declared range (of a text: its length), what a value outside gives
        {"GDIAdvanced", u"Program"_s, u"GDIAdvanced"_s, K::Boolean, &GDIAdvanced, false, P::Platform, NW, Wr::None, NP, RD::Current},
        {"SymbolLibraryFile", u"Symbols"_s, u"Libary"_s, K::String, &SymbolLibraryFile, u"KV7Symbole.SYB"_s, P::Main, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"OuterFrame", u"Layout"_s, u"OuterFrame"_s, K::Boolean, &OuterFrame, true, P::Main, W, Wr::None, NP, RD::Current},
        {"ColorPrint", u"Layout"_s, u"ColorPrint"_s, K::Boolean, &ColorPrint, true, P::Main, W, Wr::None, NP, RD::Current},
        {"LineWidth", u"Layout"_s, u"LineWidth"_s, K::Integer, &LineWidth, int32_t(2), P::Main, W, Wr::None, NP, RD::Current, &ranges::LineWidth},
        {"CreateDescription", u"Layer"_s, u"CreateDescription"_s, K::Boolean, &CreateDescription, false, P::Main, W, Wr::None, NP, RD::Current},
        {"LongDescription", u"Layer"_s, u"LongDescription"_s, K::Boolean, &LongDescription, false, P::Main, W, Wr::None, NP, RD::Current},
        {"HBASeparator", u"Layer"_s, u"HBASeparator"_s, K::String, &HBASeparator, u"/"_s, P::Main, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"StretchContainer", u"Profil"_s, u"StretchContainer"_s, K::Boolean, &StretchContainer, false, P::Main, W, Wr::None, NP, RD::Current},
        {"ShowStadiaRod", u"Profil"_s, u"ShowStadiaRod"_s, K::Boolean, &ShowStadiaRod, true, P::Main, W, Wr::None, NP, RD::Current},
        {"MSTAlwaysLeft", u"Profil"_s, u"MSTAlwaysLeft"_s, K::Boolean, &MSTAlwaysLeft, false, P::Main, W, Wr::None, NP, RD::Current},
        {"DefaultScale", u"Profil"_s, u"DefaultScale"_s, K::Integer, &DefaultScale, int32_t(100), P::Main, W, Wr::None, NP, RD::Current, &ranges::Scale},
        {"DefaultRaster", u"Profil"_s, u"DefaultRaster"_s, K::Integer, &DefaultRaster, int32_t(10), P::Main, W, Wr::None, NP, RD::Current, &ranges::SnapGridCM},
        {"LeftPos", u"Profil"_s, u"LeftPos"_s, K::Integer, &LeftPos, int32_t(500), P::Main, W, Wr::None, NP, RD::Current, &ranges::SheetDistance},
        {"TopPos", u"Profil"_s, u"TopPos"_s, K::Integer, &TopPos, int32_t(500), P::Main, W, Wr::None, NP, RD::Current, &ranges::SheetDistance},
        {"ShowAltitude", u"Profil"_s, u"ShowAltitude"_s, K::Boolean, &ShowAltitude, true, P::Main, W, Wr::None, NP, RD::Current},
        {"ShowScale", u"Profil"_s, u"ShowScale"_s, K::Boolean, &ShowScale, true, P::Main, W, Wr::None, NP, RD::Current},
        {"DefaultUser", u"Profil"_s, u"DefaultUser"_s, K::String, &DefaultUser, QString(), P::Main, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"UseAltSymbol", u"Profil"_s, u"UseAltSymbol"_s, K::Boolean, &UseAltSymbol, false, P::Main, W, Wr::None, NP, RD::Current},
        {"TextWidthLeft", u"Profil"_s, u"TextWidthLeft"_s, K::Integer, &TextWidthLeft, int32_t(300), P::Main, W, Wr::None, PD, RD::Current, &ranges::Extent},
        {"TextWidthRight", u"Profil"_s, u"TextWidthRight"_s, K::Integer, &TextWidthRight, int32_t(300), P::Main, W, Wr::None, PD, RD::Current, &ranges::Extent},
        {"SignWidthLeft", u"Profil"_s, u"SignWidthLeft"_s, K::Integer, &SignWidthLeft, int32_t(200), P::Main, W, Wr::None, PD, RD::Current, &ranges::Extent},
        {"ProfilWidth", u"Profil"_s, u"ProfilWidth"_s, K::Integer, &ProfilWidth, int32_t(100), P::Main, W, Wr::None, PD, RD::Current, &ranges::Extent},
        {"GroupWidth", u"Profil"_s, u"GroupWidth"_s, K::Integer, &GroupWidth, int32_t(100), P::Main, W, Wr::None, PD, RD::Current, &ranges::Extent},
        {"SignWidthRight", u"Profil"_s, u"SignWidthRight"_s, K::Integer, &SignWidthRight, int32_t(50), P::Main, W, Wr::None, PD, RD::Current, &ranges::Extent},
        {"TextDistLeft", u"Profil"_s, u"TextDistLeft"_s, K::Integer, &TextDistLeft, int32_t(50), P::Main, W, Wr::None, PD, RD::Current, &ranges::SheetDistance},
        {"TextDistRight", u"Profil"_s, u"TextDistRight"_s, K::Integer, &TextDistRight, int32_t(50), P::Main, W, Wr::None, PD, RD::Current, &ranges::SheetDistance},
        {"ClassWidth", u"Profil"_s, u"ClassWidth"_s, K::Integer, &ClassWidth, int32_t(100), P::Main, W, Wr::None, PD, RD::Current, &ranges::Extent},
        {"BaselineExtend", u"Profil"_s, u"BaselineExtend"_s, K::Integer, &BaselineExtend, int32_t(100), P::Main, W, Wr::None, PD, RD::Current, &ranges::SheetDistance},
        {"BaseHeight", u"Profil"_s, u"BaseHeight"_s, K::Integer, &BaseHeight, int32_t(100), P::Main, W, Wr::None, PD, RD::Current, &ranges::Extent},
        {"NameHeight", u"Profil"_s, u"NameHeight"_s, K::Integer, &NameHeight, int32_t(100), P::Main, W, Wr::None, PD, RD::Current, &ranges::Extent},
        {"WellDistance", u"Profil"_s, u"WellDistance"_s, K::Integer, &WellDistance, int32_t(100), P::Main, W, Wr::None, NP, RD::Current, &ranges::SheetDistance},
        {"TitleSheetTemplate", u"Program"_s, u"Kopfblatt"_s, K::String, &TitleSheetTemplate, u"Kopfblatt ISO 22475.DOT"_s, P::Main, W, Wr::Kopfblatt, NP, RD::Current, &ranges::SettingText, H::Default},
        {"DisplayWaterlevel", u"Profil"_s, u"DisplayWaterlevel"_s, K::Boolean, &DisplayWaterlevel, false, P::Main, W, Wr::None, NP, RD::Current},
        {"DisplayFreeText", u"Profil"_s, u"DisplayFreeText"_s, K::Boolean, &DisplayFreeText, false, P::Main, W, Wr::None, NP, RD::Current},
        {"DisplayOLE", u"Profil"_s, u"DisplayOLE"_s, K::Boolean, &DisplayOLE, false, P::Main, W, Wr::None, NP, RD::Current},
        {"ProfilFontName", u"Profil"_s, u"ProfilFont"_s, K::String, &ProfilFontName, u"Arial"_s, P::Main, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"ProfilFontHeight", u"Profil"_s, u"ProfilFontHeight"_s, K::Integer, &ProfilFontHeight, int32_t(32), P::Main, W, Wr::None, NP, RD::Current, &ranges::FontHeight},
        {"ProfilFontBold", u"Profil"_s, u"ProfilFontBold"_s, K::Boolean, &ProfilFontBold, false, P::Main, W, Wr::None, NP, RD::Current},
        {"ProfilFontItalic", u"Profil"_s, u"ProfilFontItalic"_s, K::Boolean, &ProfilFontItalic, false, P::Main, W, Wr::None, NP, RD::Current},
        {"MainFontName", u"Profil"_s, u"MainFont"_s, K::String, &MainFontName, u"Arial"_s, P::Main, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"MainFontHeight", u"Profil"_s, u"MainFontHeight"_s, K::Integer, &MainFontHeight, int32_t(40), P::Main, W, Wr::None, NP, RD::Current, &ranges::FontHeight},
        {"MainFontBold", u"Profil"_s, u"MainFontBold"_s, K::Boolean, &MainFontBold, false, P::Main, W, Wr::None, NP, RD::Current},
        {"MainFontItalic", u"Profil"_s, u"MainFontItalic"_s, K::Boolean, &MainFontItalic, false, P::Main, W, Wr::None, NP, RD::Current},
        {"UseBoreholeAppendix", u"Profil"_s, u"UseBoreholeAppendix"_s, K::Boolean, &UseBoreholeAppendix, true, P::Main, W, Wr::None, NP, RD::Current},
        {"SPTN30", u"User"_s, u"SPTN30"_s, K::Boolean, &SPTN30, false, P::Main, W, Wr::None, NP, RD::Current},
        {"KappeOK", u"User"_s, u"KappeOK"_s, K::Boolean, &KappeOK, true, P::Main, NW, Wr::None, NP, RD::Current},
        {"LayerListFontName", u"Schriften"_s, u"ListFontName"_s, K::String, &LayerListFontName, u"Arial"_s, P::LayerList, NW, Wr::Verzeichnis, NP, RD::Current, &ranges::SettingText, H::Default},
        {"LayerListFontHeight", u"Schriften"_s, u"ListFontHeight"_s, K::Integer, &LayerListFontHeight, int32_t(40), P::LayerList, NW, Wr::Verzeichnis, NP, RD::Current, &ranges::FontHeight},
        {"LayerListFontBold", u"Schriften"_s, u"ListFontBold"_s, K::Boolean, &LayerListFontBold, false, P::LayerList, NW, Wr::Verzeichnis, NP, RD::Current},
        {"LayerListFontItalic", u"Schriften"_s, u"ListFontItalic"_s, K::Boolean, &LayerListFontItalic, false, P::LayerList, NW, Wr::Verzeichnis, NP, RD::Current},
        {"LayerListFontColor", u"Schriften"_s, u"ListFontColor"_s, K::Color, &LayerListFontColor, int32_t(0), P::LayerList, NW, Wr::Verzeichnis, NP, RD::Current, &ranges::Color},
        {"LayerListStyle", u"LayerList"_s, u"Style"_s, K::Integer, &LayerListStyle, int32_t(0), P::LayerList, NW, Wr::Verzeichnis, NP, RD::Current, &ranges::LayerListStyle, H::Default},
        {"ProgramStartMax", u"Program"_s, u"ProgramStartMax"_s, K::Boolean, &ProgramStartMax, false, P::Program, W, Wr::None, NP, RD::Current},
        {"ProgramStartLastProject", u"Program"_s, u"ProgramStartLastProject"_s, K::Boolean, &ProgramStartLastProject, false, P::Program, W, Wr::None, NP, RD::Current},
        {"CreateBackup", u"Program"_s, u"CreateBackup"_s, K::Boolean, &CreateBackup, false, P::Program, W, Wr::None, NP, RD::Current},
        {"Autosave", u"Program"_s, u"Autosave"_s, K::Boolean, &Autosave, false, P::Program, W, Wr::None, NP, RD::Current},
        {"InstallationText", u"Program"_s, u"InstallationText"_s, K::Boolean, &InstallationText, true, P::Program, W, Wr::None, NP, RD::Current},
        {"InitInfo.ShowFileKonvertInfo", u"Program"_s, u"FileKonvertInfo"_s, K::Boolean, TSettingVariable(), true, P::Program, NW, Wr::ShowFileKonvertInfo, NP, RD::Constant},
        {"DepthMask", u"Program"_s, u"DepthMask"_s, K::String, &DepthMask, u"<DEPTH>"_s, P::Program, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"BriefcaseDBFile", u"Program"_s, u"BriefcaseDB"_s, K::String, &BriefcaseDBFile, u"kvmobil.mdb"_s, P::Program, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"BriefcaseDelete", u"Program"_s, u"BriefcaseDelete"_s, K::Boolean, &BriefcaseDelete, true, P::Program, W, Wr::None, NP, RD::Current},
        {"WordListFile", u"Program"_s, u"Wordlist"_s, K::String, &WordListFile, u"words.txt"_s, P::Program, W, Wr::ParserFile, NP, RD::Current, &ranges::SettingText, H::Default},
        {"TextInKlammern", u"Program"_s, u"TextInKlammern"_s, K::Boolean, &TextInKlammern, true, P::Program, W, Wr::None, NP, RD::Current},
        {"ShowStratigraphie", u"Program"_s, u"ShowStratigraphie"_s, K::Boolean, &ShowStratigraphie, false, P::Program, W, Wr::None, NP, RD::Current},
        {"ColorSchema", u"Program"_s, u"ColorSchema"_s, K::Integer, &ColorSchema, int32_t(9), P::Program, W, Wr::None, NP, RD::Current, &ranges::ColorSchema, H::Default},
        {"InsBarFontSize", u"Program"_s, u"InsBarFontSize"_s, K::Integer, &InsBarFontSize, int32_t(8), P::Program, NW, Wr::InspectorBarFontsize, NP, RD::Current, &ranges::InspectorFontSize},
        {"ShowOnlineMap", u"Program"_s, u"GoogleMaps"_s, K::Boolean, &ShowOnlineMap, true, P::Program, NW, Wr::GoogleMaps, NP, RD::Current},
        {"WellLabels", u"Program"_s, u"WellLabels"_s, K::Boolean, &WellLabels, true, P::Program, NW, Wr::WellLabels, NP, RD::Current},
        {"KMLField", u"KML"_s, u"Field"_s, K::Integer, &KMLField, int32_t(1), P::Program, W, Wr::None, NP, RD::Current, &ranges::KMLField, H::Default},
        {"KMLSystem", u"KML"_s, u"System"_s, K::Integer, &KMLSystem, int32_t(2), P::Program, W, Wr::None, NP, RD::Current, &ranges::KMLSystem, H::Default},
        {"KMLDatum", u"KML"_s, u"Datum"_s, K::Integer, &KMLDatum, int32_t(1), P::Program, W, Wr::None, NP, RD::Current, &ranges::KMLDatum, H::Default},
        {"KMLStyle", u"KML"_s, u"Style"_s, K::Integer, &KMLStyle, int32_t(0), P::Program, W, Wr::None, NP, RD::Current, &ranges::KMLStyle, H::Default},
        {"KMLExportAlt", u"KML"_s, u"ExportAlt"_s, K::Boolean, &KMLExportAlt, false, P::Program, W, Wr::None, NP, RD::Current},
        {"KMLShowIcon", u"KML"_s, u"ShowIcon"_s, K::Boolean, &KMLShowIcon, false, P::Program, W, Wr::None, NP, RD::Current},
        {"KMLOpenFile", u"KML"_s, u"OpenFile"_s, K::Boolean, &KMLOpenFile, true, P::Program, W, Wr::None, NP, RD::Current},
        {"OnlineMapURL", u"Program"_s, u"OnlineMapURL"_s, K::String, &OnlineMapURL, QString(), P::Program, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"MarkerIconURL", u"Program"_s, u"MarkerIconURL"_s, K::String, &MarkerIconURL, QString(), P::Program, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"HeatChartActiv", u"HeatChart"_s, u"Activ"_s, K::Boolean, &HeatChartActiv, false, P::Program, W, Wr::None, NP, RD::Current},
        {"HeatChartField", u"HeatChart"_s, u"Field"_s, K::Integer, &HeatChartField, int32_t(0), P::Program, W, Wr::None, NP, RD::Current, &ranges::HeatChartField, H::Default},
        {"HeatChartColor", u"HeatChart"_s, u"Color"_s, K::Color, &HeatChartColor, int32_t(0x800080), P::Program, W, Wr::None, NP, RD::Current, &ranges::Color},
        {"HeatChartWidth", u"HeatChart"_s, u"Width"_s, K::Integer, &HeatChartWidth, int32_t(700), P::Program, W, Wr::None, NP, RD::Current, &ranges::Extent},
        {"HeatChartCalculate", u"HeatChart"_s, u"Calculate"_s, K::Boolean, &HeatChartCalculate, true, P::Program, W, Wr::None, NP, RD::Current},
        {"HeatChartText", u"HeatChart"_s, u"Text"_s, K::String, &HeatChartText, u"Spez. Entzugsleistung [W/m]"_s, P::Program, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"NNText", u"Profil"_s, u"NNText"_s, K::String, &NNText, u"NN"_s, P::Program, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"BenchmarkText", u"Profil"_s, u"BenchmarkText"_s, K::String, &BenchmarkText, u"zu Festpunkt"_s, P::Program, NW, Wr::None, NP, RD::Constant, &ranges::SettingText, H::Default},
        {"SiteText", u"Profil"_s, u"SiteText"_s, K::String, &SiteText, u"Baukote"_s, P::Program, NW, Wr::None, NP, RD::Constant, &ranges::SettingText, H::Default},
        {"ShowCategory", u"Profil"_s, u"ShowCategory"_s, K::Boolean, &ShowCategory, true, P::Program, W, Wr::None, NP, RD::Current},
        {"StratigraphieWidth", u"Stratigraphie"_s, u"Width"_s, K::Integer, &StratigraphieWidth, int32_t(100), P::Program, W, Wr::None, NP, RD::Current, &ranges::Extent},
        {"StratigraphiePosition", u"Stratigraphie"_s, u"Position"_s, K::Integer, &StratigraphiePosition, int32_t(500), P::Program, W, Wr::None, NP, RD::Current, &ranges::SheetDistance},
        {"StratigraphieFullname", u"Stratigraphie"_s, u"Fullname"_s, K::Boolean, &StratigraphieFullname, false, P::Program, W, Wr::None, NP, RD::Current},
        {"StratigraphieShortname", u"Stratigraphie"_s, u"Shortname"_s, K::Boolean, &StratigraphieShortname, true, P::Program, W, Wr::None, NP, RD::Current},
        {"StratigraphieSummarize", u"Stratigraphie"_s, u"Summarize"_s, K::Boolean, &StratigraphieSummarize, true, P::Program, W, Wr::None, NP, RD::Current},
        {"StratigraphieDepthWidth", u"Stratigraphie"_s, u"DepthWidth"_s, K::Integer, &StratigraphieDepthWidth, int32_t(0), P::Program, W, Wr::None, NP, RD::Current, &ranges::StratDepthWidth},
        {"StratFileName", u"Program"_s, u"Stratigraphie"_s, K::String, &StratFileName, u"KV7STRATIGRAPHIE.KVS"_s, P::Program, W, Wr::None, NP, RD::DataFolderPrefix, &ranges::SettingText, H::Default},
        {"LayerColumns", u"Program"_s, u"LayerColumns"_s, K::Integer, &LayerColumns, int32_t(8190), P::Program, NW, Wr::LayerColumns, NP, RD::Current, &ranges::FlagSet, H::Default},
        {"ColumnText", u"Program"_s, u"ColumnText"_s, K::Integer, &ColumnText, int32_t(0), P::Program, NW, Wr::ColumnText, NP, RD::Current, &ranges::FlagSet, H::Default},
        {"SEPDir", u"Program"_s, u"SEPDir"_s, K::String, &SEPDir, GetSpecialFolder(CSIDL_PERSONAL), P::Program, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"DepthLineOffset", u"Profil"_s, u"DepthLineOffset"_s, K::Integer, &DepthLineOffset, int32_t(10), P::Program, NW, Wr::None, NP, RD::Current, &ranges::SheetDistance},
        {"LastFile", u"Program"_s, u"LastProject"_s, K::String, &LastFile, u"Tutor1.KVD"_s, P::Program, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"ShowHint", u"Program"_s, u"ShowHint"_s, K::Boolean, &ShowHint, true, P::Program, W, Wr::None, NP, RD::Current},
        {"PrintPDF", u"Printer"_s, u"PDF"_s, K::Boolean, &PrintPDF, false, P::Printer, W, Wr::None, NP, RD::Current},
        {"PDFDriver", u"Printer"_s, u"PDF-Driver"_s, K::String, &PDFDriver, QString(), P::Printer, W, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"PrintXMargin", u"Printer"_s, u"XMargin"_s, K::Integer, &PrintXMargin, int32_t(70), P::Printer, W, Wr::None, NP, RD::Current, &ranges::Extent},
        {"PrintYMargin", u"Printer"_s, u"YMargin"_s, K::Integer, &PrintYMargin, int32_t(70), P::Printer, W, Wr::None, NP, RD::Current, &ranges::Extent},
        {"PrintPageLine", u"Printer"_s, u"PageLine"_s, K::Boolean, &PrintPageLine, false, P::Printer, W, Wr::None, NP, RD::Current},
        {"PrintOverlap", u"Printer"_s, u"Overlap"_s, K::Integer, &PrintOverlap, int32_t(200), P::Printer, W, Wr::None, NP, RD::Current, &ranges::Extent},
        {"TilePreview", u"Printer"_s, u"TilePreview"_s, K::Boolean, &TilePreview, true, P::Printer, W, Wr::None, NP, RD::Current},
        {"FreeTextFontName", u"Schriften"_s, u"FreeTextName"_s, K::String, &FreeTextFontName, u"Arial"_s, P::FreeTextFont, NW, Wr::FreeTextSymbol, NP, RD::Current, &ranges::SettingText, H::Default},
        {"FreeTextFontHeight", u"Schriften"_s, u"FreeTextHeight"_s, K::Integer, &FreeTextFontHeight, int32_t(35), P::FreeTextFont, NW, Wr::FreeTextSymbol, NP, RD::Current, &ranges::FontHeight},
        {"FreeTextFontBold", u"Schriften"_s, u"FreeTextBold"_s, K::Boolean, &FreeTextFontBold, false, P::FreeTextFont, NW, Wr::FreeTextSymbol, NP, RD::Current},
        {"FreeTextFontItalic", u"Schriften"_s, u"FreeTextItalic"_s, K::Boolean, &FreeTextFontItalic, false, P::FreeTextFont, NW, Wr::FreeTextSymbol, NP, RD::Current},
        {"SchnittSnap", u"Extras"_s, u"SchnittSnap"_s, K::Boolean, &SchnittSnap, true, P::Extras, NW, Wr::None, NP, RD::Current},
        {"SchnittArrow", u"Extras"_s, u"SchnittArrow"_s, K::Boolean, &SchnittArrow, false, P::Extras, NW, Wr::None, NP, RD::Current},
        {"SchnittScaleText", u"Extras"_s, u"SchnittScaleText"_s, K::Boolean, &SchnittScaleText, false, P::Extras, NW, Wr::None, NP, RD::Current},
        {"ScaleText", u"Extras"_s, u"ScaleText"_s, K::String, &ScaleText, QString(), P::Extras, NW, Wr::None, NP, RD::Current, &ranges::SettingText, H::Default},
        {"WellLabelHeight", u"Program"_s, u"WellLabelHeight"_s, K::Integer, &WellLabelHeight, int32_t(40), P::Late, NW, Wr::None, NP, RD::Current, &ranges::FontHeight},
        {"HoverColor", u"D2D"_s, u"HoverColor"_s, K::Color, &HoverColor, int32_t(0x60A4F4), P::Late, W, Wr::None, NP, RD::Current, &ranges::Color},
        {"HoverOpacity", u"D2D"_s, u"HoverAlpha"_s, K::Single, &HoverOpacity, 0.5f, P::Late, W, Wr::None, NP, RD::Current, &ranges::HoverOpacity},
        {"ShowExamples", u"Program"_s, u"ShowExamples"_s, K::Boolean, &ShowExamples, true, P::Late, NW, Wr::ShowExampleProjects, NP, RD::Current},
    };
    // clang-format on
}

} // namespace

// Limits HeatChartField to the indexes 0 to 2 without changing the variable: 2 stays 2, while 3
// and -1 both give 0. Code that uses the setting as an index should call this, since a direct
// assignment passes no range check.
int32_t HeatChartFieldIndex() {
    return HeatChartField >= 0 && HeatChartField <= 2 ? HeatChartField : 0;
}

// The table is built on the first call and kept until the program ends. Being a local static, it
// is ready for a caller in another unit's static initialisation as well. The vector is constant
// and never grows, so pointers and references to its rows stay valid; FindSettingVariable relies
// on this.
const std::vector<TSettingDescriptor>& SettingsVariables() {
    static const std::vector<TSettingDescriptor> table = BuildTable();
    return table;
}

// Searches the rows in order for the exact, case-sensitive variable name, not for the registry
// value name: "ShowOnlineMap" is found, "GoogleMaps" gives null. Null also comes back for
// RegistryKey and SeparatorsFile, so the caller must test the result. The row belongs to the table
// and must not be freed.
const TSettingDescriptor* FindSettingVariable(const QString& Variable) {
    for (const TSettingDescriptor& d : SettingsVariables())
        if (Variable == QLatin1StringView(d.Variable)) return &d;
    return nullptr;
}

// Returns a copy of the variable's current value, in the alternative that matches the variable's
// type. Colours are int32_t here and take the integer branch, so only the row's kind tells a
// colour from a number.
TSettingValue GetSettingValue(const TSettingDescriptor& D) {
    // The first star gives the pointer kept in the row, the second the variable itself.
    if (auto p = std::get_if<bool*>(&D.Var)) return **p;
    if (auto p = std::get_if<int32_t*>(&D.Var)) return **p;
    if (auto p = std::get_if<QString*>(&D.Var)) return **p;
    if (auto p = std::get_if<float*>(&D.Var)) return **p;
    // Reached by the row without a variable. For "InitInfo.ShowFileKonvertInfo" the result is
    // therefore the constant true, whatever the store object currently holds; the real state has
    // to be asked there.
    return D.Default;
}

namespace {

// Copies the value only when it holds exactly the variable's type; nothing is converted. An
// int32_t 1 offered to a bool or float setting throws EConvertError, although C++ itself would
// convert it. T is deduced from the pointer in the row, so the variable decides which type is
// expected.
template <class T> void Assign(const TSettingDescriptor& D, T* Var, const TSettingValue& Value) {
    const T* v = std::get_if<T>(&Value);
    // Tested before the assignment, so a refused value leaves the variable as it was.
    if (!v)
        throw EConvertError(u"Unpassender Wert für die Einstellung %1"_s.arg(QLatin1StringView(D.Variable)));
    *Var = *v;
}

} // namespace

// Changes the variable in memory only. The range in the row is not consulted, so a caller with a
// value from outside must check it first: 0 for DefaultScale would be stored as it is. For the row
// without a variable the call does nothing, whatever the type of the value, and does not throw.
void SetSettingValue(const TSettingDescriptor& D, const TSettingValue& Value) {
    std::visit(
        [&](auto Var) {
            // The lambda is compiled for every alternative of the variant, the empty one included.
            // Assign takes a pointer and cannot be instantiated for std::monostate, so this has to
            // be decided at compile time; an ordinary if would not compile.
            if constexpr (!std::is_same_v<decltype(Var), std::monostate>) Assign(D, Var, Value);
        },
        D.Var);
}

// Puts the globals back to their initial values; the registry keeps what it has. RegistryKey and
// the store's ShowFileKonvertInfo are not touched. It also runs during static initialisation,
// where an exception ends the program through std::terminate, so a row whose initial value has the
// wrong type shows up at the first start. Anything another unit assigned to these variables before
// that moment is overwritten.
void ResetSettingsVariables() {
    // The loop reads the initial values from the rows, so a changed default needs an edit in the
    // table only.
    for (const TSettingDescriptor& d : SettingsVariables())
        SetSettingValue(d, d.Default);
    // Set by hand because the loop above sees only variables with a row.
    SeparatorsFile = InitialSeparatorsFile;
}

namespace {

// Gives the variables their initial values; defined after them, so it runs after their own
// initialisation.
const bool VariablesInitialised = (ResetSettingsVariables(), true);

} // namespace

} // namespace kv
