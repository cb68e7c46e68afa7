/*
 * These modal dialogs edit title block data through references the caller owns, so those structs
 * must outlive the dialog. TEditHeadDlg copies its data into the controls with FillFromData and
 * back with ToData, which OK and the save-as-default button both go through. Line fonts and the
 * advanced texts skip that path and go into the data as soon as their own sub-dialog is accepted,
 * while chosen pictures wait in members until ToData. TDlgTitleText works on its own copy of the
 * texts, and TDlgIsoCompany writes its data only in accept. Font sizes pass between stored heights
 * and dialog points through one pair of conversion functions.
 */
#include "gui/documents/title_block_dialogs.h"

#include "core/documents/logo_bitmap.h"
#include "core/foundation/kvd_types.h"
#include "gui/common/file_name_edit.h"
#include "platform/picture/picture_reader.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/regular_file.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace kv::gui {

namespace {

// QDialog::accept is virtual, so connecting the base method still runs the accept override of the
// dialog passed in. That is where the controls are checked and written back.
QDialogButtonBox* okCancel(QDialog* D) {
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, D);
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(b, &QDialogButtonBox::accepted, D, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, D, &QDialog::reject);
    return b;
}

// The object name lets the edit be found with findChild. Name is read as Latin-1 and copied into a
// QString, so a temporary buffer may be passed.
QLineEdit* lineEdit(const char* Name, QWidget* Parent) {
    auto* e = new QLineEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    return e;
}

// Each button's id is its position in Items, starting at 0, so checkedId() can be stored directly
// as an index in the data. Changing the order of the captions therefore changes what a stored
// index selects. The layout is installed on Box, and a caller may add further widgets to it, as
// the size group does with WidthEdit.
QButtonGroup* radioGroup(QGroupBox* Box, const QStringList& Items, bool Horizontal = false) {
    auto* g = new QButtonGroup(Box);
    QBoxLayout* l = Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(Box)) : new QVBoxLayout(Box);
    for (int i = 0; i < Items.size(); ++i) {
        auto* r = new QRadioButton(Items[i], Box);
        g->addButton(r, i);
        l->addWidget(r);
    }
    return g;
}

// An id without a button leaves the group as it was, so an index out of range in the data selects
// nothing new.
void check(QButtonGroup* G, int Id) {
    if (QAbstractButton* b = G->button(Id)) b->setChecked(true);
}

// Font is both the starting value and the result, and the built-in dialog overwrites it only after
// OK. A hook replaces that dialog completely, and its return value decides whether the caller goes
// on.
bool runFontDialog(QWidget* Parent, QFont& Font, const std::function<bool(QFont&)>& Hook) {
    if (Hook) return Hook(Font);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, Font, Parent, QString(), QFontDialog::ScalableFonts);
    if (ok) Font = f;
    return ok;
}

// The picture is fitted into Box with its proportions kept: 400 x 100 in a box of 160 x 60 gives
// 160 x 40. A null image gives an empty pixmap, which clears the label it is set on.
QPixmap scaledPicture(const QImage& Image, QSize Box) {
    if (Image.isNull()) return {};
    return QPixmap::fromImage(Image.scaled(Box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

int32_t FontHeightToDialogPoints(const TStreamFont& Font) {
    // the em size in 1/10 mm, as pixels of 1/96 inch, as points
    const int px = Round32(Font.ToQFont().pixelSize() / 2.54);
    // The lower bound keeps the result usable for QFont::setPointSize, which does not accept sizes
    // of 0 or less. An em size of 41 gives 41 / 2.54 = 16.14, so 16 px, and 16 * 0.75 = 12 points.
    return std::max(1, Round32(px * 0.75));
}

// This is the inverse of FontHeightToDialogPoints and rounds to whole pixels at the same stage, so
// that common sizes survive the round trip. 12 points give 16 px and 40.64, hence -41; 10 points
// give 13 px and -33, which is shown as 10 again. The result is negative for positive points.
// Changing a factor or a rounding here needs the same change there.
int32_t DialogPointsToFontHeight(int32_t Points) {
    const int px = Round32(Points / 0.75);
    return -Round32(px * 2.54);
}

// The registry passes a bare void pointer, so each lambda must cast to exactly the type that the
// caller of that editor name hands over. Here that is a TEditHeadContext for the block and a
// TISOCompanyDialogData for the company name. EditChanged is returned only after OK.
void RegisterTitleBlockEditors() {
    RegisterEditor(QString::fromLatin1(TKopf::EditorName), [](void* Item) {
        auto* c = static_cast<TEditHeadContext*>(Item);
        TEditHeadDlg dlg(c->Kopf, *c->Data, QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
    });
    RegisterEditor(QString::fromLatin1(TKopf::ISOCompanyEditorName), [](void* Item) {
        TDlgIsoCompany dlg(*static_cast<TISOCompanyDialogData*>(Item), QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
    });
}

// --- TEditHeadDlg ---

TEditHeadDlg::TEditHeadDlg(TKopf* Kopf, TEditHeadDialogData& Data, QWidget* Parent)
    : QDialog(Parent), FKopf(Kopf), FData(Data) {
    // The controls are built first, then connected, and FillFromData comes last because it needs
    // all of them. The handlers connected before it already run while it sets the values.
    setObjectName(QStringLiteral("EditHeadDlg"));
    setWindowTitle(QStringLiteral("Eigenschaften des Beschriftungsfelds"));
    auto* l = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    l->addWidget(PageControl);

    // "Darstellung"
    auto* look = new QWidget;
    auto* ll = new QGridLayout(look);
    ShowCB = new QCheckBox(QStringLiteral("Beschriftungsfeld anzeigen"), look);
    ShowCB->setObjectName(QStringLiteral("ShowCB"));
    ll->addWidget(ShowCB, 0, 0, 1, 2);
    auto* style = new QGroupBox(QStringLiteral("Stil"), look);
    // The position of a caption becomes StyleIndex, and UpdatePreview compares it with hsBDG and
    // hsTarnolt. The order here must therefore agree with those values.
    RadioGroupStyle = radioGroup(style, {"BDG", "Terravon klassisch", "Terravon modern"});
    ll->addWidget(style, 1, 0);
    PreviewImage = new QLabel(look);
    PreviewImage->setObjectName(QStringLiteral("PreviewImage"));
    PreviewImage->setFixedSize(240, 60);
    ll->addWidget(PreviewImage, 1, 1);
    auto* size = new QGroupBox(QStringLiteral("Größe"), look);
    RadioGroupSize = radioGroup(size, {"automatisch an Seite anpassen", "manuell, Breite in mm"});
    // The edit joins the layout that radioGroup created for the box, so it stands below the button
    // for the manual width.
    WidthEdit = lineEdit("WidthEdit", size);
    size->layout()->addWidget(WidthEdit);
    ll->addWidget(size, 2, 0, 1, 2);
    BtnSaveAsDefault = new QPushButton(QStringLiteral("Einstellungen als Standard speichern"), look);
    BtnSaveAsDefault->setToolTip(QStringLiteral("speichert alle Einstellungen als Vorgabe ab"));
    BtnReadDefault = new QPushButton(QStringLiteral("Standard wiederherstellen"), look);
    BtnReadDefault->setToolTip(QStringLiteral("setzt alle Einstellungen auf den Standard zurück"));
    ll->addWidget(BtnSaveAsDefault, 3, 0);
    ll->addWidget(BtnReadDefault, 3, 1);
    PageControl->addTab(look, QStringLiteral("Darstellung"));

    // "Position und Texte"
    auto* texts = new QWidget;
    auto* tl = new QGridLayout(texts);
    auto* ou = new QGroupBox(QStringLiteral("Position oben/unten"), texts);
    ObenUntenRG = radioGroup(ou, {"oben", "unten"}, true);
    auto* lr = new QGroupBox(QStringLiteral("Position links/rechts"), texts);
    LinksRechtsRG = radioGroup(lr, {"links", "rechts"}, true);
    tl->addWidget(ou, 0, 0);
    tl->addWidget(lr, 0, 1);
    auto* company = new QGroupBox(QStringLiteral("Firmenname"), texts);
    auto* cl = new QGridLayout(company);
    // Pointers to the members let one loop create the four company lines. Index i links everything
    // in a row: i = 0 makes Edit1 and Button1, and its font is TheFonts[0], reached through
    // EditFont(0).
    QLineEdit** lines[4] = {&Edit1, &Edit2, &Edit3, &Edit4};
    for (int i = 0; i < 4; ++i) {
        *lines[i] = lineEdit(QStringLiteral("Edit%1").arg(i + 1).toLatin1().constData(), company);
        cl->addWidget(new QLabel(QStringLiteral("Zeile%1").arg(i + 1), company), i, 0);
        cl->addWidget(*lines[i], i, 1);
        FontButtons[i] = new QPushButton(QStringLiteral("Schrift..."), company);
        FontButtons[i]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        cl->addWidget(FontButtons[i], i, 2);
        connect(FontButtons[i], &QPushButton::clicked, this, [this, i] { EditFont(i); });
    }
    tl->addWidget(company, 1, 0, 1, 2);
    auto* standard = new QGroupBox(QStringLiteral("Standardtexte"), texts);
    auto* sl = new QFormLayout(standard);
    // The numbers in these names do not follow the order of the rows: Edit9 is the second row and
    // Edit10 the last. FillFromData and ToData must pair each edit with the same text field.
    Edit5 = lineEdit("Edit5", standard);
    Edit9 = lineEdit("Edit9", standard);
    Edit6 = lineEdit("Edit6", standard);
    Edit7 = lineEdit("Edit7", standard);
    Edit8 = lineEdit("Edit8", standard);
    EdtSiteMap = lineEdit("EdtSiteMap", standard);
    Edit10 = lineEdit("Edit10", standard);
    sl->addRow(QStringLiteral("Einzelprofil"), Edit5);
    sl->addRow(QStringLiteral("Verzeichnis"), Edit9);
    sl->addRow(QStringLiteral("Profilschnitt"), Edit6);
    sl->addRow(QStringLiteral("Ausbauskizze"), Edit7);
    sl->addRow(QStringLiteral("Legende"), Edit8);
    sl->addRow(QStringLiteral("Lapeplan"), EdtSiteMap);
    sl->addRow(QStringLiteral("Pinwand"), Edit10);
    BtnAdvanced = new QPushButton(QStringLiteral("&Erweitert..."), standard);
    BtnAdvanced->setObjectName(QStringLiteral("BtnAdvanced"));
    sl->addRow(BtnAdvanced);
    tl->addWidget(standard, 2, 0, 1, 2);
    PageControl->addTab(texts, QStringLiteral("Position und Texte"));

    // "Logo"
    auto* logo = new QWidget;
    auto* gl = new QVBoxLayout(logo);
    auto* firm = LogoGroup = new QGroupBox(QStringLiteral("Firmenlogo"), logo);
    LogoGroup->setObjectName(QStringLiteral("LogoGroup"));
    auto* fl = new QGridLayout(firm);
    NoLogoRB = new QRadioButton(QStringLiteral("ohne Logo"), firm);
    SmallLogoRB = new QRadioButton(QStringLiteral("kleines Logo"), firm);
    BigLogoRB = new QRadioButton(QStringLiteral("großes Logo"), firm);
    fl->addWidget(NoLogoRB, 0, 0);
    fl->addWidget(SmallLogoRB, 1, 0);
    fl->addWidget(BigLogoRB, 2, 0);
    LogoImage = new QLabel(firm);
    LogoImage->setObjectName(QStringLiteral("LogoImage"));
    LogoImage->setFixedSize(160, 60);
    fl->addWidget(LogoImage, 0, 1, 3, 1);
    // the preview's column takes what the size buttons leave of the group's width
    fl->setColumnStretch(1, 1);
    FindLogoBtn = new QPushButton(QStringLiteral("Logo ändern..."), firm);
    FindLogoBtn->setToolTip(QStringLiteral("Öffnet ein Bitmap (BMP) zur Verwendung als Firmenlogo"));
    fl->addWidget(FindLogoBtn, 3, 1);
    gl->addWidget(firm);
    auto* verz = new QGroupBox(QStringLiteral("Schichtenverzeichnis"), logo);
    auto* vl = new QGridLayout(verz);
    UseVerzLogoCB = new QCheckBox(QStringLiteral("Logo anzeigen"), verz);
    vl->addWidget(UseVerzLogoCB, 0, 0);
    VerzLogoImage = new QLabel(verz);
    VerzLogoImage->setObjectName(QStringLiteral("VerzLogoImage"));
    VerzLogoImage->setFixedSize(160, 60);
    vl->addWidget(VerzLogoImage, 0, 1);
    FindVerzLogoBtn = new QPushButton(QStringLiteral("Logo ändern..."), verz);
    FindVerzLogoBtn->setToolTip(
        QStringLiteral("Öffnet ein Bitmap (BMP) zur Verwendung im Schichtenverzeichnis"));
    vl->addWidget(FindVerzLogoBtn, 1, 1);
    gl->addWidget(verz);
    gl->addStretch();
    PageControl->addTab(logo, QStringLiteral("Logo"));

    Buttons = okCancel(this);
    l->addWidget(Buttons);

    // the style chosen by a click, the arrow keys or the accessibility "Toggle"
    connect(RadioGroupStyle, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
        // A change of style reports two buttons, the one released and the one ticked. Acting on
        // the ticked one alone draws the sketch once per change.
        if (Checked) UpdatePreview();
    });
    // both size buttons, by a click or the keyboard
    for (QRadioButton* r : {SmallLogoRB, BigLogoRB})
        connect(r, &QRadioButton::toggled, this, [this](bool Checked) {
            // Switching between the two sizes toggles both buttons, but only the newly ticked one
            // does the work. Choosing "ohne Logo" merely unticks a button, so the preview keeps
            // its width.
            if (Checked) UpdateLogoSize();
        });
    // the logo page gets its width when it is first shown
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        // The tab page is found through its relation to LogoGroup and not by index, so reordering
        // the tabs does not break this.
        if (PageControl->currentWidget()->isAncestorOf(LogoGroup)) UpdateLogoSize();
    });
    connect(FindLogoBtn, &QPushButton::clicked, this, [this] { FindLogoBtnClick(); });
    connect(FindVerzLogoBtn, &QPushButton::clicked, this, [this] { FindVerzLogoBtnClick(); });
    connect(BtnAdvanced, &QPushButton::clicked, this, [this] { BtnAdvancedClick(); });
    connect(BtnSaveAsDefault, &QPushButton::clicked, this, [this] { BtnSaveAsDefaultClick(); });
    connect(BtnReadDefault, &QPushButton::clicked, this, [this] { BtnReadDefaultClick(); });
    FillFromData();
}

TEditHeadDlg::~TEditHeadDlg() = default;

// Everything in the controls is overwritten, so input not yet taken by ToData is lost. The
// constructor uses it for the first display, and BtnReadDefaultClick uses it after the defaults
// were put into the data.
void TEditHeadDlg::FillFromData() {
    ShowCB->setChecked(FData.Show);
    {
        // the preview is drawn once below
        const QSignalBlocker block(RadioGroupStyle);
        check(RadioGroupStyle, FData.StyleIndex);
    }
    check(LinksRechtsRG, FData.LinksRechtsIndex);
    check(ObenUntenRG, FData.ObenUntenIndex);
    check(RadioGroupSize, FData.SizeIndex);
    WidthEdit->setText(FData.WidthText);
    QLineEdit* lines[4] = {Edit1, Edit2, Edit3, Edit4};
    for (int i = 0; i < 4; ++i)
        lines[i]->setText(FData.CompanyLines[i]);
    Edit5->setText(FData.Profil);
    Edit9->setText(FData.Verzeichnis);
    Edit6->setText(FData.Schnitt);
    Edit7->setText(FData.Ausbau);
    Edit8->setText(FData.Legende);
    EdtSiteMap->setText(FData.SiteMap);
    Edit10->setText(FData.Pinwand);
    NoLogoRB->setChecked(FData.Logo == TEditHeadDialogData::NoLogo);
    SmallLogoRB->setChecked(FData.Logo == TEditHeadDialogData::SmallLogo);
    BigLogoRB->setChecked(FData.Logo == TEditHeadDialogData::BigLogo);
    UseVerzLogoCB->setChecked(FData.UseVerzLogo);
    // The buttons set above can already have redrawn the previews with the previous pictures
    // through UpdateLogoSize. For that reason showPictures has to run once more after the new
    // pictures are in the members.
    FLogo = FData.LogoImage;
    FVerzLogo = FData.VerzLogoImage;
    FLogoFile = FData.LogoFilename;
    FVerzLogoFile = FData.VerzLogoFilename;
    showPictures();
    UpdatePreview();
}

// The width is checked before the first assignment, which is what keeps the data unchanged on
// failure. The fonts, the advanced texts and their switch are not handled here because their own
// dialogs have already written them to the data.
bool TEditHeadDlg::ToData() {
    try {
        // The call serves only as a check and its result is dropped: a bad entry throws
        // EConvertError, and the text itself is stored further down. The check applies whichever
        // size button is ticked.
        StrToSize(WidthEdit->text(), QString::fromUtf8(TKopf::TitleBlockWidthField), 0, MaxDrawingSizeMM,
                  QString::fromLatin1(UnitMM));
    } catch (const EConvertError& e) {
        ShowError(ReasonText(e));
        WidthEdit->setFocus();
        return false;
    }
    FData.Show = ShowCB->isChecked();
    // With no button ticked checkedId() is -1. The style then keeps its previous index, while the
    // two-way groups below turn -1 into 0, their first choice.
    if (RadioGroupStyle->checkedId() >= 0) FData.StyleIndex = RadioGroupStyle->checkedId();
    FData.LinksRechtsIndex = LinksRechtsRG->checkedId() > 0 ? 1 : 0;
    FData.ObenUntenIndex = ObenUntenRG->checkedId() > 0 ? 1 : 0;
    FData.SizeIndex = RadioGroupSize->checkedId() > 0 ? 1 : 0;
    FData.WidthText = WidthEdit->text();
    const QLineEdit* lines[4] = {Edit1, Edit2, Edit3, Edit4};
    for (int i = 0; i < 4; ++i)
        FData.CompanyLines[i] = lines[i]->text();
    FData.Profil = Edit5->text();
    FData.Verzeichnis = Edit9->text();
    FData.Schnitt = Edit6->text();
    FData.Ausbau = Edit7->text();
    FData.Legende = Edit8->text();
    FData.SiteMap = EdtSiteMap->text();
    FData.Pinwand = Edit10->text();
    // Big is the remaining case, so it is also stored when none of the three buttons is ticked.
    FData.Logo = NoLogoRB->isChecked()      ? TEditHeadDialogData::NoLogo
                 : SmallLogoRB->isChecked() ? TEditHeadDialogData::SmallLogo
                                            : TEditHeadDialogData::BigLogo;
    FData.UseVerzLogo = UseVerzLogoCB->isChecked();
    FData.LogoImage = FLogo;
    FData.VerzLogoImage = FVerzLogo;
    FData.LogoFilename = FLogoFile;
    FData.VerzLogoFilename = FVerzLogoFile;
    return true;
}

// When ToData fails the dialog stays open with the input intact, as the base accept is what closes
// it.
void TEditHeadDlg::accept() {
    if (!ToData()) return;
    QDialog::accept();
}

// Tag counts from 0, and any value outside 0 to 3 is ignored. The chosen font goes directly into
// FData, so it is there before OK. The caller has to discard the data after Cancel for the old
// font to remain in force.
void TEditHeadDlg::EditFont(int Tag) {
    if (Tag < 0 || Tag > 3) return;
    TStreamFont& font = FData.TheFonts[size_t(Tag)];
    QFont f = font.ToQFont();
    // The size offered in the dialog is remembered so that TakeChosen can be given both it and the
    // chosen size, together with the function that turns points into a height.
    const int32_t shown = FontHeightToDialogPoints(font);
    f.setPointSize(shown);
    if (!runFontDialog(this, f, ChooseFont)) return;
    const int points = f.pointSize() > 0 ? f.pointSize() : Round32(f.pointSizeF());
    TStreamFont chosen;
    // A QFont carries no colour, so the colour of the line's present font is passed on with the
    // new one.
    chosen.Assign(f, font.Color());
    font.TakeChosen(chosen, shown, points, DialogPointsToFontHeight);
}

// The filter is built from the formats that the installed Qt image plugins can read; bmp and png
// would give "Bilder (*.bmp *.png)". Cancelling returns an empty string, which both callers take
// as no choice.
QString TEditHeadDlg::choosePicture() {
    if (ChoosePicture) return ChoosePicture();
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    return QFileDialog::getOpenFileName(this, QString(), QString(),
                                        QStringLiteral("Bilder (%1)").arg(patterns.join(u' ')));
}

// The picture is read into a local image first, so a failed read leaves the previous logo and its
// file name in place. Image and name are replaced together and reach the data with the next
// successful ToData. The logo size buttons are not touched.
void TEditHeadDlg::FindLogoBtnClick() {
    const QString file = choosePicture();
    if (file.isEmpty()) return;
    QImage img;
    QString why;
    // a folder, device or pipe is not read (a pipe would block the dialog), nor an SVG picture that
    // names something outside itself
    if (!ReadPictureFile(file, img, &why, TMyBitmap::MaxFileSize)) {
        ShowError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.\n%2").arg(file, why));
        return;
    }
    FLogo = img;
    FLogoFile = file;
    showPictures();
}

// This works like FindLogoBtnClick but on the log form's own picture and file name. UseVerzLogoCB
// keeps its state, so choosing a picture does not by itself switch the logo on.
void TEditHeadDlg::FindVerzLogoBtnClick() {
    const QString file = choosePicture();
    if (file.isEmpty()) return;
    QImage img;
    QString why;
    // a folder, device or pipe is not read (a pipe would block the dialog), nor an SVG picture that
    // names something outside itself
    if (!ReadPictureFile(file, img, &why, TMyBitmap::MaxFileSize)) {
        ShowError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.\n%2").arg(file, why));
        return;
    }
    FVerzLogo = img;
    FVerzLogoFile = file;
    showPictures();
}

// Scaling starts from the full images in the members each time, so repeated resizing does not add
// up losses in the preview.
void TEditHeadDlg::showPictures() {
    LogoImage->setPixmap(scaledPicture(FLogo, LogoImage->size()));
    VerzLogoImage->setPixmap(scaledPicture(FVerzLogo, VerzLogoImage->size()));
}

void TEditHeadDlg::UpdateLogoSize() {
    // the large logo takes its column's width, which the layout leaves beside the size buttons at any
    // font size; it asks for no more than a square, so it never widens the dialog nor keeps it wide
    const int square = LogoImage->height();
    LogoImage->setMinimumWidth(square);
    LogoImage->setMaximumWidth(BigLogoRB->isChecked() ? QWIDGETSIZE_MAX : square);
    // The layout is applied at once because showPictures reads the label's size straight
    // afterwards. Without this the logo would be scaled to the width from before the change.
    LogoGroup->layout()->activate();
    showPictures();
}

void TEditHeadDlg::resizeEvent(QResizeEvent* E) {
    QDialog::resizeEvent(E);
    // the large logo follows the dialog's width
    showPictures();
}

void TEditHeadDlg::showEvent(QShowEvent* E) {
    QDialog::showEvent(E);
    // the group has its width only now
    UpdateLogoSize();
}

void TEditHeadDlg::UpdatePreview() {
    // a sketch of the chosen layout
    QPixmap pm(PreviewImage->size());
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    // The label is 240 x 60, so the frame starts at 2, 2 and is 235 wide and 55 high. A one-pixel
    // pen draws its far edges at x = 237 and y = 57, which leaves two white pixels on every side.
    const QRect r = pm.rect().adjusted(2, 2, -3, -3);
    p.drawRect(r);
    const int style = RadioGroupStyle->checkedId();
    if (style == hsBDG) {
        // The multiplication comes before the division so that little is lost to whole numbers.
        // With a width of 235 the lines fall at x = 60, 119 and 178.
        for (int i = 1; i < 4; ++i)
            p.drawLine(r.left() + r.width() * i / 4, r.top(), r.left() + r.width() * i / 4, r.bottom());
        p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    } else if (style == hsTarnolt) {
        p.drawLine(r.left() + r.width() / 3, r.top(), r.left() + r.width() / 3, r.bottom());
        p.drawLine(r.left() + 2 * r.width() / 3, r.top(), r.left() + 2 * r.width() / 3, r.bottom());
        p.drawLine(r.left() + 2 * r.width() / 3, r.center().y(), r.right(), r.center().y());
    } else {
        // The last branch takes any other id, including -1 when no style is ticked. The grey band
        // is 55 / 3 = 18 pixels high, and the dividing line starts right below it at y = 20.
        p.fillRect(QRect(r.left(), r.top(), r.width(), r.height() / 3), QColor(0xDD, 0xDD, 0xDD));
        p.drawLine(r.left() + r.width() / 2, r.top() + r.height() / 3, r.left() + r.width() / 2, r.bottom());
    }
    PreviewImage->setPixmap(pm);
}

void TEditHeadDlg::BtnAdvancedClick() {
    TDlgTitleText dlg(this);
    // The texts must be in place before row 0 is selected, since that selection triggers
    // LBTypeClick, which fills the two edits from them.
    dlg.Texts = FData.TextList;
    dlg.CBEnable->setChecked(FData.EnableAdvanced);
    dlg.LBType->setCurrentRow(0);
    if (dlg.exec() != QDialog::Accepted) return;
    // Accepting the inner dialog changes the data immediately, without waiting for ToData. On
    // Cancel the dialog's copy is dropped and the data stays as it was.
    FData.TextList = dlg.Texts;
    FData.EnableAdvanced = dlg.CBEnable->isChecked();
}

void TEditHeadDlg::BtnSaveAsDefaultClick() {
    // ToData has to succeed first so that the defaults get what the controls show now and not the
    // values from when the dialog opened. With a bad width or no block nothing is saved.
    if (!FKopf || !ToData()) return;
    FKopf->SaveAsDefault(FData);
}

void TEditHeadDlg::BtnReadDefaultClick() {
    if (!FKopf) return;
    // The defaults are put into the dialog's data and then shown, replacing the present input.
    // Without a block the button does nothing.
    FKopf->RestoreDefault(FData);
    FillFromData();
}

// --- TDlgTitleText ---

TDlgTitleText::TDlgTitleText(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("DlgTitleText"));
    setWindowTitle(QStringLiteral("Standardtexte - Erweiterte Einstellungen"));
    auto* l = new QVBoxLayout(this);
    CBEnable = new QCheckBox(QStringLiteral("Erweiterte Einstellungen aktivieren"), this);
    l->addWidget(CBEnable);
    l->addWidget(new QLabel(QStringLiteral("Art der Bohrung"), this));
    LBType = new QListWidget(this);
    // The row number is the index into Texts, so the order of these 12 entries must match the
    // order of the stored texts.
    LBType->addItems({"Bohrung", "Schurf", "Bohrung mit durchgehender Gewinnung gekernter Proben",
                      "Bohrung mit durchgehender Gewinnung nichtgekernter Proben",
                      "Verfahren mit Gewinnung unvollständiger Proben", "Sondierbohrung",
                      "BK mit richtungsorientierter Kernentnahme", "BK mit beweglicher Kernumhüllung",
                      "BK mit fester Kernumhüllung", "Leichte Rammsonde", "Mittelschwere Rammsonde",
                      "Schwere Rammsonde"});
    l->addWidget(LBType);
    auto* f = new QFormLayout;
    EditProfil = new QLineEdit(this);
    EditLogForm = new QLineEdit(this);
    f->addRow(QStringLiteral("Text für Einzelprofildarstellung"), EditProfil);
    f->addRow(QStringLiteral("Text für Schichtenverzeichnis"), EditLogForm);
    l->addLayout(f);
    Buttons = okCancel(this);
    l->addWidget(Buttons);
    connect(LBType, &QListWidget::currentRowChanged, this, [this] { LBTypeClick(); });
    // a text is taken as it is typed, so OK (or Enter) never loses it
    connect(EditProfil, &QLineEdit::textEdited, this, [this](const QString& T) {
        // textEdited is sent for the user's typing but not for setText, so filling the edits in
        // LBTypeClick does not write back into Texts. Without a selected row, or with a row beyond
        // the end of Texts, the input is not stored.
        const int row = LBType->currentRow();
        if (row >= 0 && row < int(Texts.size())) Texts[size_t(row)].ProfilText = T;
    });
    connect(EditLogForm, &QLineEdit::textEdited, this, [this](const QString& T) {
        const int row = LBType->currentRow();
        if (row >= 0 && row < int(Texts.size())) Texts[size_t(row)].LogFormText = T;
    });
}

// A row that has no entry in Texts empties both edits, so they do not go on showing the texts of
// the previous row.
void TDlgTitleText::LBTypeClick() {
    const int row = LBType->currentRow();
    const bool valid = row >= 0 && row < int(Texts.size());
    EditProfil->setText(valid ? Texts[size_t(row)].ProfilText : QString());
    EditLogForm->setText(valid ? Texts[size_t(row)].LogFormText : QString());
}

// --- TDlgIsoCompany ---

TDlgIsoCompany::TDlgIsoCompany(TISOCompanyDialogData& Data, QWidget* Parent) : QDialog(Parent), FData(Data) {
    setObjectName(QStringLiteral("DlgIsoCompany"));
    setWindowTitle(QStringLiteral("Firmenname für ISO 22475 Schichtenverzeichnis"));
    auto* l = new QVBoxLayout(this);
    CBoxShowLabel = new QCheckBox(QStringLiteral("Beschriftung \"Name des Unternehmens\" anzeigen"), this);
    l->addWidget(CBoxShowLabel);
    auto* f = new QFormLayout;
    EditCompanyName = new QLineEdit(this);
    f->addRow(QStringLiteral("Firmenname"), EditCompanyName);
    ComboFont = new QComboBox(this);
    ComboFont->addItems({"Standardschrift für Eintragungen", "Eigene Schrift..."});
    f->addRow(QStringLiteral("Schrift"), ComboFont);
    l->addLayout(f);
    LblPreview = new QLabel(QStringLiteral("Arial 14"), this);
    LblPreview->setWordWrap(true);
    LblPreview->setMinimumHeight(60);
    l->addWidget(LblPreview);
    CBoxDefault = new QCheckBox(QStringLiteral("Als Vorgabe verwenden"), this);
    l->addWidget(CBoxDefault);
    Buttons = okCancel(this);
    l->addWidget(Buttons);

    CBoxShowLabel->setChecked(Data.ShowLabel);
    EditCompanyName->setText(Data.CompanyName);
    FFont = Data.Font.ToQFont();
    // QFont does not accept point sizes of 0 or less, so 1 is the smallest used. The size comes
    // from Points and replaces the one that ToQFont gave.
    FFont.setPointSize(std::max(1, Data.Points));
    ComboFont->setCurrentIndex(Data.UseDefaultFont ? 0 : 1);
    if (!Data.UseDefaultFont) LblPreview->setFont(FFont);
    LblPreview->setText(Data.CompanyName);
    // The activated signal is sent only for a choice by the user, so setting the index above opens
    // no font dialog. It also comes when the current entry is chosen again, which lets the user
    // change an own font a second time.
    connect(ComboFont, &QComboBox::activated, this, [this] { ComboFontSelect(); });
    connect(EditCompanyName, &QLineEdit::textChanged, LblPreview, &QLabel::setText);
}

void TDlgIsoCompany::ComboFontSelect() {
    if (ComboFont->currentIndex() != 1) return;
    QFont f = FFont;
    // Cancelling the font dialog keeps FFont but leaves the entry for the own font selected, so
    // accept then stores the previous font as the own one.
    if (!runFontDialog(this, f, ChooseFont)) return;
    FFont = f;
    LblPreview->setFont(FFont);
}

void TDlgIsoCompany::accept() {
    FData.ShowLabel = CBoxShowLabel->isChecked();
    FData.CompanyName = EditCompanyName->text();
    FData.UseDefaultFont = ComboFont->currentIndex() == 0;
    // The font is stored even when the default font is selected, with UseDefaultFont telling the
    // two cases apart. The colour is kept from the old font because the QFont has none.
    FData.Font.Assign(FFont, FData.Font.Color());
    FData.Points = FFont.pointSize() > 0 ? FFont.pointSize() : Round32(FFont.pointSizeF());
    FData.SaveAsDefault = CBoxDefault->isChecked();
    QDialog::accept();
}

} // namespace kv::gui
