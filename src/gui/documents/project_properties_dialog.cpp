/*
 * Lets the user edit a project's texts, appendix names and two fonts in a modal dialog, and can
 * make the fonts and some values the program's defaults. The constructor copies the properties
 * into the controls, the font buttons change only the dialog's own copies, and accept writes
 * everything back at once. Cancel therefore leaves the project untouched. The properties are held
 * by reference and must outlive the dialog.
 */
#include "gui/documents/project_properties_dialog.h"

#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "gui/common/dialog_help.h"
#include "platform/rtl/arith.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>

namespace kv::gui {

namespace {

/// "Vorgabe" keeps the state the user last gave it while the program runs.
bool DefaultChecked = false;

// The size comes from Points, not from the stored font. QFont takes only sizes above zero, so 0 or
// a negative value becomes 1.
QFont dialogFont(const TStreamFont& Font, int32_t Points) {
    QFont f = Font.ToQFont();
    f.setPointSize(std::max(1, Points));
    return f;
}

int32_t points(const QFont& F) {
    return F.pointSize() > 0 ? F.pointSize() : Round32(F.pointSizeF());
}

/// A font's height as a program default: the dialog's pixel height (1/96 inch) in 1/10 mm.
int32_t defaultHeight(const QFont& F) {
    // Rounded twice, first to whole pixels, then after the factor. 12 points give exactly 16
    // pixels, and 16 times 2.54 is 40.64 before the last rounding. The minus sign is undone by
    // abs, so the default is stored as a positive height.
    const int px = Round32(points(F) * 96.0 / 72.0);
    return std::abs(Round32(-px * 2.54));
}

} // namespace

void RegisterProjectPropertiesEditor() {
    // Registered under TProject's class name, yet the pointer is cast unchecked to
    // TProjectProperties: a caller must pass the address of the properties object.
    RegisterEditor(QString::fromLatin1(TProject::StaticClassName), [](void* Item) {
        TEditProjectDlg dlg(*static_cast<TProjectProperties*>(Item), QApplication::activeWindow());
        // By the time exec returns Accepted, accept has already written the properties; the result
        // only tells the caller whether to treat the project as changed.
        return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
    });
}

TEditProjectDlg::TEditProjectDlg(TProjectProperties& Props, QWidget* Parent)
    : QDialog(Parent), FProps(Props) {
    setObjectName(QStringLiteral("EditProjectDlg"));
    setWindowTitle(QStringLiteral("Eigenschaften des Projekts"));
    auto* l = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    l->addWidget(PageControl);
    // Names are plain ASCII, but hints may hold umlauts and are therefore read as UTF-8.
    auto edit = [](const char* Name, QWidget* Parent, const char* Hint = nullptr) {
        auto* e = new QLineEdit(Parent);
        e->setObjectName(QString::fromLatin1(Name));
        if (Hint) e->setToolTip(QString::fromUtf8(Hint));
        return e;
    };
    // Made without a parent; the tab widget takes the page over in addTab.
    auto* general = new QWidget;
    auto* gl = new QFormLayout(general);
    NameEdit = edit("NameEdit", general);
    ClientEdit = edit("ClientEdit", general);
    AzEdit = edit("AzEdit", general, "Projektnummer");
    BerichtEdit = edit("BerichtEdit", general, "nur für Schichtenverzeichnis");
    gl->addRow(QStringLiteral("Projekt"), NameEdit);
    gl->addRow(QStringLiteral("Auftraggeber"), ClientEdit);
    gl->addRow(QStringLiteral("Az."), AzEdit);
    gl->addRow(QStringLiteral("Bericht"), BerichtEdit);
    auto* enclosure = new QGroupBox(QStringLiteral("Anlage"), general);
    enclosure->setObjectName(QStringLiteral("GBoxEnclosure"));
    auto* el = new QFormLayout(enclosure);
    AnlageEdit = edit("AnlageEdit", enclosure);
    EditEncForm = edit("EditEncForm", enclosure);
    EdtAusbauAppendix = edit("EdtAusbauAppendix", enclosure);
    CBoxAusbauAppendix =
        new QCheckBox(QStringLiteral("im Ausbau die gleiche Anlagenbezeichnung wie im Profil"), enclosure);
    CBoxAusbauAppendix->setObjectName(QStringLiteral("CBoxAusbauAppendix"));
    el->addRow(QStringLiteral("Profil"), AnlageEdit);
    el->addRow(QStringLiteral("Verzeichnis"), EditEncForm);
    el->addRow(QStringLiteral("Ausbau"), EdtAusbauAppendix);
    el->addRow(CBoxAusbauAppendix);
    gl->addRow(enclosure);
    BearbeiterEdit = edit("BearbeiterEdit", general);
    DatumEdit = edit("DatumEdit", general);
    gl->addRow(QStringLiteral("Bearbeiter"), BearbeiterEdit);
    gl->addRow(QStringLiteral("Datum"), DatumEdit);
    PageControl->addTab(general, QStringLiteral("Allgemein"));

    auto* look = new QWidget;
    auto* ll = new QVBoxLayout(look);
    auto* fonts = new QGroupBox(QStringLiteral("Schriften"), look);
    auto* fl = new QFormLayout(fonts);
    ItemsLabel = new QLabel(QStringLiteral("Schrift für Zeichenelemente"), fonts);
    MainFontBtn = new QPushButton(QStringLiteral("Auswählen..."), fonts);
    MainFontBtn->setObjectName(QStringLiteral("MainFontBtn"));
    CaptionLabel = new QLabel(QStringLiteral("Schrift für Überschriften"), fonts);
    CaptionFontBtn = new QPushButton(QStringLiteral("Auswählen..."), fonts);
    CaptionFontBtn->setObjectName(QStringLiteral("CaptionFontBtn"));
    fl->addRow(ItemsLabel, MainFontBtn);
    fl->addRow(CaptionLabel, CaptionFontBtn);
    ll->addWidget(fonts);
    ll->addStretch();
    PageControl->addTab(look, QStringLiteral("Darstellung"));

    auto* bottom = new QHBoxLayout;
    DefaultCB = new QCheckBox(QStringLiteral("Vorgabe"), this);
    DefaultCB->setObjectName(QStringLiteral("DefaultCB"));
    DefaultCB->setChecked(DefaultChecked);
    bottom->addWidget(DefaultCB);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(Buttons);
    l->addLayout(bottom);
    // Remembered at the moment of the click, so the state carries over to the next dialog even
    // when this one is cancelled. The defaults themselves change only in accept.
    connect(DefaultCB, &QCheckBox::toggled, this, [](bool On) { DefaultChecked = On; });
    // F1: the help of the control or the page the user is in
    BindHelpKey(this, [this] {
        // The check box lies outside the pages, so it is asked for first; otherwise the page
        // decides, index 1 being "Darstellung".
        if (focusWidget() == DefaultCB) return QStringLiteral("1850");
        return PageControl->currentIndex() == 1 ? QStringLiteral("1480") : QStringLiteral("1470");
    });
    connect(MainFontBtn, &QPushButton::clicked, this, [this] { MainFontBtnClick(); });
    connect(CaptionFontBtn, &QPushButton::clicked, this, [this] { CaptionFontBtnClick(); });

    // From here on the controls take over the project's values. A text field added to the dialog
    // needs a line here and its counterpart in accept, or its input is lost.
    NameEdit->setText(Props.Name);
    ClientEdit->setText(Props.Client);
    AzEdit->setText(Props.Az);
    BerichtEdit->setText(Props.Bericht);
    AnlageEdit->setText(Props.Anlage);
    EditEncForm->setText(Props.EnclosureForm);
    EdtAusbauAppendix->setText(Props.AnlageAusbau);
    CBoxAusbauAppendix->setChecked(Props.UseBoreholeAppendix);
    BearbeiterEdit->setText(Props.Bearbeiter);
    DatumEdit->setText(Props.Datum);
    // Working copies: the font buttons change these, and the project's fonts stay as they are
    // until accept.
    FMainFont = dialogFont(Props.MainFont, Props.MainFontPoints);
    FCaptionFont = dialogFont(Props.CaptionFont, Props.CaptionFontPoints);
    // FormShow: the labels show their fonts
    ItemsLabel->setFont(FMainFont);
    CaptionLabel->setFont(FCaptionFont);
}

void TEditProjectDlg::MainFontBtnClick() {
    // Works on a copy, so a cancelled choice leaves FMainFont as it was.
    QFont f = FMainFont;
    bool ok = false;
    // ChooseFont, when set, stands in for Qt's font dialog: it gets the current font, changes it
    // in place and returns whether the choice counts.
    if (ChooseFont) {
        ok = ChooseFont(f);
    } else {
        const QFont chosen = QFontDialog::getFont(&ok, f, this);
        if (ok) f = chosen;
    }
    if (!ok) return;
    FMainFont = f;
    // The label doubles as the preview of the chosen font.
    ItemsLabel->setFont(FMainFont);
}

// Same course as MainFontBtnClick, for the caption font and its label; a change to one usually
// belongs in both.
void TEditProjectDlg::CaptionFontBtnClick() {
    QFont f = FCaptionFont;
    bool ok = false;
    if (ChooseFont) {
        ok = ChooseFont(f);
    } else {
        const QFont chosen = QFontDialog::getFont(&ok, f, this);
        if (ok) f = chosen;
    }
    if (!ok) return;
    FCaptionFont = f;
    CaptionLabel->setFont(FCaptionFont);
}

// The one place where the dialog writes to the project. The texts are taken as typed, empty ones
// included, without any check.
void TEditProjectDlg::accept() {
    FProps.Name = NameEdit->text();
    FProps.Client = ClientEdit->text();
    FProps.Az = AzEdit->text();
    FProps.Bericht = BerichtEdit->text();
    FProps.Anlage = AnlageEdit->text();
    FProps.EnclosureForm = EditEncForm->text();
    FProps.AnlageAusbau = EdtAusbauAppendix->text();
    FProps.UseBoreholeAppendix = CBoxAusbauAppendix->isChecked();
    FProps.Bearbeiter = BearbeiterEdit->text();
    FProps.Datum = DatumEdit->text();
    // A QFont has no colour, so the project's present colour is handed back in; otherwise the font
    // choice could not keep it.
    FProps.MainFont.Assign(FMainFont, FProps.MainFont.Color());
    // The size is kept beside the font because dialogFont reads it from there the next time. A
    // stored 0 was shown as 1 and comes back as 1 after OK.
    FProps.MainFontPoints = points(FMainFont);
    FProps.CaptionFont.Assign(FCaptionFont, FProps.CaptionFont.Color());
    FProps.CaptionFontPoints = points(FCaptionFont);
    if (DefaultCB->isChecked()) {
        // Mind the names: the Profil defaults take the font for drawing elements, which the
        // project calls MainFont.
        ProfilFontName = FMainFont.family();
        ProfilFontHeight = defaultHeight(FMainFont);
        ProfilFontBold = FMainFont.bold();
        ProfilFontItalic = FMainFont.italic();
        // The defaults called MainFont take the caption font, not FMainFont. Swapping them to
        // match the names would exchange the two fonts in the defaults.
        MainFontName = FCaptionFont.family();
        MainFontHeight = defaultHeight(FCaptionFont);
        MainFontBold = FCaptionFont.bold();
        MainFontItalic = FCaptionFont.italic();
        DefaultUser = BearbeiterEdit->text();
        UseBoreholeAppendix = CBoxAusbauAppendix->isChecked();
        // Without InitInfo the new defaults are set in memory and no file is written here.
        if (InitInfo) InitInfo->WriteToFile();
    }
    // Comes last because it closes the dialog with the result Accepted, on which the registered
    // editor reports the change.
    QDialog::accept();
}

} // namespace kv::gui
