#pragma once
// Writing picture files safely: the picture goes to a temporary file beside the target, which replaces
// the target only when it is complete, so a failed export leaves an earlier file in place. Raster
// pictures are bounded before they are allocated.
//
//   TPictureFile f("log.emf");
//   TMetafileCanvas c(f.TempName(), size); ... c.Close();
//   f.Commit();                                  // the temporary file becomes log.emf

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
    /// Removes the temporary file unless Commit ran.
    ~TPictureFile();
    TPictureFile(const TPictureFile&) = delete;
    TPictureFile& operator=(const TPictureFile&) = delete;

    const QString& FileName() const { return FName; }
    /// A file name in the target's folder that nothing else uses.
    const QString& TempName() const { return FTemp; }
    /// The temporary file replaces the target; raises EWriteError when it cannot.
    void Commit();

private:
    QString FName;
    QString FTemp;
    bool FDone = false;
};

/// Writes Image as Format ("BMP", "JPG", "PNG") through a temporary file; raises EWriteError.
void WriteRasterPicture(const QImage& Image, const QString& FileName, const char* Format);

} // namespace kv
