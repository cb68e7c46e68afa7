#pragma once
// The rescue of boreholes from a project file that no longer opens. The file is not parsed from its
// start: a borehole load is tried behind every place where the class name "TProfil" stands, so the
// boreholes behind a damaged section, map or title block are found as well. The boreholes that load
// are listed; the chosen ones are saved as a new project file.
//
// A damaged or hostile file cannot make the scan run away: the file is read only up to MaxFileSize,
// at most MaxRows loads are tried, the scan stops after TimeLimitMs, and the loaded boreholes may
// together cover at most twice the file (the boreholes of a sound file never overlap). A load that
// fails frees what it read and the scan goes on at the next byte. The file-format flags are set
// from the file's header for the scan (the newest layout when the magic is gone or the version is
// one no program wrote) and always reset afterwards.

#include "core/foundation/object.h"
#include "platform/rtl/stream.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

class TProfil;

/// One place where a borehole record seemed to start.
struct TRescueRow {
    int32_t Number = 0;              ///< the running number of the place (1, 2, ...)
    int64_t Offset = 0;              ///< where the class name stands
    int64_t End = 0;                 ///< where the loaded record ends; 0 when the load failed
    QString Name;                    ///< the borehole's name; empty when the load failed
    std::unique_ptr<TProfil> Profil; ///< the loaded borehole; null when the load failed
    bool Checked = false;
    TRescueRow();
    TRescueRow(TRescueRow&&) noexcept;
    TRescueRow& operator=(TRescueRow&&) noexcept;
    ~TRescueRow();
};

/// Why a scan ended.
enum TRescueEnd {
    reComplete,    ///< every byte was looked at
    reTimeLimit,   ///< the time ran out
    reRowLimit,    ///< too many places
    reMemoryLimit, ///< the loaded boreholes together cover more than twice the file
};

/// The bounds of a scan.
struct TRescueLimits {
    int64_t MaxFileSize = int64_t(512) << 20;
    int32_t MaxRows = 20000;
    int64_t TimeLimitMs = 60000;
};

class TFileRescue : public TObject {
    KV_CLASS(TFileRescue)
public:
    /// Reads the file and scans it. A file that cannot be opened, or is larger than the bound, raises
    /// the open error before anything is listed.
    explicit TFileRescue(const QString& AFilename, const TRescueLimits& Limits = {});
    ~TFileRescue() override;

    /// Fills the list from the file (see the class comment).
    virtual void ScanFile();
    /// True when the bytes at Offset are Name as 8-bit characters and more bytes follow; false
    /// otherwise and when reading fails. The stream stands directly behind the name afterwards.
    virtual bool IsClassNameAt(TStream& Stream, int64_t Offset, const QByteArray& Name);
    /// The rescue window (the editor registered as "TRescueForm"); its result, 2 without one.
    virtual int32_t Edit();

    /// Writes the checked rows that hold a borehole, in list order, as a new project file. False
    /// (nothing written) when no row is checked.
    bool SaveChecked(const QString& FileName);
    /// Checks every row.
    void CheckAll();
    int32_t CheckedCount() const;

    const QString& Filename() const { return fFilename; }
    int64_t FileSize() const { return fMemStream ? fMemStream->Size() : 0; }
    int32_t ProfilCount() const { return fProfilCount; }
    uint16_t FileMainVersion() const { return fFileMainV; }
    uint16_t FileMinorVersion() const { return fFileMinV; }
    std::vector<TRescueRow>& Rows() { return fRows; }
    const std::vector<TRescueRow>& Rows() const { return fRows; }
    TRescueEnd ScanEnd() const { return fEnd; }
    /// The labels of the window: file, size, version, boreholes found; and a note when the scan stopped
    /// early (empty otherwise).
    QString FileText() const;
    QString SizeText() const;
    QString VersionText() const;
    QString CountText() const;
    QString EndText() const;

private:
    QString fFilename;
    std::unique_ptr<TMemoryStream> fMemStream;
    int32_t fProfilCount = 0;
    uint16_t fFileMainV = 0;
    uint16_t fFileMinV = 0;
    TRescueLimits fLimits;
    std::vector<TRescueRow> fRows;
    TRescueEnd fEnd = reComplete;
};

/// The texts of the rescue.
inline const char* const RescueNothingChecked = "Bitte wählen Sie mindestens eine Bohrung zum Abspeichern aus.";

} // namespace kv
