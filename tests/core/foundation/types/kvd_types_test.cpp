/*
 * Tests small foundation values: version and name lookups, paint records, the data folder rule and
 * the print settings of each view. The folder test changes process-wide state, an environment
 * variable and the folder override, so it saves both first and sets them again at the end. The
 * print settings go through an in-memory registry and are read back into fresh objects, which
 * keeps the user's own settings out of the test.
 */
#include "core/foundation/kvd_types.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/rtl/stream.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {
const QString Key = QStringLiteral("Software\\Terravon\\Koral Vist\\7.0");
}

TEST(KvdTypes, VersionsNamesAndPaintInfo) {
    TMemoryStream s;
    s.WriteUInt32(CurrentFileVersion());
    // The stream writes the low byte first, so these bytes are the number 0x00010007: 7 in the low
    // word and 1 in the high word.
    EXPECT_EQ(s.Data(), std::vector<uint8_t>({0x07, 0x00, 0x01, 0x00}));
    EXPECT_EQ(SymbolFileVersion, 4u);

    EXPECT_EQ(BoreholeTypeAbbrev(btBorehole), "B");
    EXPECT_EQ(BoreholeTypeAbbrev(btTrailPit), "S");
    EXPECT_EQ(BoreholeTypeAbbrev(btBuP), "BuP");
    EXPECT_EQ(BoreholeTypeAbbrev(btDPH), "DPH");
    // A number without a name gives empty text, here and for 200 below, so callers can pass an
    // unchecked value.
    EXPECT_EQ(BoreholeTypeAbbrev(static_cast<TBoreholeType>(12)), "");
    EXPECT_EQ(AltSystemName(taBenchmark), "Benchmark");
    EXPECT_EQ(AltSystemName(taSurface), "Surface");
    EXPECT_EQ(AltSystemName(static_cast<TAltSystem>(200)), "");

    TPaintInfo a{poRight, 17}, b{poLeft, 3};
    EXPECT_FALSE(SamePaintInfo(a, b));
    ClearPaintInfo(a);
    ClearPaintInfo(b);
    TPosition pos = a.PosPattern; // packed fields: copy before comparing by reference
    int32_t pattern = a.Pattern;
    EXPECT_EQ(pos, poFull);
    EXPECT_EQ(pattern, -1);
    // The two records started with different positions and patterns. They match now because
    // clearing overwrites both fields.
    EXPECT_TRUE(SamePaintInfo(a, b));
    b.Pattern = 5;
    EXPECT_FALSE(SamePaintInfo(a, b));
}

TEST(KvdTypes, FoldersFollowTheOverride) {
    const QByteArray savedEnv = qgetenv("KV_DATA_FOLDER");
    const QString saved = DataFolder();
    SetDataFolder("/tmp/kv-data");
    // The folder comes back with a closing slash even when it was set without one, so a file name
    // can be appended directly.
    EXPECT_EQ(DataFolder(), "/tmp/kv-data/");
    // The variable has to be in place before the override is cleared, because the start-up rule
    // prefers it to the common application data folder.
    qputenv("KV_DATA_FOLDER", "/srv/kv");
    SetDataFolder(QString()); // back to the start-up rule
    EXPECT_EQ(DataFolder(), "/srv/kv/");
    qunsetenv("KV_DATA_FOLDER");
    SetDataFolder(QString());
    EXPECT_TRUE(DataFolder().endsWith("/Terravon/Koral Vist/"));
    EXPECT_TRUE(QDir::isAbsolutePath(DataFolder()));
    EXPECT_TRUE(DataFolder().startsWith(GetSpecialFolder(CSIDL_COMMON_APPDATA) + "/"));
    EXPECT_FALSE(GetSpecialFolder(CSIDL_PERSONAL).isEmpty());
    EXPECT_EQ(GetSpecialFolder(0x7777), "");
    qputenv("KV_DATA_FOLDER", savedEnv);
    SetDataFolder(saved);
}

TEST(ViewPrint, DefaultsAndMargin10) {
    TViewPrint vp;
    // Margin10 is the stored margin divided by ten: the defaults behind it are 250, 180, 180 and
    // 100.
    EXPECT_EQ(vp.Margin10(), (TRect{25, 18, 18, 10}));
    EXPECT_EQ(vp.PaperSize, 4);
    EXPECT_EQ(vp.Orientation, poPortrait);
    EXPECT_EQ(vp.ViewMode, vmProfil);
    vp.SetMargin10(TRect{20, 20, 20, 20});
    EXPECT_EQ(vp.Margin, (TRect{200, 200, 200, 200}));
    vp.Margin.Left = 255;
    // The division drops the remainder: 255 gives 25, so reading Margin10 and setting it again can
    // lose up to nine units.
    EXPECT_EQ(vp.Margin10().Left, 25);
}

TEST(ViewPrint, RegistryPair) {
    auto store = TRegistryStore::CreateMemory();
    TRegistryIniFile reg(Key, KEY_ALL_ACCESS, store);
    TViewPrint vp;
    vp.ViewMode = vmSchnitt;
    vp.PrintIndex = 2;
    vp.PaperSize = 3;
    vp.Orientation = poLandscape;
    vp.Margin = TRect{1, 2, 3, 4};
    ASSERT_TRUE(vp.WriteToIniFile(reg));
    QStringList names;
    reg.ReadSection("PrinterCrossSection", names);
    EXPECT_EQ(names, QStringList({"Paper", "Printer", "Orientation", "Left", "Top", "Right", "Bottom"}));

    TViewPrint back;
    // The view mode is not among the stored values. It selects the section, and a successful read
    // takes it over from the argument.
    ASSERT_TRUE(back.ReadFromIniFile(reg, vmSchnitt));
    EXPECT_EQ(back.ViewMode, vmSchnitt);
    EXPECT_EQ(back.PrintIndex, 2);
    EXPECT_EQ(back.PaperSize, 3);
    EXPECT_EQ(back.Orientation, poLandscape);
    EXPECT_EQ(back.Margin, (TRect{1, 2, 3, 4}));

    // every view has its section; missing values keep the current ones
    const char* sections[] = {"Borehole", "Form", "Well", "CrossSection", "Legend", "Map", "Drawing"};
    // The enumerators must stay consecutive and in the order of the list above, since the mode is
    // used as its index.
    for (int m = vmProfil; m <= vmDrawing; ++m)
        EXPECT_EQ(TViewPrint::SectionName(static_cast<TViewMode>(m)), QString("Printer") + sections[m]);
    TViewPrint legend;
    legend.Orientation = poLandscape;
    reg.WriteInteger("PrinterLegend", "Orientation", 7); // no orientation: keeps the current one
    reg.WriteString("PrinterLegend", "Top", "95");       // typed by hand as text
    ASSERT_TRUE(legend.ReadFromIniFile(reg, vmLegende));
    EXPECT_EQ(legend.Orientation, poLandscape);
    EXPECT_EQ(legend.Margin, (TRect{250, 95, 180, 100}));

    TViewPrint table;
    table.Assign(&back);
    table.ViewMode = vmKarte;
    // The table view has no section, so the read fails and must leave everything alone, including
    // the view mode.
    EXPECT_FALSE(table.ReadFromIniFile(reg, vmTable));
    EXPECT_EQ(table.ViewMode, vmKarte);
    EXPECT_EQ(table.Margin, (TRect{1, 2, 3, 4}));
    // Writing takes the section from the object's own mode, so the mode has to be changed before
    // the failing write can be tried.
    table.ViewMode = vmTable;
    QStringList before;
    reg.ReadSections(before);
    EXPECT_FALSE(table.WriteToIniFile(reg));
    QStringList after;
    reg.ReadSections(after);
    EXPECT_EQ(before, after);
}

TEST(ViewPrint, AssignAndBoreholeDesc) {
    TViewPrint a, b;
    a.ViewMode = vmKarte;
    a.PrintIndex = 1;
    a.PaperSize = 0;
    a.Orientation = poLandscape;
    a.Margin = TRect{5, 6, 7, 8};
    b.Assign(&a);
    EXPECT_EQ(b.ViewMode, vmKarte);
    EXPECT_EQ(b.PrintIndex, 1);
    EXPECT_EQ(b.PaperSize, 0);
    EXPECT_EQ(b.Orientation, poLandscape);
    EXPECT_EQ(b.Margin, a.Margin);
    b.Assign(nullptr);
    EXPECT_EQ(b.ViewMode, vmKarte);

    TBoreholeDesc d(btDPL, "DPL", "Rammsondierung leicht");
    TBoreholeDesc e;
    e.Assign(&d);
    EXPECT_EQ(e.BT, btDPL);
    EXPECT_EQ(e.ProfilText, "DPL");
    EXPECT_EQ(e.LogFormText, "Rammsondierung leicht");
    e.Assign(nullptr);
    EXPECT_EQ(e.ProfilText, "DPL");
}
