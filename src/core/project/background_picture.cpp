/*
 * Keeps a raster picture tied to world coordinates, stores and reads its block, decodes its file
 * and draws it. Load takes in only the name, corners and database fields; the pixels follow
 * through LoadStoredGraphic or LoadGraphic. The first decode after Load, if made without
 * georeference, keeps its error text in FProblem, and ReportPictureProblem shows it later. A file
 * that is missing or cannot be decoded drops the image together with its device bitmap, after
 * which both Draw overloads return false.
 */
#include "core/project/background_picture.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/foundation/file_format.h"
#include "core/foundation/foreign_paths.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/project/world_file.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/picture/picture_reader.h"
#include "platform/rtl/arith.h"
#include "platform/ui/message_service.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// A stream string of any file version.
QString readStreamString(TStream& S) {
    // The newest version is tested first, because a file of 7.0 passes the 2.0 test as well.
    if (FileAtLeast70) return ReadUnicodeStr(S);
    if (FileAtLeast20) return ReadStr(S, false);
    return ReadShortStr(S);
}

/// Round to a 32-bit integer; 0 for a value that is no number.
int32_t roundFinite(double V) {
    return std::isfinite(V) ? Round32(V) : 0;
}

} // namespace

QString& PictureSearchFolder() {
    static QString folder;
    return folder;
}

// FBitmap starts as an image object without pixels, so a non-null pointer alone does not prove
// that a picture was decoded.
TBackgroundPict::TBackgroundPict() : FX2(5000), FY2(5000), FBitmap(std::make_unique<QImage>()) {}

TBackgroundPict::~TBackgroundPict() = default;

QString TBackgroundPict::MissingFileMessage(const QString& AFilename) {
    return QStringLiteral("Datei \"%1\" für das Hintergrundbild nicht gefunden!").arg(AFilename);
}

QString TBackgroundPict::UnreadableFileMessage(const QString& AFilename) {
    return QStringLiteral("Das Hintergrundbild \"%1\" kann nicht gelesen werden!").arg(AFilename);
}

void TBackgroundPict::dropPicture() {
    // The device bitmap is made from these pixels, so the two go together.
    FBitmap.reset();
    D2MapBMP.reset();
}

void TBackgroundPict::SetFilename(const QString& Value) {
    FFilename = Value;
    // A name set directly ends the deferral begun by Load. If the file exists, the old pixels stay
    // until LoadGraphic replaces them.
    FJustLoaded = false;
    if (ExistingRegularFile(Value).isEmpty()) dropPicture();
}

void TBackgroundPict::SetCorners(double AX1, double AY1, double AX2, double AY2) {
    FX1 = AX1;
    FY1 = AY1;
    FX2 = AX2;
    FY2 = AY2;
}

int32_t TBackgroundPict::WorldToPictX(double x) const {
    if (!FBitmap || FX2 == FX1) return 0;
    // With a width of 1000 and corners at 0 and 5000, x = 2500 gives column 500. The result is not
    // limited to the picture.
    return roundFinite(FBitmap->width() / (FX2 - FX1) * (x - FX1));
}

int32_t TBackgroundPict::WorldToPictY(double y) const {
    if (!FBitmap || FY2 == FY1) return 0;
    const int32_t h = FBitmap->height();
    // Rows count downwards while y grows upwards. With a height of 800 and corners at 0 and 4000,
    // y = 1000 gives 800 - 200 = row 600, and y = 5000 gives -200, raised to 0. The subtraction is
    // done in double because it could leave the 32-bit range.
    const double v = h - static_cast<double>(roundFinite(h / (FY2 - FY1) * (y - FY1)));
    return static_cast<int32_t>(std::clamp(v, 0.0, static_cast<double>(INT32_MAX)));
}

void TBackgroundPict::Store(TStream& S) const {
    WriteStr(S, FFilename);
    S.WriteDouble(FX1);
    S.WriteDouble(FY1);
    S.WriteDouble(FX2);
    S.WriteDouble(FY2);
    S.WriteBool(FFromDatabase);
    S.WriteInt32(FID);
}

void TBackgroundPict::Load(TStream& S) {
    FFilename = readStreamString(S);
    FX1 = ReadHeldNumber(S, ranges::PictureCorner);
    FY1 = ReadHeldNumber(S, ranges::PictureCorner);
    FX2 = ReadHeldNumber(S, ranges::PictureCorner);
    FY2 = ReadHeldNumber(S, ranges::PictureCorner);
    // Older blocks end after the corners; the flag and id then keep the values they had.
    if (FileAtLeast30) {
        FFromDatabase = S.ReadBool();
        FID = ReadHeldWhole(S, ranges::PictureKey);
    }
    FProblem.clear();
    if (!FFilename.isEmpty()) {
        // Drops the picture when the file is gone, which the next test relies on.
        SetFilename(FFilename);
        if (!FBitmap && !FFromDatabase) FProblem = MissingFileMessage(FFilename);
    }
    // Must come after SetFilename, which clears the flag.
    FJustLoaded = true;
}

void TBackgroundPict::SelectFromDatabase(const QString&) {}

void TBackgroundPict::LoadFromDatabase(int32_t) {
    // Pictures from a database are kept by id only; no database is read.
}

void TBackgroundPict::report(const QString& Text, bool Defer) {
    if (Defer) {
        FProblem = Text;
        return;
    }
    ShowError(Text);
}

bool TBackgroundPict::ReportPictureProblem() {
    if (FProblem.isEmpty() && FFoundBeside.isEmpty()) return false;
    // Copied and cleared before a box opens, so a repeated call finds nothing left to show.
    const QString problem = FProblem, found = FFoundBeside;
    FProblem.clear();
    FFoundBeside.clear();
    if (!problem.isEmpty()) ShowError(problem);
    if (!found.isEmpty()) ShowInformation(found);
    return true;
}

bool TBackgroundPict::LoadStoredGraphic(const QString& ProjectFolder) {
    FFoundBeside.clear();
    if (FFilename.isEmpty()) return false;
    // The project folder is tried only when the stored path fails: plans/site.png is then looked
    // for as site.png beside the project.
    if (!FFromDatabase && ExistingRegularFile(FFilename).isEmpty() && !ProjectFolder.isEmpty()) {
        // a project handed on with its picture beside it: the stored path is one of another place
        const QString beside = ExistingRegularFile(QDir(ProjectFolder).filePath(BareFileName(FFilename)));
        if (!beside.isEmpty()) {
            const bool result = LoadGraphic(beside, false);
            // Without georeference LoadGraphic returns false even for a decoded picture, so the
            // image pointer shows whether it worked.
            if (FBitmap)
                FFoundBeside = QStringLiteral("Das Hintergrundbild \"%1\" wurde nicht gefunden; verwendet wird "
                                              "\"%2\" aus dem Ordner der Projektdatei.")
                                   .arg(FFilename, QDir::toNativeSeparators(beside));
            return result;
        }
    }
    return LoadGraphic(FFilename, false);
}

bool TBackgroundPict::LoadGraphic(const QString& AFilename, bool DoGeoreference) {
    // The decoding of a picture that Load has just read reports no box while the project is read.
    const bool defer = FJustLoaded && !DoGeoreference;
    // The deferral holds for one call; later calls report at once.
    FJustLoaded = false;
    D2MapBMP.reset();
    if (FFromDatabase) {
        LoadFromDatabase(FID);
        return false;
    }
    if (AFilename.isEmpty()) return false;
    const QString path = ExistingRegularFile(AFilename);
    if (path.isEmpty()) {
        dropPicture();
        report(MissingFileMessage(AFilename), defer);
        return false;
    }
    if (defer) FProblem.clear(); // found after all (the name matched another case)
    QImage picture;
    QString why;
    bool result = false;
    if (IsTiffFileName(path)) {
        if (DoGeoreference) {
            // The corners go in and out in the order x1, y2, x2, y1, unlike SetCorners. They are
            // taken over only if both pixels and position were obtained, so a failed georeference
            // keeps the old ones.
            double x1 = FX1, y2 = FY2, x2 = FX2, y1 = FY1;
            result = TGeoTIFF::Import(path, x1, &picture, y2, x2, y1, &why);
            if (!picture.isNull() && result) SetCorners(x1, y1, x2, y2);
        } else {
            ReadPictureFile(path, picture, &why);
        }
    } else if (ReadPictureFile(path, picture, &why) && DoGeoreference) {
        // The pixel size is the fallback: an 800 by 600 picture without a world file gets the
        // corners (0, 0) and (800, 600).
        double x1 = 0, y2 = picture.height(), x2 = picture.width(), y1 = 0;
        result = TGeoTIFF::ImportWorldFile(path, picture.size(), x1, y2, x2, y1);
        SetCorners(x1, y1, x2, y2);
    }
    if (picture.isNull()) {
        dropPicture();
        // the reason too: a picture that names something outside itself is not read
        report(why.isEmpty() ? UnreadableFileMessage(AFilename)
                             : UnreadableFileMessage(AFilename) + u'\n' + why,
               defer);
        return false;
    }
    FBitmap = std::make_unique<QImage>(std::move(picture));
    return result;
}

bool TBackgroundPict::Draw(const TRect& PictCoord, const TWorldRect& World, TCanvas& Canvas) {
    if (!FBitmap) return false;
    const double left = std::max(World.x1, FX1), right = std::min(World.x2, FX2);
    const double bottom = std::max(World.y1, FY1), top = std::min(World.y2, FY2);
    // The negated comparison also skips drawing when an edge is NaN. The result is still true,
    // since a picture exists.
    if (!(left < right) || !(bottom < top)) return true; // outside the window
    const double ww = World.x2 - World.x1, wh = World.y2 - World.y1;
    if (!(ww > 0) || !(wh > 0)) return true;
    const double pw = static_cast<double>(PictCoord.Right) - PictCoord.Left;
    const double ph = static_cast<double>(PictCoord.Bottom) - PictCoord.Top;
    // With a box from 100 to 300 and a window from 0 to 1000, x = 250 lands at 100 + 50 = 150. toY
    // counts up from the bottom edge instead.
    auto toX = [&](double x) { return PictCoord.Left + roundFinite((x - World.x1) / ww * pw); };
    auto toY = [&](double y) { return PictCoord.Bottom - roundFinite((y - World.y1) / wh * ph); };
    // Source and target cover the same piece of the world, one in pixels and one in canvas units.
    const TRect source{WorldToPictX(left), WorldToPictY(top), WorldToPictX(right), WorldToPictY(bottom)};
    const TRect target{toX(left), toY(top), toX(right), toY(bottom)};
    Canvas.StretchDraw(target, *FBitmap, source);
    return true;
}

bool TBackgroundPict::Draw(TDirect2DCanvas& Canvas, const TD2DRectF& Imagedest, float Opacity) {
    if (!FBitmap) return false;
    // The image of a newly constructed object has no pixels to convert.
    if (FBitmap->isNull()) return true;
    // Converted at the first draw only; LoadGraphic and dropPicture clear the copy so that it
    // cannot outlive its pixels.
    if (!D2MapBMP)
        D2MapBMP =
            std::make_shared<TD2DBitmap>(FBitmap->convertToFormat(QImage::Format_ARGB32_Premultiplied));
    Canvas.RenderTarget().DrawBitmap(D2MapBMP.get(), &Imagedest, Opacity, TD2DInterpolationMode::Linear);
    return true;
}

void TBackgroundPict::DumpFields(TObjectDumper& D) const {
    D.Field(QStringLiteral("Filename"), FFilename);
    D.Field(QStringLiteral("X1"), FX1);
    D.Field(QStringLiteral("Y1"), FY1);
    D.Field(QStringLiteral("X2"), FX2);
    D.Field(QStringLiteral("Y2"), FY2);
    D.Field(QStringLiteral("FromDatabase"), FFromDatabase);
    D.Field(QStringLiteral("ID"), FID);
}

} // namespace kv
