/*
 * Moves the program's settings between the global setting variables and the settings store. Most
 * of it is driven by the table from SettingsVariables: a descriptor's phase decides when
 * ReadFromfile reads it, its writer which method stores it, and readSetting and writeSetting do
 * the transfer for one entry. Fonts, the print settings of the views, the user fields and the
 * blow-count diagram have code of their own, called at fixed places between the phases. Methods
 * that write several groups wrap them in a TRegistryUpdate and end with Commit.
 */
#include "core/settings/init_info.h"

#include "core/foundation/field_ranges.h"

#include "core/foundation/foreign_paths.h"
#include "core/settings/user_fields.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"

#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace kv {

std::unique_ptr<TInitInfo> InitInfo;

namespace {
/// The seven printable views, vmProfil .. vmDrawing; vmTable has no print settings.
constexpr int32_t ViewPrintCount = vmDrawing + 1;

// Variable must be a name in the table. The result refers to the table's own entry, so WriteToFile
// can recognise a descriptor by its address.
const TSettingDescriptor& descriptor(const char* Variable) {
    const TSettingDescriptor* d = FindSettingVariable(QString::fromLatin1(Variable));
    Q_ASSERT(d);
    return *d;
}

// T must be the type the value really holds; std::get throws std::bad_variant_access for another
// one.
template <class T> T as(const TSettingValue& V) {
    return std::get<T>(V);
}

/// The settings that name a folder or a file of this system.
enum class TPathKind { None, Folder, File };

// Goes by the variable's name. A new setting that holds a path has to be entered in one of the two
// lists, or localPath passes its stored text through unchanged.
TPathKind pathKindOf(const TSettingDescriptor& D) {
    static const QStringList folders = {u"SEPDir"_s};
    static const QStringList files = {u"SymbolLibraryFile"_s, u"StratFileName"_s, u"WordListFile"_s,
                                      u"BriefcaseDBFile"_s, u"TitleSheetTemplate"_s};
    const QString name = QString::fromLatin1(D.Variable);
    if (folders.contains(name)) return TPathKind::Folder;
    if (files.contains(name)) return TPathKind::File;
    return TPathKind::None;
}

/// A value read for a folder or file setting that is a Windows path naming nothing here: the same file
/// in the data folder when it is there, else the setting's default (the user's documents folder, a file
/// of the data folder). Any other value as it is.
QString localPath(const TSettingDescriptor& D, const QString& Stored) {
    const TPathKind kind = pathKindOf(D);
    if (kind == TPathKind::None) return Stored;
    QString def = as<QString>(D.Default);
    if (D.ReadDefault == TSettingReadDefault::DataFolderPrefix && QFileInfo(def).isRelative())
        def = DataFolder() + def;
    if (kind == TPathKind::File) return LocalFilePath(Stored, def);
    // For a folder, only a Windows path at which nothing exists is replaced by the default. A
    // missing folder written in another form is kept as stored.
    return IsWindowsPath(Stored) && !QFileInfo::exists(Stored) ? def : Stored;
}
} // namespace

TInitInfo::TInitInfo(const QString& AName, std::shared_ptr<TRegistryStore> Store)
    : TRegistryIniFile(AName, KEY_ALL_ACCESS, std::move(Store)),
      FRelations(std::make_unique<TObjectList>(true, ViewPrintCount)),
      fPDSection(QString::fromLatin1(PDSectionName)) {
    LayerListFont.SetFontHeight(40);
    // Default print settings until ReadFromfile, so that a view asking early gets usable values.
    for (int32_t vm = vmProfil; vm < ViewPrintCount; ++vm) {
        auto* vp = new TViewPrint;
        vp->ViewMode = static_cast<TViewMode>(vm);
        // Added in the order of the view modes, so that an object's index equals its mode;
        // GetViewPrint relies on this. The list owns the objects.
        FRelations->Add(vp);
    }
}

TInitInfo::~TInitInfo() = default;

// --- one setting ---

void TInitInfo::readSetting(const TSettingDescriptor& D) {
    // The current value of the variable is the fallback unless the descriptor asks for another
    // one, so reading again keeps what is set when the key is missing.
    TSettingValue def = GetSettingValue(D);
    if (D.ReadDefault == TSettingReadDefault::Constant) {
        def = D.Default;
    } else if (D.ReadDefault == TSettingReadDefault::DataFolderPrefix) {
        // A bare file name lives in the data folder; a path (read before) stays as it is.
        const QString current = as<QString>(def);
        def = QFileInfo(current).isRelative() ? DataFolder() + current : current;
    }
    // Flags are dealt with before the assertion below, as they need no range.
    if (D.Kind == TSettingKind::Boolean) {
        SetSettingValue(D, ReadFlag(D.Section, D.Ident, as<bool>(def)));
        return;
    }
    // every number and text within its declared range (the table names it for each)
    Q_ASSERT(D.Range);
    const TNumberRange& range = *D.Range;
    // Selects between the two readers for whole numbers: ReadChoice goes back to the passed
    // default when the stored number is outside the range, as suits a number that stands for one
    // of several choices.
    const bool fallBack = D.Hold == TSettingHold::Default;
    switch (D.Kind) {
    case TSettingKind::Boolean:
        break;
    case TSettingKind::Integer:
    case TSettingKind::Color:
        SetSettingValue(D, fallBack ? ReadChoice(D.Section, D.Ident, as<int32_t>(def), range)
                                    : ReadWhole(D.Section, D.Ident, as<int32_t>(def), range));
        break;
    case TSettingKind::String:
        // The range's upper limit serves as the greatest length of the text. The path is adapted
        // after reading, so the variable gets the local form.
        SetSettingValue(D, localPath(D, ReadText(D.Section, D.Ident, as<QString>(def), range.MaxWhole())));
        break;
    case TSettingKind::Single:
        // a value that is there and no number gives the table's default, a missing one keeps the current
        if (ValueExists(D.Section, D.Ident))
            SetSettingValue(D, static_cast<float>(ReadNumber(D.Section, D.Ident,
                                                             static_cast<double>(as<float>(D.Default)), range)));
        else
            SetSettingValue(D, def);
        break;
    }
}

// Stores the variable as it is now, so a path that localPath replaced during reading is written
// back in its local form.
void TInitInfo::writeSetting(const TSettingDescriptor& D) {
    const TSettingValue v = GetSettingValue(D);
    switch (D.Kind) {
    case TSettingKind::Boolean:
        WriteBool(D.Section, D.Ident, as<bool>(v));
        break;
    case TSettingKind::Integer:
    case TSettingKind::Color:
        WriteInteger(D.Section, D.Ident, as<int32_t>(v));
        break;
    case TSettingKind::String:
        WriteString(D.Section, D.Ident, as<QString>(v));
        break;
    case TSettingKind::Single:
        WriteFloat(D.Section, D.Ident, static_cast<double>(as<float>(v)));
        break;
    }
}

void TInitInfo::writeByWriter(TSettingWriter Writer) {
    for (const TSettingDescriptor& d : SettingsVariables())
        if (d.Writer == Writer) writeSetting(d);
}

// --- the whole store ---

void TInitInfo::ReadFromfile() {
    // a new reading of the settings: each value outside its range is said once from here on, after the
    // lines of the file that could not be read
    ForgetSettingNotes();
    // There may be no store behind the file, in which case there are no unreadable lines to
    // report.
    if (const std::shared_ptr<TRegistryStore> store = RegIniFile().StorePtr())
        for (const QString& line : store->UnreadableLines())
            NoteSettingsLine(store->FileName(), line);
    const auto& table = SettingsVariables();
    for (const TSettingDescriptor& d : table)
        if (d.Phase == TSettingPhase::Platform) {
            // The entry is read first and then switched off on every platform whose id is not 2,
            // whatever the store says. This phase must therefore hold flags only.
            readSetting(d);
            if (PlatformId() != 2) SetSettingValue(d, false);
        }
    for (const TSettingDescriptor& d : table)
        if (d.Phase == TSettingPhase::Main) readSetting(d);
    ReadVerzeichnis();
    for (const TSettingDescriptor& d : table) {
        if (d.Phase != TSettingPhase::Program) continue;
        // This value lives in a member instead of a setting variable and falls back to the table's
        // default, not to the current value. It is assigned directly because
        // SetShowFileKonvertInfo would write to the store when it is false.
        if (d.Writer == TSettingWriter::ShowFileKonvertInfo)
            fShowFileKonvertInfo = ReadBool(d.Section, d.Ident, as<bool>(d.Default));
        else
            readSetting(d);
    }
    readViewPrintSettings();
    readFreeTextFont();
    ReadPDSettings();
    readExtras();
    FieldsList().LoadFromReg(*this);
    // These entries come last, after the fonts, print settings and user fields have been read.
    for (const TSettingDescriptor& d : table)
        if (d.Phase == TSettingPhase::Late) readSetting(d);
}

void TInitInfo::WriteToFile() {
    // Spans all writes down to Commit, including those made by the methods called in between.
    TRegistryUpdate batch(RegIniFile().StorePtr());
    const TSettingDescriptor& lastFile = descriptor("LastFile");
    const TSettingDescriptor& showHint = descriptor("ShowHint");
    const TSettingDescriptor& briefcaseDelete = descriptor("BriefcaseDelete");
    WriteParserFile();
    for (const TSettingDescriptor& d : SettingsVariables()) {
        // Entries of the printer phase are left to writeViewPrintSettings below.
        if (!d.WrittenByWriteToFile || d.Phase == TSettingPhase::Printer) continue;
        // These two are written at fixed places after the loop, so they are passed over here.
        if (&d == &lastFile || &d == &showHint) continue;
        // The parser file was written before the loop, and the Kopfblatt group follows
        // BriefcaseDelete, so neither may be written again in table order.
        if (d.Writer == TSettingWriter::ParserFile || d.Writer == TSettingWriter::Kopfblatt) continue;
        writeSetting(d);
        // The Kopfblatt group hangs on this one entry: if BriefcaseDelete were skipped by a
        // condition above, the group would not be written at all.
        if (&d == &briefcaseDelete) WriteKopfblatt();
    }
    writeViewPrintSettings();
    writeSetting(lastFile);
    FieldsList().SaveToReg(*this);
    writeSetting(showHint);
    batch.Commit();
}

// The editor gets this object itself, not a working copy as in TTVParser::Edit. Only EditChanged
// leads to writing; any other result is just passed on.
int TInitInfo::Edit() {
    const int result = RunEditor(u"TInitInfo"_s, this);
    if (result == EditChanged) WriteToFile();
    return result;
}

// --- view print settings ---

TViewPrint* TInitInfo::GetViewPrint(TViewMode AViewmode) const {
    // Null for a view mode beyond the printable ones, such as vmTable, so callers that pass an
    // arbitrary mode must check the result.
    if (AViewmode >= ViewPrintCount || AViewmode >= FRelations->Count()) return nullptr;
    return FRelations->ItemAs<TViewPrint>(AViewmode);
}

void TInitInfo::readViewPrintSettings() {
    for (const TSettingDescriptor& d : SettingsVariables())
        if (d.Phase == TSettingPhase::Printer) readSetting(d);
    // The objects stay (views may hold them); each starts again from the defaults.
    const TViewPrint defaults;
    for (int32_t vm = vmProfil; vm < ViewPrintCount; ++vm) {
        TViewPrint* vp = GetViewPrint(static_cast<TViewMode>(vm));
        // Resetting first keeps values of an earlier reading from surviving where the store has
        // none.
        vp->Assign(&defaults);
        vp->ReadFromIniFile(*this, static_cast<TViewMode>(vm));
    }
}

void TInitInfo::writeViewPrintSettings() {
    for (const TSettingDescriptor& d : SettingsVariables())
        if (d.Phase == TSettingPhase::Printer) writeSetting(d);
    for (int32_t i = 0; i < FRelations->Count(); ++i)
        FRelations->ItemAs<TViewPrint>(i)->WriteToIniFile(*this);
}

// --- fonts, layer list, extras ---

void TInitInfo::readFreeTextFont() {
    TStreamFont font; // "Arial", 35, no style: the defaults of a missing value
    font.ReadFromIniFile(*this, u"FreeText"_s);
    // The font object serves only for reading; name, height, bold and italic go to the setting
    // variables, while its colour is not taken over.
    FreeTextFontName = font.FontName();
    FreeTextFontHeight = font.FontHeight();
    FreeTextFontBold = font.Bold();
    FreeTextFontItalic = font.Italic();
}

// The font is read into the member and then copied to the variables. WriteVerzeichnis goes the
// opposite way, so a further font property has to be added to both methods.
void TInitInfo::ReadVerzeichnis() {
    LayerListFont.ReadFromIniFile(*this, u"ListFont"_s);
    LayerListFontName = LayerListFont.FontName();
    LayerListFontHeight = LayerListFont.FontHeight();
    LayerListFontBold = LayerListFont.Bold();
    LayerListFontItalic = LayerListFont.Italic();
    LayerListFontColor = LayerListFont.Color();
    readSetting(descriptor("LayerListStyle"));
}

void TInitInfo::WriteVerzeichnis() {
    TRegistryUpdate batch(RegIniFile().StorePtr());
    // The variables are what counts here: they overwrite the font object before it is stored, so
    // changes made only to LayerListFont would be lost.
    LayerListFont.SetFontName(LayerListFontName);
    LayerListFont.SetFontHeight(LayerListFontHeight);
    LayerListFont.SetBold(LayerListFontBold);
    LayerListFont.SetItalic(LayerListFontItalic);
    LayerListFont.SetColor(LayerListFontColor);
    LayerListFont.WriteToIniFile(*this, u"ListFont"_s);
    writeSetting(descriptor("LayerListStyle"));
    // The constructor made an object for each printable view, so the pointer is used without a
    // check.
    GetViewPrint(vmVerzeichnis)->WriteToIniFile(*this);
    batch.Commit();
}

void TInitInfo::readExtras() {
    // Without the section the variables keep their current values, even those for which
    // readSetting would use a constant default.
    if (!SectionExists(u"Extras"_s)) return;
    for (const TSettingDescriptor& d : SettingsVariables())
        if (d.Phase == TSettingPhase::Extras) readSetting(d);
}

// --- blow-count diagram ---

void TInitInfo::ReadPDSettings() {
    // A missing key mostly keeps the member's current value, so this can be called again without
    // resetting the diagram.
    const QString& s = fPDSection;
    SetPDShowNumbers(ReadBool(s, u"ShowNumber"_s, FPDShowNumbers));
    // Ordinals outside the enumeration (set by hand) keep the current style.
    SetPDRasterStyle(static_cast<TRasterStyle>(ReadChoice(s, u"RasterStyle"_s, FPDRasterStyle, ranges::RasterStyle)));
    // This and the next value fall back to fixed numbers instead: if 20 was set and the key is
    // missing, reading gives 10 again.
    SetPDHitsPerCM(ReadWhole(s, u"MaxHitPerCM"_s, 10, ranges::BlowCountPerCM));
    SetPDMaxHits(ReadWhole(s, u"MaxHits"_s, 50, ranges::BlowCountMaxPunches));
    SetPDColColor(ReadWhole(s, u"ColumnColor"_s, FPDColColor, ranges::Color));
    SetPDDepthLabels(ReadBool(s, u"ShowDepth"_s, FPDDepthLabels));
    SetPDXLabelStyle(static_cast<TXBeschriftung>(ReadChoice(s, u"XLabel"_s, FPDXLabelStyle, ranges::XLabelStyle)));
    SetPDXLabel(ReadText(s, u"XText"_s, FPDXLabel, ranges::SettingText.MaxWhole()));
    SetPDColorCoded(ReadBool(s, u"ColorCoded"_s, FPDColorCoded));
    SetPDColorRangeSoft(ReadWhole(s, u"SoftHits"_s, FPDColorRangeSoft, ranges::BlowCount));
    SetPDColorRangeDense(ReadWhole(s, u"DenseHits"_s, FPDColorRangeDense, ranges::BlowCount));
    SetPDSoftColor(ReadWhole(s, u"SoftColor"_s, FPDSoftColor, ranges::Color));
    SetPDDenseColor(ReadWhole(s, u"DenseColor"_s, FPDDenseColor, ranges::Color));
    SetPDCompactColor(ReadWhole(s, u"CompactColor"_s, FPDCompactColor, ranges::Color));
}

// WriteToFile does not call this, so changed diagram settings need their own call. The keys must
// match those in ReadPDSettings, or a value is stored and not found again.
void TInitInfo::WritePDSettings() {
    TRegistryUpdate batch(RegIniFile().StorePtr());
    const QString& s = fPDSection;
    WriteBool(s, u"ShowNumber"_s, FPDShowNumbers);
    WriteInteger(s, u"RasterStyle"_s, FPDRasterStyle);
    WriteInteger(s, u"MaxHitPerCM"_s, FPDHitsPerCM);
    WriteInteger(s, u"MaxHits"_s, FPDMaxHits);
    WriteInteger(s, u"ColumnColor"_s, FPDColColor);
    WriteBool(s, u"ShowDepth"_s, FPDDepthLabels);
    WriteInteger(s, u"XLabel"_s, FPDXLabelStyle);
    WriteString(s, u"XText"_s, FPDXLabel);
    WriteBool(s, u"ColorCoded"_s, FPDColorCoded);
    WriteInteger(s, u"SoftHits"_s, FPDColorRangeSoft);
    WriteInteger(s, u"DenseHits"_s, FPDColorRangeDense);
    WriteInteger(s, u"SoftColor"_s, FPDSoftColor);
    WriteInteger(s, u"DenseColor"_s, FPDDenseColor);
    WriteInteger(s, u"CompactColor"_s, FPDCompactColor);
    batch.Commit();
}

// --- single-key writers ---

void TInitInfo::WriteLayerColumns() {
    // The writers from here on store just the table entries marked with their group, so a new
    // setting joins a group through its descriptor, without a change here.
    writeByWriter(TSettingWriter::LayerColumns);
}
void TInitInfo::WriteColumnText() {
    writeByWriter(TSettingWriter::ColumnText);
}
// Also called by WriteToFile, ahead of its loop, which leaves this group out.
void TInitInfo::WriteParserFile() {
    writeByWriter(TSettingWriter::ParserFile);
}
void TInitInfo::WriteKopfblatt() {
    writeByWriter(TSettingWriter::Kopfblatt);
}
void TInitInfo::WriteInspectorBarFontsize() {
    writeByWriter(TSettingWriter::InspectorBarFontsize);
}
void TInitInfo::WriteWellLabels() {
    writeByWriter(TSettingWriter::WellLabels);
}
void TInitInfo::WriteGoogleMaps() {
    writeByWriter(TSettingWriter::GoogleMaps);
}
void TInitInfo::WriteShowExampleProjects() {
    writeByWriter(TSettingWriter::ShowExampleProjects);
}

void TInitInfo::WriteProfilDarstellung() {
    TRegistryUpdate batch(RegIniFile().StorePtr());
    // Chosen by a flag of its own and not by the writer, so an entry can belong to this set and to
    // a writer's group as well.
    for (const TSettingDescriptor& d : SettingsVariables())
        if (d.ProfilDarstellung) writeSetting(d);
    batch.Commit();
}

void TInitInfo::SetShowFileKonvertInfo(bool Value) {
    fShowFileKonvertInfo = Value;
    // Only switching off is stored here, and at once, without waiting for WriteToFile; switching
    // on changes just the member.
    if (!Value) {
        const TSettingDescriptor& d = descriptor("InitInfo.ShowFileKonvertInfo");
        WriteBool(d.Section, d.Ident, false);
    }
}

} // namespace kv
