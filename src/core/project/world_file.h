#pragma once
// World files and the georeference of TIFF pictures.
//
// A world file is a text file beside a picture with one number per line (decimal point "."):
//   1 A  pixel width in x         2 D  rotation term
//   3 B  rotation term            4 E  pixel height in y (negative for north-up pictures)
//   5 C  x of the upper-left pixel 6 F  y of the upper-left pixel
// Its name is the picture's extension followed by "w" (plan.tif -> plan.tifw) or, when there is no
// such file, a point, the first and third letter of the extension and "w" (plan.tif -> plan.tfw,
// plan.jpg -> plan.jgw, plan.png -> plan.pgw). Names are matched without regard to case, as the
// files often come from systems that ignore it.

#include <QImage>
#include <QSize>
#include <QString>

namespace kv {

/// The six numbers of a world file.
struct TWorldFile {
    double A = 0, D = 0, B = 0, E = 0, C = 0, F = 0;

    /// Reads the file; false when it is missing, is no regular file, has fewer than six lines or one
    /// of the six is no finite number.
    bool LoadFromFile(const QString& FileName);
    /// The picture is turned or sheared (a rotation term is not zero).
    bool Rotated() const { return D != 0 || B != 0; }
};

/// The message shown when a georeference turns the picture: its corners are used as they are.
extern const QString NotPerpendicularWarning;

class TGeoTIFF {
public:
    /// The name of the world file of a picture by the rule above, or empty when there is none.
    static QString WorldFileName(const QString& AGraphFileName);

    /// The corners (m) of a picture of PictureSize pixels from its world file: X1 = C, Y2 = F,
    /// X2 = width x A + C, Y1 = height x E + F. False, the outputs untouched, without a usable world
    /// file; a pixel size of 0, a negative pixel width or a positive pixel height (a picture upside
    /// down) and corners outside the declared range of a picture's corners are refused with a warning;
    /// a turned picture gives a warning and its corners are used as they are.
    static bool ImportWorldFile(const QString& AGraphFileName, QSize PictureSize, double& X1, double& Y2,
                                double& X2, double& Y1);

    /// Decodes a TIFF picture into Destination (when given), then georeferences it: from its world
    /// file, or else from the GeoTIFF tags the file carries. False, the corners untouched, when the
    /// picture cannot be read (the reason in German in *ErrorText, when given) or has no georeference;
    /// the tags' pixel size is refused as a world file's is (their corners give it in its terms).
    static bool Import(const QString& AFilename, double& X1, QImage* Destination, double& Y2, double& X2,
                       double& Y1, QString* ErrorText = nullptr);
};

/// The path of an existing regular file whose name equals FileName's without regard to case
/// (FileName itself when it exists as given); empty when there is none.
QString ExistingRegularFile(const QString& FileName);

} // namespace kv
