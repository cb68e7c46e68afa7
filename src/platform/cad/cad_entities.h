#pragma once
// The entities of a CAD drawing: lines, texts, multi-line texts, lightweight polylines, solids,
// circles, ellipses and hatches, each with a true colour, a line weight and a line type.

#include "platform/rtl/exceptions.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class IAcadModelSpace;

/// An error of the CAD layer (unknown pattern, DWG requested, file not writable, ...).
class ECadError : public Exception {
public:
    using Exception::Exception;
};

/// A point of the drawing (x, y, z) in drawing units.
struct TCadPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

/// A colour object: red, green and blue bytes.
class IAcadAcCmColor {
public:
    void SetRGB(int Red, int Green, int Blue);
    uint8_t Red() const { return FRed; }
    uint8_t Green() const { return FGreen; }
    uint8_t Blue() const { return FBlue; }

private:
    uint8_t FRed = 0, FGreen = 0, FBlue = 0;
};

/// A true colour as stored in the drawing: $RRGGBB.
using TCadTrueColor = int32_t;

/// Line weights (hundredths of a millimetre) that the drawing format accepts, and the special values.
constexpr int acLnWtByLayer = -1;
constexpr int acLnWtByBlock = -2;
constexpr int acLnWtByLwDefault = -3;

/// Text alignments of single-line texts.
enum TAcAlignment : int {
    acAlignmentLeft = 0,
    acAlignmentCenter = 1,
    acAlignmentRight = 2,
    acAlignmentAligned = 3,
    acAlignmentMiddle = 4,
    acAlignmentFit = 5,
    acAlignmentTopLeft = 6,
    acAlignmentTopCenter = 7,
    acAlignmentTopRight = 8,
    acAlignmentMiddleLeft = 9,
    acAlignmentMiddleCenter = 10,
    acAlignmentMiddleRight = 11,
    acAlignmentBottomLeft = 12,
    acAlignmentBottomCenter = 13,
    acAlignmentBottomRight = 14,
};

/// Attachment points of multi-line texts.
enum TAcAttachmentPoint : int {
    acAttachmentPointTopLeft = 1,
    acAttachmentPointTopCenter = 2,
    acAttachmentPointTopRight = 3,
    acAttachmentPointMiddleLeft = 4,
    acAttachmentPointMiddleCenter = 5,
    acAttachmentPointMiddleRight = 6,
    acAttachmentPointBottomLeft = 7,
    acAttachmentPointBottomCenter = 8,
    acAttachmentPointBottomRight = 9,
};

/// Hatch pattern types.
enum TAcPatternType : int { acHatchPatternTypeUserDefined = 0, acHatchPatternTypePreDefined = 1 };

/// The base of every entity of the model space.
class IAcadEntity {
public:
    virtual ~IAcadEntity() = default;
    IAcadEntity(const IAcadEntity&) = delete;
    IAcadEntity& operator=(const IAcadEntity&) = delete;

    /// The drawing format's name of the entity kind ("LINE", "TEXT", ...).
    virtual QString EntityName() const = 0;

    /// Sets the true colour from a colour object.
    void SetTrueColor(const IAcadAcCmColor& Color);
    /// The true colour, none until set (the entity then takes the colour of its layer).
    std::optional<TCadTrueColor> TrueColor() const { return FTrueColor; }

    /// Line weight in hundredths of a millimetre; other values than the format's steps are rounded to
    /// the nearest step; acLnWtByLayer, acLnWtByBlock and acLnWtByLwDefault are kept.
    void SetLineWeight(int Weight);
    int LineWeight() const { return FLineWeight; }

    /// Line type name: "ByLayer", "ByBlock", "Continuous" or a line type loaded into the document.
    void SetLinetype(const QString& Name);
    const QString& Linetype() const { return FLinetype; }

    /// Moves the entity by the vector From -> To.
    void Move(const TCadPoint& From, const TCadPoint& To);
    /// Removes the entity from its model space and destroys it; the pointer is invalid afterwards.
    void Delete();

    IAcadModelSpace& ModelSpace() const { return *FOwner; }

protected:
    explicit IAcadEntity(IAcadModelSpace& Owner);
    virtual void Translate(double DX, double DY, double DZ) = 0;

private:
    IAcadModelSpace* FOwner;
    std::optional<TCadTrueColor> FTrueColor;
    int FLineWeight = acLnWtByLwDefault;
    QString FLinetype;
};

class IAcadLine : public IAcadEntity {
public:
    IAcadLine(IAcadModelSpace& Owner, const TCadPoint& Start, const TCadPoint& End);
    QString EntityName() const override { return QStringLiteral("LINE"); }
    const TCadPoint& StartPoint() const { return FStart; }
    const TCadPoint& EndPoint() const { return FEnd; }

protected:
    void Translate(double DX, double DY, double DZ) override;

private:
    TCadPoint FStart, FEnd;
};

/// A single-line text.
class IAcadText : public IAcadEntity {
public:
    IAcadText(IAcadModelSpace& Owner, const QString& Text, const TCadPoint& InsertionPoint, double Height);
    QString EntityName() const override { return QStringLiteral("TEXT"); }
    const QString& TextString() const { return FText; }
    const TCadPoint& InsertionPoint() const { return FInsertion; }
    double Height() const { return FHeight; }
    void SetHeight(double Height);
    const QString& StyleName() const { return FStyleName; }
    void SetStyleName(const QString& Name) { FStyleName = Name; }
    /// One of TAcAlignment; raises ECadError for other values.
    void SetAlignment(int Alignment);
    int Alignment() const { return FAlignment; }
    /// The point the alignment refers to (the insertion point until set).
    void SetTextAlignmentPoint(const TCadPoint& P) { FAlignmentPoint = P; }
    const TCadPoint& TextAlignmentPoint() const { return FAlignmentPoint; }

protected:
    void Translate(double DX, double DY, double DZ) override;

private:
    QString FText;
    TCadPoint FInsertion, FAlignmentPoint;
    double FHeight;
    QString FStyleName = QStringLiteral("Standard");
    int FAlignment = acAlignmentLeft;
};

/// A multi-line text wrapped to a width; it measures its own height from the fonts of its style.
class IAcadMText : public IAcadEntity {
public:
    IAcadMText(IAcadModelSpace& Owner, const TCadPoint& InsertionPoint, double Width, const QString& Text);
    QString EntityName() const override { return QStringLiteral("MTEXT"); }
    const QString& TextString() const { return FText; }
    const TCadPoint& InsertionPoint() const { return FInsertion; }
    void SetInsertionPoint(const TCadPoint& P) { FInsertion = P; }
    double Width() const { return FWidth; }
    /// Character height (of capital letters) in drawing units; must be positive.
    double Height() const { return FHeight; }
    void SetHeight(double Height);
    const QString& StyleName() const { return FStyleName; }
    void SetStyleName(const QString& Name) { FStyleName = Name; }
    /// One of TAcAttachmentPoint; raises ECadError for other values.
    void SetAttachmentPoint(int Point);
    int AttachmentPoint() const { return FAttachment; }
    /// The text broken into lines as it is shown: at line breaks and, with a width > 0, between words.
    QStringList Lines() const;
    /// Height of the text block: one line is Height, each further line adds the line pitch 5/3 Height.
    double BoundingBoxHeight() const;
    /// Lower-left and upper-right corner of the text block.
    void GetBoundingBox(TCadPoint& MinPoint, TCadPoint& MaxPoint) const;

protected:
    void Translate(double DX, double DY, double DZ) override;

private:
    double TextWidth(const QString& S) const;
    TCadPoint FInsertion;
    double FWidth;
    QString FText;
    double FHeight = 2.5;
    QString FStyleName = QStringLiteral("Standard");
    int FAttachment = acAttachmentPointTopLeft;
};

/// A lightweight polyline of 2D vertices.
class IAcadLWPolyline : public IAcadEntity {
public:
    /// Coordinates: x, y pairs.
    IAcadLWPolyline(IAcadModelSpace& Owner, std::vector<double> Coordinates);
    QString EntityName() const override { return QStringLiteral("LWPOLYLINE"); }
    const std::vector<double>& Coordinates() const { return FCoordinates; }
    int VertexCount() const { return static_cast<int>(FCoordinates.size() / 2); }
    bool Closed() const { return FClosed; }
    void SetClosed(bool Value) { FClosed = Value; }

protected:
    void Translate(double DX, double DY, double DZ) override;

private:
    std::vector<double> FCoordinates;
    bool FClosed = false;
};

/// A filled quadrilateral; the corners in the order 1, 2, 3, 4 of the drawing format (3 and 4 crossed).
class IAcadSolid : public IAcadEntity {
public:
    IAcadSolid(IAcadModelSpace& Owner, const TCadPoint& P1, const TCadPoint& P2, const TCadPoint& P3,
               const TCadPoint& P4);
    QString EntityName() const override { return QStringLiteral("SOLID"); }
    const TCadPoint& Coordinate(int Index) const { return FCorners.at(static_cast<size_t>(Index)); }

protected:
    void Translate(double DX, double DY, double DZ) override;

private:
    std::vector<TCadPoint> FCorners;
};

class IAcadCircle : public IAcadEntity {
public:
    IAcadCircle(IAcadModelSpace& Owner, const TCadPoint& Center, double Radius);
    QString EntityName() const override { return QStringLiteral("CIRCLE"); }
    const TCadPoint& Center() const { return FCenter; }
    double Radius() const { return FRadius; }

protected:
    void Translate(double DX, double DY, double DZ) override;

private:
    TCadPoint FCenter;
    double FRadius;
};

/// An ellipse or elliptical arc; angles in radians, measured counter-clockwise from the major axis.
class IAcadEllipse : public IAcadEntity {
public:
    /// MajorAxis: vector from the centre to the end of the major axis; RadiusRatio in (0, 1].
    IAcadEllipse(IAcadModelSpace& Owner, const TCadPoint& Center, const TCadPoint& MajorAxis,
                 double RadiusRatio);
    QString EntityName() const override { return QStringLiteral("ELLIPSE"); }
    const TCadPoint& Center() const { return FCenter; }
    const TCadPoint& MajorAxis() const { return FMajorAxis; }
    double RadiusRatio() const { return FRatio; }
    double StartAngle() const { return FStartAngle; }
    double EndAngle() const { return FEndAngle; }
    void SetStartAngle(double Angle) { FStartAngle = Angle; }
    void SetEndAngle(double Angle) { FEndAngle = Angle; }
    /// The ellipse parameter (eccentric anomaly, 0..2 pi) of a point at Angle from the major axis.
    double ParameterOfAngle(double Angle) const;
    /// Start and end parameter as the drawing format stores them; a full ellipse gives 0 and 2 pi, and
    /// the end parameter is always greater than the start parameter.
    double StartParameter() const;
    double EndParameter() const;

protected:
    void Translate(double DX, double DY, double DZ) override;

private:
    TCadPoint FCenter, FMajorAxis;
    double FRatio;
    double FStartAngle = 0;
    double FEndAngle;
};

/// One boundary edge of a hatch loop.
struct TCadHatchEdge {
    enum TKind { ekLine = 1, ekCircularArc = 2, ekEllipticArc = 3 } Kind = ekLine;
    TCadPoint P1, P2;      // line: start and end; arcs: centre and (ellipse) major axis vector
    double Radius = 0;     // circular arc: radius; elliptic arc: ratio minor / major
    double StartAngle = 0; // degrees (elliptic arc: parameter in degrees)
    double EndAngle = 360;
};

/// A closed boundary of a hatch: a polyline (Vertices) or a chain of edges.
struct TCadHatchLoop {
    std::vector<TCadPoint> Vertices;
    std::vector<TCadHatchEdge> Edges;
    bool IsPolyline() const { return Edges.empty(); }
};

/// A hatch: filled solid ("SOLID") or a named predefined pattern with a scale.
class IAcadHatch : public IAcadEntity {
public:
    IAcadHatch(IAcadModelSpace& Owner, int PatternType, const QString& PatternName, bool Associativity);
    QString EntityName() const override { return QStringLiteral("HATCH"); }
    const QString& PatternName() const { return FPatternName; }
    int PatternType() const { return FPatternType; }
    bool IsSolidFill() const;
    bool AssociativeHatch() const { return FAssociative; }
    double PatternScale() const { return FScale; }
    /// Must be positive.
    void SetPatternScale(double Scale);
    /// Takes the geometry of the boundary entities (polylines, lines, circles, ellipses) as the outer
    /// loop; the entities themselves stay as they are.
    void AppendOuterLoop(const std::vector<IAcadEntity*>& Boundary);
    const std::vector<TCadHatchLoop>& Loops() const { return FLoops; }

protected:
    void Translate(double DX, double DY, double DZ) override;

private:
    int FPatternType;
    QString FPatternName;
    bool FAssociative;
    double FScale = 1.0;
    std::vector<TCadHatchLoop> FLoops;
};

} // namespace kv
