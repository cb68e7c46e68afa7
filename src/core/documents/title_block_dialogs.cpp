// The title block's dialogs: what they show, what they take back, the two default buttons.
#include "core/documents/title_block.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <algorithm>

namespace kv {

// Entries of TextList stand in the order of FBTList, because ReadDialog matches them to the
// boreholes by position and not by name.
void TKopf::FillDialog(TEditHeadDialogData& D) const {
    D.TextList.clear();
    D.EnableAdvanced = FEnableAdvanced;
    for (int i = 0; i < FBTList->Count(); ++i) {
        const auto* b = FBTList->ItemAs<TBoreholeDesc>(i);
        D.TextList.push_back(TTitleTexts{b->BT, b->LogFormText, b->ProfilText});
    }
    D.Show = FVisible;
    D.StyleIndex = FStyle;
    D.LinksRechtsIndex = FLeftAlign == alLeft ? 0 : 1;
    D.ObenUntenIndex = FTopAlign == alTop ? 0 : 1;
    D.SizeIndex = FAutoScale ? 0 : 1;
    // FWidth counts tenths of a millimetre and the dialog shows whole millimetres: 1850 appears as
    // 185, and ReadDialog multiplies by 10 again.
    D.WidthText = QString::number(FWidth / 10);
    for (int i = 0; i < 4; ++i) {
        D.CompanyLines[i] = FFirmenName[i];
        D.TheFonts[i].Assign(*FFirmenFonts[i]);
    }
    D.Profil = FTexte[vmProfil];
    D.Verzeichnis = LogFormSubtitle;
    D.Schnitt = FTexte[vmSchnitt];
    D.Ausbau = FTexte[vmAusbau];
    D.Legende = FTexte[vmLegende];
    D.SiteMap = FTexte[vmKarte];
    D.Pinwand = FTexte[vmDrawing];
    // FSmallLogo counts only while FUseLogo is set, so the use flag is asked first.
    D.Logo = !FUseLogo    ? TEditHeadDialogData::NoLogo
             : FSmallLogo ? TEditHeadDialogData::SmallLogo
                          : TEditHeadDialogData::BigLogo;
    // A null image stands for a missing logo; ReadDialog tests for it with isNull.
    D.LogoImage = FLogo ? FLogo->Image() : QImage();
    D.VerzLogoImage = FVerzLogo ? FVerzLogo->Image() : QImage();
    // the files stay as they are until the user picks another picture
    D.LogoFilename = FLogoFilename;
    D.VerzLogoFilename = FVerzLogoFilename;
    D.UseVerzLogo = FUseVerzLogo;
}

void TKopf::ReadDialog(const TEditHeadDialogData& D) {
    // the one field that must convert is checked before anything is taken, and bounded to what a
    // sheet can hold so that the width in 1/10 mm is formed without overflow
    const int32_t width =
        StrToSize(D.WidthText, QString::fromUtf8(TitleBlockWidthField), 0, MaxDrawingSizeMM, QString::fromLatin1(UnitMM)) * 10;
    // Members change from here on. Edit counts on the conversion above coming first: after an
    // EConvertError it reports that nothing was done.
    FEnableAdvanced = D.EnableAdvanced;
    // The shorter of the two lists ends the loop, so boreholes without an entry keep their texts.
    // BT is shown in the dialog but not taken back.
    for (int i = 0; i < FBTList->Count() && i < int(D.TextList.size()); ++i) {
        auto* b = FBTList->ItemAs<TBoreholeDesc>(i);
        b->ProfilText = D.TextList[size_t(i)].ProfilText;
        b->LogFormText = D.TextList[size_t(i)].LogFormText;
    }
    FVisible = D.Show;
    // An index outside the styles is pulled to the nearest one, for example -1 to 0, before it is
    // cast to the enum.
    SetStyle(static_cast<THeadStyle>(std::clamp(D.StyleIndex, 0, HeadStyleCount - 1)));
    FLeftAlign = D.LinksRechtsIndex != 0 ? alRight : alLeft;
    FTopAlign = D.ObenUntenIndex != 0 ? alBottom : alTop;
    FAutoScale = D.SizeIndex == 0;
    FWidth = width;
    for (int i = 0; i < 4; ++i) {
        FFirmenName[i] = D.CompanyLines[i];
        FFirmenFonts[i]->Assign(D.TheFonts[i]);
    }
    LogFormSubtitle = D.Verzeichnis;
    FTexte[vmProfil] = D.Profil;
    FTexte[vmSchnitt] = D.Schnitt;
    FTexte[vmAusbau] = D.Ausbau;
    FTexte[vmLegende] = D.Legende;
    FTexte[vmKarte] = D.SiteMap;
    FTexte[vmDrawing] = D.Pinwand;
    // NoLogo leaves FSmallLogo as it was, so the last chosen size is still known when the logo is
    // switched on again.
    if (D.Logo == TEditHeadDialogData::NoLogo) {
        FUseLogo = false;
    } else {
        FSmallLogo = D.Logo == TEditHeadDialogData::SmallLogo;
        FUseLogo = true;
    }
    FLogoFilename = D.LogoFilename;
    FVerzLogoFilename = D.VerzLogoFilename;
    FUseVerzLogo = D.UseVerzLogo;
    // The new bitmap inherits the alpha format of the one it replaces, which is read before the
    // assignment frees the old object. With the logo switched off or no image, the bitmap is
    // dropped.
    if (FUseLogo && !D.LogoImage.isNull())
        FLogo = std::make_unique<TMyBitmap>(D.LogoImage, FLogo ? FLogo->AlphaFormat() : afIgnored);
    else
        FLogo.reset();
    if (FUseVerzLogo && !D.VerzLogoImage.isNull())
        FVerzLogo =
            std::make_unique<TMyBitmap>(D.VerzLogoImage, FVerzLogo ? FVerzLogo->AlphaFormat() : afIgnored);
    else
        FVerzLogo.reset();
    releaseScreenLogos();
}

// The dialog's values go into this title block as well as into the defaults. A width that does not
// convert throws in ReadDialog, before any default is written.
void TKopf::SaveAsDefault(const TEditHeadDialogData& D) {
    ReadDialog(D);
    WriteDefaults(RegistryKey);
}

// Overwrites the members of this block first and then refills D from them, so LoadLogos has to run
// before FillDialog copies the images.
void TKopf::RestoreDefault(TEditHeadDialogData& D) {
    ReadDefaults(RegistryKey);
    LoadLogos();
    FillDialog(D);
}

// The editor works on a local copy, and ReadDialog takes it over only after EditChanged. The
// context points to this block and to that copy, both of which outlive the RunEditor call.
int TKopf::Edit() {
    TEditHeadDialogData data;
    FillDialog(data);
    TEditHeadContext context{this, &data};
    if (RunEditor(QString::fromLatin1(EditorName), &context) != EditChanged) return EditNothingDone;
    try {
        ReadDialog(data);
    } catch (const EConvertError& e) {
        ShowError(ReasonText(e));
        return EditNothingDone;
    }
    return EditChanged;
}

int TKopf::EditISOCompany() {
    TISOCompanyDialogData data;
    data.ShowLabel = FCompanyNameShowLabel;
    data.CompanyName = FCompanyNameISOForm;
    data.UseDefaultFont = FCompanyNameUseDefaultFont;
    data.Font.Assign(*FCompanyNameFont);
    // Font heights turn into points by 18/61: a height of 34 shows as 10 points.
    const int32_t shown = Round32(FCompanyNameFont->FontHeight() * 18.0 / 61.0);
    data.Points = shown;
    if (RunEditor(QString::fromLatin1(ISOCompanyEditorName), &data) != EditChanged) return EditNothingDone;
    FCompanyNameShowLabel = data.ShowLabel;
    FCompanyNameISOForm = data.CompanyName;
    FCompanyNameUseDefaultFont = data.UseDefaultFont;
    // Rounding makes the way back inexact: a height of 35 shows as 10 points, but 10 points give
    // 34. Passing both the points shown and the points returned lets an untouched size be told
    // from a new one.
    FCompanyNameFont->TakeChosen(data.Font, shown, data.Points,
                                 [](int32_t Points) { return Round32(Points * 61.0 / 18.0); });
    if (data.SaveAsDefault) WriteISOCompanyDefaults(RegistryKey);
    return EditChanged;
}

} // namespace kv
