#pragma once
// One soil layer of a borehole column: its depth range (SndDepth the top, Depth the bottom), the
// texts that describe it, up to four soil patterns (two main and two secondary soils, symbol IDs of
// the symbol library; 0 and below mean none), six user-defined values and the widths of the columns
// it is drawn in (set by the owning borehole, not stored).
//
// Record (after the two depths of TDrawItem), strings as stream strings:
//   Name, Remark, CondMaterial, CondProgress, Color, UsualName, GeolName, SoilGroup, LimeCont,
//   SoilClass (from 3.0), HBA1, HBA2, NBA1, NBA2, PosHBA1, PosHBA2 (int32),
//   [before 6.0 only: a name override string and a byte], Row3, UserInt1, UserInt2, list index (int32),
//   UserDouble1 (float64), UserStr1, UserStr2, Stratigraphie (from 6.0), StratAb (from 6.5).
// Version 1 files hold short strings and 16-bit pattern values, no SoilClass, no stratigraphy.

#include "core/column/draw_item.h"
#include "platform/rtl/arith.h"

#include <QStringList>
#include <array>
#include <limits>
#include <vector>

namespace kv {

struct TD2DPoint2F;

/// Mouse buttons and keys held while a pattern is dropped onto a layer.
enum TShiftStateFlag : uint8_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32
};
using TShiftState = uint8_t;

/// How far down the descriptions of a log may run: the sheet's foot (paper: drawing units of the sheet;
/// screen: 1/10 mm below the layers' origin, so that both lay the texts out alike). Below: texts follow
/// this one (it ends in an ellipsis when they find no room); Skip: no room is left for this text. Cut is
/// set when a text was cut or left out.
struct TTextFoot {
    double Y = 0;
    bool Below = false;
    bool Skip = false;
    bool Cut = false;
};

/// The lane at the right end of the room of the signs right of the column in which the descriptions'
/// leaders slant down to their texts: the signs' glyphs keep out of it (drawing units).
constexpr int32_t DescriptionLeaderLane = 15;

/// The separators at which descriptions are split into words: , blank ; ( ) : /
const QStringList& LayerWordSeparators();

class TLayer : public TDrawItem {
    KV_CLASS(TLayer)
public:
    /// HelpID 1690, Scale := DefaultScale, no patterns (-1), only-left flags from MSTAlwaysLeft, no list
    /// entry, UserDouble1 not set (NaN).
    TLayer();
    explicit TLayer(TBlank b);
    /// TLayer(), then the scale and the top and bottom depths.
    TLayer(int32_t AScale, double ATopDepth, double ADepth);
    ~TLayer() override;

    // --- texts ---
    const QString& Name() const { return FName; }
    void SetName(const QString& V) { FName = V; }
    const QString& Remark() const { return FRemark; }
    void SetRemark(const QString& V) { FRemark = V; }
    const QString& CondMaterial() const { return FCondMaterial; }
    void SetCondMaterial(const QString& V) { FCondMaterial = V; }
    const QString& CondProgress() const { return FCondProgress; }
    void SetCondProgress(const QString& V) { FCondProgress = V; }
    const QString& Color() const { return FColor; }
    void SetColor(const QString& V) { FColor = V; }
    const QString& UsualName() const { return FUsualName; }
    void SetUsualName(const QString& V) { FUsualName = V; }
    const QString& GeoName() const { return FGeolName; }
    void SetGeoName(const QString& V) { FGeolName = V; }
    const QString& SoilGroup() const { return FSoilGroup; }
    void SetSoilGroup(const QString& V) { FSoilGroup = V; }
    const QString& LimeCont() const { return FLimeCont; }
    void SetLimeCont(const QString& V) { FLimeCont = V; }
    const QString& Row3() const { return FRow3; }
    void SetRow3(const QString& V) { FRow3 = V; }
    const QString& SoilClass() const { return fSoilClass; }
    void SetSoilClass(const QString& V) { fSoilClass = V; }
    const QString& Stratigraphie() const { return FStratigraphie; }
    void SetStratigraphie(const QString& V) { FStratigraphie = V; }
    const QString& StratAb() const { return FStratAb; }
    void SetStratAb(const QString& V) { FStratAb = V; }

    // --- patterns ---
    int32_t HBA1() const { return FHBA1; }
    int32_t HBA2() const { return FHBA2; }
    int32_t NBA1() const { return FNBA1; }
    int32_t NBA2() const { return FNBA2; }
    /// Store the ID, then rebuild the description when CreateDescription is on.
    virtual void SetHBA1(int32_t Value);
    virtual void SetHBA2(int32_t Value);
    virtual void SetNBA1(int32_t Value);
    virtual void SetNBA2(int32_t Value);
    /// True only when the field holds exactly 1; the writer stores 1 or 0.
    bool HBA1OnlyLeft() const { return FPosHBA1 == 1; }
    void SetHBA1OnlyLeft(bool V) { FPosHBA1 = V ? 1 : 0; }
    bool HBA2OnlyLeft() const { return FPosHBA2 == 1; }
    void SetHBA2OnlyLeft(bool V) { FPosHBA2 = V ? 1 : 0; }
    int32_t PosHBA1() const { return FPosHBA1; }
    int32_t PosHBA2() const { return FPosHBA2; }
    /// The pattern set handed to the fills (pattern 61 keeps the left half when others are present).
    TPatternStruc SoilPattern() const;
    void SetSoilPattern(const TPatternStruc& Value);

    // --- widths (drawing units), set by the owner ---
    int32_t DepthWidth() const { return FDepthWidth; }
    void SetDepthWidth(int32_t V) { FDepthWidth = V; }
    int32_t ProfilWidth() const { return FProfilWidth; }
    void SetProfilWidth(int32_t V) { FProfilWidth = V; }
    int32_t SignWidthRight() const { return FSignWidthRight; }
    void SetSignWidthRight(int32_t V) { FSignWidthRight = V; }
    int32_t DescWidth() const { return FDescWidth; }
    void SetDescWidth(int32_t V) { FDescWidth = V; }
    int32_t GroupWidth() const { return FGroupWidth; }
    void SetGroupWidth(int32_t V) { FGroupWidth = V; }
    int32_t ClassWidth() const { return fClassWidth; }
    void SetClassWidth(int32_t V) { fClassWidth = V; }
    int32_t TotalWidth() const;

    // --- user fields ---
    int32_t UserInt1() const { return FInt1; }
    void SetUserInt1(int32_t V) { FInt1 = V; }
    int32_t UserInt2() const { return Fint2; }
    void SetUserInt2(int32_t V) { Fint2 = V; }
    /// Index of the chosen entry of the user choice list ("List"); -1 none.
    int32_t UserListIndex() const { return FInt3; }
    void SetUserListIndex(int32_t V) { FInt3 = V; }
    double UserDouble1() const { return FZahl1; }
    void SetUserDouble1(double V) { FZahl1 = V; }
    const QString& UserStr1() const { return FStr1; }
    void SetUserStr1(const QString& V) { FStr1 = V; }
    const QString& UserStr2() const { return FStr2; }
    void SetUserStr2(const QString& V) { FStr2 = V; }

    // --- callbacks set by the owning borehole ---
    TDescFunc DescFunc;
    TStrFunc OnGetStratfilename;
    /// OnGetStratfilename when set, else empty.
    QString StratFilename() const { return OnGetStratfilename ? OnGetStratfilename() : QString(); }

    /// 0 without soil groups, else 80 per comma-separated group.
    int32_t GetSoilGroupLength() const;
    /// 0 without soil classes, else 80 per class after the first.
    int32_t GetSoilClassLength() const;

    // --- description ---
    QString Description() const { return GetDescription(); }
    /// Name, followed (when DescFunc switches any on) by a comma, a line break and the chosen fields.
    virtual QString GetDescription() const;
    /// Stores Text in the field the first main pattern's symbol names; nothing without that symbol.
    virtual void SetDescriptionText(const QString& Text);
    /// Rebuilds the first line of the described field from the patterns and keeps the rest of it.
    virtual void RebuildDescription();
    void NewDescription(std::initializer_list<TLayerFields> Fields);
    /// The text GetDescription would add for Field; no further effect.
    QString AddDescription(TLayerFields Field) const;
    /// The description of the patterns alone.
    QString GetDescriptonFromGraph() const;
    /// Patterns from the words of a description text.
    void TextToGraphic(QString AText);
    /// A pattern dropped with the mouse: left button alone HBA1, with Shift HBA2, with Ctrl NBA1, with
    /// Shift and Ctrl NBA2; anything else does nothing.
    void SetBA(int32_t AnID, TShiftState Shift);

    /// The row of the layer table (cells 1 to 19; cell 0 belongs to the table).
    void ToStrings(QStringList* TheStrings) const;
    /// Reads the row back; numbers that do not read keep the old value (integers are reported).
    void FromStrings(const QStringList* TheStrings);
    /// Whether every number cell of a row (depth, whole numbers, decimal) holds a number within its
    /// bounds, as FromStrings reads them (an empty whole-number or decimal cell passes); false with the
    /// first refusal, naming the field, in Why.
    static bool CheckTableRow(const QStringList& Row, QString* Why = nullptr);
    /// Why a cell of the row cannot be taken (a number column holding no number within its bounds,
    /// the reason naming the field); empty when it can.
    static QString CellRefusal(int Column, const QString& Text);

    // --- overrides of the draw item ---
    TRect GetDrawRect() const override;
    QString GetListName() const override { return GetDescription(); }
    TD2DMatrix3x2F GetTransformation() const override;
    TD2DRectF GetDIP_Rect() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    int32_t Edit() override { return 1; }
    /// cpOnBorder in the grip band at the bottom of a marked layer, else cpInLayer inside DrawRect.
    TCursorPos IsHit(TPoint Pos, TRect& R) override;
    /// cpOnBorder near the lower boundary, cpInLayer inside the outline of the last screen drawing.
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                       TDrawItem*& HitItem) override;
    void WriteXML(QStringList& szList) override;
    void ImportXML(QXmlStreamReader& Node) override;
    /// The layer's panels of the inspector bar: 0 "Schichtbeschreibung" (depth and texts), 1 "Graphische
    /// Darstellung" (patterns, stratigraphy), 3 the user fields when any is in use.
    void SetupPanel(TInspectorBar* IB) override;
    /// Takes the edited values back into the fields (patterns without rebuilding the description; a
    /// depth or decimal number that does not read keeps its value).
    void ReadPanel(TInspectorBar* IB) override;

    // --- drawing ---
    /// Paper: description, top line, soil groups and classes, selection marks; returns the text's
    /// overflow below the layer. The description runs no further down than Foot (when given).
    virtual int32_t DrawLayer(TPoint OffSet, TCanvas& Canvas, int32_t TextTop, bool IsLast, bool ShowGroup,
                              bool ShowClass, TTextFoot* Foot = nullptr);
    /// Screen, in the layer's own frame: as on paper plus the pattern column and the outline points.
    virtual float DrawLayer(TDirect2DCanvas& Canvas, float TextTop, bool IsLast, bool ShowGroup,
                            bool ShowClass, TTextFoot* Foot = nullptr);
    /// Paper: the depth line and label of the bottom; returns how far the label was pushed down.
    /// The depth label at the layer's bottom with its line (none for the last); a label whose foot lies
    /// below Foot (the sheet's room for texts, as the layers' descriptions have it) is left out.
    virtual int32_t DrawDepthLayer(TPoint OffSet, TCanvas& Canvas, int32_t TextTop, bool IsLast,
                                   double Foot = std::numeric_limits<double>::infinity());
    /// Screen: the same, and the hit outline and lower border.
    virtual float DrawDepthLayer(TDirect2DCanvas& Canvas, float TextTop, bool IsLast,
                                 double Foot = std::numeric_limits<double>::infinity());
    virtual int32_t DrawLayerToDWG(IAcadApplication& ACADapp, TPoint OffSet, int32_t TextTop, bool IsLast,
                                   bool ShowGroup, bool ShowClass, double FontHeight);
    virtual void DrawSoilDWG(TPoint OffSet, IAcadApplication& ACADapp, bool OutSideDrawing);
    virtual double DrawDepthLayerDWG(TPoint OffSet, IAcadApplication& ACADapp, double TextTop, bool IsLast,
                                     double FontHeight);
    /// Paper: the pattern column with its frame.
    virtual void DrawSoil(TPoint OffSet, TCanvas& Canvas);
    /// Screen: the pattern column in R with its frame.
    virtual void DrawSoilRectangle(TDirect2DCanvas& Canvas, const TD2DRectF& R);
    /// The fill colours of the patterns (no colours unless ColorPrint).
    void DetermineColors(int32_t& PercentageLeft, TColor& ColorLeft, TColor& ColorRight) const;

    /// The boxes of the signs right of the column as the log last laid them out, glyphs and counts
    /// (drawing units; x from the left of the depth column, y below the column's zero line): the
    /// description's leader runs along the layer's top past those in its way and slants down beyond them.
    std::vector<TRect> RightSignBoxes;
    /// The texts among them (an SPT's counts), as RightSignBoxes: the leader's part along the layer's top
    /// breaks behind those it would run through.
    std::vector<TRect> RightSignTexts;
    /// How much of the descriptions' column the signs right of the column take as the log last laid them
    /// out, where its room for them is too narrow (drawing units): the descriptions start that much
    /// further right and are that much narrower, the log keeps its width.
    int32_t SignRoomGrowth = 0;
    /// How far right the layer's soil-group ovals and soil-class boxes may reach as the log last laid
    /// them out (drawing units, the layer's frame as RightSignBoxes): the sheet's frame; none off a sheet.
    double ShapesRight = std::numeric_limits<double>::infinity();

    /// The outline of the last screen drawing (layer frame, DIP) and the lower boundary segment.
    std::array<TD2DPoint2F, 14> ShapePts{};
    TD2DGeometryPtr LowerBorder;

    void DumpFields(TObjectDumper& D) const override;

private:
    /// The room of the signs right of the column and of the description as drawn (SignRoomGrowth).
    int32_t signRoom() const { return Clamp32(int64_t{FSignWidthRight} + SignRoomGrowth); }
    int32_t descRoom() const { return Clamp32(int64_t{FDescWidth} - SignRoomGrowth); }
    /// The field that SetDescriptionText writes into, or null.
    QString* describedField();
    /// The secondary rule of DetermineColors; false when it does not apply.
    bool secondaryColors(int32_t& PercentageLeft, TColor& ColorRight) const;

    QString FName;
    QString FRemark;
    QString FCondMaterial;
    QString FCondProgress;
    QString FColor;
    QString FUsualName;
    QString FGeolName;
    QString FSoilGroup;
    QString FLimeCont;
    QString FRow3;
    QString fSoilClass;
    int32_t FHBA1 = 0;
    int32_t FHBA2 = 0;
    int32_t FNBA1 = 0;
    int32_t FNBA2 = 0;
    int32_t FPosHBA1 = 0;
    int32_t FPosHBA2 = 0;
    int32_t FDepthWidth = 0;
    int32_t FProfilWidth = 0;
    int32_t FSignWidthRight = 0;
    int32_t FDescWidth = 0;
    int32_t FGroupWidth = 0;
    int32_t fClassWidth = 0;
    int32_t FInt1 = 0;
    int32_t Fint2 = 0;
    int32_t FInt3 = 0;
    double FZahl1 = 0;
    QString FStr1;
    QString FStr2;
    QString FStratigraphie;
    QString FStratAb;
};

} // namespace kv
