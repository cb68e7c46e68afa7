/*
 * Lays out a page's title block as a list of shapes in 1/10 mm and plays that list on paper or on
 * screen, so both show the same arrangement. Draw first stores the sheet and its margins, because
 * blockLayout, GetOrigin and IsHit work from them; BDGListDraw takes its width from the caller
 * instead. Settings come from the registry in the constructor and from the project record in Load,
 * which must read the fields in the order Store writes them. The logo pictures have screen copies,
 * built on first use and dropped when a picture is replaced.
 */
#include "core/documents/title_block.h"

#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/safe_size.h"

#include <algorithm>
#include <vector>

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::AlphaFormat.Max == double(afPremultiplied) && ranges::TitleStyle.Max == double(HeadStyleCount - 1));

// --- the layout shared by paper and screen ---

namespace kopf_layout {

// TextRect and Indented are painted alike, because the indent is already worked into the fitted
// lines. Both painters switch over these kinds, so a new kind needs a case in each.
enum class TKind { Line, Frame, TextRect, Indented, Logo };

/// One drawing step in 1/10 mm relative to the block's origin. Pens are black and solid, brushes
/// clear; each line carries its paper width (1/10 mm) and its screen width (DIP).
struct TShape {
    TKind Kind = TKind::Line;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int32_t PaperWidth = 1;
    float ScreenWidth = 1;
    QString Text;
    TStreamFont Font;
    int32_t Mode = 0;    ///< TextRect and Indented: 0 vertically centred, 1 from the top, 2 top and centred
    double Indent = 0;   ///< Indented: indent of the continuation lines
    bool Second = false; ///< Logo: the layer-log logo instead of the company logo
    TTextBoxLayout Fit;  ///< TextRect and Indented: the text fitted into its cell, for both canvases
};

// The steps in painting order: a later shape covers an earlier one. Several helpers add a shape
// through another helper and then adjust Shapes.back(), so nothing may be added between the two.
struct TLayout {
    std::vector<TShape> Shapes;

    void line(double X1, double Y1, double X2, double Y2, int32_t Paper, float Screen) {
        TShape s;
        s.Kind = TKind::Line;
        s.X1 = X1, s.Y1 = Y1, s.X2 = X2, s.Y2 = Y2;
        s.PaperWidth = Paper, s.ScreenWidth = Screen;
        Shapes.push_back(std::move(s));
    }
    void frame(double X1, double Y1, double X2, double Y2, int32_t Paper, float Screen) {
        line(X1, Y1, X2, Y2, Paper, Screen);
        Shapes.back().Kind = TKind::Frame;
    }
    /// A caption in the box of its own line, set whole (HAlign 0 starts at X, 1 ends there, 2 centred on
    /// it; VAlign 0 top at Y, 1 bottom there, 2 centred on it).
    void text(double X, double Y, const QString& Text, const TStreamFont& Font, int HAlign = 0,
              int VAlign = 0) {
        // Rounded up with one unit to spare, so the box is wider than the measured text and the
        // fit has no cause to shrink it: 123.4 becomes 125.
        const double w = std::ceil(TextBoxWidth(Text, Font)) + 1, h = std::ceil(TextBoxLineHeight(Font));
        // With w = 125 and X = 1000 the box starts at 875 for HAlign 1 and at 937.5 for HAlign 2.
        const double x = HAlign == 1 ? X - w : HAlign == 2 ? X - w / 2 : X;
        const double y = VAlign == 1 ? Y - h : VAlign == 2 ? Y - h / 2 : Y;
        textRect(x, y, x + w, y + h, Text, Font, HAlign == 2 ? 2 : 1);
        // The modes offer no right alignment, so the fit made by textRect is replaced by one whose
        // lines end at the right edge.
        if (HAlign == 1) Shapes.back().Fit = rightAligned(Shapes.back());
    }
    /// A one-line fit moved to end at its box's right edge.
    static TTextBoxLayout rightAligned(const TShape& S) {
        TTextBoxFormat f = TextBoxMode(1);
        f.RightLines = true;
        return FitTextBox(S.Text, std::max(0.0, S.X2 - S.X1), std::max(0.0, S.Y2 - S.Y1), S.Font, f);
    }
    /// A text fitted into its cell (text_box.h): whole, set smaller, or cut with an ellipsis.
    void textRect(double X1, double Y1, double X2, double Y2, const QString& Text, const TStreamFont& Font,
                  const TTextBoxFormat& Format) {
        TShape s;
        s.Kind = Format.Indent != 0 ? TKind::Indented : TKind::TextRect;
        s.X1 = X1, s.Y1 = Y1, s.X2 = X2, s.Y2 = Y2;
        s.Text = Text;
        s.Font.Assign(Font);
        s.Indent = Format.Indent;
        // A cell narrower than its insets has X2 left of X1; it is fitted with width 0 instead of
        // a negative one. The fit is made here once, with the same font the shape keeps for
        // painting.
        s.Fit = FitTextBox(Text, std::max(0.0, X2 - X1), std::max(0.0, Y2 - Y1), Font, Format);
        Shapes.push_back(std::move(s));
    }
    void textRect(double X1, double Y1, double X2, double Y2, const QString& Text, const TStreamFont& Font,
                  int32_t Mode) {
        textRect(X1, Y1, X2, Y2, Text, Font, TextBoxMode(Mode));
        Shapes.back().Mode = Mode;
    }
    void indented(double X1, double Y1, double X2, double Y2, const QString& Text, const TStreamFont& Font,
                  double Indent) {
        // Lines run from the top of the cell. The indent goes into the format before the fit,
        // since it takes width from the continuation lines and so decides where they break.
        TTextBoxFormat f = TextBoxMode(1);
        f.Indent = Indent;
        textRect(X1, Y1, X2, Y2, Text, Font, f);
        Shapes.back().Mode = 1;
    }
    /// One line of a cell that ends before Right: fitted into a box one line of the font high, its top at
    /// Y (VAlign 0) or centred on Y (VAlign 2).
    void fitted(double X, double Y, double Right, const QString& Text, const TStreamFont& Font, int VAlign = 0) {
        // The height comes from the font and not from the cell, so the text keeps its place
        // whatever the cell's height. With a line height of 40, VAlign 2 on Y = 90 gives a box
        // from 70 to 110.
        const double h = TextBoxLineHeight(Font);
        const double top = VAlign == 2 ? Y - h / 2 : Y;
        textRect(X, top, Right, top + h, Text, Font, 1);
    }
    void logo(double X1, double Y1, double X2, double Y2, bool Second) {
        TShape s;
        s.Kind = TKind::Logo;
        s.X1 = X1, s.Y1 = Y1, s.X2 = X2, s.Y2 = Y2;
        s.Second = Second;
        Shapes.push_back(std::move(s));
    }
};

/// Text extents in 1/10 mm.
class TMeasure {
public:
    virtual ~TMeasure() = default;
    // The layouts ask for text extents through this interface and so need no canvas. Both results
    // are in 1/10 mm, the unit of the shapes.
    virtual double Width(const TStreamFont& Font, const QString& Text) = 0;
    virtual double Height(const TStreamFont& Font, const QString& Text) = 0;
};

} // namespace kopf_layout

using namespace kopf_layout;

namespace {

// Name endings of the title texts in the registry, index for index with FTexte, which is itself
// indexed by the view. The order must therefore stay that of the view values. For a block named
// "Kopf1" the first title is kept as "Kopf1Profil".
const std::array<const char*, 7> TitleIdents = {"Profil",  "Verzeichnis",    "Ausbau",   "Schnitt",
                                                "Legende", "Bohrpunktkarte", "Zeichnung"};

int32_t r32(double V) {
    return Round32(V);
}

/// Texts measured as the cells' text boxes measure them: the same on paper and on screen, so that both
/// place every label and cell alike.
class TFontMeasure : public TMeasure {
public:
    double Width(const TStreamFont& Font, const QString& Text) override { return TextBoxWidth(Text, Font); }
    // The text is ignored: an empty string has the height of a full line, which keeps the rows of
    // empty entries open.
    double Height(const TStreamFont& Font, const QString&) override { return TextBoxLineHeight(Font); }
};

TD2DPoint2F dip(double X, double Y) {
    return {MM10ToDIP(static_cast<float>(X)), MM10ToDIP(static_cast<float>(Y))};
}

TD2DRectF dipRect(const TShape& S) {
    return {MM10ToDIP(static_cast<float>(S.X1)), MM10ToDIP(static_cast<float>(S.Y1)),
            MM10ToDIP(static_cast<float>(S.X2)), MM10ToDIP(static_cast<float>(S.Y2))};
}

/// Restores the render target's transform when it goes out of scope.
class TTransformKeeper {
public:
    // Must be made before the transform is changed, as it saves the one in force at that moment.
    // The destructor puts it back on an exception too. The render target is held by reference and
    // has to outlive the keeper.
    explicit TTransformKeeper(TD2DRenderTarget& RT) : FTarget(RT), FSaved(RT.GetTransform()) {}
    ~TTransformKeeper() { FTarget.SetTransform(FSaved); }
    TTransformKeeper(const TTransformKeeper&) = delete;
    TTransformKeeper& operator=(const TTransformKeeper&) = delete;
    const TD2DMatrix3x2F& Saved() const { return FSaved; }

private:
    TD2DRenderTarget& FTarget;
    TD2DMatrix3x2F FSaved;
};

// Works on a copy, so the block's own caption font stays as it is. A Height of 0 or less keeps the
// height of the source font: the new style's title uses that, the other bold titles ask for 55.
TStreamFont boldCopy(const TStreamFont& Font, int32_t Height) {
    TStreamFont f;
    f.Assign(Font);
    f.SetBold(true);
    if (Height > 0) f.SetFontHeight(Height);
    return f;
}

} // namespace

// --- construction ---

TKopf::TKopf(const QString& Name) {
    FTopAlign = alTop;
    FLeftAlign = alLeft;
    FAutoScale = true;
    for (auto& f : FFirmenFonts)
        f = std::make_unique<TStreamFont>();
    FCaptionFont = std::make_unique<TStreamFont>();
    FDescFont = std::make_unique<TStreamFont>();
    // The fonts have to exist by now, or SetStyle would skip their heights. The heights assigned
    // further down reach the fonts through the SetStyle call that ends ReadDefaults.
    SetStyle(hsTarnolt);
    FUseLogo = false;
    FSmallLogo = true;
    FName = Name.isEmpty() ? QStringLiteral("Kopf1") : Name;
    FWidth = 1500;
    fBoxTextAlign = taNone;
    fTrnBoxHeight = 266;
    FVisible = true;
    FTexte = {QStringLiteral("Zeichnerische Darstellung von Bohrprofilen"),
              QStringLiteral("Schichtenverzeichnis"),
              QStringLiteral("Ausbauskizze"),
              QStringLiteral("Profilschnitt - Bohrprofile"),
              QStringLiteral("Legende und Zeichenerklärung"),
              QStringLiteral("Bohrpunktkarte"),
              QStringLiteral("Zeichnung")};
    fTextAppendix = QStringLiteral("Anlage");
    fClient = QStringLiteral("Auftraggeber: ");
    fTNCaptionFontHeight = 40;
    fTNDescFontHeight = 33;
    fBDGCaptionFontHeight = 33;
    fBDGDescFontHeight = 48;
    FBTList = std::make_unique<TObjectList>(true, 12);
    // One entry for each type value from 0 to 11, at the index of its value. The texts start empty
    // and are filled by ReadDefaults, which uses the index in the registry names.
    for (int i = 0; i < 12; ++i)
        FBTList->Add(new TBoreholeDesc(static_cast<TBoreholeType>(i), QString(), QString()));
    FCompanyNameShowLabel = true;
    FCompanyNameISOForm = QStringLiteral("Terravon Software");
    FCompanyNameUseDefaultFont = true;
    FCompanyNameFont = std::make_unique<TStreamFont>();
    // Runs after the assignments above: the name is the prefix of the registry values, many of the
    // members serve as fallbacks, and the fonts and the list are filled in place. LoadLogos comes
    // last because it needs the file names and switches read here.
    ReadDefaults(RegistryKey);
    LoadLogos();
}

TKopf::~TKopf() = default;

// Changing the style also overwrites the heights of the caption and description fonts with those
// kept for that style. Their other attributes stay. Tarnolt and the new style share one pair of
// heights, BDG has its own.
void TKopf::SetStyle(THeadStyle Value) {
    FStyle = Value;
    if (!FCaptionFont || !FDescFont) return;
    if (Value == hsTarnolt || Value == hsNewStyle) {
        FCaptionFont->SetFontHeight(fTNCaptionFontHeight);
        FDescFont->SetFontHeight(fTNDescFontHeight);
    } else if (Value == hsBDG) {
        FCaptionFont->SetFontHeight(fBDGCaptionFontHeight);
        FDescFont->SetFontHeight(fBDGDescFontHeight);
    }
}

int32_t TKopf::StyleFontHeight(bool BDG, bool Caption) const {
    if (BDG) return Caption ? fBDGCaptionFontHeight : fBDGDescFontHeight;
    return Caption ? fTNCaptionFontHeight : fTNDescFontHeight;
}

// Takes ownership; null removes the logo. The screen copy belongs to the old picture and must go
// with it, else the screen would go on showing that one while paper shows the new one.
void TKopf::SetLogo(std::unique_ptr<TMyBitmap> Value) {
    FLogo = std::move(Value);
    FD2Logo.reset();
}

void TKopf::SetVerzLogo(std::unique_ptr<TMyBitmap> Value) {
    FVerzLogo = std::move(Value);
    FD2VerzLogo.reset();
}

// Null is ignored and the present font kept, because Store, Load and the defaults use this font
// without a test.
void TKopf::SetCompanyNameFont(std::unique_ptr<TStreamFont> Value) {
    if (Value) FCompanyNameFont = std::move(Value);
}

// Drops the copies but not the pictures they were made from; the next painting on screen builds
// them again.
void TKopf::releaseScreenLogos() {
    FD2Logo.reset();
    FD2VerzLogo.reset();
}

// --- geometry and queries ---

int32_t TKopf::GetBoxHeight() const {
    // A hidden block takes no height, whatever its style, so an origin at the bottom margin then
    // has nothing to subtract for it.
    if (!FVisible) return 0;
    switch (FStyle) {
    case hsBDG:
        return 400;
    // The configured height is cut down, not rounded: 266 gives 29 * 9 = 261.
    case hsTarnolt:
        // in whole ninths: the rows of the classic block, on paper and on screen
        return (fTrnBoxHeight / 9) * 9;
    case hsNewStyle:
        return 300;
    }
    return 0;
}

// Answers for the sheet and margins of the last Draw that found the block visible. BlockRect is
// the query for another sheet.
int32_t TKopf::GetBoxWidth() const {
    return boxWidthOn(FPaperSize, FMargin);
}

int32_t TKopf::boxWidthOn(TPoint APaperSize, const TRect& AMargin) const {
    // in 64 bits: the sheet and its margins come from the page setup as a damaged file gives them
    if (FAutoScale) return Clamp32(int64_t{APaperSize.X} - AMargin.Left - AMargin.Right);
    return FWidth;
}

TPoint TKopf::GetOrigin() const {
    return originOn(FPaperSize, FMargin);
}

// With automatic width the block fills the space between the margins, so the horizontal alignment
// has no say and it starts at the left margin. Otherwise, on a sheet 2100 wide with a right margin
// of 100, a right-aligned block of 1500 starts at 500.
TPoint TKopf::originOn(TPoint APaperSize, const TRect& AMargin) const {
    TPoint p;
    if (FTopAlign == alTop)
        p.Y = AMargin.Top;
    else if (FTopAlign == alBottom)
        p.Y = Clamp32(int64_t{APaperSize.Y} - AMargin.Bottom - GetBoxHeight());
    if (FAutoScale || FLeftAlign == alLeft)
        p.X = AMargin.Left;
    else if (FLeftAlign == alRight)
        p.X = Clamp32(int64_t{APaperSize.X} - AMargin.Right - boxWidthOn(APaperSize, AMargin));
    return p;
}

// Computed from the arguments alone, without touching the stored sheet, so it can be asked before
// anything is drawn. A hidden block gives an empty rectangle.
TRect TKopf::BlockRect(TPoint APaperSize, const TRect& AMargin) const {
    if (!FVisible) return TRect{};
    const TPoint o = originOn(APaperSize, AMargin);
    return TRect{o.X, o.Y, Clamp32(int64_t{o.X} + boxWidthOn(APaperSize, AMargin)),
                 Clamp32(int64_t{o.Y} + GetBoxHeight())};
}

// The left and top edges belong to the block, the right and bottom ones do not. The place tested
// is that of the sheet stored by Draw, so the answer follows what was last painted.
bool TKopf::IsHit(TPoint P) const {
    if (!FVisible) return false;
    const TPoint o = GetOrigin();
    return P.X >= o.X && P.X < o.X + GetBoxWidth() && P.Y >= o.Y && P.Y < o.Y + GetBoxHeight();
}

// The first entry of the wanted type decides. Entries are matched by their type and not by their
// index, and a type without an entry gives an empty text.
QString TKopf::GetProfilText(TBoreholeType AType) const {
    for (TObject* o : *FBTList)
        if (auto* d = dynamic_cast<TBoreholeDesc*>(o); d && d->BT == AType) return d->ProfilText;
    return QString();
}

// Without the advanced texts one subtitle serves all borehole types, and the list is not searched.
QString TKopf::GetLogFormText(TBoreholeType AType) const {
    if (!FEnableAdvanced) return LogFormSubtitle;
    for (TObject* o : *FBTList)
        if (auto* d = dynamic_cast<TBoreholeDesc*>(o); d && d->BT == AType) return d->LogFormText;
    return QString();
}

// The advanced texts replace the title in two views, the log sheet and the profile; the other
// views keep their entry of FTexte. A view value beyond the seven titles yields an empty title
// instead of reading past the array.
QString TKopf::titleText(const THeadInfo& Info) const {
    if (FEnableAdvanced && Info.Ansicht == vmVerzeichnis) return GetLogFormText(Info.BoreholeType);
    if (FEnableAdvanced && Info.Ansicht == vmProfil) return GetProfilText(Info.BoreholeType);
    return Info.Ansicht < FTexte.size() ? FTexte[Info.Ansicht] : QString();
}

// Differs from titleText: with the advanced texts on, the BDG form shows the profile text of the
// borehole type in whatever view it is drawn.
QString TKopf::bdgTitleText(const THeadInfo& Info) const {
    if (FEnableAdvanced) return GetProfilText(Info.BoreholeType);
    return Info.Ansicht < FTexte.size() ? FTexte[Info.Ansicht] : QString();
}

// Both pictures are dropped before their switches are looked at, so a logo that is switched off,
// or whose file cannot be read, ends as null and not as the previous picture.
void TKopf::LoadLogos() {
    FLogo.reset();
    if (FUseLogo) {
        auto b = std::make_unique<TMyBitmap>();
        if (b->LoadFromFile(FLogoFilename)) FLogo = std::move(b);
    }
    FVerzLogo.reset();
    if (FUseVerzLogo) {
        auto b = std::make_unique<TMyBitmap>();
        if (b->LoadFromFile(FVerzLogoFilename)) FVerzLogo = std::move(b);
    }
    releaseScreenLogos();
}

// --- record ---

void TKopf::writeLogo(TStream& S, const TMyBitmap* Logo) {
    // A flag comes first, and for a null logo it is the whole record. The alpha byte follows the
    // picture in formats from 7.1 on; readLogo tests the same flag, since one byte too many or too
    // few would shift every later field.
    S.WriteBool(Logo != nullptr);
    if (!Logo) return;
    Logo->WriteData(S);
    if (FileAtLeast71) S.WriteByte(Logo->AlphaFormat());
}

void TKopf::readLogo(TStream& S, std::unique_ptr<TMyBitmap>& Logo) {
    // The old picture goes first and the new one is handed over when it has been read completely.
    // If reading throws, Logo stays null and holds no half-read picture.
    Logo.reset();
    if (!S.ReadBool()) return;
    auto b = std::make_unique<TMyBitmap>();
    b->ReadData(S);
    // Files without this byte leave the new bitmap at its default, afIgnored, so their logos are
    // drawn opaque.
    if (FileAtLeast71) {
        b->SetAlphaFormat(static_cast<TAlphaFormat>(ReadHeldKind(S, ranges::AlphaFormat, afIgnored)));
    }
    Logo = std::move(b);
}

// The order, widths and format conditions must match Load field by field, because the record
// carries no field names. Row labels such as fDatum, the Tarnolt box height and the font heights
// kept per style are not written; they stay as the registry gave them.
void TKopf::Store(TStream& S) {
    if (!FileAtLeast30) return;
    S.WriteBool(FVisible);
    S.WriteByte(FTopAlign);
    S.WriteByte(FLeftAlign);
    S.WriteBool(FAutoScale);
    S.WriteBool(FUseLogo);
    S.WriteBool(FSmallLogo);
    // From 6.0 on the pictures themselves are in the record and the file names are not. Older
    // formats have the names alone, from which Load fetches the pictures again.
    if (FileAtLeast60) {
        S.WriteBool(FUseVerzLogo);
        writeLogo(S, FLogo.get());
        writeLogo(S, FVerzLogo.get());
    } else {
        WriteStr(S, FLogoFilename);
        WriteStr(S, FVerzLogoFilename);
    }
    S.WriteByte(FStyle);
    S.WriteInt32(FWidth);
    for (const QString& s : FFirmenName)
        WriteStr(S, s);
    // Six titles belong to every format written here; the seventh exists from 5.0 on and is
    // therefore written apart.
    for (int i = 0; i < 6; ++i)
        WriteStr(S, FTexte[i]);
    if (FileAtLeast50) WriteStr(S, FTexte[6]);
    WriteStr(S, LogFormSubtitle);
    FCaptionFont->Store(S);
    FDescFont->Store(S);
    S.WriteBool(FEnableAdvanced);
    for (const auto& f : FFirmenFonts)
        f->Store(S);
    if (FileAtLeast64) {
        WriteStr(S, FCompanyNameISOForm);
        S.WriteBool(FCompanyNameShowLabel);
        S.WriteBool(FCompanyNameUseDefaultFont);
        FCompanyNameFont->Store(S);
    }
}

void TKopf::Load(TStream& S) {
    // Nothing is read from formats before 3.0, as Store writes nothing there, and the block keeps
    // its present settings.
    if (!FileAtLeast30) return;
    FVisible = S.ReadBool();
    // The alignments are stored as single bytes, so the width has to be given; the plain call
    // below for FWidth reads a full int32.
    FTopAlign = static_cast<TAlign>(ReadHeldWhole(S, ranges::TitleAlign, TStored::Byte));
    FLeftAlign = static_cast<TAlign>(ReadHeldWhole(S, ranges::TitleAlign, TStored::Byte));
    FAutoScale = S.ReadBool();
    FUseLogo = S.ReadBool();
    FSmallLogo = S.ReadBool();
    if (FileAtLeast60) {
        FUseVerzLogo = S.ReadBool();
        readLogo(S, FLogo);
        readLogo(S, FVerzLogo);
    } else {
        ReadStr(S, FileAtLeast70, FLogoFilename);
        ReadStr(S, FileAtLeast70, FVerzLogoFilename);
    }
    // Set directly and not through SetStyle: the two fonts read below bring their own heights from
    // the record, and these may differ from the ones kept for the style.
    FStyle = static_cast<THeadStyle>(ReadCheckedWhole(S, ranges::TitleStyle, TStored::Byte));
    FWidth = ReadHeldWhole(S, ranges::Extent);
    for (QString& s : FFirmenName)
        ReadStr(S, FileAtLeast70, s);
    for (int i = 0; i < 6; ++i)
        ReadStr(S, FileAtLeast70, FTexte[i]);
    if (FileAtLeast50) ReadStr(S, FileAtLeast70, FTexte[6]);
    ReadStr(S, FileAtLeast70, LogFormSubtitle);
    FCaptionFont->Load(S);
    FDescFont->Load(S);
    FEnableAdvanced = S.ReadBool();
    for (auto& f : FFirmenFonts)
        f->Load(S);
    if (FileAtLeast64) {
        ReadStr(S, FileAtLeast70, FCompanyNameISOForm);
        FCompanyNameShowLabel = S.ReadBool();
        FCompanyNameUseDefaultFont = S.ReadBool();
        FCompanyNameFont->Load(S);
    }
    // readLogo replaces the pictures without touching the screen copies, so they have to be
    // released here. LoadLogos does the same at its end.
    if (!FileAtLeast60)
        LoadLogos(); // older files name the logo files; the pictures are taken from them when they can be
    else
        releaseScreenLogos();
}

// --- registry defaults ---

void TKopf::WriteDefaults(const QString& Key) {
    TRegistryIniFile ini(Key);
    TRegistryUpdate batch(ini.RegIniFile().StorePtr());
    const QString sec = QString::fromLatin1(KopfSection);
    // The block's name goes in front of the value names, so blocks with different names keep
    // separate settings in one section. The borehole texts below are written without it and are
    // shared by them.
    auto id = [this](const QString& Suffix) { return FName + Suffix; };
    ini.WriteBool(sec, id("Visible"), FVisible);
    ini.WriteInteger(sec, id("Left"), FLeftAlign);
    ini.WriteInteger(sec, id("Top"), FTopAlign);
    ini.WriteBool(sec, id("AutoScale"), FAutoScale);
    ini.WriteBool(sec, id("UseLogo"), FUseLogo);
    ini.WriteBool(sec, id("UseVerzLogo"), FUseVerzLogo);
    ini.WriteBool(sec, id("SmallLogo"), FSmallLogo);
    // An empty name is not written, so a file name saved earlier stays in the registry.
    if (!FLogoFilename.isEmpty()) ini.WriteString(sec, id("Logo"), FLogoFilename);
    if (!FVerzLogoFilename.isEmpty()) ini.WriteString(sec, id("VerzLogo"), FVerzLogoFilename);
    ini.WriteInteger(sec, id("Style"), FStyle);
    ini.WriteInteger(sec, id("Width"), FWidth);
    for (int i = 0; i < 4; ++i)
        ini.WriteString(sec, id("Company" + QString::number(i)), FFirmenName[i]);
    for (int i = 0; i < 7; ++i)
        ini.WriteString(sec, id(QString::fromLatin1(TitleIdents[i])), FTexte[i]);
    ini.WriteString(sec, id("VerzeichnisLine2"), LogFormSubtitle);
    // The number in the value name is the index in the list. ReadDefaults counts the same way, so
    // the order of the entries ties the texts to their types.
    for (int i = 0; i < FBTList->Count(); ++i) {
        const auto* d = FBTList->ItemAs<TBoreholeDesc>(i);
        if (!d) continue;
        ini.WriteString(sec, "BTProfil" + QString::number(i), d->ProfilText);
        ini.WriteString(sec, "BTLogForm" + QString::number(i), d->LogFormText);
    }
    FCaptionFont->WriteToIniFile(ini, id("CaptionFont"));
    FDescFont->WriteToIniFile(ini, id("DescFont"));
    for (int i = 0; i < 4; ++i)
        FFirmenFonts[i]->WriteToIniFile(ini, id("FF" + QString::number(i)));
    batch.Commit();
}

// The company name of the ISO form has a section of its own, and its value names lack the block's
// name: blocks with different names share it. ReadDefaults reads it along with the rest.
void TKopf::WriteISOCompanyDefaults(const QString& Key) {
    TRegistryIniFile ini(Key);
    TRegistryUpdate batch(ini.RegIniFile().StorePtr());
    const QString sec = QString::fromLatin1(ISO22475Section);
    ini.WriteString(sec, QStringLiteral("Firmenname"), FCompanyNameISOForm);
    ini.WriteBool(sec, QStringLiteral("Label"), FCompanyNameShowLabel);
    ini.WriteBool(sec, QStringLiteral("Standardschrift"), FCompanyNameUseDefaultFont);
    FCompanyNameFont->WriteToIniFile(ini, QStringLiteral("ISOCompanyName"));
    batch.Commit();
}

void TKopf::ReadDefaults(const QString& Key) {
    TRegistryIniFile ini(Key, KEY_READ);
    const QString sec = QString::fromLatin1(KopfSection);
    auto id = [this](const QString& Suffix) { return FName + Suffix; };
    // One limit for the length of the texts read here.
    const qsizetype maxText = ranges::SettingText.MaxWhole();
    for (int i = 0; i < 7; ++i)
        FTexte[i] = ini.ReadText(sec, id(QString::fromLatin1(TitleIdents[i])), FTexte[i], maxText);
    LogFormSubtitle = ini.ReadText(sec, id("VerzeichnisLine2"), LogFormSubtitle, maxText);
    fTextAppendix = ini.ReadText(sec, id("Appendix"), fTextAppendix, maxText);
    fClient = ini.ReadText(sec, id("Client"), fClient, maxText);
    // From here to the borehole label the fallbacks are fixed texts, not the present values: a
    // missing entry resets the label instead of keeping it.
    fBearbeiter = ini.ReadText(sec, id("Bearbeiter"), QStringLiteral("Bearb.: "), maxText);
    fDatum = ini.ReadText(sec, id("Datum"), QStringLiteral("Datum: "), maxText);
    fProjekt = ini.ReadText(sec, id("Projekt"), QStringLiteral("Projekt:"), maxText);
    fProjektNr = ini.ReadText(sec, id("ProjektNr"), QStringLiteral("Projektnummer: "), maxText);
    fSchnitt = ini.ReadText(sec, id("Profilschnitt"), QStringLiteral("Schnitt: "), maxText);
    fKarte = ini.ReadText(sec, id("Lageplan"), QStringLiteral("Karte: "), maxText);
    fBohrung = ini.ReadText(sec, id("Bohrung"), QStringLiteral("Bohrung/Schurf: "), maxText);
    FVisible = ini.ReadBool(sec, id("Visible"), FVisible);
    FLeftAlign = static_cast<TAlign>(ini.ReadChoice(sec, id("Left"), FLeftAlign, ranges::TitleAlign));
    FTopAlign = static_cast<TAlign>(ini.ReadChoice(sec, id("Top"), FTopAlign, ranges::TitleAlign));
    FAutoScale = ini.ReadBool(sec, id("AutoScale"), FAutoScale);
    FUseLogo = ini.ReadBool(sec, id("UseLogo"), FUseLogo);
    FUseVerzLogo = ini.ReadBool(sec, id("UseVerzLogo"), FUseVerzLogo);
    FSmallLogo = ini.ReadBool(sec, id("SmallLogo"), FSmallLogo);
    FLogoFilename = ini.ReadText(sec, id("Logo"), FLogoFilename, maxText);
    FVerzLogoFilename = ini.ReadText(sec, id("VerzLogo"), FVerzLogoFilename, maxText);
    static_assert(HeadStyleCount - 1 == static_cast<int>(ranges::TitleStyle.Max));
    // Takes the style, but with the heights known so far. The heights for the styles are read a
    // few lines below and applied by the second call at the end.
    SetStyle(static_cast<THeadStyle>(ini.ReadChoice(sec, id("Style"), FStyle, ranges::TitleStyle)));
    FWidth = ini.ReadWhole(sec, id("Width"), FWidth, ranges::Extent);
    fBoxTextAlign = ini.ReadChoice(sec, id("CaptTextAlign"), fBoxTextAlign, ranges::TitleBoxTextAlign);
    fTrnBoxHeight = ini.ReadWhole(sec, id("TrnBoxHeight"), fTrnBoxHeight, ranges::Extent);
    fTNCaptionFontHeight = ini.ReadWhole(sec, id("TrnCaptFontSize"), fTNCaptionFontHeight, ranges::FontHeight);
    fTNDescFontHeight = ini.ReadWhole(sec, id("TrnDescFontSize"), fTNDescFontHeight, ranges::FontHeight);
    fBDGCaptionFontHeight = ini.ReadWhole(sec, id("BDGCaptFontSize"), fBDGCaptionFontHeight, ranges::FontHeight);
    fBDGDescFontHeight = ini.ReadWhole(sec, id("BDGDescFontSize"), fBDGDescFontHeight, ranges::FontHeight);
    for (int i = 0; i < 4; ++i)
        FFirmenName[i] = ini.ReadText(sec, id("Company" + QString::number(i)), FFirmenName[i], maxText);
    // The entries are changed in place, so the list must have been filled before; types and order
    // stay as they are.
    for (int i = 0; i < FBTList->Count(); ++i) {
        auto* d = FBTList->ItemAs<TBoreholeDesc>(i);
        if (!d) continue;
        d->ProfilText = ini.ReadText(sec, "BTProfil" + QString::number(i), d->ProfilText, maxText);
        d->LogFormText = ini.ReadText(sec, "BTLogForm" + QString::number(i), d->LogFormText, maxText);
    }
    const QString iso = QString::fromLatin1(ISO22475Section);
    // The fallback is the prompt text and not the present name, so a name held in memory is lost
    // when the registry has no entry.
    FCompanyNameISOForm = ini.ReadText(iso, QStringLiteral("Firmenname"), CompanyNamePrompt(), maxText);
    FCompanyNameShowLabel = ini.ReadBool(iso, QStringLiteral("Label"), true);
    FCompanyNameUseDefaultFont = ini.ReadBool(iso, QStringLiteral("Standardschrift"), true);
    FCompanyNameFont->ReadFromIniFile(ini, QStringLiteral("ISOCompanyName"));
    FCaptionFont->ReadFromIniFile(ini, id("CaptionFont"));
    FDescFont->ReadFromIniFile(ini, id("DescFont"));
    for (int i = 0; i < 4; ++i)
        FFirmenFonts[i]->ReadFromIniFile(ini, id("FF" + QString::number(i)));
    // Needed once more after the heights and the fonts have been read: the height kept for the
    // style then replaces the one that came with the stored font.
    SetStyle(FStyle);
}

// --- layouts ---

TLayout TKopf::blockLayout(const THeadInfo& Info, TMeasure& M) const {
    // Adds shapes relative to the block's own corner and draws nothing. The width comes from the
    // stored sheet and margins, so the caller must set those first.
    TLayout L;
    const TStreamFont& cap = *FCaptionFont;
    const TStreamFont& desc = *FDescFont;
    const double W = GetBoxWidth();
    // Company lines: beside a small logo, else from the left edge; a big logo leaves no room for them.
    // A line wider than its cell (up to CellRight) is set smaller.
    auto companyLines = [&](double SmallLogoWidth, double CellRight) {
        if (logoDrawn() && !FSmallLogo) return;
        // A small logo 261 wide puts the lines at 281; without a logo they start at 20.
        const double x = logoDrawn() ? SmallLogoWidth + 20 : 20;
        double y = 20;
        for (int i = 0; i < 4; ++i) {
            L.fitted(x, y, CellRight - 10, FFirmenName[i], *FFirmenFonts[i]);
            // Moves on by the full line height of the font, even when the name was empty or had to
            // be set smaller, so a line's place does not depend on the texts above it.
            y += M.Height(*FFirmenFonts[i], FFirmenName[i]);
        }
    };

    switch (FStyle) {
    case hsBDG: {
        const int32_t H = 400;
        // in double: the box width follows the sheet and its margins as a damaged file gives them
        const double w = GetBoxWidth();
        // Splits the width at 8.7 of 13.7 parts: a block 1800 wide has its dividing line at 1143.
        // The result is rounded so that frame, captions and cells start from one whole position.
        const double c = r32(w / 13.7 * 8.7);
        const int32_t e = H / 4;
        L.frame(0, 0, w, H, 3, 1.0f);
        L.line(c, 0, c, H, 3, 0.5f);
        // Starts at the dividing line, not at the left edge: the left column keeps its two upper
        // rows as one cell for the title.
        L.line(c, e, w, e, 3, 0.5f);
        L.line(0, 2 * e, w, 2 * e, 3, 0.5f);
        L.line(0, 3 * e, w, 3 * e, 3, 0.5f);
        const QString projekt = QStringLiteral("Projekt:");
        // The label of the last row on the left follows the view, with the borehole label for
        // views other than section and map. The value beside it is Info.Bohrung in each case.
        const QString rowLabel = Info.Ansicht == vmSchnitt ? fSchnitt
                                 : Info.Ansicht == vmKarte ? fKarte
                                                           : fBohrung;
        L.text(10, 2 * e + 10, projekt, cap);
        L.text(10, 3 * e + 10, rowLabel, cap);
        L.text(c + 10, 10, fTextAppendix, cap);
        L.text(c + 10, e + 10, fDatum, cap);
        L.text(c + 10, 2 * e + 10, fProjektNr, cap);
        L.text(c + 10, 3 * e + 10, fBearbeiter, cap);
        // every text set smaller where it would run out of its cell
        const QString title = bdgTitleText(Info);
        L.textRect(30, 10, c - 30, 2 * e - 10, title, boldCopy(cap, 55), 0);
        // A label starts 10 inside its cell and its value 30 plus the label's width, which leaves
        // a gap of 20. A label 120 wide in the right column ends at c + 130 and its value starts
        // at c + 150.
        auto lw = [&](const QString& Label) { return r32(M.Width(cap, Label)); };
        auto value = [&](double X1, double Y1, double X2, double Y2, const QString& Text) {
            L.textRect(X1, Y1, X2, Y2, Text, desc, 0);
        };
        value(lw(projekt) + 30, 2 * e, c - 20, 3 * e, Info.Projekt);
        value(lw(rowLabel) + 30, 3 * e, c - 20, (H / 4) * 4, Info.Bohrung);
        value(c + 30 + lw(fTextAppendix), 0, w - 20, e, Info.Anlage);
        value(c + 30 + lw(fDatum), e, w - 20, 2 * e, Info.Datum);
        value(c + 30 + lw(fProjektNr), 2 * e, w - 20, 3 * e, Info.ProjektNr);
        value(c + 30 + lw(fBearbeiter), 3 * e, w - 20, (H / 4) * 4, Info.Bearbeiter);
        break;
    }
    case hsTarnolt: {
        // the box in whole ninths, its columns in whole sixths: paper and screen place every line and
        // word alike
        const double H = GetBoxHeight();
        // Both steps are cut to whole units. A width of 1805 gives columns of 300, and the 5 left
        // over widen the last column, because the frame and the row lines run to W.
        const double r = std::floor(W / 6);
        const double s = std::floor(H / 9);
        const double h = r32(M.Height(desc, fTextAppendix));
        // Added before the frame and the lines, so these are painted over the picture's edges. A
        // small logo gets a square as high as the block, a big one the whole left column.
        if (logoDrawn()) L.logo(0, 0, FSmallLogo ? H : 2 * r, H, false);
        L.frame(0, 0, W, H, 3, 2.0f);
        L.line(2 * r, 0, 2 * r, H, 3, 1.0f);
        L.line(4 * r, 0, 4 * r, H, 3, 1.0f);
        L.line(5 * r, 7 * s, 5 * r, H, 3, 1.0f);
        L.line(4 * r, 2 * s, W, 2 * s, 3, 1.0f);
        L.line(4 * r, 5 * s, W, 5 * s, 3, 1.0f);
        L.line(4 * r, 7 * s, W, 7 * s, 3, 1.0f);
        companyLines(H, 2 * r);
        // every text set smaller where it would run out of its cell
        const QString title = titleText(Info);
        L.textRect(2 * r + 20, 20, 4 * r - 20, H - 10, title, cap, fBoxTextAlign);
        const double x0 = 4 * r + 20;
        // The space above a text centred in a row two ninths high: with s = 29 and h = 40 it is
        // (58 - 40) / 2 = 9. The higher rows use the same distance from their top line, so their
        // first lines sit alike.
        const double y = std::trunc((2 * s - h) / 2);
        auto line = [&](double X, double Y, double Right, const QString& Text) {
            L.fitted(X, Y, Right - 10, Text, desc);
        };
        // Label and value are one text here, so they are set smaller together when the cell is too
        // narrow. The project below is split, because its value may run over several lines beside
        // the label.
        line(x0, y, W, fTextAppendix + ' ' + Info.Anlage);
        L.text(x0, y + 2 * s, fProjekt, desc);
        const double lw = r32(M.Width(desc, fProjekt));
        // the project's lines end short of the cell's foot
        L.textRect(x0 + lw, y + 2 * s, W - 10, 5 * s - 5, Info.Projekt, desc, 1);
        line(x0, y + 5 * s, W, fClient + Info.Client);
        line(x0, y + 7 * s, 5 * r, fBearbeiter + Info.Bearbeiter);
        // x0 + r is 5 * r + 20, the usual inset measured from the line that halves the last row.
        line(x0 + r, y + 7 * s, W, fDatum + Info.Datum);
        break;
    }
    case hsNewStyle: {
        constexpr double H = 300, Band = 240, Row = Band / 4, Inset = 10;
        // With a width of 1800 the first column ends at 688, and the second takes two thirds of
        // the remaining 1112 and ends at 1429. Row is 60, and the title has the band from 240 to
        // 300 at the foot.
        const double g = r32(W / 2.618);
        const double p = g + r32((W - g) / 3 * 2);
        if (logoDrawn()) L.logo(0, 0, FSmallLogo ? Band : g, Band, false);
        L.frame(0, 0, W, H, 3, 1.3f);
        L.line(g, 0, g, Band, 2, 1.0f);
        L.line(p, 0, p, Band, 2, 1.0f);
        L.line(0, Band, W, Band, 2, 1.0f);
        L.line(p, Row, W, Row, 2, 1.0f);
        L.line(p, 3 * Row, W, 3 * Row, 2, 1.0f);
        L.line(g, 2 * Row, W, 2 * Row, 2, 1.0f);
        companyLines(Band, g);
        // every text set smaller where it would run out of its cell
        const QString title = titleText(Info);
        // Height 0 keeps the caption font's own height; the title differs from it in being bold.
        const TStreamFont bold = boldCopy(cap, 0);
        TTextBoxFormat centred;
        centred.CentreLines = true;
        L.textRect(Inset, Band, W - Inset, H, title, bold, centred);
        const QString right[3] = {fTextAppendix + ' ' + Info.Anlage, fDatum + Info.Datum,
                                  fBearbeiter + Info.Bearbeiter};
        // The entries are centred on the three upper rows of the right column, at 30, 90 and 150.
        for (int i = 0; i < 3; ++i)
            L.fitted(p + Inset, i * Row + Row / 2, W - Inset, right[i], desc, 2);
        const QString middle[2] = {fProjekt + ' ' + Info.Projekt, fClient + ' ' + Info.Client};
        for (int i = 0; i < 2; ++i) {
            // The middle column has two cells of two rows each, starting at 0 and 120.
            const double top = i * 2 * Row;
            // from the row's first text line down to the cell's foot
            const double line = TextBoxLineHeight(desc);
            const double y = top + std::max(0.0, (Row - line) / 2);
            L.indented(g + Inset, y, p - Inset, top + 2 * Row - Inset / 2, middle[i], desc, 20);
        }
        break;
    }
    }
    return L;
}

// The form's head on the log-sheet pages: a fixed height of 400 and a dividing line fixed at 1120,
// while the right column takes what Width leaves. It depends neither on the block's style nor on
// its visibility or alignment.
TLayout TKopf::listLayout(const THeadInfo& Info, int32_t PageNo, double Width, TMeasure& M) const {
    TLayout L;
    const TStreamFont& cap = *FCaptionFont;
    const TStreamFont& desc = *FDescFont;
    const double W = Width;
    L.frame(0, 0, W, 400, 3, 1.0f);
    L.line(1120, 0, 1120, 400, 3, 0.5f);
    L.line(1120, 100, W, 100, 3, 0.5f);
    L.line(0, 200, W, 200, 3, 0.5f);
    L.line(0, 300, W, 300, 3, 0.5f);
    const QString projekt = QStringLiteral("Projekt:"), bohrung = QStringLiteral("Bohrung/Schurf:"),
                  blatt = QStringLiteral("Blatt:"), datum = QStringLiteral("Datum:"),
                  projektNr = QStringLiteral("Projektnummer:"), bearbeiter = QStringLiteral("Bearbeiter");
    L.text(10, 210, projekt, cap);
    L.text(10, 310, bohrung, cap);
    L.text(1130, 10, fTextAppendix, cap);
    L.text(1560, 10, blatt, cap);
    L.text(1130, 110, datum, cap);
    L.text(1130, 210, projektNr, cap);
    L.text(1130, 310, bearbeiter, cap);
    const QString title = FEnableAdvanced ? GetLogFormText(Info.BoreholeType) : FTexte[vmVerzeichnis];
    // the layer-log logo, when shown, in the title's cell at its left, the title beside it
    double titleLeft = 30;
    // The logo's cell ends at 260, and the title moves from 30 to 280 to clear it. Without a
    // picture the title keeps the whole cell, even when the switch is on.
    if (FUseVerzLogo && FVerzLogo && !FVerzLogo->Empty()) {
        L.logo(10, 10, 260, 190, true);
        titleLeft = 280;
    }
    // every text set smaller where it would run out of its cell
    L.textRect(titleLeft, 10, 1090, 190, title, boldCopy(cap, 55), 0);
    // The same spacing as in the BDG block: captions start 10 inside the cell, values 20 after the
    // end of their label.
    auto lw = [&](const QString& Label) { return r32(M.Width(cap, Label)); };
    auto value = [&](double X1, double Y1, double X2, double Y2, const QString& Text) {
        L.textRect(X1, Y1, X2, Y2, Text, desc, 0);
    };
    value(lw(projekt) + 30, 200, 1100, 300, Info.Projekt);
    value(lw(bohrung) + 30, 300, 1100, 400, Info.Bohrung);
    value(1150 + lw(fTextAppendix), 0, W - 160, 100, Info.Anlage);
    {
        // the sheet number in the description font after "Blatt:", whole on one line; where the cell
        // leaves no room for it there, under the label (a number is never broken, nor set smaller there)
        const QString number = QString::number(PageNo);
        // With W = 1800 and a label 90 wide the number would start at 1660 and has 130 up to the
        // inset of 10. A wider number goes under the label, where it has the room from 1570 on.
        const double after = 1570 + lw(blatt);
        if (TextBoxWidth(number, desc) <= W - 10 - after)
            value(after, 0, W - 10, 100, number);
        else
            value(1570, 10 + r32(M.Height(cap, blatt)), W - 10, 100, number);
    }
    value(1150 + lw(datum), 100, W - 20, 200, Info.Datum);
    value(1150 + lw(projektNr), 200, W - 20, 300, Info.ProjektNr);
    value(1150 + lw(bearbeiter), 300, W - 20, 400, Info.Bearbeiter);
    return L;
}

// --- renderers ---

void TKopf::drawLayout(TCanvas& Canvas, const TLayout& L, TPoint Offset) {
    // a layout at a damaged file's far offset saturates instead of wrapping round
    auto atX = [&](double V) { return Clamp32(int64_t{r32(V)} + Offset.X); };
    // The position is rounded before the offset is added, so the distances within the block are
    // the same wherever it stands on the page.
    auto atY = [&](double V) { return Clamp32(int64_t{r32(V)} + Offset.Y); };
    auto rect = [&](const TShape& s) { return TRect{atX(s.X1), atY(s.Y1), atX(s.X2), atY(s.Y2)}; };
    Canvas.Brush().Style = bsClear;
    for (const TShape& s : L.Shapes) {
        switch (s.Kind) {
        case TKind::Line:
        case TKind::Frame:
            Canvas.Pen() = TPen{clBlack, s.PaperWidth, psSolid};
            // Rectangle fills its inside with the current brush; with any other than a clear one
            // the frame would cover the logo painted before it.
            Canvas.Brush().Style = bsClear;
            if (s.Kind == TKind::Frame) {
                const TRect r = rect(s);
                Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
            } else {
                Canvas.MoveTo(atX(s.X1), atY(s.Y1));
                Canvas.LineTo(atX(s.X2), atY(s.Y2));
            }
            break;
        case TKind::TextRect:
        case TKind::Indented:
            if (s.Text.isEmpty()) break;
            Canvas.Brush().Style = bsClear;
            DrawTextBoxLayout(Canvas, s.Fit, s.Font, atX(s.X1), atY(s.Y1), false);
            break;
        case TKind::Logo:
            // The picture is looked up when painting, so a logo step without a picture draws
            // nothing. DrawVerzeichnisLogo on paper relies on this test.
            if (const TMyBitmap* b = s.Second ? FVerzLogo.get() : FLogo.get(); b && !b->Empty())
                Canvas.StretchDraw(rect(s), b->DrawImage());
            break;
        }
    }
}

// Takes no offset: the shapes are drawn from the origin of the transform in force, which the
// caller has to set.
void TKopf::drawLayout(TDirect2DCanvas& Canvas, const TLayout& L) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    for (const TShape& s : L.Shapes) {
        switch (s.Kind) {
        case TKind::Line:
            rt.DrawLine(dip(s.X1, s.Y1), dip(s.X2, s.Y2), BlackBrush().get(), s.ScreenWidth);
            break;
        case TKind::Frame:
            rt.DrawRectangle(dipRect(s), BlackBrush().get(), s.ScreenWidth);
            break;
        case TKind::TextRect:
        case TKind::Indented:
            if (s.Text.isEmpty()) break;
            D2DDrawTextBoxLayout(Canvas, s.Fit, s.Font, dip(s.X1, s.Y1), false);
            break;
        case TKind::Logo: {
            const TMyBitmap* b = s.Second ? FVerzLogo.get() : FLogo.get();
            if (!b || b->Empty()) break;
            // A reference to the member itself, so the bitmap made below is kept for later
            // paintings. DrawImage comes first, as it settles whether the alpha channel counts;
            // the conversion then gives the premultiplied form that Direct2D blends with.
            TD2DBitmapPtr& copy = s.Second ? FD2VerzLogo : FD2Logo;
            if (!copy)
                copy = std::make_shared<TD2DBitmap>(
                    b->DrawImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
            const TD2DRectF r = dipRect(s);
            rt.DrawBitmap(copy.get(), &r, 1.0f, TD2DInterpolationMode::Linear);
            break;
        }
        }
    }
}

// --- drawing ---

void TKopf::Draw(TCanvas& Canvas, TPoint APaperSize, const TRect& AMargin, const THeadInfo& Info) {
    // The frame around the printable area does not depend on the block and is drawn even when the
    // block is hidden.
    if (OuterFrame) {
        Canvas.Pen() = TPen{clBlack, 5, psSolid};
        Canvas.Brush().Style = bsClear;
        Canvas.Rectangle(AMargin.Left, AMargin.Top, Clamp32(int64_t{APaperSize.X} - AMargin.Right),
                         Clamp32(int64_t{APaperSize.Y} - AMargin.Bottom));
    }
    if (!FVisible) return;
    // Must be stored before blockLayout and GetOrigin, which read them for the width and the
    // position. They stay afterwards for IsHit and the other queries.
    FPaperSize = APaperSize;
    FMargin = AMargin;
    TFontMeasure m;
    const TLayout L = blockLayout(Info, m);
    drawLayout(Canvas, L, GetOrigin());
}

void TKopf::Draw(TDirect2DCanvas& Canvas, TPoint APaperSize, const TRect& AMargin, const THeadInfo& Info) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    if (OuterFrame) {
        const TRect r{AMargin.Left, AMargin.Top, Clamp32(int64_t{APaperSize.X} - AMargin.Right),
                      Clamp32(int64_t{APaperSize.Y} - AMargin.Bottom)};
        // The page frame is placed before the transform is moved, since its coordinates count from
        // the corner of the sheet and not from that of the block.
        rt.DrawRectangle(RectMM10ToDIP(r), BlackBrush().get(), 2.0f);
    }
    if (!FVisible) return;
    FPaperSize = APaperSize;
    FMargin = AMargin;
    TFontMeasure m;
    const TLayout L = blockLayout(Info, m);
    const TPoint o = GetOrigin();
    // Made before SetTransform and alive until the end of the method, so what the caller draws
    // next is not shifted by the block's origin.
    TTransformKeeper keep(rt);
    const TD2DPoint2F d = PointMM10ToDIP(o);
    // Direct2D applies the left factor first: the block is moved to its place on the page, and the
    // caller's own scaling or scrolling acts on the result. In the other order the shift would not
    // be scaled.
    rt.SetTransform(TD2DMatrix3x2F::Translation(d.x, d.y) * keep.Saved());
    drawLayout(Canvas, L);
}

// Works without FPaperSize and FMargin, and leaves them alone: the place and the width come from
// the caller. The position is added while painting, as for the block itself.
void TKopf::BDGListDraw(TCanvas& Canvas, const THeadInfo& Info, int32_t PageNo, TPoint Origin,
                        int32_t Width) {
    TFontMeasure m;
    drawLayout(Canvas, listLayout(Info, PageNo, Width, m), Origin);
}

// Has no origin parameter, so the caller moves the render target to the form's corner. Width is in
// 1/10 mm like the rest of the layout, not in DIP.
void TKopf::BDGListDraw(TDirect2DCanvas& Canvas, const THeadInfo& Info, int32_t PageNo, float Width) {
    TFontMeasure m;
    drawLayout(Canvas, listLayout(Info, PageNo, Width, m));
}

void TKopf::DrawVerzeichnisLogo(TCanvas& Canvas, const TRect& Rect) {
    if (!FUseVerzLogo) return;
    // A layout of one step reuses the paper painter. Rect already holds page positions, so the
    // offset is zero.
    TLayout L;
    L.logo(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, true);
    drawLayout(Canvas, L, TPoint{});
}

void TKopf::DrawVerzeichnisLogo(TDirect2DCanvas& Canvas, const TD2DRectF& Rect) {
    // Rect is in DIP here, so it cannot go through a layout, whose shapes are converted from 1/10
    // mm. The screen copy is the one the form's head uses, built by whichever paints first.
    if (!FUseVerzLogo || !FVerzLogo || FVerzLogo->Empty()) return;
    if (!FD2VerzLogo)
        FD2VerzLogo = std::make_shared<TD2DBitmap>(
            FVerzLogo->DrawImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    Canvas.RenderTarget().DrawBitmap(FD2VerzLogo.get(), &Rect, 1.0f, TD2DInterpolationMode::Linear);
}

// --- diagnosis ---

void TKopf::DumpFields(TObjectDumper& D) const {
    // Indexed by the style's value, so the names must stand in the order of the enumeration. The
    // test where it is used prints "?" for a value beyond the last style.
    static const char* const styles[] = {"hsBDG", "hsTarnolt", "hsNewStyle"};
    D.Field(QStringLiteral("Visible"), FVisible);
    D.Field(QStringLiteral("TopAlign"), int(FTopAlign));
    D.Field(QStringLiteral("LeftAlign"), int(FLeftAlign));
    D.Field(QStringLiteral("AutoScale"), FAutoScale);
    D.Field(QStringLiteral("UseLogo"), FUseLogo);
    D.Field(QStringLiteral("SmallLogo"), FSmallLogo);
    D.Field(QStringLiteral("UseVerzLogo"), FUseVerzLogo);
    // Describes the picture by its size and alpha setting and does not dump its bytes. A null logo
    // has its own text, which tells it from a bitmap object that is empty and shows 0 x 0.
    auto logo = [](const TMyBitmap* B) {
        if (!B) return QStringLiteral("(keins)");
        return QStringLiteral("%1 x %2, Alpha %3")
            .arg(B->Image().width())
            .arg(B->Image().height())
            .arg(int(B->AlphaFormat()));
    };
    D.Field(QStringLiteral("Logo"), logo(FLogo.get()));
    D.Field(QStringLiteral("VerzLogo"), logo(FVerzLogo.get()));
    if (!FLogoFilename.isEmpty()) D.Field(QStringLiteral("LogoFilename"), FLogoFilename);
    if (!FVerzLogoFilename.isEmpty()) D.Field(QStringLiteral("VerzLogoFilename"), FVerzLogoFilename);
    D.Field(QStringLiteral("Style"), QString::fromLatin1(FStyle < HeadStyleCount ? styles[FStyle] : "?"));
    D.Field(QStringLiteral("Width"), FWidth);
    for (int i = 0; i < 4; ++i)
        D.Field(QStringLiteral("Company%1").arg(i), FFirmenName[i]);
    for (int i = 0; i < 7; ++i)
        D.Field(QStringLiteral("Title%1").arg(i), FTexte[i]);
    D.Field(QStringLiteral("LogFormSubtitle"), LogFormSubtitle);
    // Bold and italic add a word when set and nothing otherwise. The colour is padded to eight hex
    // digits, so a bold black font of height 40 ends in "40, fett, Farbe $00000000".
    auto font = [&D](const QString& Name, const TStreamFont& F) {
        D.Field(Name, QStringLiteral("%1, %2%3%4, Farbe $%5")
                          .arg(F.FontName())
                          .arg(F.FontHeight())
                          .arg(F.Bold() ? QStringLiteral(", fett") : QString())
                          .arg(F.Italic() ? QStringLiteral(", kursiv") : QString())
                          .arg(static_cast<uint32_t>(F.Color()), 8, 16, QLatin1Char('0')));
    };
    font(QStringLiteral("CaptionFont"), *FCaptionFont);
    font(QStringLiteral("DescFont"), *FDescFont);
    D.Field(QStringLiteral("EnableAdvanced"), FEnableAdvanced);
    for (int i = 0; i < 4; ++i)
        font(QStringLiteral("CompanyFont%1").arg(i), *FFirmenFonts[i]);
    D.Field(QStringLiteral("CompanyNameISOForm"), FCompanyNameISOForm);
    D.Field(QStringLiteral("CompanyNameShowLabel"), FCompanyNameShowLabel);
    D.Field(QStringLiteral("CompanyNameUseDefaultFont"), FCompanyNameUseDefaultFont);
    font(QStringLiteral("CompanyNameFont"), *FCompanyNameFont);
}

} // namespace kv
