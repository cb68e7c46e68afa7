#pragma once
// A CAD drawing: its model space, text styles and line types, summary information, and saving it as
// DXF (release 2000, with true colours and line weights). DWG cannot be written on this system.

#include "platform/cad/cad_entities.h"
#include "platform/rtl/types.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class IAcadDocument;

/// Save types of IAcadDocument::SaveAs.
constexpr int acSaveTypeDWG = 12;
constexpr int acSaveTypeDXF = -4;

/// The entities of the drawing, in drawing order; it owns them.
class IAcadModelSpace {
public:
    explicit IAcadModelSpace(IAcadDocument& Document) : FDocument(&Document) {}
    IAcadModelSpace(const IAcadModelSpace&) = delete;
    IAcadModelSpace& operator=(const IAcadModelSpace&) = delete;

    IAcadLine* AddLine(const TCadPoint& Start, const TCadPoint& End);
    IAcadText* AddText(const QString& Text, const TCadPoint& InsertionPoint, double Height);
    IAcadMText* AddMText(const TCadPoint& InsertionPoint, double Width, const QString& Text);
    /// Vertices as a flat list x, y, z per vertex (z is ignored); at least two vertices.
    IAcadLWPolyline* AddPolyline(const std::vector<double>& VerticesList);
    /// Vertices as a flat list x, y per vertex; at least two vertices.
    IAcadLWPolyline* AddLightWeightPolyline(const std::vector<double>& VerticesList);
    IAcadSolid* AddSolid(const TCadPoint& P1, const TCadPoint& P2, const TCadPoint& P3, const TCadPoint& P4);
    IAcadCircle* AddCircle(const TCadPoint& Center, double Radius);
    /// RadiusRatio in (0, 1]; the major axis must not be zero.
    IAcadEllipse* AddEllipse(const TCadPoint& Center, const TCadPoint& MajorAxis, double RadiusRatio);
    /// PatternName: "SOLID" or a known predefined pattern (raises ECadError otherwise).
    IAcadHatch* AddHatch(int PatternType, const QString& PatternName, bool Associativity);

    int Count() const { return static_cast<int>(FItems.size()); }
    IAcadEntity* Item(int Index) const;
    IAcadDocument& Document() const { return *FDocument; }

    /// Called by IAcadEntity::Delete.
    void Remove(IAcadEntity* Entity);

private:
    template <class T> T* Append(std::unique_ptr<T> Entity);
    IAcadDocument* FDocument;
    std::vector<std::unique_ptr<IAcadEntity>> FItems;
};

/// The database of a document: gives the model space.
class IAcadDatabase {
public:
    explicit IAcadDatabase(IAcadDocument& Document);
    IAcadModelSpace& ModelSpace() { return FModelSpace; }

private:
    IAcadModelSpace FModelSpace;
};

/// A text style: a font (typeface, bold, italic) and a height.
class IAcadTextStyle {
public:
    explicit IAcadTextStyle(const QString& Name) : FName(Name) {}
    const QString& Name() const { return FName; }
    void SetFont(const QString& TypeFace, bool Bold, bool Italic, int CharSet, int PitchAndFamily);
    const QString& TypeFace() const { return FTypeFace; }
    bool Bold() const { return FBold; }
    bool Italic() const { return FItalic; }
    int CharSet() const { return FCharSet; }
    int PitchAndFamily() const { return FPitchAndFamily; }
    /// Fixed text height of the style; 0 means none.
    double Height() const { return FHeight; }
    void SetHeight(double Height);

private:
    QString FName;
    QString FTypeFace = QStringLiteral("Arial");
    bool FBold = false, FItalic = false;
    int FCharSet = 0, FPitchAndFamily = 0;
    double FHeight = 0;
};

/// The text styles of a document; "Standard" always exists.
class IAcadTextStyles {
public:
    IAcadTextStyles();
    /// Adds a style of that name, or returns the existing one (names compare without case).
    IAcadTextStyle* Add(const QString& Name);
    /// The style of that name, nullptr when there is none.
    IAcadTextStyle* Find(const QString& Name) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    IAcadTextStyle* Item(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }

private:
    std::vector<std::unique_ptr<IAcadTextStyle>> FItems;
};

/// A drawing.
class IAcadDocument {
public:
    IAcadDocument();
    IAcadDocument(const IAcadDocument&) = delete;
    IAcadDocument& operator=(const IAcadDocument&) = delete;

    IAcadDatabase& Database() { return FDatabase; }
    IAcadModelSpace& ModelSpace() { return FDatabase.ModelSpace(); }
    IAcadTextStyles& TextStyles() { return FTextStyles; }

    /// Summary information: the drawing's title.
    void SetSummaryTitle(const QString& Title) { FTitle = Title; }
    const QString& SummaryTitle() const { return FTitle; }

    /// Loads the line type "DASHED", "DOT" or "DOT2" into the drawing; raises ECadError for other
    /// names. Loading a line type twice is harmless.
    void LoadLinetype(const QString& Name);
    /// The line types loaded, in loading order.
    const std::vector<QString>& Linetypes() const { return FLinetypes; }
    bool HasLinetype(const QString& Name) const;

    /// The line type that new entities get: "ByLayer" (at start), "ByBlock", "Continuous" or a loaded
    /// line type; raises ECadError for a line type that is not loaded.
    void SetActiveLinetype(const QString& Name);
    const QString& ActiveLinetype() const { return FActiveLinetype; }

    /// The drawing limits: the sheet the drawing is made for, in page coordinates (1/10 mm, y downwards);
    /// none at first. Drawing routines that repeat a tile (area fills) place tiles only within them. Kept
    /// with the document, not written to the file.
    void SetLimits(const std::optional<TRect>& Limits) { FLimits = Limits; }
    const std::optional<TRect>& Limits() const { return FLimits; }

    /// Writes the drawing: acSaveTypeDXF writes a DXF file under FileName (through a temporary file,
    /// so an existing file is replaced only by a complete one); acSaveTypeDWG raises ECadError with
    /// cad_messages::DwgNotSupported() and writes nothing; other types raise ECadError.
    void SaveAs(const QString& FileName, int SaveType);

private:
    IAcadDatabase FDatabase;
    IAcadTextStyles FTextStyles;
    std::vector<QString> FLinetypes;
    QString FActiveLinetype = QStringLiteral("ByLayer");
    QString FTitle;
    std::optional<TRect> FLimits;
};

} // namespace kv
