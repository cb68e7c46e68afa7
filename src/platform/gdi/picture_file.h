#pragma once
// Writing picture files safely: the picture goes to a scratch file, whose bytes replace the target
// through the atomic save only when it is complete, so a failed export leaves an earlier file in place
// and names the cause. Raster pictures are bounded before they are allocated.
//
//   TPictureFile f("log.emf");
//   TMetafileCanvas c(f.TempName(), size); ... c.Close();
//   f.Commit();                                  // the temporary file becomes log.emf

#include "platform/rtl/atomic_save.h"

#include <QImage>
#include <QString>
#include <cstdint>

namespace kv {

/// The largest raster picture the exports make (pixels).
constexpr int64_t MaxRasterPixels = 60'000'000;

/// True when a raster of W x H pixels may be made (both at least 1, the area within MaxRasterPixels).
bool RasterSizeAllowed(int64_t W, int64_t H);
/// The message shown when a raster of W x H pixels is refused.
QString RasterTooLargeMessage(int64_t W, int64_t H);

class TPictureFile {
public:
    explicit TPictureFile(const QString& FileName);
    TPictureFile(const TPictureFile&) = delete;
    TPictureFile& operator=(const TPictureFile&) = delete;

    const QString& FileName() const { return FScratch.Target(); }
    /// The scratch file the picture is written to; it goes in every case.
    const QString& TempName() const { return FScratch.Name(); }
    /// The written picture replaces the target; raises EWriteError (or EFCreateError) naming the cause.
    void Commit();

private:
    TScratchFile FScratch;
};

/// Writes Image as Format ("BMP", "JPG", "PNG") through the atomic save; raises EWriteError.
void WriteRasterPicture(const QImage& Image, const QString& FileName, const char* Format);

} // namespace kv
