#pragma once
// The title block: the labelled box on every printed sheet of a project (company lines or a logo,
// the sheet title, the enclosure label, project, client, author and date), in three styles; also the
// head of the layer log pages, the second logo of those pages, the per-borehole-type titles, the
// company name of the ISO 22475 log form, and the user's defaults in the registry.
//
// One instance belongs to the project, which writes and reads it in place (no object record):
//
// Title block record (nothing at all when FileAtLeast30 is off; strings as ReadStr(S, FileAtLeast70)):
//   byte Visible, byte TopAlign, byte LeftAlign, byte AutoScale, byte UseLogo, byte SmallLogo
//   from 6.0: byte UseVerzLogo; byte has-logo [logo picture (TMyBitmap), from 7.1 byte alpha format];
//             byte has-second-logo [the same]
//   before 6.0 instead: string logo file name, string second-logo file name (the pictures are
//             loaded from those files after reading)
//   byte Style (0 hsBDG, 1 hsTarnolt, 2 hsNewStyle), int32 Width
//   4 strings: company lines
//   6 strings: titles 0..5; from 5.0 a seventh: title 6
//   string: LogFormSubtitle (reading replaces the program-wide value)
//   font record: caption font; font record: description font
//   byte EnableAdvanced
//   4 font records: the company lines' fonts
//   from 6.4: string ISO company name, byte show label, byte use default font, font record
//
// Lengths are 1/10 mm. Drawing happens on the paper canvas (coordinates 1/10 mm) and on the screen
// canvas (DIP); both draw the layout that one routine computes.

#include "core/documents/logo_bitmap.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/object.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "platform/d2d/brush.h"
#include "platform/d2d/d2d_types.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

class TCanvas;
class TDirect2DCanvas;
class TCustomIniFile;

/// Where a control-like box is placed (the ordinals are those stored).
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

/// The drawing style of the title block.
enum THeadStyle : uint8_t { hsBDG, hsTarnolt, hsNewStyle };
constexpr int HeadStyleCount = 3;

/// Registry section of the title block's defaults and of the ISO 22475 company name.
inline constexpr const char* KopfSection = "Kopf";
inline constexpr const char* ISO22475Section = "ISO22475";

namespace kopf_layout {
struct TLayout;
class TMeasure;
} // namespace kopf_layout

/// One borehole type's two titles as the advanced-texts dialog edits them.
struct TTitleTexts {
    TBoreholeType BT = btBorehole;
    QString LogFormText;
    QString ProfilText;
};

/// What the title-block dialog shows and edits: TKopf::FillDialog fills it, ReadDialog takes it back.
/// The company fonts are copies: a font changed in the dialog reaches the block only with ReadDialog.
struct TEditHeadDialogData {
    bool EnableAdvanced = false;
    std::vector<TTitleTexts> TextList; ///< one entry per borehole type, in BTList's order
    bool Show = true;
    int StyleIndex = hsTarnolt;  ///< "Stil": the THeadStyle
    int LinksRechtsIndex = 0;    ///< 0 "links", 1 "rechts"
    int ObenUntenIndex = 0;      ///< 0 "oben", 1 "unten"
    int SizeIndex = 0;           ///< 0 automatic, 1 manual width
    QString WidthText;           ///< width in mm
    std::array<QString, 4> CompanyLines;
    std::array<TStreamFont, 4> TheFonts;
    QString Profil, Verzeichnis, Schnitt, Ausbau, Legende, SiteMap, Pinwand;
    enum TLogoChoice { NoLogo, SmallLogo, BigLogo };
    TLogoChoice Logo = NoLogo;
    QImage LogoImage, VerzLogoImage;
    /// The files the two logos were taken from (the last chosen in the picture dialogs).
    QString LogoFilename, VerzLogoFilename;
    bool UseVerzLogo = false;
};

/// What the dialog of the ISO 22475 form's company name edits.
struct TISOCompanyDialogData {
    bool ShowLabel = true;
    QString CompanyName;
    bool UseDefaultFont = true; ///< "Schrift": 0 the form's default font, 1 an own font
    TStreamFont Font;           ///< the own font; its size in points is Points
    int32_t Points = 14;
    bool SaveAsDefault = false; ///< "Als Vorgabe verwenden"
};

class TKopf;
/// What the title-block dialog gets: the block (for its two default buttons) and the data.
struct TEditHeadContext {
    TKopf* Kopf = nullptr;
    TEditHeadDialogData* Data = nullptr;
};

class TKopf : public TObject {
    KV_CLASS(TKopf)
public:
    /// Defaults (classic style, top left, auto width, no logo), then the registry defaults under
    /// RegistryKey and the logos named there. An empty name is "Kopf1".
    explicit TKopf(const QString& Name = QString());
    ~TKopf() override;

    // --- record ---
    /// Writes the record (nothing when FileAtLeast30 is off).
    virtual void Store(TStream& S);
    /// Reads the record written in the file's version; read errors pass to the caller.
    virtual void Load(TStream& S);

    // --- registry defaults ---
    /// Writes the defaults of section "Kopf" (and the fonts in "Schriften") under the key.
    virtual void WriteDefaults(const QString& Key);
    /// Writes the ISO 22475 company name, its label and font switches and its font.
    virtual void WriteISOCompanyDefaults(const QString& Key);
    /// Reads every default; a missing value keeps the current one.
    virtual void ReadDefaults(const QString& Key);

    // --- dialogs ---
    /// Editor names of the title-block dialog (a TEditHeadContext) and the ISO company dialog (a
    /// TISOCompanyDialogData).
    static constexpr const char* EditorName = "TKopf";
    static constexpr const char* ISOCompanyEditorName = "TKopf.ISOCompany";
    /// The name of the manual width field in the messages about its value.
    static constexpr const char* TitleBlockWidthField = "Breite in mm";
    /// The title-block dialog: FillDialog, the dialog, on OK ReadDialog. 1 after OK, 2 otherwise.
    virtual int Edit();
    /// The company name of the ISO 22475 log form; on OK the name, label and font switches and the
    /// font are taken, and written as defaults when asked. 1 after OK, 2 otherwise.
    virtual int EditISOCompany();
    /// The block's values into the dialog's data.
    virtual void FillDialog(TEditHeadDialogData& D) const;
    /// The dialog's data into the block. A width that is no whole number raises EConvertError before
    /// anything is taken.
    virtual void ReadDialog(const TEditHeadDialogData& D);
    /// "Einstellungen als Standard speichern": ReadDialog, then the defaults written to the registry.
    virtual void SaveAsDefault(const TEditHeadDialogData& D);
    /// "Standard wiederherstellen": the registry defaults and their logos into the block, then
    /// FillDialog.
    virtual void RestoreDefault(TEditHeadDialogData& D);

    // --- queries ---
    virtual QString GetProfilText(TBoreholeType AType) const;
    virtual QString GetLogFormText(TBoreholeType AType) const;
    /// Loads the logos from their files (when the logo switches are on); a file that cannot be
    /// loaded leaves no logo and no message. Releases the screen copies.
    virtual void LoadLogos();
    /// True when P lies in the block as last drawn.
    virtual bool IsHit(TPoint P) const;

    // --- drawing ---
    /// The printable-area frame (when OuterFrame is on), then the block at its place on a sheet of
    /// PaperSize with Margin (1/10 mm); remembers both.
    virtual void Draw(TCanvas& Canvas, TPoint APaperSize, const TRect& AMargin, const THeadInfo& Info);
    virtual void Draw(TDirect2DCanvas& Canvas, TPoint APaperSize, const TRect& AMargin,
                      const THeadInfo& Info);
    /// The head of a layer log page, 400 high and Width wide (1/10 mm on both canvases), at Origin
    /// (paper) or at the canvas origin (screen; the caller sets the transform).
    virtual void BDGListDraw(TCanvas& Canvas, const THeadInfo& Info, int32_t PageNo, TPoint Origin,
                             int32_t Width);
    virtual void BDGListDraw(TDirect2DCanvas& Canvas, const THeadInfo& Info, int32_t PageNo, float Width);
    /// The second logo stretched into Rect, when it is switched on and loaded.
    virtual void DrawVerzeichnisLogo(TCanvas& Canvas, const TRect& Rect);
    virtual void DrawVerzeichnisLogo(TDirect2DCanvas& Canvas, const TD2DRectF& Rect);

    void SetStyle(THeadStyle Value);
    THeadStyle Style() const { return FStyle; }
    /// 0 when hidden; else 400 (BDG), the classic box height, or 300 (modern).
    int32_t GetBoxHeight() const;
    int32_t BoxHeight() const { return GetBoxHeight(); }
    /// The printable width of the last sheet when auto-scaled, else Width.
    int32_t GetBoxWidth() const;
    /// Top-left corner of the block on the last sheet drawn.
    TPoint GetOrigin() const;
    /// The block's box on a sheet of PaperSize with Margin (1/10 mm), where Draw puts it; empty when
    /// the block is hidden.
    TRect BlockRect(TPoint APaperSize, const TRect& AMargin) const;

    void DumpFields(TObjectDumper& D) const override;

    // --- properties ---
    TPoint PaperSize() const { return FPaperSize; }
    void SetPaperSize(TPoint Value) { FPaperSize = Value; }
    const TRect& Margin() const { return FMargin; }
    void SetMargin(const TRect& Value) { FMargin = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TAlign TopAlign() const { return FTopAlign; }
    void SetTopAlign(TAlign Value) { FTopAlign = Value; }
    TAlign LeftAlign() const { return FLeftAlign; }
    void SetLeftAlign(TAlign Value) { FLeftAlign = Value; }
    bool AutoScale() const { return FAutoScale; }
    void SetAutoScale(bool Value) { FAutoScale = Value; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    bool UseLogo() const { return FUseLogo; }
    void SetUseLogo(bool Value) { FUseLogo = Value; }
    bool SmallLogo() const { return FSmallLogo; }
    void SetSmallLogo(bool Value) { FSmallLogo = Value; }
    bool UseVerzLogo() const { return FUseVerzLogo; }
    void SetUseVerzLogo(bool Value) { FUseVerzLogo = Value; }
    const QString& LogoFilename() const { return FLogoFilename; }
    void SetLogoFilename(const QString& Value) { FLogoFilename = Value; }
    const QString& VerzLogoFilename() const { return FVerzLogoFilename; }
    void SetVerzLogoFilename(const QString& Value) { FVerzLogoFilename = Value; }
    const QString& Name() const { return FName; }
    /// The logos (null when none); setting one releases its screen copy.
    TMyBitmap* Logo() const { return FLogo.get(); }
    void SetLogo(std::unique_ptr<TMyBitmap> Value);
    TMyBitmap* VerzLogo() const { return FVerzLogo.get(); }
    void SetVerzLogo(std::unique_ptr<TMyBitmap> Value);
    /// True while a screen copy of the logo exists (made by the first screen drawing).
    bool HasScreenLogo() const { return FD2Logo != nullptr; }
    bool HasScreenVerzLogo() const { return FD2VerzLogo != nullptr; }
    /// Standard titles, index = view mode 0..6.
    const QString& Text(int Index) const { return FTexte.at(Index); }
    void SetText(int Index, const QString& Value) { FTexte.at(Index) = Value; }
    const QString& CompanyLine(int Index) const { return FFirmenName.at(Index); }
    void SetCompanyLine(int Index, const QString& Value) { FFirmenName.at(Index) = Value; }
    TStreamFont& CompanyFont(int Index) const { return *FFirmenFonts.at(Index); }
    TStreamFont& CaptionFont() const { return *FCaptionFont; }
    TStreamFont& DescFont() const { return *FDescFont; }
    bool EnableAdvanced() const { return FEnableAdvanced; }
    void SetEnableAdvanced(bool Value) { FEnableAdvanced = Value; }
    /// The per-borehole-type texts (12 entries of TBoreholeDesc, owned).
    TObjectList& BTList() const { return *FBTList; }
    const QString& CompanyNameISOForm() const { return FCompanyNameISOForm; }
    /// The instruction that stands in for a company name the user has not given; the screen shows it
    /// in the ISO form's header, paper does not.
    static QString CompanyNamePrompt() { return QStringLiteral("Hier klicken um den Firmenamen anzugeben"); }
    /// The company name as printed: empty while it is the instruction.
    QString PrintedCompanyName() const {
        return FCompanyNameISOForm == CompanyNamePrompt() ? QString() : FCompanyNameISOForm;
    }
    void SetCompanyNameISOForm(const QString& Value) { FCompanyNameISOForm = Value; }
    bool CompanyNameShowLabel() const { return FCompanyNameShowLabel; }
    void SetCompanyNameShowLabel(bool Value) { FCompanyNameShowLabel = Value; }
    bool CompanyNameUseDefaultFont() const { return FCompanyNameUseDefaultFont; }
    void SetCompanyNameUseDefaultFont(bool Value) { FCompanyNameUseDefaultFont = Value; }
    TStreamFont& CompanyNameFont() const { return *FCompanyNameFont; }
    /// Takes the font over (the block owns it from now on).
    void SetCompanyNameFont(std::unique_ptr<TStreamFont> Value);
    int32_t TrnBoxHeight() const { return fTrnBoxHeight; }
    int32_t BoxTextAlign() const { return fBoxTextAlign; }
    /// Labels printed before the head-info values.
    const QString& TextAppendix() const { return fTextAppendix; }
    const QString& ClientLabel() const { return fClient; }
    const QString& BearbeiterLabel() const { return fBearbeiter; }
    const QString& DatumLabel() const { return fDatum; }
    const QString& ProjektLabel() const { return fProjekt; }
    const QString& ProjektNrLabel() const { return fProjektNr; }
    const QString& SchnittLabel() const { return fSchnitt; }
    const QString& KarteLabel() const { return fKarte; }
    const QString& BohrungLabel() const { return fBohrung; }
    int32_t StyleFontHeight(bool BDG, bool Caption) const;

private:
    void releaseScreenLogos();
    /// The block's width and top-left corner on a sheet of PaperSize with Margin.
    int32_t boxWidthOn(TPoint APaperSize, const TRect& AMargin) const;
    TPoint originOn(TPoint APaperSize, const TRect& AMargin) const;
    /// The title of the classic and modern layouts, and of the BDG layout.
    QString titleText(const THeadInfo& Info) const;
    QString bdgTitleText(const THeadInfo& Info) const;
    bool logoDrawn() const { return FUseLogo && FLogo && !FLogo->Empty(); }
    kopf_layout::TLayout blockLayout(const THeadInfo& Info, kopf_layout::TMeasure& M) const;
    kopf_layout::TLayout listLayout(const THeadInfo& Info, int32_t PageNo, double Width,
                                    kopf_layout::TMeasure& M) const;
    void drawLayout(TCanvas& Canvas, const kopf_layout::TLayout& L, TPoint Offset);
    void drawLayout(TDirect2DCanvas& Canvas, const kopf_layout::TLayout& L);
    void readLogo(TStream& S, std::unique_ptr<TMyBitmap>& Logo);
    void writeLogo(TStream& S, const TMyBitmap* Logo);

    int32_t FWidth = 0;
    bool FUseLogo = false;
    bool FSmallLogo = false;
    bool FVisible = false;
    bool FUseVerzLogo = false;
    QString FLogoFilename, FVerzLogoFilename;
    QString FName;
    std::unique_ptr<TMyBitmap> FLogo, FVerzLogo;
    TD2DBitmapPtr FD2Logo, FD2VerzLogo;
    std::array<QString, 7> FTexte;
    QString fTextAppendix, fBearbeiter, fDatum, fProjekt, fProjektNr, fSchnitt, fKarte, fBohrung, fClient;
    int32_t fBoxTextAlign = 0;
    int32_t fTrnBoxHeight = 0;
    int32_t fTNCaptionFontHeight = 0, fTNDescFontHeight = 0;
    int32_t fBDGCaptionFontHeight = 0, fBDGDescFontHeight = 0;
    bool FEnableAdvanced = false;
    QString FCompanyNameISOForm;
    std::unique_ptr<TStreamFont> FCompanyNameFont;
    bool FCompanyNameShowLabel = false;
    bool FCompanyNameUseDefaultFont = false;
    TAlign FTopAlign = alNone;
    TAlign FLeftAlign = alNone;
    THeadStyle FStyle = hsBDG;
    bool FAutoScale = false;
    std::array<std::unique_ptr<TStreamFont>, 4> FFirmenFonts;
    std::unique_ptr<TStreamFont> FCaptionFont, FDescFont;
    TPoint FPaperSize;
    TRect FMargin;
    std::unique_ptr<TObjectList> FBTList;
    std::array<QString, 4> FFirmenName;
};

} // namespace kv
