#include "core/project/world_file.h"

#include "core/foundation/field_ranges.h"

#include "platform/picture/geotiff_file.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/read_file.h"
#include "platform/ui/message_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace kv {

const QString NotPerpendicularWarning = QStringLiteral("Warning: The map image is not perpendicular!");

namespace {

/// The longest line a world file may hold; longer lines are no numbers.
constexpr qint64 MaxLineLength = 256;

} // namespace

QString ExistingRegularFile(const QString& FileName) {
    if (FileName.isEmpty()) return {};
    const QFileInfo info(FileName);
    if (info.isFile()) return FileName;
    if (info.exists()) return {}; // a directory, device or pipe
    const QDir dir = info.absoluteDir();
    const QString name = info.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            const QString path = dir.filePath(entry);
            if (QFileInfo(path).isFile()) return path;
        }
    return {};
}

bool TWorldFile::LoadFromFile(const QString& FileName) {
    const QString path = ExistingRegularFile(FileName);
    if (path.isEmpty()) return false;
    QByteArray bytes;
    if (!TryReadFileBytes(path, ReadBound::Settings, bytes)) return false;
    // whole lines: a line too long is refused as a whole, it does not spill into the next value
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 6) return false;
    double v[6];
    const TFormatSettings fs = TFormatSettings::Invariant();
    for (int i = 0; i < 6; ++i) {
        const QByteArray& line = lines[i];
        if (line.size() > MaxLineLength) return false;
        if (!TryStrToFloat(QString::fromLatin1(line).trimmed(), v[i], fs) || !std::isfinite(v[i])) return false;
    }
    A = v[0];
    D = v[1];
    B = v[2];
    E = v[3];
    C = v[4];
    F = v[5];
    return true;
}

QString TGeoTIFF::WorldFileName(const QString& AGraphFileName) {
    const QFileInfo info(AGraphFileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0) return {};
    const QString ext = name.mid(dot); // with the point
    const QString base = AGraphFileName.left(AGraphFileName.size() - ext.size());
    QString found = ExistingRegularFile(base + ext + 'w');
    if (!found.isEmpty()) return found;
    if (ext.size() >= 4) {
        found = ExistingRegularFile(base + '.' + ext[1] + ext[3] + 'w');
        if (!found.isEmpty()) return found;
    }
    return {};
}

namespace {

/// Whether the corners a georeference gives lie within the declared range of a picture's corners; a
/// warning names the file and the range when not (a pixel size of 1e308 gives infinite corners).
bool cornersWithinRange(const QString& Source, double X1, double Y2, double X2, double Y1) {
    QString why;
    for (double v : {X1, Y2, X2, Y1})
        if (!CheckNumber(v, ranges::PictureCorner, &why)) {
            ShowWarning(QStringLiteral("Die Georeferenz aus \"%1\" wird nicht verwendet: %2").arg(Source, why));
            return false;
        }
    return true;
}

/// Why a georeference whose pixels are A wide and E high (the world file's terms: E negative for a
/// picture whose first row is its top, as a map's is) gives no picture on the map, empty when it does.
/// One check for the world file and the GeoTIFF tags: a pixel of no size gives a picture of no extent,
/// one that runs leftwards or upwards a picture whose corners are reversed, which the map never shows.
QString pixelSizeProblem(double A, double E) {
    if (A == 0 || E == 0) return QStringLiteral("Die Pixelgröße ist 0.");
    if (A < 0) return QStringLiteral("Die Pixelbreite ist negativ.");
    if (E > 0) return QStringLiteral("Die Pixelhöhe ist positiv: das Bild stünde auf dem Kopf.");
    return {};
}

/// The check above with its warning naming Source; true when the pixel size is usable.
bool pixelSizeUsable(const QString& Source, double A, double E) {
    const QString why = pixelSizeProblem(A, E);
    if (why.isEmpty()) return true;
    ShowWarning(QStringLiteral("Die Georeferenz aus \"%1\" wird nicht verwendet: %2").arg(Source, why));
    return false;
}

} // namespace

bool TGeoTIFF::ImportWorldFile(const QString& AGraphFileName, QSize PictureSize, double& X1, double& Y2,
                               double& X2, double& Y1) {
    const QString name = WorldFileName(AGraphFileName);
    TWorldFile w;
    if (name.isEmpty() || !w.LoadFromFile(name)) return false;
    if (!pixelSizeUsable(name, w.A, w.E)) return false;
    const double x1 = w.C, y2 = w.F;
    const double x2 = PictureSize.width() * w.A + w.C, y1 = PictureSize.height() * w.E + w.F;
    if (!cornersWithinRange(name, x1, y2, x2, y1)) return false;
    X1 = x1;
    Y2 = y2;
    X2 = x2;
    Y1 = y1;
    if (w.Rotated()) ShowWarning(NotPerpendicularWarning);
    return true;
}

bool TGeoTIFF::Import(const QString& AFilename, double& X1, QImage* Destination, double& Y2, double& X2,
                      double& Y1, QString* ErrorText) {
    TGeoTiffPicture tif;
    if (!ReadGeoTiff(AFilename, Destination != nullptr, tif, ErrorText)) return false;
    if (Destination) *Destination = std::move(tif.Image);
    if (ImportWorldFile(AFilename, tif.Size, X1, Y2, X2, Y1)) return true;
    const TGeoTiffCorners& c = tif.Corners;
    if (!tif.HasCorners) return false;
    // the tags' pixel size in the world file's terms, from the corners they give
    const double a = (c.Right - c.Left) / std::max(1, tif.Size.width());
    const double e = (c.Bottom - c.Top) / std::max(1, tif.Size.height());
    if (!pixelSizeUsable(AFilename, a, e) || !cornersWithinRange(AFilename, c.Left, c.Top, c.Right, c.Bottom))
        return false;
    X1 = c.Left;
    Y2 = c.Top;
    X2 = c.Right;
    Y1 = c.Bottom;
    if (c.Rotated) ShowWarning(NotPerpendicularWarning);
    return true;
}

} // namespace kv
