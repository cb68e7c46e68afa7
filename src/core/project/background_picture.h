#pragma once
// The background picture of the site map: a raster picture (a scanned plan, an orthophoto) with the
// world coordinates of its lower-left (X1, Y1) and upper-right (X2, Y2) corners in metres. It draws
// the part of itself that lies in the map box and is stored inside the map block.
//
// Background block (every file version):
//   file name      stream string
//   X1, Y1, X2, Y2 4 x f64, in this order
//   from 3.0:      byte from-database flag, int32 database id
//
// A picture that cannot be found or read while a project is read is not reported at once: the note
// is kept until the reader of the project has finished and calls ReportPictureProblem, which shows it
// once through the message service.

#include "core/foundation/object.h"
#include "platform/d2d/brush.h"
#include "platform/d2d/d2d_types.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace kv {

class TCanvas;
class TDirect2DCanvas;

/// A window of the world in metres: (x1, y1) lower left, (x2, y2) upper right.
struct TWorldRect {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

/// The folder where a picture whose stored path names nothing is looked for by its file name: the
/// folder of the project file being read (set by its reader, which reads one project at a time);
/// empty otherwise.
QString& PictureSearchFolder();

class TBackgroundPict : public TObject {
    KV_CLASS(TBackgroundPict)
public:
    /// An empty picture with the corners (0, 0) and (5000, 5000), not from a database, id 0.
    TBackgroundPict();
    ~TBackgroundPict() override;

    const QString& Filename() const { return FFilename; }
    /// Stores the name; when no such regular file exists the picture is dropped.
    virtual void SetFilename(const QString& Value);

    double X1() const { return FX1; }
    double X2() const { return FX2; }
    double Y1() const { return FY1; }
    double Y2() const { return FY2; }
    void SetX1(double V) { FX1 = V; }
    void SetX2(double V) { FX2 = V; }
    void SetY1(double V) { FY1 = V; }
    void SetY2(double V) { FY2 = V; }
    /// Sets the four corners at once.
    void SetCorners(double AX1, double AY1, double AX2, double AY2);

    bool FromDatabase() const { return FFromDatabase; }
    void SetFromDatabase(bool Value) { FFromDatabase = Value; }
    int32_t ID() const { return FID; }
    void SetID(int32_t Value) { FID = Value; }

    /// The decoded picture; null when the file is missing.
    const QImage* Bitmap() const { return FBitmap.get(); }

    /// Pixel column of a world x: round(width / (X2 - X1) x (x - X1)); 0 without picture or when
    /// the corners have equal x.
    virtual int32_t WorldToPictX(double x) const;
    /// Pixel row of a world y: height - round(height / (Y2 - Y1) x (y - Y1)), at least 0; 0 without
    /// picture or when the corners have equal y.
    virtual int32_t WorldToPictY(double y) const;

    virtual void Store(TStream& S) const;
    /// Reads the background block; a named file that is gone drops the picture (noted for
    /// ReportPictureProblem). The owner decodes the picture afterwards with LoadGraphic(name, false).
    virtual void Load(TStream& S);

    /// Has no effect: no picture database is read.
    virtual void SelectFromDatabase(const QString& AFilename);

    /// Paper: the part of the picture inside the world window World, stretched into the box
    /// PictCoord (x to the right, y upwards). False without picture; nothing is drawn when the
    /// picture lies outside the window.
    virtual bool Draw(const TRect& PictCoord, const TWorldRect& World, TCanvas& Canvas);
    /// Screen: the whole picture into Imagedest (DIP) with Opacity and linear interpolation; the
    /// device bitmap is made once and kept. False without picture.
    virtual bool Draw(TDirect2DCanvas& Canvas, const TD2DRectF& Imagedest, float Opacity);

    /// Decodes the picture file. TIFF pictures (".tif", ".tiff") are georeferenced from their world
    /// file or GeoTIFF tags when DoGeoreference (the result then tells whether that succeeded).
    /// Other pictures take the corners of their world file when DoGeoreference and there is one
    /// (result true), else the corners (0, 0) and (width, height) in pixels (result false, so that
    /// the caller asks for a georeference). A missing or unreadable file gives a message and false;
    /// the message waits for ReportPictureProblem when the call decodes a picture just read by Load.
    virtual bool LoadGraphic(const QString& AFilename, bool DoGeoreference);

    /// Decodes the picture of the stored name without georeference, as after Load. When that names no
    /// file and ProjectFolder is given, the file of the same name in that folder is decoded instead (the
    /// stored name stays) and ReportPictureProblem says which file was used.
    bool LoadStoredGraphic(const QString& ProjectFolder);

    /// Only reads the file's extension; loads nothing.
    void LoadFromDatabase(int32_t AID);

    /// Shows the note of a picture that was missing or unreadable when the project was read (an
    /// error), or of the picture found beside the project instead (an information), once; false when
    /// there was none.
    bool ReportPictureProblem();
    /// The note of the picture found beside the project by the last read (empty when there is none).
    const QString& PictureFoundBeside() const { return FFoundBeside; }
    /// The note kept by the last read (empty when there is none).
    const QString& PictureProblem() const { return FProblem; }

    /// The message of a picture file that cannot be found.
    static QString MissingFileMessage(const QString& AFilename);
    /// The message of a picture file that cannot be decoded.
    static QString UnreadableFileMessage(const QString& AFilename);

    void DumpFields(TObjectDumper& D) const override;

private:
    void dropPicture();
    void report(const QString& Text, bool Defer);

    QString FFilename;
    double FX1 = 0;
    double FX2 = 0;
    double FY1 = 0;
    double FY2 = 0;
    bool FFromDatabase = false;
    int32_t FID = 0;
    TD2DBitmapPtr D2MapBMP;
    std::unique_ptr<QImage> FBitmap;
    /// The block was just read and its picture not yet decoded.
    bool FJustLoaded = false;
    QString FProblem;
    QString FFoundBeside;
};

} // namespace kv
