/*
 * Shows the program's options on six tabs and writes them back on OK. Most options are global
 * settings variables, which Fill copies into the controls and TakeBack copies back, so the
 * conversions in the two must stay exact inverses. The page setup per view mode lives in TInitInfo
 * instead: Fill makes working copies, the handlers of the print page edit the copy of the selected
 * mode, and TakeBack assigns them back. FShowing marks the times when code, not the user, changes
 * the controls. Cancel leaves settings and page setups as they were.
 */
#include "gui/settings/preferences_dialog.h"

#include "core/foundation/field_ranges.h"

#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/user_fields.h"
#include "gui/common/file_name_edit.h"
#include "gui/foundation/symbols/color_button.h"
#include "gui/settings/user_fields_dialog.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/reason_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::gui {

namespace {

// These values serve the reset buttons only; Fill shows the current settings instead.
constexpr TColor DefaultHoverColor = 0x60A4F4;
constexpr TColor DefaultHeatColor = 0x800080;
const char* const HeatTextDefault = "Spez. Entzugsleistung [W/m]";
// The stored value for the last entry of the colour list, whatever its index. With nine entries
// that entry has index 8 but is stored as 9.
constexpr int ColorSchemaLast = 9;

// Text and Hint are read as UTF-8 because of the umlauts. Without a Hint no tooltip is set.
QCheckBox* check(const char* Name, const char* Text, QWidget* Parent, const char* Hint = nullptr) {
    auto* c = new QCheckBox(QString::fromUtf8(Text), Parent);
    c->setObjectName(QString::fromLatin1(Name));
    if (Hint) c->setToolTip(QString::fromUtf8(Hint));
    return c;
}

// In an editable combo the text counts and may be missing from Items; otherwise only the listed
// entries can be selected.
QComboBox* combo(const char* Name, const QStringList& Items, QWidget* Parent, bool Editable = false) {
    auto* c = new QComboBox(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    c->addItems(Items);
    c->setEditable(Editable);
    return c;
}

// The box limits what is set from code as well: a stored value above Max is shown as Max.
QSpinBox* spin(const char* Name, int Max, QWidget* Parent) {
    auto* s = new QSpinBox(Parent);
    s->setObjectName(QString::fromLatin1(Name));
    s->setRange(0, Max);
    return s;
}

QStringList printerNames() {
    return QPrinterInfo::availablePrinterNames();
}

// Translates the stored number into the position in ComboKMLSystem, where the order is reversed: 2
// is entry 0 and 1 is entry 1. Any other number gives -1, no selection, and TakeBack then leaves
// the setting alone.
int kmlSystemIndex(int32_t V) {
    return V == 1 ? 1 : V == 2 ? 0 : -1;
}
// Stored 1, 2 and 10 become entries 0, 1 and 2; TakeBack holds the reverse table. An unknown
// number gives -1 and survives OK unchanged.
int kmlDatumIndex(int32_t V) {
    return V == 1 ? 0 : V == 2 ? 1 : V == 10 ? 2 : -1;
}

} // namespace

void RegisterPreferencesEditor() {
    // Item must point to a TInitInfo; it is dereferenced without a test.
    RegisterEditor(QStringLiteral("TInitInfo"), [](void* Item) {
        return TPreferencesDlg::Execute(*static_cast<TInitInfo*>(Item), QApplication::activeWindow());
    });
}

// Builds the controls without any values. Selecting the first view mode at the end already calls
// ShowViewPrint, which returns at once because Fill has not made the working copies yet.
TPreferencesDlg::TPreferencesDlg(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("PreferencesDlg"));
    setWindowTitle(QStringLiteral("Koral Vist - Optionen"));
    resize(660, 560);
    auto* l = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    // The pages are created without a parent; addTab gives them to the tab widget, which then
    // deletes them.
    PageControl->addTab(pageDarstellung(), QStringLiteral("Darstellung"));
    PageControl->addTab(pageSchichten(), QStringLiteral("Schichten"));
    PageControl->addTab(pageAllgemein(), QStringLiteral("Allgemein"));
    PageControl->addTab(pageAusdruck(), QStringLiteral("Ausdruck"));
    PageControl->addTab(pageExport(), QStringLiteral("Export/Import"));
    PageControl->addTab(pageHeat(), QStringLiteral("Erdwärmediagramm"));
    l->addWidget(PageControl);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(Buttons);
    // FormCreate
    CBModeGroup->setCurrentRow(0);
}

// Defined here, where TViewPrint is a complete type, as the unique_ptrs in FCopies need it to
// delete their copies.
TPreferencesDlg::~TPreferencesDlg() = default;

QWidget* TPreferencesDlg::pageDarstellung() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    OuterFrameCB = check("OuterFrameCB", "Äußerer Rahmen", page);
    ColorPrintCB = check("ColorPrintCB", "Farbdruck", page);
    l->addWidget(OuterFrameCB);
    l->addWidget(ColorPrintCB);
    auto* profil = new QGroupBox(QStringLiteral("Profil"), page);
    auto* f = new QFormLayout(profil);
    // These three are plain text fields. Nothing checks them while typing; TakeBack converts them
    // on OK and refuses to close if one fails.
    ScaleEdit = new QLineEdit(profil);
    ScaleEdit->setObjectName(QStringLiteral("ScaleEdit"));
    RasterEdit = new QLineEdit(profil);
    RasterEdit->setObjectName(QStringLiteral("RasterEdit"));
    LineWidthEdit = new QLineEdit(profil);
    LineWidthEdit->setObjectName(QStringLiteral("LineWidthEdit"));
    f->addRow(QStringLiteral("Maßstab 1:"), ScaleEdit);
    f->addRow(QStringLiteral("Rasterfang (cm)"), RasterEdit);
    f->addRow(QStringLiteral("Linienbreite"), LineWidthEdit);
    l->addWidget(profil);
    StretchContainerCB = check("StretchContainerCB", "Probenbehälter stretchen", page);
    ShowStadiaRodCB = check("ShowStadiaRodCB", "Meßlatte anzeigen", page);
    UseAltSymbolCB = check("UseAltSymbolCB", "Höhensymbol", page);
    l->addWidget(StretchContainerCB);
    l->addWidget(ShowStadiaRodCB);
    l->addWidget(UseAltSymbolCB);
    // The position is the stored number, except for the last entry, see ColorSchemaLast. Inserting
    // or reordering names changes what existing settings mean.
    ComboColorSchema = combo(
        "ComboColorSchema",
        {"Blau", "Silber", "Oliv", "Klassisch", "Luna", "Obsidian", "Hellgrau", "Grau", "Grausilber"}, page);
    l->addWidget(ComboColorSchema);
    auto* colors = new QGroupBox(QStringLiteral("Farben"), page);
    auto* g = new QHBoxLayout(colors);
    g->addWidget(new QLabel(QStringLiteral("Hover"), colors));
    RzColorEditHover = new TColorButton(colors);
    RzColorEditHover->setObjectName(QStringLiteral("RzColorEditHover"));
    RzColorEditHover->setToolTip(QStringLiteral("Farbe beim Zeigen mit der Maus"));
    g->addWidget(RzColorEditHover);
    g->addWidget(new QLabel(QStringLiteral("transparent"), colors));
    RzTrackBarHoverOpacity = new QSlider(Qt::Horizontal, colors);
    RzTrackBarHoverOpacity->setObjectName(QStringLiteral("RzTrackBarHoverOpacity"));
    // Ten steps for an opacity from 0.0 to 1.0; step 5 stands for 0.5.
    RzTrackBarHoverOpacity->setRange(0, 10);
    RzTrackBarHoverOpacity->setToolTip(QStringLiteral("Durchsichtigkeit beim Zeigen mit der Maus"));
    g->addWidget(RzTrackBarHoverOpacity);
    g->addWidget(new QLabel(QStringLiteral("opak"), colors));
    BtnResetHover = new QPushButton(QStringLiteral("Zurücksetzen"), colors);
    BtnResetHover->setObjectName(QStringLiteral("BtnResetHover"));
    BtnResetHover->setToolTip(QStringLiteral("Werkseinstellungen wiederherstellen"));
    connect(BtnResetHover, &QPushButton::clicked, this, [this] { BtnResetHoverClick(); });
    g->addWidget(BtnResetHover);
    l->addWidget(colors);
    l->addStretch();
    return page;
}

QWidget* TPreferencesDlg::pageSchichten() {
    auto* page = new QWidget;
    auto* l = new QFormLayout(page);
    // Here the text is stored, not the position, so the entries may be reordered but not reworded.
    ComboHBASeparator = combo("ComboHBASeparator", {",", "/", "+"}, page);
    l->addRow(QStringLiteral("Tennzeichen für Hauptbodenarten"), ComboHBASeparator);
    CreateDescriptionCB = check("CreateDescriptionCB", "Schichtbeschreibung erstellen", page);
    // Shows the reverse of its setting, LongDescription. CheckBoxIgnoreKlammern below is likewise
    // the reverse of TextInKlammern.
    ShortDescriptionCB = check("ShortDescriptionCB", "Schichtbeschreibung in Kurzform", page);
    AlwaysLeftCB = check("AlwaysLeftCB", "Hauptbodenart nur in der linken Säulenhälfte", page);
    l->addRow(CreateDescriptionCB);
    l->addRow(ShortDescriptionCB);
    l->addRow(AlwaysLeftCB);
    SymbolFilenameEditAdv = new TFileNameEdit(TFileNameEdit::fkOpenFile, page);
    SymbolFilenameEditAdv->setObjectName(QStringLiteral("SymbolFilenameEditAdv"));
    SymbolFilenameEditAdv->SetFilter(QStringLiteral("Koral Vist Symboldatei|*.SYB"));
    l->addRow(QStringLiteral("Symboldatei"), SymbolFilenameEditAdv);
    StratFilenameEditAdv = new TFileNameEdit(TFileNameEdit::fkOpenFile, page);
    StratFilenameEditAdv->setObjectName(QStringLiteral("StratFilenameEditAdv"));
    StratFilenameEditAdv->SetFilter(QStringLiteral("Koral Vist Stratigraphiedatei|*.KVS"));
    l->addRow(QStringLiteral("Stratigraphiedatei"), StratFilenameEditAdv);
    CBoxSPTN30 =
        check("CBoxSPTN30", "SPT-Test als N30", page, "Zeigt beim SPT-Test die Schlagzahl 0,15 - 0,45 m an");
    CheckBoxIgnoreKlammern =
        check("CheckBoxIgnoreKlammern", "Ausdrücke in Klammern ignorieren", page,
              "beim Erstellen der Grafik aus Text werden Ausdrücke in Klammern ignoriert");
    CheckBoxShowStrat = check("CheckBoxShowStrat", "Stratigraphiesäule anzeigen", page);
    l->addRow(CBoxSPTN30);
    l->addRow(CheckBoxIgnoreKlammern);
    l->addRow(CheckBoxShowStrat);
    Button1 = new QPushButton(QStringLiteral("Eigene Felder einrichten..."), page);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The user fields have a dialog of their own; Fill and TakeBack copy nothing for them here.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    l->addRow(Button1);
    KopfblattFileNameEdit = new TFileNameEdit(TFileNameEdit::fkOpenFile, page);
    KopfblattFileNameEdit->setObjectName(QStringLiteral("KopfblattFileNameEdit"));
    KopfblattFileNameEdit->setToolTip(QStringLiteral("MS Word-Vorlage zum Kopfblatt"));
    KopfblattFileNameEdit->SetFilter(
        QStringLiteral("MS Word Dokumentenvorlage (*.DOT; *.DOTX)|*.DOT;*.DOTX"));
    l->addRow(QStringLiteral("Kopfblatt"), KopfblattFileNameEdit);
    return page;
}

QWidget* TPreferencesDlg::pageAllgemein() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* save = new QGroupBox(QStringLiteral("Optionen zum Speichern von Dateien"), page);
    auto* sl = new QVBoxLayout(save);
    CreateBackupCB = check("CreateBackupCB", "Backup-Dateien anlegen (*.BAK)", save);
    AutosaveCB = check("AutosaveCB", "automatisches Speichern alle 10 Minuten", save);
    sl->addWidget(CreateBackupCB);
    sl->addWidget(AutosaveCB);
    l->addWidget(save);
    auto* general = new QGroupBox(QStringLiteral("Allgemeine Optionen"), page);
    auto* gl = new QFormLayout(general);
    ProgramMaxCB = check("ProgramMaxCB", "Koral Vist als Vollbild starten", general);
    LastCB = check("LastCB", "Beim Start das zuletzt geöffnete Projekt laden", general);
    CBAusbauTexte = check("CBAusbauTexte", "Standardtexte im Ausbau", general);
    gl->addRow(ProgramMaxCB);
    gl->addRow(LastCB);
    gl->addRow(CBAusbauTexte);
    // Editable, so the entries are only suggestions and a mask of the user's own is kept as typed.
    ComboDepthMask =
        combo("ComboDepthMask",
              {"<DEPTH>", "<MSL>", "<BENCHMARK>", "<DEPTH> (NN <MSL>)", "<DEPTH> (Kote <BENCHMARK>)"},
              general, true);
    gl->addRow(QStringLiteral("Teufenmaske"), ComboDepthMask);
    // Picks a folder, unlike the other file name fields of this dialog.
    EditSEPDirAdv = new TFileNameEdit(TFileNameEdit::fkFolder, general);
    EditSEPDirAdv->setObjectName(QStringLiteral("EditSEPDirAdv"));
    gl->addRow(QStringLiteral("SEP-Verzeichnis"), EditSEPDirAdv);
    CBShowHints = check("CBShowHints", "Hinweise anzeigen", general);
    CBoxShowCategory = check("CBoxShowCategory", "Probenkategorie im Schichtenverzeichnis anzeigen", general);
    gl->addRow(CBShowHints);
    gl->addRow(CBoxShowCategory);
    EditNNText = new QLineEdit(general);
    EditNNText->setObjectName(QStringLiteral("EditNNText"));
    EditNNText->setToolTip(
        QStringLiteral("Tragen Sie hier die Abkürzungen für das Höhensystem (z.B. NN oder NHN) ein"));
    gl->addRow(QStringLiteral("Text für NN-Höhe"), EditNNText);
    l->addWidget(general);
    l->addStretch();
    return page;
}

QWidget* TPreferencesDlg::pageAusdruck() {
    auto* page = new QWidget;
    auto* l = new QGridLayout(page);
    l->addWidget(new QLabel(QStringLiteral("Ansichtsmodus"), page), 0, 0);
    CBModeGroup = new QListWidget(page);
    CBModeGroup->setObjectName(QStringLiteral("CBModeGroup"));
    // The row is used as index into FCopies and is cast to TViewMode when the setups are written
    // back. The order must therefore follow that enumeration.
    CBModeGroup->addItems({"Einzelprofil", "Schichtenverzeichnis", "Brunnenausbau", "Profilschnitt",
                           "Legende", "Lageplan", "Zeichnung"});
    l->addWidget(CBModeGroup, 1, 0, 3, 1);
    l->addWidget(new QLabel(QStringLiteral("Drucker auswählen"), page), 0, 1);
    PrinterList = new QListWidget(page);
    PrinterList->setObjectName(QStringLiteral("PrinterList"));
    l->addWidget(PrinterList, 1, 1);
    auto* setup = new QGroupBox(QStringLiteral("Seite einrichten"), page);
    auto* sl = new QFormLayout(setup);
    // Entries 0 to 5 are stored as they are and entries from 6 on as one more, so Letter at
    // position 6 is stored as 7. ShowViewPrint and PaperSizeCBChange do the conversion and depend
    // on this order.
    PaperSizeCB = combo("PaperSizeCB",
                        {"DIN A0: 841x1189 mm", "DIN A1: 594x841 mm", "DIN A2: 420x594 mm",
                         "DIN A3: 297x420 mm", "DIN A4: 210x297 mm", "DIN A5: 148x210 mm", "Letter: 8.5x11''",
                         "Tabloid: 11x17''", "Broadsheet: 17x22''", "Legal: 8.5x14''"},
                        setup);
    sl->addRow(QStringLiteral("Papiergröße"), PaperSizeCB);
    RGOrientation = new QGroupBox(QStringLiteral("Ausrichtung"), setup);
    RGOrientation->setObjectName(QStringLiteral("RGOrientation"));
    auto* ol = new QHBoxLayout(RGOrientation);
    OrientationPortrait = new QRadioButton(QStringLiteral("Hochformat"), RGOrientation);
    OrientationLandscape = new QRadioButton(QStringLiteral("Querformat"), RGOrientation);
    ol->addWidget(OrientationPortrait);
    ol->addWidget(OrientationLandscape);
    sl->addRow(RGOrientation);
    GBMargin = new QGroupBox(QStringLiteral("Ränder (mm)"), setup);
    GBMargin->setObjectName(QStringLiteral("GBMargin"));
    auto* ml = new QFormLayout(GBMargin);
    SEMarginLeft = spin("SEMarginLeft", 500, GBMargin);
    SEMarginRight = spin("SEMarginRight", 500, GBMargin);
    SEMarginTop = spin("SEMarginTop", 500, GBMargin);
    SEMarginBottom = spin("SEMarginBottom", 500, GBMargin);
    ml->addRow(QStringLiteral("Links"), SEMarginLeft);
    ml->addRow(QStringLiteral("Rechts"), SEMarginRight);
    ml->addRow(QStringLiteral("Oben"), SEMarginTop);
    ml->addRow(QStringLiteral("Unten"), SEMarginBottom);
    sl->addRow(GBMargin);
    l->addWidget(setup, 2, 1);
    auto* pdf = new QGroupBox(QStringLiteral("PDF-Unterstützung"), page);
    auto* pl = new QFormLayout(pdf);
    CBPdfSupport = check("CBPdfSupport", "Einschalten", pdf);
    pl->addRow(CBPdfSupport);
    // Starts empty, as Fill adds the installed printers. It is editable so that it can also hold
    // the name of a driver that is not installed.
    ComboPrinters = combo("ComboPrinters", {}, pdf, true);
    pl->addRow(QStringLiteral("PDF-Treiber"), ComboPrinters);
    l->addWidget(pdf, 3, 1);
    auto* tiles = new QGroupBox(QStringLiteral("Kacheldruck"), page);
    auto* tl = new QFormLayout(tiles);
    CBPrintCutMarks = check("CBPrintCutMarks", "Match-Markierungen", tiles);
    CBoxTilePrintPreview = check("CBoxTilePrintPreview", "Vorschau anzeigen", tiles);
    SEOverlapp = spin("SEOverlapp", 1000, tiles);
    tl->addRow(CBPrintCutMarks);
    tl->addRow(CBoxTilePrintPreview);
    tl->addRow(QStringLiteral("Überlappung (mm)"), SEOverlapp);
    l->addWidget(tiles, 4, 1);

    // Connected only after the lists are filled, so building the page triggers no handler. Later
    // changes made by code are held off by FShowing.
    connect(CBModeGroup, &QListWidget::currentRowChanged, this, [this] { ShowViewPrint(); });
    connect(PrinterList, &QListWidget::currentRowChanged, this, [this] { PrinterListClick(); });
    connect(PaperSizeCB, &QComboBox::currentIndexChanged, this, [this] { PaperSizeCBChange(); });
    // Changing the orientation toggles both buttons, so the handler may run twice. It reads the
    // buttons' state rather than the signal, which makes the second run change nothing.
    connect(OrientationPortrait, &QRadioButton::toggled, this, [this] { RGOrientationClick(); });
    connect(OrientationLandscape, &QRadioButton::toggled, this, [this] { RGOrientationClick(); });
    for (QSpinBox* s : {SEMarginLeft, SEMarginRight, SEMarginTop, SEMarginBottom})
        connect(s, &QSpinBox::valueChanged, this, [this] { GBMarginExit(); });
    connect(CBPdfSupport, &QCheckBox::toggled, this, [this] { CBPdfSupportClick(); });
    return page;
}

QWidget* TPreferencesDlg::pageExport() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* book = new QGroupBox(QStringLiteral("Feldbuch"), page);
    auto* bl = new QFormLayout(book);
    EditBriefcaseDBAdv = new TFileNameEdit(TFileNameEdit::fkOpenFile, book);
    EditBriefcaseDBAdv->setObjectName(QStringLiteral("EditBriefcaseDBAdv"));
    EditBriefcaseDBAdv->SetFilter(QStringLiteral("Feldbuch-Datenbank|*.MDB"));
    bl->addRow(QStringLiteral("Datenbank"), EditBriefcaseDBAdv);
    CBoxDeleteBoreholes =
        check("CBoxDeleteBoreholes", "Bohrungen nach Übertragung aus dem Feldbuch löschen", book);
    bl->addRow(CBoxDeleteBoreholes);
    l->addWidget(book);
    auto* kml = new QGroupBox(QStringLiteral("KML-Export (Google Earth)"), page);
    auto* kl = new QFormLayout(kml);
    RGKVFeld = new QGroupBox(QStringLiteral("Feld zur Konvertierung"), kml);
    RGKVFeld->setObjectName(QStringLiteral("RGKVFeld"));
    RGKVFeld->setToolTip(QStringLiteral("Bohrungen in Koral Vist liegen in 2 Koordianten vor. Wählen Sie das "
                                        "System zum Export aus."));
    auto* rl = new QHBoxLayout(RGKVFeld);
    // The ids count from 0 in the order of the texts and are themselves the stored KMLField, so
    // x,y is 0 and Rechts-Hoch is 1.
    RGKVFeldButtons = new QButtonGroup(RGKVFeld);
    int id = 0;
    for (const char* t : {"x,y", "Rechts-Hoch"}) {
        auto* r = new QRadioButton(QString::fromUtf8(t), RGKVFeld);
        RGKVFeldButtons->addButton(r, id++);
        rl->addWidget(r);
    }
    kl->addRow(RGKVFeld);
    // The positions differ from the stored numbers for system and datum; kmlSystemIndex,
    // kmlDatumIndex and TakeBack translate them. A new entry needs a change in all of these
    // places.
    ComboKMLSystem = combo("ComboKMLSystem", {"Gauß-Krüger (3° Streifen)", "Geographische Koordinaten"}, kml);
    kl->addRow(QStringLiteral("Ursprungssystem"), ComboKMLSystem);
    ComboKMLDatum = combo("ComboKMLDatum", {"PD", "ED50", "WGS84"}, kml);
    kl->addRow(QStringLiteral("Bezugssystem"), ComboKMLDatum);
    // Here the position is the stored number.
    ComboKMLStyle = combo("ComboKMLStyle", {"Standard", "Koral Vist"}, kml);
    kl->addRow(QStringLiteral("Marker"), ComboKMLStyle);
    CBoxKMLExportAlt = check("CBoxKMLExportAlt", "Höhenangabe exportieren", kml);
    CBoxKMLIcon = check("CBoxKMLIcon", "Icon anzeigen", kml);
    CBoxKMLOpenFile = check("CBoxKMLOpenFile", "Datei nach dem Export öffnen", kml);
    kl->addRow(CBoxKMLExportAlt);
    kl->addRow(CBoxKMLIcon);
    kl->addRow(CBoxKMLOpenFile);
    BtnKMLReset = new QPushButton(QStringLiteral("Standard wiederherstellen"), kml);
    BtnKMLReset->setObjectName(QStringLiteral("BtnKMLReset"));
    connect(BtnKMLReset, &QPushButton::clicked, this, [this] { BtnKMLResetClick(); });
    kl->addRow(BtnKMLReset);
    auto* link = new QLabel(
        QStringLiteral("<a href=\"https://www.google.com/earth/\">https://www.google.com/earth/</a>"), kml);
    link->setOpenExternalLinks(true);
    kl->addRow(QStringLiteral("Infos zu Google Earth unter"), link);
    l->addWidget(kml);
    l->addStretch();
    return page;
}

QWidget* TPreferencesDlg::pageHeat() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Erdwärme - Diagramm der Entzugsleistung"), page);
    auto* g = new QFormLayout(group);
    CBHeatEnable =
        check("CBHeatEnable", "Aktiviert", group, "Zeigt eine Schaltfläche zum Erstellen des Diagramms an");
    g->addRow(CBHeatEnable);
    // Shown in millimetres, while the setting holds ten times as much: 70 here is 700 there.
    AdvSpinEditHeatWidth = spin("AdvSpinEditHeatWidth", 1000, group);
    g->addRow(QStringLiteral("Breite (mm)"), AdvSpinEditHeatWidth);
    RzColorEditHeatColor = new TColorButton(group);
    RzColorEditHeatColor->setObjectName(QStringLiteral("RzColorEditHeatColor"));
    g->addRow(QStringLiteral("Farbe"), RzColorEditHeatColor);
    // The position is stored as HeatChartField, and TakeBack derives the matching user field from
    // it.
    AdvComboBoxHeatField =
        combo("AdvComboBoxHeatField", {"Ganze Zahl 1", "Ganze Zahl 2", "Dezimalzahl"}, group);
    AdvComboBoxHeatField->setToolTip(
        QStringLiteral("Gibt an, welches Feld zur Eingabe der Entzugsleistung verwendet wird"));
    g->addRow(QStringLiteral("Feld"), AdvComboBoxHeatField);
    AdvEditHeatText = new QLineEdit(QString::fromUtf8(HeatTextDefault), group);
    AdvEditHeatText->setObjectName(QStringLiteral("AdvEditHeatText"));
    g->addRow(QStringLiteral("Text"), AdvEditHeatText);
    CBHeatCalculate =
        check("CBHeatCalculate", "Gesamtleistung berechnen und als Freien Text anzeigen", group);
    g->addRow(CBHeatCalculate);
    BtnHeatResetDefaults = new QPushButton(QStringLiteral("Standard wiederherstellen"), group);
    BtnHeatResetDefaults->setObjectName(QStringLiteral("BtnHeatResetDefaults"));
    BtnHeatResetDefaults->setToolTip(QStringLiteral("Setzt die Werte auf die Werkseinstellungen zurück"));
    connect(BtnHeatResetDefaults, &QPushButton::clicked, this, [this] { BtnHeatResetDefaultsClick(); });
    g->addRow(BtnHeatResetDefaults);
    l->addWidget(group);
    l->addStretch();
    return page;
}

// Fill must come before exec, because it makes the copies that the print page edits. Without FInfo
// accept would close the dialog and take nothing over.
int TPreferencesDlg::Execute(TInitInfo& Info, QWidget* Parent) {
    TPreferencesDlg dlg(Parent);
    dlg.Fill(Info);
    dlg.FInfo = &Info;
    // accept() takes the values back; a refused take-over keeps the dialog open
    return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
}

// OK closes the dialog only when TakeBack has succeeded; otherwise the entries stay on screen for
// correction.
void TPreferencesDlg::accept() {
    if (FInfo && !TakeBack(*FInfo)) return;
    QDialog::accept();
}

// Loads the controls from the settings variables and the page setups from Info. It changes
// neither, so the dialog can be cancelled at any time.
void TPreferencesDlg::Fill(const TInitInfo& Info) {
    // Keeps the handlers of the print page from taking the filling of its lists for input by the
    // user.
    FShowing = true;
    RzColorEditHover->SetColor(HoverColor);
    // Rounding matters, because a float such as 0.7 times 10 comes out slightly below 7, and
    // cutting it off would move the slider one step down each time the dialog is confirmed.
    RzTrackBarHoverOpacity->setValue(static_cast<int>(Round(double(HoverOpacity) * 10)));
    EditBriefcaseDBAdv->SetFileName(BriefcaseDBFile);
    CBoxDeleteBoreholes->setChecked(BriefcaseDelete);
    SymbolFilenameEditAdv->SetFileName(SymbolLibraryFile);
    StratFilenameEditAdv->SetFileName(StratFileName);
    KopfblattFileNameEdit->SetFileName(TitleSheetTemplate);
    OuterFrameCB->setChecked(OuterFrame);
    ColorPrintCB->setChecked(ColorPrint);
    ScaleEdit->setText(QString::number(DefaultScale));
    RasterEdit->setText(QString::number(DefaultRaster));
    LineWidthEdit->setText(QString::number(LineWidth));
    StretchContainerCB->setChecked(StretchContainer);
    ShowStadiaRodCB->setChecked(ShowStadiaRod);
    UseAltSymbolCB->setChecked(UseAltSymbol);
    // The value 9 and anything else beyond the list select the last entry, index 8; smaller values
    // are the index itself. Without this, 9 would select nothing.
    ComboColorSchema->setCurrentIndex(ColorSchema == ColorSchemaLast ||
                                              ColorSchema >= ComboColorSchema->count()
                                          ? ComboColorSchema->count() - 1
                                          : ColorSchema);
    // findText gives -1 for a separator that is not in the list. Nothing is selected then, and
    // TakeBack keeps the stored one.
    ComboHBASeparator->setCurrentIndex(ComboHBASeparator->findText(HBASeparator));
    CreateDescriptionCB->setChecked(CreateDescription);
    ShortDescriptionCB->setChecked(!LongDescription);
    AlwaysLeftCB->setChecked(MSTAlwaysLeft);
    CBoxSPTN30->setChecked(SPTN30);
    CheckBoxIgnoreKlammern->setChecked(!TextInKlammern);
    CheckBoxShowStrat->setChecked(ShowStratigraphie);
    CreateBackupCB->setChecked(CreateBackup);
    AutosaveCB->setChecked(Autosave);
    ProgramMaxCB->setChecked(ProgramStartMax);
    LastCB->setChecked(ProgramStartLastProject);
    CBAusbauTexte->setChecked(InstallationText);
    // As the combo is editable, a mask that is not among the suggestions is shown as well.
    ComboDepthMask->setCurrentText(DepthMask);
    EditSEPDirAdv->SetFileName(SEPDir);
    CBShowHints->setChecked(ShowHint);
    CBoxShowCategory->setChecked(ShowCategory);
    EditNNText->setText(NNText);
    // the working copies of the page setup
    FCopies.clear();
    // Copy i belongs to row i of the mode list; the loop ends at whichever of relations and rows
    // runs out first. The page edits these copies, so Cancel leaves the setups in Info alone.
    for (int32_t i = 0; i < Info.Relations().Count() && i < CBModeGroup->count(); ++i) {
        auto copy = std::make_unique<TViewPrint>();
        copy->Assign(Info.Relations().ItemAs<TViewPrint>(i));
        FCopies.push_back(std::move(copy));
    }
    CBPrintCutMarks->setChecked(PrintPageLine);
    CBoxTilePrintPreview->setChecked(TilePreview);
    // The setting counts tenths of the millimetres shown: 150 appears as 15, and TakeBack
    // multiplies by 10 again.
    SEOverlapp->setValue(PrintOverlap / 10);
    const QStringList printers = printerNames();
    PrinterList->clear();
    PrinterList->addItems(printers);
    ComboPrinters->clear();
    ComboPrinters->addItems(printers);
    CBPdfSupport->setChecked(PrintPDF);
    // Set directly because toggled fires only on a change. With PrintPDF false the new box stays
    // unchecked, CBPdfSupportClick does not run, and the combo would remain enabled.
    ComboPrinters->setEnabled(PrintPDF);
    const int driver = printers.indexOf(PDFDriver);
    ComboPrinters->setCurrentIndex(driver);
    // a driver not installed here keeps its name
    if (driver < 0) ComboPrinters->setEditText(PDFDriver);
    // An id other than 0 or 1 has no button. Then neither is checked, and TakeBack leaves KMLField
    // as it is.
    if (QAbstractButton* b = RGKVFeldButtons->button(KMLField)) b->setChecked(true);
    ComboKMLSystem->setCurrentIndex(kmlSystemIndex(KMLSystem));
    ComboKMLDatum->setCurrentIndex(kmlDatumIndex(KMLDatum));
    // A number outside the list shows as no selection and so stays as it is after OK.
    ComboKMLStyle->setCurrentIndex(KMLStyle >= 0 && KMLStyle < ComboKMLStyle->count() ? KMLStyle : -1);
    CBoxKMLExportAlt->setChecked(KMLExportAlt);
    CBoxKMLIcon->setChecked(KMLShowIcon);
    CBoxKMLOpenFile->setChecked(KMLOpenFile);
    CBHeatEnable->setChecked(HeatChartActiv);
    // Whole millimetres from the stored tenths, so 700 shows as 70.
    AdvSpinEditHeatWidth->setValue(HeatChartWidth / 10);
    RzColorEditHeatColor->SetColor(HeatChartColor);
    AdvComboBoxHeatField->setCurrentIndex(HeatChartFieldIndex());
    AdvEditHeatText->setText(HeatChartText);
    CBHeatCalculate->setChecked(HeatChartCalculate);
    FShowing = false;
    // Comes after the flag is cleared because ShowViewPrint sets and clears FShowing itself.
    // Called earlier, it would end the protection before the filling is done. It brings the setup
    // of the selected mode onto the page.
    ShowViewPrint();
}

// Returns false only when one of the three numbers does not convert, and then no setting has
// changed. A symbol file that is not found is merely reported: the old library stays, and all
// other values are still taken.
bool TPreferencesDlg::TakeBack(TInitInfo& Info) {
    // every field that must convert is checked first: nothing is taken when one does not
    int32_t scale = 0, raster = 0, lineWidth = 0;
    // The results wait in local variables, because a later field may still fail. The assignments
    // follow once all three have converted.
    try {
        scale = WholeNumberFromText(ScaleEdit->text(), ranges::Scale);
        raster = WholeNumberFromText(RasterEdit->text(), ranges::SnapGridCM);
        lineWidth = WholeNumberFromText(LineWidthEdit->text(), ranges::LineWidth);
    } catch (const EConvertError& e) {
        ShowError(ReasonText(e));
        return false;
    }
    // From here on the settings themselves are written, and no path returns false any more. A new
    // check that can refuse OK belongs above this line.
    HoverColor = RzColorEditHover->Color();
    HoverOpacity = float(RzTrackBarHoverOpacity->value()) / 10.0f;
    ShowStratigraphie = CheckBoxShowStrat->isChecked();
    PrintPDF = CBPdfSupport->isChecked();
    PDFDriver = ComboPrinters->currentText();
    TextInKlammern = !CheckBoxIgnoreKlammern->isChecked();
    ShowCategory = CBoxShowCategory->isChecked();
    NNText = EditNNText->text();
    BriefcaseDBFile = EditBriefcaseDBAdv->FileName();
    BriefcaseDelete = CBoxDeleteBoreholes->isChecked();
    StratFileName = StratFilenameEditAdv->FileName();
    TitleSheetTemplate = KopfblattFileNameEdit->FileName();
    // the symbol library
    const QString library = SymbolFilenameEditAdv->FileName();
    // Only a changed name is tested and announced, so an unchanged entry brings neither a message
    // nor a reload, even if its file is gone.
    if (library != SymbolLibraryFile) {
        if (QFileInfo(library).isFile()) {
            SymbolLibraryFile = library;
            // The new name is already stored when the callback runs, so it can read it from
            // SymbolLibraryFile. The callback may be unset.
            if (Info.OnSymbolLibChange()) Info.OnSymbolLibChange()(nullptr);
        } else {
            ShowError(QStringLiteral("Die Datei <%1> wurde nicht gefunden.").arg(library));
        }
    }
    UseAltSymbol = UseAltSymbolCB->isChecked();
    MSTAlwaysLeft = AlwaysLeftCB->isChecked();
    OuterFrame = OuterFrameCB->isChecked();
    ColorPrint = ColorPrintCB->isChecked();
    const int schema = ComboColorSchema->currentIndex();
    // Reverse of the choice in Fill: index 8, the last, is stored as 9 and index 3 as 3. Without a
    // selection the old value stays.
    if (schema >= 0) ColorSchema = schema == ComboColorSchema->count() - 1 ? ColorSchemaLast : schema;
    if (ComboHBASeparator->currentIndex() >= 0) HBASeparator = ComboHBASeparator->currentText();
    CreateDescription = CreateDescriptionCB->isChecked();
    LongDescription = !ShortDescriptionCB->isChecked();
    SPTN30 = CBoxSPTN30->isChecked();
    StretchContainer = StretchContainerCB->isChecked();
    ShowStadiaRod = ShowStadiaRodCB->isChecked();
    DefaultScale = scale;
    DefaultRaster = raster;
    LineWidth = lineWidth;
    ProgramStartMax = ProgramMaxCB->isChecked();
    ProgramStartLastProject = LastCB->isChecked();
    CreateBackup = CreateBackupCB->isChecked();
    Autosave = AutosaveCB->isChecked();
    InstallationText = CBAusbauTexte->isChecked();
    DepthMask = ComboDepthMask->currentText();
    SEPDir = EditSEPDirAdv->FileName();
    ShowHint = CBShowHints->isChecked();
    // The index of a copy is its view mode. A mode for which Info has no setup is skipped.
    for (size_t i = 0; i < FCopies.size(); ++i)
        if (TViewPrint* vp = Info.GetViewPrint(static_cast<TViewMode>(i))) vp->Assign(FCopies[i].get());
    // The edits are in Info now. With the copies gone CurrentViewPrint returns null, so a late
    // signal from the page changes nothing.
    FCopies.clear();
    PrintPageLine = CBPrintCutMarks->isChecked();
    PrintOverlap = SEOverlapp->value() * 10;
    TilePreview = CBoxTilePrintPreview->isChecked();
    // checkedId is -1 when no button is checked, which must not be stored.
    if (RGKVFeldButtons->checkedId() >= 0) KMLField = RGKVFeldButtons->checkedId();
    // Reverse of kmlSystemIndex: entry 0 is stored as 2 and entry 1 as 1. With no selection
    // neither branch applies.
    if (ComboKMLSystem->currentIndex() == 0)
        KMLSystem = 2;
    else if (ComboKMLSystem->currentIndex() == 1)
        KMLSystem = 1;
    // Reverse of kmlDatumIndex, indexed by the combo's position; entry 2, WGS84, is stored as 10.
    // It needs one number for each entry of the combo.
    static const int32_t datum[] = {1, 2, 10};
    if (ComboKMLDatum->currentIndex() >= 0) KMLDatum = datum[ComboKMLDatum->currentIndex()];
    if (ComboKMLStyle->currentIndex() >= 0) KMLStyle = ComboKMLStyle->currentIndex();
    KMLExportAlt = CBoxKMLExportAlt->isChecked();
    KMLShowIcon = CBoxKMLIcon->isChecked();
    KMLOpenFile = CBoxKMLOpenFile->isChecked();
    HeatChartActiv = CBHeatEnable->isChecked();
    HeatChartWidth = AdvSpinEditHeatWidth->value() * 10;
    HeatChartColor = RzColorEditHeatColor->Color();
    // Unlike the combos above, a missing selection is stored here as entry 0.
    HeatChartField = std::max(0, AdvComboBoxHeatField->currentIndex());
    HeatChartText = AdvEditHeatText->text();
    HeatChartCalculate = CBHeatCalculate->isChecked();
    if (HeatChartActiv) {
        // The three entries of the combo correspond to the user fields from 3 on, so Ganze Zahl 2
        // at position 1 leads to field 4. That field is switched on and takes the chart's text as
        // caption. Switching the chart off does not reverse this.
        if (TUserField* f = FieldsList().Field(HeatChartFieldIndex() + 3)) {
            f->SetEnabled(true);
            f->SetCaption(HeatChartText);
        }
    }
    return true;
}

// Null when no mode is selected or no copy exists for the row, as before Fill and after TakeBack.
// The handlers test for it. The pointer belongs to FCopies and must not be kept across a refill.
TViewPrint* TPreferencesDlg::CurrentViewPrint() const {
    const int row = CBModeGroup->currentRow();
    return row >= 0 && row < int(FCopies.size()) ? FCopies[size_t(row)].get() : nullptr;
}

void TPreferencesDlg::ShowViewPrint() {
    // Selecting the row fires currentRowChanged and runs this method once inside itself. That
    // happens before FShowing is set, so the inner run cannot clear the flag too early for the
    // outer one.
    if (CBModeGroup->currentRow() < 0) CBModeGroup->setCurrentRow(0);
    TViewPrint* vp = CurrentViewPrint();
    if (!vp) return;
    // The controls are set one by one, and each fires its signal. Without the flag, setting the
    // left margin would make GBMarginExit store it together with the three margins still shown
    // from the previous mode.
    FShowing = true;
    // With fewer printers installed than the stored index needs, nothing is selected, and the copy
    // keeps its index.
    PrinterList->setCurrentRow(vp->PrintIndex < PrinterList->count() ? vp->PrintIndex : -1);
    // Stored 7 to 10 become entries 6 to 9, while 0 to 5 stay the same. Letter, stored as 7, is
    // thus found at position 6.
    PaperSizeCB->setCurrentIndex(vp->PaperSize > 5 ? vp->PaperSize - 1 : vp->PaperSize);
    (vp->Orientation == poLandscape ? OrientationLandscape : OrientationPortrait)->setChecked(true);
    const TRect m = vp->Margin10();
    SEMarginLeft->setValue(m.Left);
    SEMarginTop->setValue(m.Top);
    SEMarginRight->setValue(m.Right);
    SEMarginBottom->setValue(m.Bottom);
    FShowing = false;
}

void TPreferencesDlg::PrinterListClick() {
    TViewPrint* vp = CurrentViewPrint();
    if (FShowing || !vp) return;
    // The selection can be lost without a choice by the user; row -1 therefore leaves the stored
    // printer alone.
    if (PrinterList->currentRow() >= 0) vp->PrintIndex = PrinterList->currentRow();
}

void TPreferencesDlg::PaperSizeCBChange() {
    TViewPrint* vp = CurrentViewPrint();
    const int i = PaperSizeCB->currentIndex();
    if (FShowing || !vp || i < 0) return;
    // Reverse of the step in ShowViewPrint: position 5 stays 5 and position 6 becomes 7.
    vp->PaperSize = i > 5 ? i + 1 : i;
}

void TPreferencesDlg::RGOrientationClick() {
    TViewPrint* vp = CurrentViewPrint();
    if (FShowing || !vp) return;
    // Both buttons are asked, so while neither is checked the copy keeps its orientation.
    if (OrientationPortrait->isChecked())
        vp->Orientation = poPortrait;
    else if (OrientationLandscape->isChecked())
        vp->Orientation = poLandscape;
}

void TPreferencesDlg::GBMarginExit() {
    TViewPrint* vp = CurrentViewPrint();
    if (FShowing || !vp) return;
    // All four margins are written at each change, in the rectangle's order left, top, right,
    // bottom. This differs from the order of the boxes on the page.
    vp->SetMargin10(
        TRect{SEMarginLeft->value(), SEMarginTop->value(), SEMarginRight->value(), SEMarginBottom->value()});
}

void TPreferencesDlg::CBPdfSupportClick() {
    // Only locks the driver field; its text stays and is stored on OK even with PDF support off.
    ComboPrinters->setEnabled(CBPdfSupport->isChecked());
}

// Like the other reset buttons it changes only the controls, so Cancel still discards it. Slider
// step 5 is an opacity of 0.5.
void TPreferencesDlg::BtnResetHoverClick() {
    RzColorEditHover->SetColor(DefaultHoverColor);
    RzTrackBarHoverOpacity->setValue(5);
}

// Selects positions, not stored numbers: after OK they give KMLField 1, KMLSystem 2, KMLDatum 1
// and KMLStyle 0.
void TPreferencesDlg::BtnKMLResetClick() {
    RGKVFeldButtons->button(1)->setChecked(true);
    ComboKMLSystem->setCurrentIndex(0);
    ComboKMLDatum->setCurrentIndex(0);
    ComboKMLStyle->setCurrentIndex(0);
    CBoxKMLExportAlt->setChecked(false);
    CBoxKMLIcon->setChecked(false);
    CBoxKMLOpenFile->setChecked(true);
}

// Also switches the chart on, so the next OK enables and renames the user field of the first
// entry. The width of 70 mm is stored as 700.
void TPreferencesDlg::BtnHeatResetDefaultsClick() {
    CBHeatEnable->setChecked(true);
    AdvSpinEditHeatWidth->setValue(70);
    RzColorEditHeatColor->SetColor(DefaultHeatColor);
    AdvComboBoxHeatField->setCurrentIndex(0);
    AdvEditHeatText->setText(QString::fromUtf8(HeatTextDefault));
    CBHeatCalculate->setChecked(true);
}

void TPreferencesDlg::Button1Click() {
    TDlgFelder::Execute(this);
}

} // namespace kv::gui
