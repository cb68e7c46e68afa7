// The settings variables against the table of settings they must follow: variable, type, registry
// section and value name, default and writer, row by row in reading order.

#include "core/project/online_map.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <map>
#include <optional>

namespace kv {
namespace {

// One row of the expected table, kept as plain text so it can be read beside the settings it
// describes. KindOf, DefaultOf and WriterOf turn the text into typed values when a test runs. Row
// order counts: EveryRowMatchesTheTable pairs row i here with descriptor i, so a new setting must
// go in at the same position in both tables.
struct TExpectedSetting {
    // Also the lookup key for FindSettingVariable, the phase starts and the read-default
    // exceptions, so spelling and letter case must match the descriptor exactly.
    const char* Variable;
    // Must be one of these five spellings, because KindOf throws for anything else.
    const char* Type; ///< "Boolean", "Integer", "TColor", "string", "Single"
    const char* Section;
    const char* Ident;   ///< font values: prefix and suffix concatenated
    // Read by DefaultOf according to Type. A number may carry a remark after a space, as in "0
    // (black)", and a string value stands inside double quotes unless it is one of the two worded
    // forms, "empty" or "the user's documents folder".
    const char* Default; ///< as the table writes it: True, 2, $60A4F4, "text", empty ...
    // Read by WriterOf, which looks for a leading W and for known words anywhere in the text.
    // Words it does not know are ignored.
    const char* Writer;  ///< W, -, W (WriteKopfblatt), WriteLayerColumns, W, WriteProfilDarstellung ...
    // Holds the address of the live variable. The InitInfo.ShowFileKonvertInfo row passes {}
    // instead, which selects the variant's first alternative, index 0, and ValueAt reports that as
    // no value.
    TSettingVariable Var;
};

// clang-format off
const TExpectedSetting Expected[] = {
    {"GDIAdvanced", "Boolean", "Program", "GDIAdvanced", "False", "-", &GDIAdvanced},
    {"SymbolLibraryFile", "string", "Symbols", "Libary", R"("KV7Symbole.SYB")", "W", &SymbolLibraryFile},
    {"OuterFrame", "Boolean", "Layout", "OuterFrame", "True", "W", &OuterFrame},
    {"ColorPrint", "Boolean", "Layout", "ColorPrint", "True", "W", &ColorPrint},
    {"LineWidth", "Integer", "Layout", "LineWidth", "2", "W", &LineWidth},
    {"CreateDescription", "Boolean", "Layer", "CreateDescription", "False", "W", &CreateDescription},
    {"LongDescription", "Boolean", "Layer", "LongDescription", "False", "W", &LongDescription},
    {"HBASeparator", "string", "Layer", "HBASeparator", R"("/")", "W", &HBASeparator},
    {"StretchContainer", "Boolean", "Profil", "StretchContainer", "False", "W", &StretchContainer},
    {"ShowStadiaRod", "Boolean", "Profil", "ShowStadiaRod", "True", "W", &ShowStadiaRod},
    {"MSTAlwaysLeft", "Boolean", "Profil", "MSTAlwaysLeft", "False", "W", &MSTAlwaysLeft},
    {"DefaultScale", "Integer", "Profil", "DefaultScale", "100", "W", &DefaultScale},
    {"DefaultRaster", "Integer", "Profil", "DefaultRaster", "10", "W", &DefaultRaster},
    {"LeftPos", "Integer", "Profil", "LeftPos", "500", "W", &LeftPos},
    {"TopPos", "Integer", "Profil", "TopPos", "500", "W", &TopPos},
    {"ShowAltitude", "Boolean", "Profil", "ShowAltitude", "True", "W", &ShowAltitude},
    {"ShowScale", "Boolean", "Profil", "ShowScale", "True", "W", &ShowScale},
    {"DefaultUser", "string", "Profil", "DefaultUser", "empty", "W", &DefaultUser},
    {"UseAltSymbol", "Boolean", "Profil", "UseAltSymbol", "False", "W", &UseAltSymbol},
    {"TextWidthLeft", "Integer", "Profil", "TextWidthLeft", "300", "W, WriteProfilDarstellung", &TextWidthLeft},
    {"TextWidthRight", "Integer", "Profil", "TextWidthRight", "300", "W, WriteProfilDarstellung", &TextWidthRight},
    {"SignWidthLeft", "Integer", "Profil", "SignWidthLeft", "200", "W, WriteProfilDarstellung", &SignWidthLeft},
    {"ProfilWidth", "Integer", "Profil", "ProfilWidth", "100", "W, WriteProfilDarstellung", &ProfilWidth},
    {"GroupWidth", "Integer", "Profil", "GroupWidth", "100", "W, WriteProfilDarstellung", &GroupWidth},
    {"SignWidthRight", "Integer", "Profil", "SignWidthRight", "50", "W, WriteProfilDarstellung", &SignWidthRight},
    {"TextDistLeft", "Integer", "Profil", "TextDistLeft", "50", "W, WriteProfilDarstellung", &TextDistLeft},
    {"TextDistRight", "Integer", "Profil", "TextDistRight", "50", "W, WriteProfilDarstellung", &TextDistRight},
    {"ClassWidth", "Integer", "Profil", "ClassWidth", "100", "W, WriteProfilDarstellung", &ClassWidth},
    {"BaselineExtend", "Integer", "Profil", "BaselineExtend", "100", "W, WriteProfilDarstellung", &BaselineExtend},
    {"BaseHeight", "Integer", "Profil", "BaseHeight", "100", "W, WriteProfilDarstellung", &BaseHeight},
    {"NameHeight", "Integer", "Profil", "NameHeight", "100", "W, WriteProfilDarstellung", &NameHeight},
    {"WellDistance", "Integer", "Profil", "WellDistance", "100", "W", &WellDistance},
    {"TitleSheetTemplate", "string", "Program", "Kopfblatt", R"("Kopfblatt ISO 22475.DOT")", "W (WriteKopfblatt)", &TitleSheetTemplate},
    {"DisplayWaterlevel", "Boolean", "Profil", "DisplayWaterlevel", "False", "W", &DisplayWaterlevel},
    {"DisplayFreeText", "Boolean", "Profil", "DisplayFreeText", "False", "W", &DisplayFreeText},
    {"DisplayOLE", "Boolean", "Profil", "DisplayOLE", "False", "W", &DisplayOLE},
    {"ProfilFontName", "string", "Profil", "ProfilFont", R"("Arial")", "W", &ProfilFontName},
    {"ProfilFontHeight", "Integer", "Profil", "ProfilFontHeight", "32", "W", &ProfilFontHeight},
    {"ProfilFontBold", "Boolean", "Profil", "ProfilFontBold", "False", "W", &ProfilFontBold},
    {"ProfilFontItalic", "Boolean", "Profil", "ProfilFontItalic", "False", "W", &ProfilFontItalic},
    {"MainFontName", "string", "Profil", "MainFont", R"("Arial")", "W", &MainFontName},
    {"MainFontHeight", "Integer", "Profil", "MainFontHeight", "40", "W", &MainFontHeight},
    {"MainFontBold", "Boolean", "Profil", "MainFontBold", "False", "W", &MainFontBold},
    {"MainFontItalic", "Boolean", "Profil", "MainFontItalic", "False", "W", &MainFontItalic},
    {"UseBoreholeAppendix", "Boolean", "Profil", "UseBoreholeAppendix", "True", "W", &UseBoreholeAppendix},
    {"SPTN30", "Boolean", "User", "SPTN30", "False", "W", &SPTN30},
    {"KappeOK", "Boolean", "User", "KappeOK", "True", "-", &KappeOK},
    {"LayerListFontName", "string", "Schriften", "ListFont" "Name", R"("Arial")", "WriteVerzeichnis", &LayerListFontName},
    {"LayerListFontHeight", "Integer", "Schriften", "ListFont" "Height", "40", "WriteVerzeichnis", &LayerListFontHeight},
    {"LayerListFontBold", "Boolean", "Schriften", "ListFont" "Bold", "False", "WriteVerzeichnis", &LayerListFontBold},
    {"LayerListFontItalic", "Boolean", "Schriften", "ListFont" "Italic", "False", "WriteVerzeichnis", &LayerListFontItalic},
    {"LayerListFontColor", "TColor", "Schriften", "ListFont" "Color", "0 (black)", "WriteVerzeichnis", &LayerListFontColor},
    {"LayerListStyle", "Integer", "LayerList", "Style", "0", "WriteVerzeichnis", &LayerListStyle},
    {"ProgramStartMax", "Boolean", "Program", "ProgramStartMax", "False", "W", &ProgramStartMax},
    {"ProgramStartLastProject", "Boolean", "Program", "ProgramStartLastProject", "False", "W", &ProgramStartLastProject},
    {"CreateBackup", "Boolean", "Program", "CreateBackup", "False", "W", &CreateBackup},
    {"Autosave", "Boolean", "Program", "Autosave", "False", "W", &Autosave},
    {"InstallationText", "Boolean", "Program", "InstallationText", "True", "W", &InstallationText},
    {"InitInfo.ShowFileKonvertInfo", "Boolean", "Program", "FileKonvertInfo", "True", "its write accessor (False only)", {}},
    {"DepthMask", "string", "Program", "DepthMask", R"("<DEPTH>")", "W", &DepthMask},
    {"BriefcaseDBFile", "string", "Program", "BriefcaseDB", R"("kvmobil.mdb")", "W", &BriefcaseDBFile},
    {"BriefcaseDelete", "Boolean", "Program", "BriefcaseDelete", "True", "W", &BriefcaseDelete},
    {"WordListFile", "string", "Program", "Wordlist", R"("words.txt")", "W (WriteParserFile)", &WordListFile},
    {"TextInKlammern", "Boolean", "Program", "TextInKlammern", "True", "W", &TextInKlammern},
    {"ShowStratigraphie", "Boolean", "Program", "ShowStratigraphie", "False", "W", &ShowStratigraphie},
    {"ColorSchema", "Integer", "Program", "ColorSchema", "9", "W", &ColorSchema},
    {"InsBarFontSize", "Integer", "Program", "InsBarFontSize", "8", "WriteInspectorBarFontsize", &InsBarFontSize},
    {"ShowOnlineMap", "Boolean", "Program", "GoogleMaps", "True", "WriteGoogleMaps", &ShowOnlineMap},
    {"WellLabels", "Boolean", "Program", "WellLabels", "True", "WriteWellLabels", &WellLabels},
    {"KMLField", "Integer", "KML", "Field", "1", "W", &KMLField},
    {"KMLSystem", "Integer", "KML", "System", "2", "W", &KMLSystem},
    {"KMLDatum", "Integer", "KML", "Datum", "1", "W", &KMLDatum},
    {"KMLStyle", "Integer", "KML", "Style", "0", "W", &KMLStyle},
    {"KMLExportAlt", "Boolean", "KML", "ExportAlt", "False", "W", &KMLExportAlt},
    {"KMLShowIcon", "Boolean", "KML", "ShowIcon", "False", "W", &KMLShowIcon},
    {"KMLOpenFile", "Boolean", "KML", "OpenFile", "True", "W", &KMLOpenFile},
    {"OnlineMapURL", "string", "Program", "OnlineMapURL", "empty", "W", &OnlineMapURL},
    {"MarkerIconURL", "string", "Program", "MarkerIconURL", "empty", "W", &MarkerIconURL},
    {"HeatChartActiv", "Boolean", "HeatChart", "Activ", "False", "W", &HeatChartActiv},
    {"HeatChartField", "Integer", "HeatChart", "Field", "0", "W", &HeatChartField},
    {"HeatChartColor", "TColor", "HeatChart", "Color", "$800080", "W", &HeatChartColor},
    {"HeatChartWidth", "Integer", "HeatChart", "Width", "700", "W", &HeatChartWidth},
    {"HeatChartCalculate", "Boolean", "HeatChart", "Calculate", "True", "W", &HeatChartCalculate},
    {"HeatChartText", "string", "HeatChart", "Text", R"("Spez. Entzugsleistung [W/m]")", "W", &HeatChartText},
    {"NNText", "string", "Profil", "NNText", R"("NN")", "W", &NNText},
    {"BenchmarkText", "string", "Profil", "BenchmarkText", R"("zu Festpunkt")", "-", &BenchmarkText},
    {"SiteText", "string", "Profil", "SiteText", R"("Baukote")", "-", &SiteText},
    {"ShowCategory", "Boolean", "Profil", "ShowCategory", "True", "W", &ShowCategory},
    {"StratigraphieWidth", "Integer", "Stratigraphie", "Width", "100", "W", &StratigraphieWidth},
    {"StratigraphiePosition", "Integer", "Stratigraphie", "Position", "500", "W", &StratigraphiePosition},
    {"StratigraphieFullname", "Boolean", "Stratigraphie", "Fullname", "False", "W", &StratigraphieFullname},
    {"StratigraphieShortname", "Boolean", "Stratigraphie", "Shortname", "True", "W", &StratigraphieShortname},
    {"StratigraphieSummarize", "Boolean", "Stratigraphie", "Summarize", "True", "W", &StratigraphieSummarize},
    {"StratigraphieDepthWidth", "Integer", "Stratigraphie", "DepthWidth", "0", "W", &StratigraphieDepthWidth},
    {"StratFileName", "string", "Program", "Stratigraphie", R"(DataFolder followed by "KV7STRATIGRAPHIE.KVS")", "W", &StratFileName},
    {"LayerColumns", "Integer", "Program", "LayerColumns", "8190", "WriteLayerColumns", &LayerColumns},
    {"ColumnText", "Integer", "Program", "ColumnText", "0", "WriteColumnText", &ColumnText},
    {"SEPDir", "string", "Program", "SEPDir", "the user's documents folder", "W", &SEPDir},
    {"DepthLineOffset", "Integer", "Profil", "DepthLineOffset", "10", "-", &DepthLineOffset},
    {"LastFile", "string", "Program", "LastProject", R"("Tutor1.KVD")", "W", &LastFile},
    {"ShowHint", "Boolean", "Program", "ShowHint", "True", "W", &ShowHint},
    {"PrintPDF", "Boolean", "Printer", "PDF", "False", "W", &PrintPDF},
    {"PDFDriver", "string", "Printer", "PDF-Driver", "empty", "W", &PDFDriver},
    {"PrintXMargin", "Integer", "Printer", "XMargin", "70", "W", &PrintXMargin},
    {"PrintYMargin", "Integer", "Printer", "YMargin", "70", "W", &PrintYMargin},
    {"PrintPageLine", "Boolean", "Printer", "PageLine", "False", "W", &PrintPageLine},
    {"PrintOverlap", "Integer", "Printer", "Overlap", "200", "W", &PrintOverlap},
    {"TilePreview", "Boolean", "Printer", "TilePreview", "True", "W", &TilePreview},
    {"FreeTextFontName", "string", "Schriften", "FreeText" "Name", R"("Arial")", "- (free-text symbol)", &FreeTextFontName},
    {"FreeTextFontHeight", "Integer", "Schriften", "FreeText" "Height", "35", "- (free-text symbol)", &FreeTextFontHeight},
    {"FreeTextFontBold", "Boolean", "Schriften", "FreeText" "Bold", "False", "- (free-text symbol)", &FreeTextFontBold},
    {"FreeTextFontItalic", "Boolean", "Schriften", "FreeText" "Italic", "False", "- (free-text symbol)", &FreeTextFontItalic},
    {"SchnittSnap", "Boolean", "Extras", "SchnittSnap", "True", "-", &SchnittSnap},
    {"SchnittArrow", "Boolean", "Extras", "SchnittArrow", "False", "-", &SchnittArrow},
    {"SchnittScaleText", "Boolean", "Extras", "SchnittScaleText", "False", "-", &SchnittScaleText},
    {"ScaleText", "string", "Extras", "ScaleText", "empty", "-", &ScaleText},
    {"WellLabelHeight", "Integer", "Program", "WellLabelHeight", "40", "-", &WellLabelHeight},
    {"HoverColor", "TColor", "D2D", "HoverColor", "$60A4F4", "W", &HoverColor},
    {"HoverOpacity", "Single", "D2D", "HoverAlpha", "0.5", "W", &HoverOpacity},
    {"ShowExamples", "Boolean", "Program", "ShowExamples", "True", "WriteShowExampleProjects", &ShowExamples},
};
// clang-format on

TSettingKind KindOf(const QString& Type) {
    // Built once, on the first call, then shared by later calls.
    static const std::map<QString, TSettingKind> kinds = {{"Boolean", TSettingKind::Boolean},
                                                          {"Integer", TSettingKind::Integer},
                                                          {"TColor", TSettingKind::Color},
                                                          {"string", TSettingKind::String},
                                                          {"Single", TSettingKind::Single}};
    // at() throws std::out_of_range for an unknown type name, so a misspelt row ends the test with
    // an error instead of passing under a wrong kind.
    return kinds.at(Type);
}

/// The initial value the table's default text stands for.
TSettingValue DefaultOf(TSettingKind Kind, const QString& Text) {
    // Each case returns the C++ type that belongs to the kind, because the type of the returned
    // value decides which alternative of TSettingValue is filled, and EveryRowMatchesTheTable
    // checks that alternative's index on the descriptor side.
    switch (Kind) {
    case TSettingKind::Boolean:
        // EXPECT does not leave the function, so a misspelt text is reported and then treated as
        // false by the next line.
        EXPECT_TRUE(Text == "True" || Text == "False") << Text.toStdString();
        return Text == "True";
    case TSettingKind::Integer:
    // Colours are held as int32_t just like integers, so both kinds share one parser.
    case TSettingKind::Color: {
        bool ok = false;
        // Keeps what stands before the first space, which drops remarks: "0 (black)" becomes "0",
        // while "8190" stays whole.
        const QString first = Text.section(' ', 0, 0);
        // A leading $ marks hexadecimal. "$60A4F4" loses the $ and is read in base 16, giving
        // 6333684; "100" is read in base 10.
        const int32_t v = first.startsWith('$') ? first.mid(1).toInt(&ok, 16) : first.toInt(&ok);
        // toInt returns 0 on failure, which would look like a genuine default of 0, so the ok flag
        // is checked and the offending text is printed.
        EXPECT_TRUE(ok) << Text.toStdString();
        return v;
    }
    case TSettingKind::Single:
        // Yields a float, not a double, to match the float alternative of the value; "0.5" is
        // exact in binary.
        return Text.toFloat();
    case TSettingKind::String:
        // Gives a null QString. Show prints null and empty strings alike, as a bare pair of
        // quotes, so either one in the variable satisfies the comparison.
        if (Text == "empty") return QString();
        // This default depends on the machine and the user running the test, so it is computed
        // here and cannot stand in the table as a literal.
        if (Text == "the user's documents folder") {
            // where that folder does not exist, the home folder stands in for it
            const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            return QFileInfo(docs).isDir() ? docs : QDir::homePath();
        }
        // "DataFolder followed by "X"": the variable starts as X, the store puts the data folder before it.
        return Text.section('"', 1, 1);
    }
    // Reached when no case handles Kind. The empty braces give the variant's first alternative,
    // bool, with the value false.
    return {};
}

// What one Writer text says, split into three independent facts to compare with a descriptor's
// WrittenByWriteToFile, Writer and ProfilDarstellung. The initial values describe a setting that
// nothing writes, which is the result for "-".
struct TExpectedWriter {
    bool W = false;
    TSettingWriter Writer = TSettingWriter::None;
    bool ProfilDarstellung = false;
};

// Splits a Writer text into its facts. "W (WriteKopfblatt)" gives W true and Kopfblatt,
// "WriteLayerColumns" gives W false and LayerColumns, and "-" leaves all three at their initial
// values.
TExpectedWriter WriterOf(const QString& Text) {
    // The keys are searched for as substrings, so a short word such as "accessor" is enough to
    // recognise "its write accessor (False only)". A new key must not occur inside the text of a
    // row that belongs to another writer.
    static const std::map<QString, TSettingWriter> writers = {
        {"WriteKopfblatt", TSettingWriter::Kopfblatt},
        {"WriteParserFile", TSettingWriter::ParserFile},
        {"WriteLayerColumns", TSettingWriter::LayerColumns},
        {"WriteColumnText", TSettingWriter::ColumnText},
        {"WriteInspectorBarFontsize", TSettingWriter::InspectorBarFontsize},
        {"WriteGoogleMaps", TSettingWriter::GoogleMaps},
        {"WriteWellLabels", TSettingWriter::WellLabels},
        {"WriteShowExampleProjects", TSettingWriter::ShowExampleProjects},
        {"WriteVerzeichnis", TSettingWriter::Verzeichnis},
        {"(free-text symbol)", TSettingWriter::FreeTextSymbol},
        {"accessor", TSettingWriter::ShowFileKonvertInfo}};
    TExpectedWriter r;
    // A bare W counts only when it is the whole text or is followed by a space or comma. Testing
    // for a leading W alone would also accept "WriteGoogleMaps", whose row must give false.
    r.W = Text == "W" || Text.startsWith("W ") || Text.startsWith("W,");
    // Kept apart from Writer, because these rows are also written by W: "W,
    // WriteProfilDarstellung" sets both flags and leaves Writer at None.
    r.ProfilDarstellung = Text.contains("WriteProfilDarstellung");
    // The loop does not stop at a match, so with two known words in one text the later key in map
    // order would win. The rows above contain at most one each.
    for (const auto& [word, writer] : writers)
        if (Text.contains(word)) r.Writer = writer;
    return r;
}

// Turns a value into text so that a failed comparison prints something readable. Strings get
// quotes, which keeps the text "5" apart from the number 5 and an empty string visible.
std::string Show(const TSettingValue& V) {
    return std::visit(
               [](const auto& x) -> QString {
                   using T = std::decay_t<decltype(x)>;
                   // The branches are chosen at compile time from the exact type, leaving int32_t
                   // and float for the last one. QString::number writes a float with six
                   // significant digits, so floats are compared to that precision.
                   if constexpr (std::is_same_v<T, QString>)
                       return '"' + x + '"';
                   else if constexpr (std::is_same_v<T, bool>)
                       return x ? "true" : "false";
                   else
                       return QString::number(x);
               },
               V)
        .toStdString();
}

/// A value of the same kind that differs from V.
TSettingValue Other(const TSettingValue& V) {
    // Derives the new value from the old one, so it differs whatever the default is: 2 becomes 9,
    // "/" becomes "/x", an empty string becomes "x" and true becomes false.
    return std::visit(
        [](const auto& x) -> TSettingValue {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, QString>)
                return x + "x";
            else if constexpr (std::is_same_v<T, bool>)
                return !x;
            else
                return T(x + 7);
        },
        V);
}

/// The value of the variable a row points at; none for the settings object's own flag.
std::optional<TSettingValue> ValueAt(const TSettingVariable& V) {
    // get_if returns a pointer to the stored alternative, which is itself a pointer to the
    // setting, hence the two dereferences. The value is read at the time of the call, so later
    // changes to the variable need a new call.
    if (auto p = std::get_if<bool*>(&V)) return **p;
    if (auto p = std::get_if<int32_t*>(&V)) return **p;
    if (auto p = std::get_if<QString*>(&V)) return **p;
    if (auto p = std::get_if<float*>(&V)) return **p;
    // Reached for the variant's index 0, where no variable is attached.
    return std::nullopt;
}

// Checks the live variables, not the descriptors, against the expected texts. It is used both for
// the untouched start values and after a reset, so the two states are held to the same standard.
void ExpectDefaults() {
    for (const TExpectedSetting& e : Expected) {
        // Rows without a variable are passed over here; their descriptor default is still checked
        // in EveryRowMatchesTheTable.
        if (auto v = ValueAt(e.Var)) {
            EXPECT_EQ(Show(*v), Show(DefaultOf(KindOf(e.Type), e.Default))) << e.Variable;
        }
    }
    // This variable has no row in the table, so the loop cannot cover it and it is checked by
    // name.
    EXPECT_EQ(SeparatorsFile, "kv7.spr");
}

// Relies on GoogleTest running the tests of a suite in definition order. In a shuffled run the
// tests that change settings could come first, and this one would then see values restored by
// ResetSettingsVariables, not the initial ones.
TEST(SettingsVariables, InitialValuesAreTheDefaultsOfTheTable) {
    // Runs before any test changes a variable: the values the program starts with.
    ExpectDefaults();
    // The registry key belongs to no single row, so it is checked here; each doubled backslash in
    // the literal is one separator.
    EXPECT_EQ(RegistryKey, "Software\\Terravon\\Koral Vist\\7.0");
}

// Compares the program's descriptors with the expected rows by position, so a missing, extra or
// swapped row fails as well as a wrong field.
TEST(SettingsVariables, EveryRowMatchesTheTable) {
    const std::vector<TSettingDescriptor>& table = SettingsVariables();
    // ASSERT leaves the test at once when the sizes differ. The loop runs to table.size() and
    // indexes Expected with the same i, so going on with a longer table would read past the end of
    // the array.
    ASSERT_EQ(table.size(), std::size(Expected));
    for (size_t i = 0; i < table.size(); ++i) {
        const TSettingDescriptor& d = table[i];
        const TExpectedSetting& e = Expected[i];
        // Adds the setting's name to any failure inside this iteration, since most of the checks
        // below do not print it themselves.
        SCOPED_TRACE(e.Variable);
        // STREQ compares the characters; EQ on two const char pointers would compare addresses.
        EXPECT_STREQ(d.Variable, e.Variable);
        EXPECT_EQ(d.Section.toStdString(), e.Section);
        EXPECT_EQ(d.Ident.toStdString(), e.Ident);
        EXPECT_EQ(d.Kind, KindOf(e.Type));
        // Compares addresses, not values. LeftPos and TopPos are both 500 at the start, so a
        // descriptor pointing at the wrong one of them would pass a comparison of values.
        EXPECT_TRUE(d.Var == e.Var) << "points at another variable";
        EXPECT_EQ(Show(d.Default), Show(DefaultOf(d.Kind, e.Default)));
        // the variable, the initial value and the kind agree
        static const int VarIndex[] = {1, 2, 2, 3, 4}; // Boolean, Integer, Color, String, Single
        // Both arrays are indexed by the numeric kind, so they depend on the enum order given
        // above. The variable's positions are one higher because its variant has an extra
        // alternative in front. HoverColor has kind 2, so it expects variable index 2 and value
        // index 1; HoverOpacity has kind 4 and expects 4 and 3.
        static const int ValueIndex[] = {0, 1, 1, 2, 3};
        // Index 0 means that no variable is attached, so there is no pointer type to compare with
        // the kind.
        if (d.Var.index() != 0) {
            EXPECT_EQ(int(d.Var.index()), VarIndex[int(d.Kind)]);
        }
        // Needs no such condition, because a row without a variable still carries a typed default.
        EXPECT_EQ(int(d.Default.index()), ValueIndex[int(d.Kind)]);
        // For TextWidthLeft this yields W true, Writer None and ProfilDarstellung true; for
        // WordListFile it yields W true, ParserFile and false.
        const TExpectedWriter w = WriterOf(e.Writer);
        EXPECT_EQ(d.WrittenByWriteToFile, w.W);
        EXPECT_EQ(d.Writer, w.Writer);
        EXPECT_EQ(d.ProfilDarstellung, w.ProfilDarstellung);
    }
}

// Phases form consecutive blocks of rows, so naming the first row of each block is enough to know
// the phase of all the others. A setting inserted in the middle of a block takes that block's
// phase.
TEST(SettingsVariables, ReadPhasesFollowTheStoresSteps) {
    // The first variable of each step of the read; every row up to the next one belongs to it.
    const std::vector<std::pair<QString, TSettingPhase>> starts = {
        {"GDIAdvanced", TSettingPhase::Platform},
        {"SymbolLibraryFile", TSettingPhase::Main},
        {"LayerListFontName", TSettingPhase::LayerList},
        {"ProgramStartMax", TSettingPhase::Program},
        {"PrintPDF", TSettingPhase::Printer},
        {"FreeTextFontName", TSettingPhase::FreeTextFont},
        {"SchnittSnap", TSettingPhase::Extras},
        {"WellLabelHeight", TSettingPhase::Late}};
    // Index of the block start still being waited for.
    size_t next = 0;
    TSettingPhase phase = TSettingPhase::Platform;
    for (const TSettingDescriptor& d : SettingsVariables()) {
        // Only the next start is compared, so the starts must turn up in the listed order. One
        // that is missing or comes too early is never matched, and next stops advancing there. The
        // size check comes first because after the last start there is no element left to read.
        if (next < starts.size() && starts[next].first == d.Variable) phase = starts[next++].second;
        EXPECT_EQ(d.Phase, phase) << d.Variable;
    }
    // Proves that all block starts were found; without it, a renamed start could go unnoticed if
    // its rows happened to carry the previous phase.
    EXPECT_EQ(next, starts.size());
    // Fixes the end of the last block, which runs from WellLabelHeight to ShowExamples. The
    // QString on the right makes this a comparison of text.
    EXPECT_EQ(SettingsVariables().back().Variable, QString("ShowExamples"));
}

// Lists the exceptions and requires Current for the rest, so a descriptor that gains a special
// read default fails until it is added here.
TEST(SettingsVariables, ReadDefaultsThatAreNotTheCurrentValue) {
    const std::map<QString, TSettingReadDefault> special = {
        {"BenchmarkText", TSettingReadDefault::Constant},
        {"SiteText", TSettingReadDefault::Constant},
        {"InitInfo.ShowFileKonvertInfo", TSettingReadDefault::Constant},
        {"StratFileName", TSettingReadDefault::DataFolderPrefix}};
    for (const TSettingDescriptor& d : SettingsVariables()) {
        // The const char name is converted to a QString for the lookup, which is case-sensitive.
        auto it = special.find(d.Variable);
        EXPECT_EQ(d.ReadDefault, it == special.end() ? TSettingReadDefault::Current : it->second)
            << d.Variable;
    }
}

// Moves the variables away from their defaults before resetting, because a reset that left one out
// would go unnoticed if that variable still held its default.
TEST(SettingsVariables, ResetRestoresEveryVariable) {
    // The row without a variable takes part too, but setting it has no effect. The checks after
    // the loop confirm that real changes happened, one each for a number, a string and a flag: 2 +
    // 7 is 9, "/" gains an x, and True turns false.
    for (const TSettingDescriptor& d : SettingsVariables())
        SetSettingValue(d, Other(d.Default));
    SeparatorsFile = "other.spr";
    EXPECT_EQ(LineWidth, 9);
    EXPECT_EQ(HBASeparator, "/x");
    EXPECT_FALSE(ShowExamples);

    // Must also restore SeparatorsFile, although no row describes it. After the comparison with
    // the table, three values are checked as plain literals, which does not depend on how
    // DefaultOf parses its texts. StratFileName comes back as the bare file name, without a data
    // folder.
    ResetSettingsVariables();
    ExpectDefaults();
    EXPECT_EQ(HoverOpacity, 0.5f);
    EXPECT_EQ(HoverColor, 0x60A4F4);
    EXPECT_EQ(StratFileName, "KV7STRATIGRAPHIE.KVS");
}

// Covers lookup by name, writing and reading through a descriptor, and the refusal of values of
// the wrong type.
TEST(SettingsVariables, ValuesGoThroughTheirVariables) {
    const TSettingDescriptor* width = FindSettingVariable("LineWidth");
    const TSettingDescriptor* konvert = FindSettingVariable("InitInfo.ShowFileKonvertInfo");
    // Stops the test here if a lookup fails, since both pointers are dereferenced below.
    ASSERT_TRUE(width && konvert);
    // Lookup is case-sensitive and reports an unknown name with a null pointer, so callers have to
    // check the result before using it.
    EXPECT_EQ(FindSettingVariable("linewidth"), nullptr);
    EXPECT_EQ(FindSettingVariable("NoSuchSetting"), nullptr);

    // The explicit int32_t names the variant alternative that an integer setting expects.
    SetSettingValue(*width, int32_t(5));
    EXPECT_EQ(LineWidth, 5);
    EXPECT_EQ(std::get<int32_t>(GetSettingValue(*width)), 5);
    // No conversion is attempted, even where the text would parse as a number; likewise true is
    // not accepted as 1 on the next line.
    EXPECT_THROW(SetSettingValue(*width, QString("5")), EConvertError);
    EXPECT_THROW(SetSettingValue(*width, true), EConvertError);
    // A refused value leaves the variable as it was, so the 5 set earlier is still there after
    // both exceptions.
    EXPECT_EQ(LineWidth, 5);

    // the settings object's own flag has no variable here: setting it changes nothing
    SetSettingValue(*konvert, false);
    // Still true after false was passed in, which is also the default this row has in the table.
    EXPECT_TRUE(std::get<bool>(GetSettingValue(*konvert)));
    // The variables are global to the test program, so LineWidth would otherwise stay at 5 for any
    // test that runs later.
    ResetSettingsVariables();
}

} // namespace
} // namespace kv
