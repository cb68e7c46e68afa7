// The settings store against the registry: defaults of an empty key, the round trip through the
// registry file, value kinds, the rows the store only reads, view print settings and diagram defaults.

#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/user_fields.h"
#include "platform/registry/ini_file.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

// The key below the user's hive, without the hive itself. TInitInfo takes it in this form, while
// calls straight to the store need the split path of keyPath.
const QString Key = u"Software\\Terravon\\Koral Vist\\7.0"_s;

// Splits at the backslashes alone, so the blank in "Koral Vist" stays: "Layout" gives the six
// parts HKEY_CURRENT_USER, Software, Terravon, Koral Vist, 7.0 and Layout.
QStringList keyPath(const QString& Section) {
    return QStringList{u"HKEY_CURRENT_USER"_s} + Key.split(u'\\') + QStringList{Section};
}

// The settings variables and the list from FieldsList() are shared by the whole process, so they
// are reset before and after a test. Without that, values set in one test would pass for defaults
// or stored values in the next.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        SavedDataFolder = DataFolder();
        SetDataFolder(Dir.filePath("data"));
        ResetSettingsVariables();
        ResetFieldsList();
    }
    void TearDown() override {
        SetDataFolder(SavedDataFolder);
        ResetSettingsVariables();
        ResetFieldsList();
    }
    /// A value as the store holds it.
    std::optional<TRegValue> stored(const std::shared_ptr<TRegistryStore>& Store, const QString& Section,
                                    const QString& Name) {
        // Asks the store directly, past TInitInfo, so that the kind of the value shows as well as
        // its content. An empty optional means the value is absent, which the tests use to prove
        // that a write left it out.
        return Store->Value(keyPath(Section), Name);
    }
    QTemporaryDir Dir;
    QString SavedDataFolder;
};

/// A value different from the default of each kind.
TSettingValue changed(const TSettingDescriptor& D) {
    switch (D.Kind) {
    case TSettingKind::Boolean:
        return !std::get<bool>(D.Default);
    case TSettingKind::Integer:
    case TSettingKind::Color: {
        // within the declared range: a choice changes to another of its values
        const int32_t v = std::get<int32_t>(D.Default);
        // LineWidth starts at 2 and becomes 9, the dword:00000009 that the round trip looks for in
        // the file.
        if (D.Range->Contains(v + 7)) return v + 7;
        // When 7 more leaves the range, the value jumps to one of its ends: in a range of 0 to 2,
        // a default of 0 gives 2, and a default of 1 or 2 gives 0. A range of a single value would
        // give the default back.
        return v == D.Range->MinWhole() ? D.Range->MaxWhole() : D.Range->MinWhole();
    }
    case TSettingKind::String:
        return std::get<QString>(D.Default) + u"ä x"_s;
    case TSettingKind::Single:
        return 0.25f;
    }
    return D.Default;
}

// Differs from TInitInfo in the platform number alone, so that the test of GDIAdvanced can read
// one store under two platforms.
struct TPlatformOne : TInitInfo {
    using TInitInfo::TInitInfo;
    int32_t PlatformId() const override { return 1; }
};

} // namespace

TEST_F(SettingsStore, EmptyRegistryGivesTheDefaultsOfTheTable) {
    auto store = TRegistryStore::CreateMemory();
    // Values that the read replaces by constants, whatever the variables hold.
    BenchmarkText = u"alt"_s;
    SiteText = u"alt"_s;
    FreeTextFontName = u"Courier"_s;
    FreeTextFontHeight = 99;
    TInitInfo info(Key, store);
    info.ReadFromfile();
    for (const TSettingDescriptor& d : SettingsVariables()) {
        // Rows without a variable have nothing to compare. DataFolderPrefix rows end up with the
        // data folder put before the default, so they would differ from d.Default; StratFileName
        // is checked for that form below.
        if (!std::holds_alternative<std::monostate>(d.Var) &&
            d.ReadDefault != TSettingReadDefault::DataFolderPrefix) {
            EXPECT_EQ(GetSettingValue(d), d.Default) << d.Variable;
        }
    }
    EXPECT_EQ(StratFileName, DataFolder() + u"KV7STRATIGRAPHIE.KVS"_s);
    EXPECT_TRUE(info.ShowFileKonvertInfo());
    EXPECT_EQ(info.PDMaxHits(), 50); // the read's constant, not the 70 of the constructor
    EXPECT_EQ(info.PDHitsPerCM(), 10);
    EXPECT_EQ(info.PDRasterStyle(), rstRasterZahl);
    EXPECT_EQ(info.PDSoftColor(), 0x0000FF);
    EXPECT_EQ(info.LayerListFont.FontHeight(), 40);
    // Seven print settings exist after a read, and vmDrawing gets the last one, index 6. vmTable
    // has none, so callers of GetViewPrint must expect null.
    ASSERT_EQ(info.Relations().Count(), 7);
    EXPECT_EQ(info.GetViewPrint(vmTable), nullptr);
    ASSERT_NE(info.GetViewPrint(vmDrawing), nullptr);
    EXPECT_EQ(info.GetViewPrint(vmDrawing), info.Relations().Items(6));
    EXPECT_EQ(info.GetViewPrint(vmDrawing)->ViewMode, vmDrawing);
    EXPECT_FALSE(FieldsList().IsUsed());

    // Reading again keeps the stratigraphy file in the data folder, not the folder twice.
    info.ReadFromfile();
    EXPECT_EQ(StratFileName, DataFolder() + u"KV7STRATIGRAPHIE.KVS"_s);
}

TEST_F(SettingsStore, ViewPrintBeforeReadingAnswersTheDefaults) {
    TInitInfo info(Key, TRegistryStore::CreateMemory());
    TViewPrint* vp = info.GetViewPrint(vmSchnitt);
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->ViewMode, vmSchnitt);
    EXPECT_EQ(vp->PaperSize, 4);
    EXPECT_EQ(vp->Margin.Left, 250);
    EXPECT_EQ(info.GetViewPrint(vmTable), nullptr);
    // Reading keeps the objects a view may hold and fills them.
    info.RegIniFile().Store().CreateKey(keyPath(u"PrinterCrossSection"_s));
    // Left is the one value put into the section, so the read yields 111 for it and the default
    // 180 for Top, not the 5 set by hand in the next line.
    info.WriteInteger(u"PrinterCrossSection"_s, u"Left"_s, 111);
    vp->Margin.Top = 5; // not in the registry: back to the default
    info.ReadFromfile();
    EXPECT_EQ(info.GetViewPrint(vmSchnitt), vp);
    EXPECT_EQ(vp->Margin.Left, 111);
    EXPECT_EQ(vp->Margin.Top, 180);
}

// Two TInitInfo objects on the same file stand for two runs of the program: the first changes and
// writes, the second reads. The variables are reset in between, because otherwise a value the
// second read failed to fetch would still be in memory from the first, and the test would pass.
TEST_F(SettingsStore, EverySettingWrittenRoundTripsThroughTheRegistryFile) {
    const QString file = Dir.filePath("registry.reg");
    {
        TInitInfo info(Key, TRegistryStore::CreateFile(file));
        info.ReadFromfile();
        for (const TSettingDescriptor& d : SettingsVariables())
            if (d.WrittenByWriteToFile) SetSettingValue(d, changed(d));
        info.GetViewPrint(vmKarte)->Orientation = poLandscape;
        info.GetViewPrint(vmKarte)->Margin = TRect{1, 2, 3, 4};
        FieldsList().Field(5)->SetEnabled(true);
        FieldsList().Field(5)->SetCaption(u"Entzug"_s);
        static_cast<TUserListField*>(FieldsList().Field(1))->SetStringsFilename(Dir.filePath("eigene.txt"));
        info.WriteToFile();
    }
    // The expected values are taken from the variables after the write and before the reset, which
    // wipes them. A value that changes on its way through the file then shows up at the
    // comparison.
    std::map<QString, TSettingValue> written;
    for (const TSettingDescriptor& d : SettingsVariables())
        if (d.WrittenByWriteToFile) written[QString::fromLatin1(d.Variable)] = GetSettingValue(d);

    ResetSettingsVariables();
    ResetFieldsList();
    TInitInfo again(Key, TRegistryStore::CreateFile(file));
    again.ReadFromfile();
    for (const TSettingDescriptor& d : SettingsVariables())
        if (d.WrittenByWriteToFile) {
            EXPECT_EQ(GetSettingValue(d), written[QString::fromLatin1(d.Variable)]) << d.Variable;
        }
    EXPECT_EQ(again.GetViewPrint(vmKarte)->Orientation, poLandscape);
    EXPECT_EQ(again.GetViewPrint(vmKarte)->Margin, (TRect{1, 2, 3, 4}));
    EXPECT_TRUE(FieldsList().Field(5)->Enabled());
    EXPECT_EQ(FieldsList().Field(5)->Caption(), "Entzug");
    EXPECT_EQ(static_cast<TUserListField*>(FieldsList().Field(1))->StringsFilename(),
              Dir.filePath("eigene.txt"));

    // The file holds the values with the kinds the program has always used.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(u"[HKEY_CURRENT_USER\\Software\\Terravon\\Koral Vist\\7.0\\Layout]"_s));
    // Whole numbers are stored as DWORD, switches as the texts "0" and "1", and fractions as the
    // eight bytes of a double, low byte first: 0.25 is 0x3FD0000000000000, hence six zero bytes,
    // then d0 and 3f.
    EXPECT_TRUE(text.contains(u"\"LineWidth\"=dword:00000009"_s));
    EXPECT_TRUE(text.contains(u"\"OuterFrame\"=\"0\""_s));
    EXPECT_TRUE(text.contains(u"\"HoverAlpha\"=hex:00,00,00,00,00,00,d0,3f"_s));
    EXPECT_TRUE(text.contains(u"\"Dbl1Visible\"=\"1\""_s));
    // Values the full write leaves to others are not there.
    for (const char* absent :
         {"\"KappeOK\"", "\"BenchmarkText\"", "\"LayerColumns\"", "\"InsBarFontSize\"", "\"FileKonvertInfo\"",
          "\"ShowExamples\"", "\"WellLabelHeight\"",
          "[HKEY_CURRENT_USER\\Software\\Terravon\\Koral Vist\\7.0\\PenetrationDiagram]"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent;
}

// An existing value keeps the kind it was stored with: LineWidth, a text "3", is written back as
// the text "4", and ShowScale, a DWORD 0, as the DWORD 1. KappeOK and BenchmarkText are read but
// not written by WriteToFile, so the store keeps "0" and "zu FP" although the variables have
// changed.
TEST_F(SettingsStore, ValuesSetByHandKeepTheirKindAndTheReadOnlyRowsStay) {
    auto store = TRegistryStore::CreateMemory();
    store->CreateKey(keyPath(u"Layout"_s));
    store->SetValue(keyPath(u"Layout"_s), u"LineWidth"_s, TRegValue::String(u"3"_s));
    store->CreateKey(keyPath(u"Profil"_s));
    store->SetValue(keyPath(u"Profil"_s), u"ShowScale"_s, TRegValue::Integer(0)); // DWORD by hand
    store->SetValue(keyPath(u"Profil"_s), u"BenchmarkText"_s, TRegValue::String(u"zu FP"_s));
    store->CreateKey(keyPath(u"User"_s));
    store->SetValue(keyPath(u"User"_s), u"KappeOK"_s, TRegValue::String(u"0"_s));
    store->SetValue(keyPath(u"Profil"_s), u"DefaultScale"_s, TRegValue::String(u"abc"_s));

    TInitInfo info(Key, store);
    info.ReadFromfile();
    EXPECT_EQ(LineWidth, 3);
    EXPECT_FALSE(ShowScale);
    EXPECT_EQ(BenchmarkText, "zu FP");
    EXPECT_FALSE(KappeOK);
    EXPECT_EQ(DefaultScale, 100); // text that is no integer gives the default

    LineWidth = 4;
    ShowScale = true;
    KappeOK = true;
    BenchmarkText = u"anders"_s;
    info.WriteToFile();
    EXPECT_EQ(*stored(store, u"Layout"_s, u"LineWidth"_s), TRegValue::String(u"4"_s));
    EXPECT_EQ(*stored(store, u"Profil"_s, u"ShowScale"_s), TRegValue::Integer(1));
    EXPECT_EQ(*stored(store, u"User"_s, u"KappeOK"_s), TRegValue::String(u"0"_s));
    EXPECT_EQ(*stored(store, u"Profil"_s, u"BenchmarkText"_s), TRegValue::String(u"zu FP"_s));
}

// The stored "1" switches advanced graphics on for the plain TInitInfo but not for platform 1. The
// second read finds GDIAdvanced still true from the first, so it has to switch the variable off
// and not merely leave it alone.
TEST_F(SettingsStore, AdvancedGraphicsNeedTheSwitchAndThePlatform) {
    auto store = TRegistryStore::CreateMemory();
    store->CreateKey(keyPath(u"Program"_s));
    store->SetValue(keyPath(u"Program"_s), u"GDIAdvanced"_s, TRegValue::String(u"1"_s));
    TInitInfo info(Key, store);
    info.ReadFromfile();
    EXPECT_TRUE(GDIAdvanced);
    TPlatformOne other(Key, store);
    other.ReadFromfile();
    EXPECT_FALSE(GDIAdvanced);
}

TEST_F(SettingsStore, FileConversionNoteIsWrittenOnlyWhenSwitchedOff) {
    auto store = TRegistryStore::CreateMemory();
    TInitInfo info(Key, store);
    info.SetShowFileKonvertInfo(true);
    EXPECT_FALSE(stored(store, u"Program"_s, u"FileKonvertInfo"_s));
    info.SetShowFileKonvertInfo(false);
    EXPECT_EQ(*stored(store, u"Program"_s, u"FileKonvertInfo"_s), TRegValue::String(u"0"_s));
    // Setting true stores nothing, so it cannot take back the "0" written before: the next read
    // brings false again.
    info.SetShowFileKonvertInfo(true);
    info.ReadFromfile();
    EXPECT_FALSE(info.ShowFileKonvertInfo());
}

TEST_F(SettingsStore, ExtrasAreReadOnlyWhenTheirSectionExists) {
    auto store = TRegistryStore::CreateMemory();
    TInitInfo info(Key, store);
    // In this section an absent value keeps what the variable holds, unlike the print margins,
    // which go back to their default. Code that needs the defaults here has to reset the variables
    // before the read.
    SchnittSnap = false;
    info.ReadFromfile();
    EXPECT_FALSE(SchnittSnap); // no section: the value stays
    store->CreateKey(keyPath(u"Extras"_s));
    store->SetValue(keyPath(u"Extras"_s), u"ScaleText"_s, TRegValue::String(u"M 1:%d"_s));
    info.ReadFromfile();
    EXPECT_FALSE(SchnittSnap); // section without the value: the current value is the default
    EXPECT_EQ(ScaleText, "M 1:%d");
}

TEST_F(SettingsStore, DiagramDefaultsRoundTripAndBadOrdinalsKeepTheCurrentStyle) {
    auto store = TRegistryStore::CreateMemory();
    TInitInfo info(Key, store);
    info.SetPDMaxHits(120);
    info.SetPDHitsPerCM(4);
    info.SetPDXLabel(u"N10"_s);
    info.SetPDXLabelStyle(xbUser);
    info.SetPDRasterStyle(rstMillimeter);
    info.SetPDColorCoded(true);
    info.SetPDCompactColor(0x123456);
    info.WritePDSettings();
    EXPECT_EQ(*stored(store, u"PenetrationDiagram"_s, u"MaxHitPerCM"_s), TRegValue::Integer(4));

    TInitInfo other(Key, store);
    other.ReadPDSettings();
    EXPECT_EQ(other.PDMaxHits(), 120);
    EXPECT_EQ(other.PDHitsPerCM(), 4);
    EXPECT_EQ(other.PDXLabel(), "N10");
    EXPECT_EQ(other.PDXLabelStyle(), xbUser);
    EXPECT_EQ(other.PDRasterStyle(), rstMillimeter);
    EXPECT_TRUE(other.PDColorCoded());
    EXPECT_EQ(other.PDCompactColor(), 0x123456);

    // 200 is no raster style, and uint32_t(-1) arrives as -1 for the label style. The object keeps
    // rstMillimeter and xbUser from its read before; a fall back to the start value would show,
    // since an empty registry gives rstRasterZahl.
    store->SetValue(keyPath(u"PenetrationDiagram"_s), u"RasterStyle"_s, TRegValue::Integer(200));
    store->SetValue(keyPath(u"PenetrationDiagram"_s), u"XLabel"_s, TRegValue::Integer(uint32_t(-1)));
    other.ReadPDSettings();
    EXPECT_EQ(other.PDRasterStyle(), rstMillimeter);
    EXPECT_EQ(other.PDXLabelStyle(), xbUser);
}

// The small writers store their own group and leave other values out: WriteLayerColumns writes no
// ColumnText, and WriteProfilDarstellung writes TextWidthLeft and NameHeight but no WellDistance.
// WriteToFile is not called here, so what the second object reads back comes from these writers.
TEST_F(SettingsStore, SingleKeyWritersAndTheLayerList) {
    auto store = TRegistryStore::CreateMemory();
    TInitInfo info(Key, store);
    LayerColumns = 6;
    info.WriteLayerColumns();
    EXPECT_EQ(*stored(store, u"Program"_s, u"LayerColumns"_s), TRegValue::Integer(6));
    EXPECT_FALSE(stored(store, u"Program"_s, u"ColumnText"_s));
    TextWidthLeft = 321;
    info.WriteProfilDarstellung();
    EXPECT_EQ(*stored(store, u"Profil"_s, u"TextWidthLeft"_s), TRegValue::Integer(321));
    EXPECT_EQ(*stored(store, u"Profil"_s, u"NameHeight"_s), TRegValue::Integer(100));
    EXPECT_FALSE(stored(store, u"Profil"_s, u"WellDistance"_s));

    LayerListFontName = u"Times New Roman"_s;
    LayerListFontHeight = 52;
    LayerListFontColor = clRed;
    LayerListStyle = 2;
    info.GetViewPrint(vmVerzeichnis)->PaperSize = 8;
    // One call stores the font, the style and the print settings of the vmVerzeichnis view, whose
    // section is PrinterForm.
    info.WriteVerzeichnis();
    EXPECT_EQ(*stored(store, u"Schriften"_s, u"ListFontName"_s), TRegValue::String(u"Times New Roman"_s));
    EXPECT_EQ(*stored(store, u"PrinterForm"_s, u"Paper"_s), TRegValue::Integer(8));
    ResetSettingsVariables();
    TInitInfo other(Key, store);
    other.ReadFromfile();
    EXPECT_EQ(LayerListFontName, "Times New Roman");
    EXPECT_EQ(LayerListFontHeight, 52);
    EXPECT_EQ(LayerListFontColor, clRed);
    EXPECT_EQ(LayerListStyle, 2);
    EXPECT_EQ(LayerColumns, 6);
    EXPECT_EQ(other.GetViewPrint(vmVerzeichnis)->PaperSize, 8);
}

TEST_F(SettingsStore, EditWritesOnlyAfterOk) {
    auto store = TRegistryStore::CreateMemory();
    TInitInfo info(Key, store);
    EXPECT_EQ(info.Edit(), EditNothingDone); // no dialog registered
    EXPECT_FALSE(stored(store, u"Layout"_s, u"LineWidth"_s));
    // The dialog works on the variables directly, and its return value tells Edit whether to
    // write. With EditChanged the 5 reaches the registry, while the call before, without a dialog,
    // returned EditNothingDone and stored nothing.
    RegisterEditor(u"TInitInfo"_s, [](void*) {
        LineWidth = 5;
        return EditChanged;
    });
    EXPECT_EQ(info.Edit(), EditChanged);
    EXPECT_EQ(*stored(store, u"Layout"_s, u"LineWidth"_s), TRegValue::Integer(5));
    // An empty function takes the dialog out again. The registration outlives the test, and a
    // later Edit in the same process would run this one otherwise.
    RegisterEditor(u"TInitInfo"_s, {});
}

TEST_F(SettingsStore, NumbersBeyondTheirDeclaredRangeAreHeldToIt) {
    // a damaged or hand-edited store: an opacity that is none, sizes and a scale no drawing holds
    const struct {
        // Alpha is the stored number, and Opacity is what HoverOpacity must hold after the read.
        // Numbers beyond the range go to the nearer bound, so 7 and plus infinity give 1. NaN has
        // no nearer bound and gives 0.5.
        double Alpha;
        float Opacity;
    } rows[] = {
        {std::numeric_limits<double>::infinity(), 1.0f},
        {-std::numeric_limits<double>::infinity(), 0.0f},
        {std::numeric_limits<double>::quiet_NaN(), 0.5f},
        {7, 1.0f},
        {0.25, 0.25f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Alpha);
        auto store = TRegistryStore::CreateMemory();
        TInitInfo info(Key, store);
        info.ReadFromfile();
        info.WriteFloat(u"D2D"_s, u"HoverAlpha"_s, row.Alpha);
        info.WriteInteger(u"Layout"_s, u"LineWidth"_s, -3);
        info.WriteInteger(u"Profil"_s, u"DefaultScale"_s, 0);
        info.WriteInteger(u"Profil"_s, u"TextWidthLeft"_s, INT32_MAX);
        info.ReadFromfile();
        EXPECT_EQ(HoverOpacity, row.Opacity);
        EXPECT_EQ(LineWidth, 0);
        EXPECT_EQ(DefaultScale, 1);
        EXPECT_EQ(TextWidthLeft, MaxDrawingSize);
    }
}

TEST_F(SettingsStore, EveryNumberAndTextOfTheTableHasItsDeclaredRange) {
    for (const TSettingDescriptor& d : SettingsVariables()) {
        SCOPED_TRACE(d.Variable);
        if (d.Kind == TSettingKind::Boolean) continue;
        ASSERT_NE(d.Range, nullptr);
        // the value the program starts with lies within it
        const TSettingValue v = d.Default;
        // get_if gives null for another kind, so one of the three checks applies to a row. Colours
        // are held as int32_t and fall under the first; for texts, Max is a length.
        if (auto i = std::get_if<int32_t>(&v)) EXPECT_TRUE(d.Range->Contains(*i));
        if (auto f = std::get_if<float>(&v)) EXPECT_TRUE(d.Range->Contains(*f));
        if (auto s = std::get_if<QString>(&v)) EXPECT_LE(s->size(), d.Range->Max);
    }
}

TEST_F(SettingsStore, ValuesOutsideTheirRangeAreHeldOrGiveTheDefaultAndAreNotedOnce) {
    // a hand-edited settings file: sizes held to the nearer bound, choices back to their default
    const QString tooLong(5000, u'x');
    // Section and Ident say where the value is stored, Variable is its name in the table, and the
    // names may differ: "Width" in "Stratigraphie" belongs to StratigraphieWidth. The text of 5000
    // characters is not cut to its greatest length but replaced by the default "NN".
    const struct {
        const char* Section;
        const char* Ident;
        TRegValue Stored;
        const char* Variable;
        TSettingValue Expected;
    } rows[] = {
        {"Program", "InsBarFontSize", TRegValue::Integer(uint32_t(INT32_MIN)), "InsBarFontSize", int32_t(6)},
        {"Program", "InsBarFontSize", TRegValue::String(u"2147483647"_s), "InsBarFontSize", int32_t(20)},
        {"Profil", "ProfilFontHeight", TRegValue::String(u"-1"_s), "ProfilFontHeight", int32_t(1)},
        {"Profil", "TextWidthLeft", TRegValue::String(u"-1"_s), "TextWidthLeft", int32_t(0)},
        {"Program", "WellLabelHeight", TRegValue::String(u"0"_s), "WellLabelHeight", int32_t(1)},
        {"Stratigraphie", "Width", TRegValue::Integer(2000000000u), "StratigraphieWidth", int32_t(MaxDrawingSize)},
        {"Printer", "Overlap", TRegValue::String(u"-1"_s), "PrintOverlap", int32_t(0)},
        {"Program", "ColorSchema", TRegValue::String(u"77"_s), "ColorSchema", int32_t(9)},
        {"KML", "Datum", TRegValue::String(u"-1"_s), "KMLDatum", int32_t(1)},
        {"HeatChart", "Field", TRegValue::String(u"3"_s), "HeatChartField", int32_t(0)},
        {"LayerList", "Style", TRegValue::String(u"4"_s), "LayerListStyle", int32_t(0)},
        {"Program", "LayerColumns", TRegValue::String(u"-1"_s), "LayerColumns", int32_t(-1)}, // all flags
        {"Profil", "NNText", TRegValue::String(tooLong), "NNText", u"NN"_s},
        // a whole number written as text beyond 32 bits is a value beyond the range; a word, or a value of
        // another kind, gives the default, and each is said
        {"Program", "InsBarFontSize", TRegValue::String(u"99999999999"_s), "InsBarFontSize", int32_t(20)},
        {"Profil", "DefaultScale", TRegValue::String(u"hundert"_s), "DefaultScale", int32_t(100)},
        {"Profil", "DefaultScale", TRegValue::Binary(QByteArray("\x01\x02", 2)), "DefaultScale", int32_t(100)},
        {"KML", "Datum", TRegValue::String(u"4294967297"_s), "KMLDatum", int32_t(1)},
        {"Program", "Autosave", TRegValue::String(u"ja"_s), "Autosave", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Ident);
        ResetSettingsVariables();
        ForgetSettingNotes();
        auto store = TRegistryStore::CreateMemory();
        store->CreateKey(keyPath(QString::fromLatin1(row.Section)));
        store->SetValue(keyPath(QString::fromLatin1(row.Section)), QString::fromLatin1(row.Ident), row.Stored);
        TInitInfo info(Key, store);
        info.ReadFromfile();
        const TSettingDescriptor* d = FindSettingVariable(QString::fromLatin1(row.Variable));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(GetSettingValue(*d), row.Expected);
        const QStringList notes = TakeSettingNotes();
        // -1 has all bits set, which is a valid set of column flags, so it is taken as it is and
        // no note follows.
        if (std::string_view(row.Variable) == "LayerColumns") {
            EXPECT_TRUE(notes.isEmpty()) << notes.join('|').toStdString();
            continue;
        }
        // The note matters where the value alone proves nothing: 4294967297 is 2^32 + 1, and cut
        // to 32 bits it would also be 1, the number expected. The note shows that it was refused.
        ASSERT_EQ(notes.size(), 1) << notes.join('|').toStdString();
        EXPECT_TRUE(notes[0].contains(QString::fromLatin1(row.Ident))) << notes[0].toStdString();
        // read again in the same run (a legend made later reads its settings again): not said again
        TRegistryIniFile again(Key, KEY_READ, store);
        const QString section = QString::fromLatin1(row.Section), ident = QString::fromLatin1(row.Ident);
        // Picks the reader that fits the row and gives it the row's own range or greatest length,
        // so that the same stored value is refused again. With a wider range the value might be
        // accepted, and the missing note would prove nothing.
        if (d->Kind == TSettingKind::Boolean)
            again.ReadFlag(section, ident, false);
        else if (d->Kind == TSettingKind::String)
            again.ReadText(section, ident, QString(), d->Range->MaxWhole());
        else if (d->Hold == TSettingHold::Default)
            again.ReadChoice(section, ident, 0, *d->Range);
        else
            again.ReadWhole(section, ident, 0, *d->Range);
        EXPECT_TRUE(TakeSettingNotes().isEmpty());
        // the next start says it again
        info.ReadFromfile();
        EXPECT_EQ(TakeSettingNotes().size(), 1);
    }
}

TEST_F(SettingsStore, TheOtherReadersOfTheSettingsHoldTheirValuesToo) {
    // print settings, the diagram defaults and the fonts the store reads beside the table
    auto store = TRegistryStore::CreateMemory();
    // Stores V as a DWORD. A negative number goes through uint32_t, so -1 is stored as 0xFFFFFFFF
    // and has to be read as signed: MaxHits -1 becomes the lower bound 1, not the upper one.
    const auto put = [&](const char* Section, const char* Ident, int32_t V) {
        store->CreateKey(keyPath(QString::fromLatin1(Section)));
        store->SetValue(keyPath(QString::fromLatin1(Section)), QString::fromLatin1(Ident),
                        TRegValue::Integer(uint32_t(V)));
    };
    put("PrinterBorehole", "Paper", 99);
    put("PrinterBorehole", "Left", INT32_MIN);
    put("PrinterBorehole", "Orientation", 7);
    put("PenetrationDiagram", "MaxHitPerCM", 0);
    put("PenetrationDiagram", "MaxHits", -1);
    put("PenetrationDiagram", "SoftHits", -5);
    put("Schriften", "FreeTextHeight", -1);
    put("Schriften", "ListFontHeight", INT32_MAX);
    ForgetSettingNotes();
    TInitInfo info(Key, store);
    info.ReadFromfile();
    // Values that name a choice go back to their default, as paper 99 gives 4 and orientation 7
    // gives portrait, while measures go to the nearer bound. The lower bound of the left margin is
    // below zero, so negative margins are allowed.
    const TViewPrint* vp = info.GetViewPrint(vmProfil);
    EXPECT_EQ(vp->PaperSize, 4);
    EXPECT_EQ(vp->Margin.Left, -MaxDrawingSizeMM);
    EXPECT_EQ(vp->Orientation, poPortrait);
    EXPECT_EQ(info.PDHitsPerCM(), 1);
    EXPECT_EQ(info.PDMaxHits(), 1);
    EXPECT_EQ(info.PDColorRangeSoft(), 0);
    EXPECT_EQ(FreeTextFontHeight, 1);
    EXPECT_EQ(LayerListFontHeight, 10000);
    // One note for each of the eight values put in above.
    EXPECT_EQ(TakeSettingNotes().size(), 8);
}
