// The title block's record in every file version, its registry defaults and its geometry.

#include "core/documents/title_block.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv {
namespace {

using test::Hex;

std::vector<uint8_t> operator+(std::vector<uint8_t> A, const std::vector<uint8_t>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

/// An 8-bit long string as files before 7.0 hold it.
std::vector<uint8_t> ansi(const QString& Text) {
    TMemoryStream s;
    WriteAnsiStr(s, Text);
    return s.Data();
}

QString dump(const TKopf& K) {
    TObjectDumper d;
    K.DumpFields(d);
    return d.Text();
}

std::vector<uint8_t> stored(TKopf& K) {
    TMemoryStream s;
    K.Store(s);
    return s.Data();
}

/// Reads Bytes as a file of the version; the whole block must be consumed.
void loadAs(TKopf& K, const std::vector<uint8_t>& Bytes, uint16_t Major, uint16_t Minor) {
    TFileFormatGuard guard(Major, Minor);
    TMemoryStream s(Bytes);
    K.Load(s);
    EXPECT_EQ(s.Position(), s.Size()) << "version " << Major << "." << Minor;
}

// A 1 x 1 BMP file (24 bit, one red pixel) with its count in front: the logo's stream form.
const char* const RedBmp = "3a 00 00 00"                                     // byte count 58
                           "42 4d 3a 00 00 00 00 00 00 00 36 00 00 00"       // file header
                           "28 00 00 00 01 00 00 00 01 00 00 00 01 00 18 00" // info header: 1 x 1, 24 bit
                           "00 00 00 00 04 00 00 00 13 0b 00 00 13 0b 00 00 00 00 00 00 00 00 00 00"
                           "00 00 ff 00"; // the pixel (blue, green, red) and padding

// The part of a pre-7.0 block from the style to the titles' end.
std::vector<uint8_t> oldMiddle(bool SeventhTitle) {
    std::vector<uint8_t> b = Hex("02"                                  // style hsNewStyle
                                 "d0 07 00 00"                         // width 2000
                                 "02 00 00 00 46 31"                   // company line 0 "F1"
                                 "00 00 00 00 00 00 00 00 00 00 00 00" // three empty lines
                                 "02 00 00 00 54 30 02 00 00 00 54 31 02 00 00 00 54 32" // titles "T0".."T5"
                                 "02 00 00 00 54 33 02 00 00 00 54 34 02 00 00 00 54 35");
    if (SeventhTitle) b = b + Hex("02 00 00 00 54 36");
    return b;
}

// The part of a pre-7.0 block from the log-form subtitle to the company fonts' end.
std::vector<uint8_t> oldTail() {
    return Hex("01 00 00 00 53"                            // LogFormSubtitle "S"
               "01 41 28 00 00 00 01 00 00 00 ff 00 00 00" // caption font "A", 40, bold, red
               "01 42 21 00 00 00 00 01 00 00 00 00 00 00" // description font "B", 33, italic
               "01"                                        // EnableAdvanced
               "01 43 32 00 00 00 00 00 00 00 00 00 00 00" // the four company fonts "C", 50
               "01 43 32 00 00 00 00 00 00 00 00 00 00 00"
               "01 43 32 00 00 00 00 00 00 00 00 00 00 00"
               "01 43 32 00 00 00 00 00 00 00 00 00 00 00");
}

/// A block of 3.0 (or 5.0 with the seventh title) naming the logo file.
std::vector<uint8_t> block30(const QString& LogoFile, bool SeventhTitle = false) {
    return Hex("01 02 04 00 01 00") // visible, bottom, right, not auto-scaled, logo on, big logo
           + ansi(LogoFile) + ansi(QString()) + oldMiddle(SeventhTitle) + oldTail();
}

/// A block of 6.0 with the red logo and no second logo (6.4 adds the ISO company name).
std::vector<uint8_t> block60(bool ISO) {
    std::vector<uint8_t> b = Hex("01 01 03 01 01 01" // visible, top, left, auto-scaled, logo on, small
                                 "00 01")            // no second logo switch; has logo
                             + Hex(RedBmp) + Hex("00") + oldMiddle(true) + oldTail();
    if (ISO)
        b = b + Hex("04 00 00 00 46 69 72 6d"                     // "Firm"
                    "00 01"                                       // no label, default font
                    "01 44 1e 00 00 00 00 00 01 00 00 00 00 00"); // font "D", 30, underlined
    return b;
}

class TitleBlockRecord : public ::testing::Test {
protected:
    void SetUp() override { savedSubtitle = LogFormSubtitle; }
    void TearDown() override { LogFormSubtitle = savedSubtitle; }
    QString savedSubtitle;
};

TEST_F(TitleBlockRecord, DefaultsOfANewBlock) {
    TKopf k(QStringLiteral("Kopf"));
    EXPECT_EQ(k.Name(), "Kopf");
    EXPECT_EQ(TKopf(QString()).Name(), "Kopf1");
    EXPECT_EQ(k.Style(), hsTarnolt);
    EXPECT_EQ(k.TrnBoxHeight(), 266);
    EXPECT_EQ(k.BoxHeight(), 261); // the classic block's height in whole ninths
    EXPECT_EQ(k.CaptionFont().FontHeight(), 40);
    EXPECT_EQ(k.DescFont().FontHeight(), 33);
    EXPECT_TRUE(k.Visible());
    EXPECT_TRUE(k.AutoScale());
    EXPECT_EQ(k.TopAlign(), alTop);
    EXPECT_EQ(k.LeftAlign(), alLeft);
    EXPECT_EQ(k.Width(), 1500);
    EXPECT_FALSE(k.UseLogo());
    EXPECT_TRUE(k.SmallLogo());
    EXPECT_EQ(k.Text(vmLegende), "Legende und Zeichenerklärung");
    EXPECT_EQ(k.Text(vmDrawing), "Zeichnung");
    EXPECT_EQ(k.TextAppendix(), "Anlage");
    EXPECT_EQ(k.ClientLabel(), "Auftraggeber: ");
    EXPECT_EQ(k.BearbeiterLabel(), "Bearb.: ");
    EXPECT_EQ(k.DatumLabel(), "Datum: ");
    EXPECT_EQ(k.BohrungLabel(), "Bohrung/Schurf: ");
    EXPECT_EQ(k.BoxTextAlign(), taNone);
    EXPECT_EQ(k.BTList().Count(), 12);
    EXPECT_EQ(k.CompanyNameISOForm(), "Hier klicken um den Firmenamen anzugeben");
    EXPECT_TRUE(k.CompanyNameShowLabel());
    EXPECT_TRUE(k.CompanyNameUseDefaultFont());
    EXPECT_EQ(LogFormSubtitle, "nach DIN EN ISO 14688-1/14689-1");
}

TEST_F(TitleBlockRecord, RoundTripInEveryStyle) {
    QImage logo(6, 4, QImage::Format_RGB32);
    logo.fill(qRgb(0, 128, 255));
    for (THeadStyle style : {hsBDG, hsTarnolt, hsNewStyle}) {
        SCOPED_TRACE(int(style));
        TKopf a(QStringLiteral("Kopf"));
        a.SetStyle(style);
        a.SetVisible(false);
        a.SetTopAlign(alBottom);
        a.SetLeftAlign(alRight);
        a.SetAutoScale(false);
        a.SetWidth(1750 + style);
        a.SetUseLogo(true);
        a.SetSmallLogo(false);
        a.SetUseVerzLogo(true);
        a.SetLogo(std::make_unique<TMyBitmap>(logo, afDefined));
        a.SetVerzLogo(std::make_unique<TMyBitmap>(logo, afPremultiplied));
        for (int i = 0; i < 4; ++i) {
            a.SetCompanyLine(i, QStringLiteral("Zeile %1 äöü").arg(i));
            a.CompanyFont(i).SetFontHeight(30 + i);
        }
        for (int i = 0; i < 7; ++i)
            a.SetText(i, QStringLiteral("Titel %1 ß").arg(i));
        LogFormSubtitle = QStringLiteral("Untertitel");
        a.CaptionFont().SetItalic(true);
        a.DescFont().SetFontName(QStringLiteral("Times New Roman"));
        a.SetEnableAdvanced(true);
        a.SetCompanyNameISOForm(QStringLiteral("Bohr GmbH"));
        a.SetCompanyNameShowLabel(false);
        a.SetCompanyNameUseDefaultFont(false);
        a.CompanyNameFont().SetColor(clRed);
        const std::vector<uint8_t> bytes = stored(a);

        LogFormSubtitle = QStringLiteral("anders");
        TKopf b(QStringLiteral("Kopf"));
        loadAs(b, bytes, 7, 1);
        EXPECT_EQ(dump(b), dump(a));
        EXPECT_EQ(LogFormSubtitle, "Untertitel");
        ASSERT_NE(b.Logo(), nullptr);
        EXPECT_EQ(b.Logo()->Image().pixel(3, 2), qRgb(0, 128, 255));
        EXPECT_EQ(b.VerzLogo()->AlphaFormat(), afPremultiplied);
        EXPECT_EQ(stored(b), bytes);
    }
}

TEST_F(TitleBlockRecord, NothingBefore30) {
    TKopf k(QStringLiteral("Kopf"));
    const QString before = dump(k);
    {
        TFileFormatGuard guard(2, 0);
        TMemoryStream s(Hex("00 00 00 00"));
        k.Load(s);
        EXPECT_EQ(s.Position(), 0);
        TMemoryStream out;
        k.Store(out);
        EXPECT_EQ(out.Size(), 0);
    }
    EXPECT_EQ(dump(k), before);
}

TEST_F(TitleBlockRecord, Version30And50NameTheLogoFiles) {
    // 3.0: six titles; the logo file is no regular file, so no logo is opened.
    TKopf k(QStringLiteral("Kopf"));
    loadAs(k, block30(QStringLiteral("/dev/zero")), 3, 0);
    EXPECT_EQ(k.Style(), hsNewStyle);
    EXPECT_EQ(k.Width(), 2000);
    EXPECT_EQ(k.TopAlign(), alBottom);
    EXPECT_EQ(k.LeftAlign(), alRight);
    EXPECT_FALSE(k.AutoScale());
    EXPECT_TRUE(k.UseLogo());
    EXPECT_FALSE(k.SmallLogo());
    EXPECT_EQ(k.LogoFilename(), "/dev/zero");
    EXPECT_EQ(k.Logo(), nullptr);
    EXPECT_EQ(k.CompanyLine(0), "F1");
    EXPECT_EQ(k.Text(5), "T5");
    EXPECT_EQ(k.Text(6), "Zeichnung"); // not in a 3.0 block
    EXPECT_EQ(LogFormSubtitle, "S");
    EXPECT_EQ(k.CaptionFont().FontName(), "A");
    EXPECT_TRUE(k.CaptionFont().Bold());
    EXPECT_EQ(k.CaptionFont().Color(), clRed);
    EXPECT_TRUE(k.DescFont().Italic());
    EXPECT_TRUE(k.EnableAdvanced());
    EXPECT_EQ(k.CompanyFont(3).FontHeight(), 50);
    EXPECT_EQ(k.CompanyNameISOForm(), "Hier klicken um den Firmenamen anzugeben"); // not before 6.4

    // 5.0: the seventh title; a logo file that is a picture is loaded.
    QTemporaryDir dir;
    const QString png = dir.filePath("logo.png");
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(qRgb(0, 200, 0));
    ASSERT_TRUE(img.save(png));
    TKopf k5(QStringLiteral("Kopf"));
    loadAs(k5, block30(png, true), 5, 0);
    EXPECT_EQ(k5.Text(6), "T6");
    ASSERT_NE(k5.Logo(), nullptr);
    EXPECT_EQ(k5.Logo()->Image().pixel(4, 4), qRgb(0, 200, 0));

    // Neither a folder nor an oversized file is opened as a logo.
    for (const QString& name : {dir.path(), dir.filePath("huge.png")}) {
        if (name.endsWith("huge.png")) {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(TMyBitmap::MaxFileSize + 1));
        }
        TKopf kx(QStringLiteral("Kopf"));
        loadAs(kx, block30(name), 3, 0);
        EXPECT_EQ(kx.Logo(), nullptr) << name.toStdString();
    }
}

TEST_F(TitleBlockRecord, Version60And64HoldTheLogoPictures) {
    TKopf k(QStringLiteral("Kopf"));
    loadAs(k, block60(false), 6, 0);
    ASSERT_NE(k.Logo(), nullptr);
    EXPECT_EQ(k.Logo()->Image().size(), QSize(1, 1));
    EXPECT_EQ(k.Logo()->Image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(k.Logo()->AlphaFormat(), afIgnored);
    EXPECT_EQ(k.VerzLogo(), nullptr);
    EXPECT_FALSE(k.UseVerzLogo());
    EXPECT_TRUE(k.SmallLogo());
    EXPECT_EQ(k.Text(6), "T6");

    TKopf k64(QStringLiteral("Kopf"));
    loadAs(k64, block60(true), 6, 4);
    EXPECT_EQ(k64.CompanyNameISOForm(), "Firm");
    EXPECT_FALSE(k64.CompanyNameShowLabel());
    EXPECT_TRUE(k64.CompanyNameUseDefaultFont());
    EXPECT_EQ(k64.CompanyNameFont().FontName(), "D");
    EXPECT_TRUE(k64.CompanyNameFont().UnderLine());

    // Written again in the newest layout and read back, the block is the same.
    TKopf again(QStringLiteral("Kopf"));
    loadAs(again, stored(k64), 7, 1);
    EXPECT_EQ(dump(again), dump(k64));
}

TEST_F(TitleBlockRecord, Version70HasUnicodeStringsAnd71TheAlphaBytes) {
    // A 7.0 block: strings and font names in UTF-16, no alpha byte after the logo.
    const std::vector<uint8_t> v70 =
        Hex("01 01 03 01 01 01 01 01") + Hex(RedBmp) +
        Hex("00"                                                    // no second logo
            "00 d0 07 00 00"                                        // hsBDG, width 2000
            "01 00 00 00 d6 00 00 00 00 00 00 00 00 00 00 00 00 00" // company lines "Ö", "", "", ""
            "01 00 00 00 30 00 01 00 00 00 31 00 01 00 00 00 32 00" // titles "0".."6"
            "01 00 00 00 33 00 01 00 00 00 34 00 01 00 00 00 35 00 01 00 00 00 36 00"
            "01 00 00 00 53 00"                                     // LogFormSubtitle "S"
            "01 00 00 00 41 00 28 00 00 00 00 00 00 00 00 00 00 00" // caption font "A", 40
            "01 00 00 00 42 00 21 00 00 00 00 00 00 00 00 00 00 00" // description font "B", 33
            "00"                                                    // EnableAdvanced off
            "01 00 00 00 43 00 32 00 00 00 00 00 00 00 00 00 00 00"
            "01 00 00 00 43 00 32 00 00 00 00 00 00 00 00 00 00 00"
            "01 00 00 00 43 00 32 00 00 00 00 00 00 00 00 00 00 00"
            "01 00 00 00 43 00 32 00 00 00 00 00 00 00 00 00 00 00"
            "01 00 00 00 49 00 01 01" // ISO company "I", label, default font
            "01 00 00 00 44 00 1e 00 00 00 00 00 00 00 00 00 00 00");
    TKopf k(QStringLiteral("Kopf"));
    loadAs(k, v70, 7, 0);
    EXPECT_EQ(k.Style(), hsBDG);
    EXPECT_EQ(k.CompanyLine(0), "Ö");
    EXPECT_EQ(k.Text(6), "6");
    EXPECT_EQ(k.CompanyNameISOForm(), "I");
    ASSERT_NE(k.Logo(), nullptr);
    EXPECT_TRUE(k.UseVerzLogo());

    // 7.1 writes one alpha byte after each logo picture.
    const std::vector<uint8_t> v71 = stored(k);
    ASSERT_GT(v71.size(), 8 + 4 + 2);
    EXPECT_EQ(v71[8 + 4], 'B'); // the BMP follows the has-logo byte and its count
    const size_t afterLogo = 8 + 4 + (v71[8] | v71[9] << 8 | v71[10] << 16);
    EXPECT_EQ(v71[afterLogo], afIgnored); // alpha byte
    EXPECT_EQ(v71[afterLogo + 1], 0);     // no second logo
    TKopf back(QStringLiteral("Kopf"));
    loadAs(back, v71, 7, 1);
    EXPECT_EQ(dump(back), dump(k));
}

TEST_F(TitleBlockRecord, DamagedBlocksFailWithAReadError) {
    const std::vector<uint8_t> good = block60(true);
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
    };
    std::vector<Case> cases;
    // A logo byte count far beyond the stream: refused before anything is allocated.
    std::vector<uint8_t> huge = good;
    huge[8] = 0xff, huge[9] = 0xff, huge[10] = 0xff, huge[11] = 0x7f;
    cases.push_back({"huge count", huge});
    std::vector<uint8_t> negative = good;
    negative[11] = 0x80;
    cases.push_back({"negative count", negative});
    std::vector<uint8_t> notBmp = good;
    notBmp[12] = 'X';
    cases.push_back({"no BMP", notBmp});
    std::vector<uint8_t> style = good;
    style[8 + 4 + 58 + 1] = 3;
    cases.push_back({"unknown style", style});
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 5)});
    for (const Case& c : cases) {
        TKopf k(QStringLiteral("Kopf"));
        TFileFormatGuard guard(6, 4);
        TMemoryStream s(c.Bytes);
        EXPECT_THROW(k.Load(s), EReadError) << c.What;
    }
}

TEST_F(TitleBlockRecord, RegistryDefaults) {
    const QString key = QStringLiteral("Software\\Terravon\\Koral Vist\\Kopftest");
    TKopf a(QStringLiteral("Kopf"));
    a.SetStyle(hsBDG);
    a.SetVisible(false);
    a.SetTopAlign(alBottom);
    a.SetLeftAlign(alRight);
    a.SetAutoScale(false);
    a.SetWidth(1234);
    a.SetUseVerzLogo(true);
    a.SetLogoFilename(QStringLiteral("/nirgends/logo.png"));
    a.SetCompanyLine(2, QStringLiteral("Bohrfirma"));
    a.SetText(vmKarte, QStringLiteral("Lageplan"));
    a.CompanyFont(1).SetBold(true);
    a.CaptionFont().SetFontName(QStringLiteral("Times New Roman"));
    static_cast<TBoreholeDesc*>(a.BTList()[3])->ProfilText = QStringLiteral("Kleinbohrung");
    a.SetCompanyNameISOForm(QStringLiteral("Bohr GmbH"));
    a.SetCompanyNameShowLabel(false);
    LogFormSubtitle = QStringLiteral("Zweite Zeile");
    a.WriteDefaults(key);

    {
        TRegistryIniFile ini(key, KEY_READ);
        EXPECT_EQ(ini.ReadInteger("Kopf", "KopfStyle", -1), 0);
        EXPECT_EQ(ini.ReadInteger("Kopf", "KopfWidth", -1), 1234);
        EXPECT_EQ(ini.ReadString("Kopf", "KopfCompany2", ""), "Bohrfirma");
        EXPECT_EQ(ini.ReadString("Kopf", "KopfBohrpunktkarte", ""), "Lageplan");
        EXPECT_EQ(ini.ReadString("Kopf", "KopfVerzeichnisLine2", ""), "Zweite Zeile");
        EXPECT_EQ(ini.ReadString("Kopf", "BTProfil3", ""), "Kleinbohrung");
        EXPECT_EQ(ini.ReadString("Schriften", "KopfCaptionFontName", ""), "Times New Roman");
        EXPECT_FALSE(ini.ValueExists("Kopf", "KopfVerzLogo")); // empty names are not written
        EXPECT_FALSE(ini.ValueExists("Kopf", "KopfAppendix")); // labels come from the registry only
        EXPECT_FALSE(ini.SectionExists("ISO22475"));
    }
    a.WriteISOCompanyDefaults(key);

    LogFormSubtitle = QStringLiteral("anders");
    TKopf b(QStringLiteral("Kopf"));
    b.ReadDefaults(key);
    EXPECT_EQ(b.Style(), hsBDG);
    EXPECT_EQ(b.CaptionFont().FontHeight(), 33); // the style's heights take effect last
    EXPECT_EQ(b.DescFont().FontHeight(), 48);
    EXPECT_EQ(b.CaptionFont().FontName(), "Times New Roman");
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(b.TopAlign(), alBottom);
    EXPECT_EQ(b.LeftAlign(), alRight);
    EXPECT_FALSE(b.AutoScale());
    EXPECT_EQ(b.Width(), 1234);
    EXPECT_TRUE(b.UseVerzLogo());
    EXPECT_EQ(b.LogoFilename(), "/nirgends/logo.png");
    EXPECT_EQ(b.CompanyLine(2), "Bohrfirma");
    EXPECT_EQ(b.Text(vmKarte), "Lageplan");
    EXPECT_TRUE(b.CompanyFont(1).Bold());
    EXPECT_EQ(b.GetProfilText(btBP), "Kleinbohrung");
    EXPECT_EQ(LogFormSubtitle, "Zweite Zeile");
    EXPECT_EQ(b.CompanyNameISOForm(), "Bohr GmbH");
    EXPECT_FALSE(b.CompanyNameShowLabel());

    // Values a user edited by hand: an unknown style or placement keeps the current one.
    {
        TRegistryIniFile ini(key);
        ini.WriteInteger("Kopf", "KopfStyle", 7);
        ini.WriteInteger("Kopf", "KopfTop", 9);
    }
    TKopf c(QStringLiteral("Kopf"));
    c.ReadDefaults(key);
    EXPECT_EQ(c.Style(), hsTarnolt);
    EXPECT_EQ(c.TopAlign(), alTop);
}

TEST_F(TitleBlockRecord, PlaceSizeAndHits) {
    TKopf k(QStringLiteral("Kopf"));
    k.SetPaperSize(TPoint{2970, 2100});
    k.SetMargin(TRect{250, 180, 180, 100});
    struct Case {
        THeadStyle Style;
        TAlign Top, Left;
        bool Auto;
        TPoint Origin;
        int32_t W, H;
    };
    const Case cases[] = {
        {hsBDG, alTop, alLeft, true, {250, 180}, 2540, 400},
        {hsTarnolt, alBottom, alLeft, true, {250, 2100 - 100 - 261}, 2540, 261},
        {hsNewStyle, alBottom, alRight, false, {2970 - 180 - 1500, 2100 - 100 - 300}, 1500, 300},
        {hsNewStyle, alTop, alLeft, false, {250, 180}, 1500, 300},
        {hsNewStyle, alNone, alNone, false, {0, 0}, 1500, 300},    // other values put the block at 0
        {hsNewStyle, alTop, alRight, true, {250, 180}, 2540, 300}, // auto-scaled: always at the left
    };
    for (const Case& c : cases) {
        k.SetStyle(c.Style);
        k.SetTopAlign(c.Top);
        k.SetLeftAlign(c.Left);
        k.SetAutoScale(c.Auto);
        EXPECT_EQ(k.GetOrigin(), c.Origin) << int(c.Style) << " " << int(c.Top) << " " << int(c.Left);
        EXPECT_EQ(k.GetBoxWidth(), c.W);
        EXPECT_EQ(k.BoxHeight(), c.H);
        EXPECT_TRUE(k.IsHit(c.Origin));
        EXPECT_TRUE(k.IsHit(TPoint{c.Origin.X + c.W - 1, c.Origin.Y + c.H - 1}));
        EXPECT_FALSE(k.IsHit(TPoint{c.Origin.X + c.W, c.Origin.Y}));
        EXPECT_FALSE(k.IsHit(TPoint{c.Origin.X, c.Origin.Y - 1}));
    }
    // Hidden: no height, no hit, and a bottom-aligned origin at the printable bottom.
    k.SetTopAlign(alBottom);
    k.SetVisible(false);
    EXPECT_EQ(k.BoxHeight(), 0);
    EXPECT_EQ(k.GetOrigin().Y, 2000);
    EXPECT_FALSE(k.IsHit(TPoint{300, 1990}));
}

TEST_F(TitleBlockRecord, TextsByBoreholeType) {
    TKopf k(QStringLiteral("Kopf"));
    auto* bk = static_cast<TBoreholeDesc*>(k.BTList()[btBK]);
    bk->ProfilText = QStringLiteral("Profil BK");
    bk->LogFormText = QStringLiteral("Verzeichnis BK");
    LogFormSubtitle = QStringLiteral("Untertitel");
    EXPECT_EQ(k.GetProfilText(btBK), "Profil BK");
    EXPECT_EQ(k.GetProfilText(btDPH), "");
    EXPECT_EQ(k.GetLogFormText(btBK), "Untertitel"); // without the advanced texts the type does not count
    k.SetEnableAdvanced(true);
    EXPECT_EQ(k.GetLogFormText(btBK), "Verzeichnis BK");
    EXPECT_EQ(k.GetLogFormText(btDPH), "");
}

TEST_F(TitleBlockRecord, LogosFromFiles) {
    QTemporaryDir dir;
    const QString png = dir.filePath("logo.png");
    QImage img(5, 5, QImage::Format_ARGB32);
    img.fill(qRgba(10, 20, 30, 128));
    ASSERT_TRUE(img.save(png));
    TKopf k(QStringLiteral("Kopf"));
    k.SetLogoFilename(png);
    k.SetVerzLogoFilename(png);
    k.LoadLogos();
    EXPECT_EQ(k.Logo(), nullptr); // switched off
    k.SetUseLogo(true);
    k.SetUseVerzLogo(true);
    k.LoadLogos();
    ASSERT_NE(k.Logo(), nullptr);
    EXPECT_EQ(k.Logo()->AlphaFormat(), afDefined);
    ASSERT_NE(k.VerzLogo(), nullptr);
    k.SetLogoFilename(dir.filePath("fehlt.png"));
    k.LoadLogos();
    EXPECT_EQ(k.Logo(), nullptr);
}

} // namespace
} // namespace kv

namespace kv {
namespace {

TEST(TitleBlockDialog, FillAndReadDialogRoundTripAndABadWidthTakesNothing) {
    auto store = TRegistryStore::CreateMemory();
    auto old = SetRegistryStore(store);
    TKopf k(QStringLiteral("Kopf"));
    TEditHeadDialogData d;
    k.FillDialog(d);
    EXPECT_EQ(d.WidthText, "150");
    EXPECT_EQ(d.StyleIndex, hsTarnolt);
    EXPECT_EQ(d.TextList.size(), 12u);
    d.Show = false;
    d.CompanyLines[2] = QStringLiteral("Zeile 3");
    d.TheFonts[2].SetFontHeight(-51);
    d.Logo = TEditHeadDialogData::SmallLogo; // without a picture: the switch on, no logo
    d.WidthText = QStringLiteral("12,5");
    EXPECT_THROW(k.ReadDialog(d), EConvertError);
    EXPECT_TRUE(k.Visible());
    EXPECT_EQ(k.CompanyLine(2), "");
    d.WidthText = QStringLiteral("120");
    d.ObenUntenIndex = 1;
    d.TextList[1].ProfilText = QStringLiteral("Schurfprofil");
    k.ReadDialog(d);
    EXPECT_FALSE(k.Visible());
    EXPECT_EQ(k.Width(), 1200);
    EXPECT_EQ(k.TopAlign(), alBottom);
    EXPECT_EQ(k.CompanyFont(2).FontHeight(), -51);
    EXPECT_TRUE(k.UseLogo());
    EXPECT_EQ(k.Logo(), nullptr);
    EXPECT_EQ(k.GetProfilText(btTrailPit), "Schurfprofil");
    // the defaults written by the button come back through the other
    k.SaveAsDefault(d);
    TKopf other(QStringLiteral("Kopf"));
    EXPECT_EQ(other.CompanyLine(2), "Zeile 3");
    EXPECT_EQ(other.Width(), 1200);
    SetRegistryStore(old);
}

} // namespace
} // namespace kv
