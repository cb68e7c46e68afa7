/*
 * Turns enumeration values into their short names, finds the folders the program works with, and
 * moves the print settings of a view between memory and the settings store. The data folder lives
 * in one shared string that DataFolder fills on demand and SetDataFolder overwrites. The print
 * settings reach the store through SectionName, whose empty result makes both reading and writing
 * refuse the view.
 */
#include "core/foundation/kvd_types.h"

#include "core/foundation/field_ranges.h"
#include "platform/registry/ini_file.h"
#include "platform/rtl/arith.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kv {

QString LogFormSubtitle = QStringLiteral("nach DIN EN ISO 14688-1/14689-1");

void ClearPaintInfo(TPaintInfo& Info) {
    // The same values a fresh TPaintInfo starts with.
    Info.PosPattern = poFull;
    Info.Pattern = -1;
}

bool SamePaintInfo(const TPaintInfo& A, const TPaintInfo& B) {
    return A.PosPattern == B.PosPattern && A.Pattern == B.Pattern;
}

QString AltSystemName(TAltSystem Value) {
    static const char* const Names[] = {"Benchmark", "Sealevel", "Site", "Surface"};
    // The table follows the order of the enumeration, whose values are unsigned, so the upper
    // bound is the only check needed before indexing.
    return Value <= taSurface ? QString::fromLatin1(Names[Value]) : QString();
}

QString BoreholeTypeAbbrev(TBoreholeType Value) {
    static const char* const Names[] = {"B",   "S",   "BK",  "BP",  "BuP", "BS",
                                        "BKR", "BKB", "BKF", "DPL", "DPM", "DPH"};
    return Value <= btDPH ? QString::fromLatin1(Names[Value]) : QString();
}

QString GetSpecialFolder(int32_t CSIDL) {
    QStandardPaths::StandardLocation loc;
    bool userFolder = true; // a folder the user browses, which must exist
    switch (CSIDL) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        loc = QStandardPaths::DesktopLocation;
        break;
    case CSIDL_PERSONAL:
        loc = QStandardPaths::DocumentsLocation;
        break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
    case CSIDL_COMMON_APPDATA:
        loc = QStandardPaths::GenericDataLocation;
        userFolder = false;
        break;
    case CSIDL_MYPICTURES:
        loc = QStandardPaths::PicturesLocation;
        break;
    default:
        return QString();
    }
    QString path = QStandardPaths::writableLocation(loc);
    // An empty answer from QStandardPaths is no directory either, so these folders fall back to
    // the home folder too; only the data location can come back empty.
    if (userFolder && !QFileInfo(path).isDir()) path = QDir::homePath();
    // The size check keeps the root "/" from being cut down to an empty path.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

namespace {

QString& DataFolderValue() {
    // Constructed at the first call, so it is ready even for code that runs during static
    // initialisation.
    static QString Folder;
    return Folder;
}

QString WithSlash(const QString& Folder) {
    return Folder.endsWith('/') ? Folder : Folder + '/';
}

} // namespace

// Returns a reference to the shared string, so a caller that keeps it sees a later SetDataFolder;
// copy it to hold on to the old path.
const QString& DataFolder() {
    QString& folder = DataFolderValue();
    // Empty stands for "not determined yet": after SetDataFolder with an empty string the next
    // call reads the environment again.
    if (folder.isEmpty()) {
        QByteArray env = qgetenv("KV_DATA_FOLDER");
        if (!env.isEmpty()) {
            folder = WithSlash(QString::fromLocal8Bit(env));
        } else {
            QString base = GetSpecialFolder(CSIDL_COMMON_APPDATA);
            // Without a data location the folder is relative (never the file system's root).
            folder = (base.isEmpty() ? QString() : base + '/') + QStringLiteral("Terravon/Koral Vist/");
        }
    }
    return folder;
}

void SetDataFolder(const QString& Folder) {
    DataFolderValue() = Folder.isEmpty() ? QString() : WithSlash(Folder);
}

// --- TViewPrint ---

TRect TViewPrint::Margin10() const {
    // Integer division drops the tenths: a margin of 255 gives 25, and handing that to SetMargin10
    // stores 250, so a round trip can change a margin.
    return TRect{Margin.Left / 10, Margin.Top / 10, Margin.Right / 10, Margin.Bottom / 10};
}

void TViewPrint::SetMargin10(const TRect& Value) {
    // The product is formed in 64 bits, where ten times any 32-bit value fits, before Clamp32
    // takes it back.
    auto mm10 = [](int32_t V) { return Clamp32(int64_t{V} * 10); };
    Margin = TRect{mm10(Value.Left), mm10(Value.Top), mm10(Value.Right), mm10(Value.Bottom)};
}

QString TViewPrint::SectionName(TViewMode AViewmode) {
    static const char* const Names[] = {"Borehole", "Form", "Well",   "CrossSection",
                                        "Legend",   "Map",  "Drawing"};
    // vmTable has no entry in the table, so this check also keeps the index within its seven
    // names.
    if (AViewmode >= vmTable) return QString();
    return QStringLiteral("Printer") + QLatin1String(Names[AViewmode]);
}

bool TViewPrint::WriteToIniFile(TCustomIniFile& Reg) const {
    // Writing goes by the object's own ViewMode, whereas reading takes the view from its argument.
    QString section = SectionName(ViewMode);
    if (section.isEmpty()) return false;
    Reg.WriteInteger(section, QStringLiteral("Paper"), PaperSize);
    Reg.WriteInteger(section, QStringLiteral("Printer"), PrintIndex);
    Reg.WriteInteger(section, QStringLiteral("Orientation"), Orientation);
    Reg.WriteInteger(section, QStringLiteral("Left"), Margin.Left);
    Reg.WriteInteger(section, QStringLiteral("Top"), Margin.Top);
    Reg.WriteInteger(section, QStringLiteral("Right"), Margin.Right);
    Reg.WriteInteger(section, QStringLiteral("Bottom"), Margin.Bottom);
    return true;
}

bool TViewPrint::ReadFromIniFile(TCustomIniFile& Reg, TViewMode AViewmode) {
    QString section = SectionName(AViewmode);
    if (section.isEmpty()) return false;
    // Set only after the section is known, so a refused view leaves the object as it was. An
    // object reused for another view keeps the former view's values wherever the new section lacks
    // a key.
    ViewMode = AViewmode;
    PaperSize = Reg.ReadChoice(section, QStringLiteral("Paper"), PaperSize, ranges::PaperIndex);
    PrintIndex = Reg.ReadChoice(section, QStringLiteral("Printer"), PrintIndex, ranges::PrinterIndex);
    Orientation = static_cast<TPrinterOrientation>(
        Reg.ReadChoice(section, QStringLiteral("Orientation"), Orientation, ranges::PageOrientation));
    Margin.Left = Reg.ReadWhole(section, QStringLiteral("Left"), Margin.Left, ranges::PageMargin);
    Margin.Top = Reg.ReadWhole(section, QStringLiteral("Top"), Margin.Top, ranges::PageMargin);
    Margin.Right = Reg.ReadWhole(section, QStringLiteral("Right"), Margin.Right, ranges::PageMargin);
    Margin.Bottom = Reg.ReadWhole(section, QStringLiteral("Bottom"), Margin.Bottom, ranges::PageMargin);
    return true;
}

void TViewPrint::Assign(const TViewPrint* Source) {
    if (!Source) return;
    ViewMode = Source->ViewMode;
    PrintIndex = Source->PrintIndex;
    PaperSize = Source->PaperSize;
    Orientation = Source->Orientation;
    Margin = Source->Margin;
}

// --- TBoreholeDesc ---

void TBoreholeDesc::Assign(const TBoreholeDesc* Source) {
    if (!Source) return;
    LogFormText = Source->LogFormText;
    ProfilText = Source->ProfilText;
    BT = Source->BT;
}

} // namespace kv
