/*
 * Loads boreholes out of a file's raw bytes and writes the chosen ones to a new project. The
 * constructor runs the scan at once: the file is copied into a memory stream, its header selects
 * the record layout, and a load is tried behind each match of the class name. Every try leaves a
 * row, and a row whose load succeeded owns its borehole. Saving lends those boreholes to a
 * temporary project, so the rows must outlive the save. The label functions only format what the
 * scan left in the fields.
 */
#include "core/project/file_rescue.h"

#include "core/borehole/borehole.h"
#include "core/foundation/file_format.h"
#include "core/project/project.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/editor_registry.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>

namespace kv {

namespace {

const QByteArray BoreholeClassName = QByteArrayLiteral("TProfil");

/// The whole file, up to MaxSize bytes; raises the open error for a file that cannot be read or is
/// larger.
std::vector<uint8_t> readWholeFile(const QString& FileName, int64_t MaxSize) {
    TFileStream f(FileName, TFileStream::fmOpenRead);
    if (!QFileInfo(FileName).isFile())
        throw EFOpenError(QStringLiteral("\"%1\" ist keine Datei").arg(FileName));
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    const int64_t size = f.Size();
    if (size < 0 || size > MaxSize)
        throw EFOpenError(QStringLiteral("Die Datei \"%1\" ist zu groß (%2 Byte, höchstens %3 Byte)")
                              .arg(FileName)
                              .arg(size)
                              .arg(MaxSize));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A read that delivers fewer bytes than announced shortens the buffer, so the scan never runs
    // over bytes that did not come from the file.
    bytes.resize(static_cast<size_t>(f.Read(bytes.data(), size)));
    return bytes;
}

} // namespace

// These members are defaulted here and not in the header because unique_ptr needs the complete
// TProfil to destroy it, and the header only declares that class.
TRescueRow::TRescueRow() = default;
TRescueRow::TRescueRow(TRescueRow&&) noexcept = default;
TRescueRow& TRescueRow::operator=(TRescueRow&&) noexcept = default;
TRescueRow::~TRescueRow() = default;

TFileRescue::TFileRescue(const QString& AFilename, const TRescueLimits& Limits)
    : fFilename(AFilename), fMemStream(std::make_unique<TMemoryStream>()), fLimits(Limits) {
    ScanFile();
}

TFileRescue::~TFileRescue() = default;

bool TFileRescue::IsClassNameAt(TStream& Stream, int64_t Offset, const QByteArray& Name) {
    try {
        const int64_t n = Name.size();
        // At least one byte must follow the name: in a 20-byte stream the 7-byte name passes at
        // offset 12 (ends at 19) but not at 13 (ends at 20).
        if (Offset < 0 || n <= 0 || Offset + n >= Stream.Size()) return false;
        Stream.Seek(Offset, soBeginning);
        QByteArray found(static_cast<qsizetype>(n), '\0');
        if (Stream.Read(found.data(), n) != n) return false;
        return found == Name;
    } catch (...) {
        return false;
    }
}

void TFileRescue::ScanFile() {
    // The old results go before the file is read, so a read that throws leaves an empty list and
    // not the rows of an earlier scan.
    fRows.clear();
    fProfilCount = 0;
    fFileMainV = fFileMinV = 0;
    fEnd = reComplete;
    fMemStream = std::make_unique<TMemoryStream>(readWholeFile(fFilename, fLimits.MaxFileSize));
    TMemoryStream& s = *fMemStream;
    const int64_t size = s.Size();

    // the header: the version of a sound magic sets the flags for the scan; else the 7.1 layout
    std::optional<TFileFormatGuard> guard;
    // 15 bytes are the 11 of the magic plus the 4 of the version word. The low half is the main
    // version and the high half the minor one, so 0x00010007 gives 7.1.
    if (size >= 15 && std::memcmp(s.Memory(), ProjectFileMagic.constData(), 11) == 0) {
        uint32_t version = 0;
        std::memcpy(&version, s.Memory() + 11, 4);
        fFileMainV = static_cast<uint16_t>(version & 0xFFFF);
        fFileMinV = static_cast<uint16_t>(version >> 16);
        // a version word that no program wrote is damage: the newest layout is the better guess
        const bool known = fFileMainV >= 1 && (fFileMainV < ProgramFileVersionMajor ||
                                                (fFileMainV == ProgramFileVersionMajor &&
                                                 fFileMinV <= ProgramFileVersionMinor));
        if (known)
            guard.emplace(fFileMainV, fFileMinV, true);
        else
            ResetFileFormat();
    } else {
        ResetFileFormat();
    }

    QElapsedTimer clock;
    clock.start();
    // the loaded boreholes of a sound file never overlap: more than twice the file means nesting
    const int64_t coverLimit = 2 * size + 4096;
    int64_t covered = 0;
    const uint8_t* const begin = s.Memory();
    const uint8_t* const end = begin + size;
    const uint8_t* at = begin;
    while (true) {
        at = std::search(at, end, BoreholeClassName.constData(),
                         BoreholeClassName.constData() + BoreholeClassName.size());
        if (at == end) break;
        const int64_t offset = at - begin;
        // The search moves on by one byte, not to the end of a loaded record, so names inside a
        // borehole that did load are tried too.
        ++at;
        if (!IsClassNameAt(s, offset, BoreholeClassName)) continue;
        if (static_cast<int64_t>(fRows.size()) >= fLimits.MaxRows) {
            fEnd = reRowLimit;
            break;
        }
        if (clock.elapsed() > fLimits.TimeLimitMs) {
            fEnd = reTimeLimit;
            break;
        }
        TRescueRow row;
        row.Number = static_cast<int32_t>(fRows.size()) + 1;
        row.Offset = offset;
        // IsClassNameAt has left the stream directly behind the name, which is where Load must
        // begin; any seek in between would break the load.
        const int64_t start = s.Position();
        try {
            auto p = std::make_unique<TProfil>(TBlank{});
            p->Load(s);
            row.Name = p->Name();
            row.Profil = std::move(p);
            ++fProfilCount;
            row.End = s.Position();
            covered += row.End - start;
        } catch (...) {
            // the half-read borehole is freed on unwinding; the row stays without a borehole
        }
        // The row is stored before the cover check, so the borehole that exceeds the limit still
        // stays in the list.
        fRows.push_back(std::move(row));
        if (covered > coverLimit) {
            fEnd = reMemoryLimit;
            break;
        }
    }
    // The guard ends first, so that the reset after it has the last word on the global format
    // flags.
    guard.reset();
    ResetFileFormat();
}

int32_t TFileRescue::Edit() {
    return RunEditor(QStringLiteral("TRescueForm"), this);
}

void TFileRescue::CheckAll() {
    for (TRescueRow& r : fRows)
        r.Checked = true;
}

int32_t TFileRescue::CheckedCount() const {
    return static_cast<int32_t>(std::count_if(fRows.begin(), fRows.end(), [](const TRescueRow& r) { return r.Checked; }));
}

bool TFileRescue::SaveChecked(const QString& FileName) {
    if (CheckedCount() == 0) return false;
    // the new project lists the rescued boreholes but leaves them to the rescue
    std::unique_ptr<TProject> p = TProject::CreateWithOptions(false, static_cast<int32_t>(fRows.size()));
    for (TRescueRow& r : fRows)
        if (r.Checked && r.Profil) p->Add(r.Profil.get());
    try {
        p->SaveToStream(FileName);
    } catch (...) {
        // The project has to let go of the boreholes on the failure path as well, since the rows
        // still own them and a later save may use them again.
        p->Clear();
        throw;
    }
    p->Clear();
    return true;
}

QString TFileRescue::FileText() const {
    return QStringLiteral("Datei: ") + fFilename;
}

QString TFileRescue::SizeText() const {
    return QStringLiteral("Dateigröße: %1 Byte").arg(FileSize());
}

QString TFileRescue::VersionText() const {
    return QStringLiteral("Dateiversion: %1.%2").arg(fFileMainV).arg(fFileMinV);
}

QString TFileRescue::CountText() const {
    return QStringLiteral("Bohrungen: %1").arg(fProfilCount);
}

QString TFileRescue::EndText() const {
    switch (fEnd) {
    case reComplete:
        return {};
    case reTimeLimit:
        // Whole seconds: 60000 ms shows as 60, and a limit of 1500 ms would show as 1.
        return QStringLiteral("Die Suche wurde nach %1 Sekunden abgebrochen.").arg(fLimits.TimeLimitMs / 1000);
    case reRowLimit:
        return QStringLiteral("Die Suche wurde nach %1 Fundstellen abgebrochen.").arg(fLimits.MaxRows);
    case reMemoryLimit:
        return QStringLiteral("Die Suche wurde abgebrochen: die gefundenen Bohrungen überlappen sich.");
    }
    return {};
}

} // namespace kv
