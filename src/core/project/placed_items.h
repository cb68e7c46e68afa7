#pragma once
// A placed item puts an object that lives elsewhere in the project onto a page: a borehole log or a
// borehole's well on a drawing sheet, a cross-section on a drawing sheet, a borehole column inside a
// cross-section. It stores only its position and the index of its object in a parent collection (the
// project's boreholes, the project's sections, the section's own borehole list); after loading, the
// page resolves the index again (InitalizeItem).
//
// Record ("TKVItem" and its descendants, one loader and storer for all):
//   TDrawItem record   Depth, SndDepth (float64 each)
//   NoScaleBar         1 byte
//   Position           X, Y (int32 each), 1/10 mm
//   IndexNo            int32: index of the displayed object in the parent collection, -1 for none

#include "core/column/draw_item.h"
#include "core/foundation/object_list.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

class TBaseDrawing;
class TAbstractProfil;
class TProfil;

/// Registers "TKVItem", "TProfilItem", "TWellItem", "TProfilImSchnitt" and "TCrossSectionItem".
void RegisterPlacedItemClasses();

class TKVItem : public TDrawItem {
    KV_CLASS(TKVItem)
public:
    /// At (0, 0), nothing displayed, index -1.
    TKVItem();
    explicit TKVItem(TBlank b) : TDrawItem(b) {}

    TPoint Position() const { return FPosition; }
    void SetPosition(TPoint Value) { FPosition = Value; }
    TObject* ItemToDisplay() const { return FItemToDisplay; }
    void SetItemToDisplay(TObject* Value) { FItemToDisplay = Value; }
    bool NoScaleBar() const { return FNoScaleBar; }
    void SetNoScaleBar(bool Value) { FNoScaleBar = Value; }
    /// The frame of the sheet the item is placed on (1/10 mm on the page), which what it shows keeps
    /// within: a log's and a well sketch's texts stay above its foot and between its sides (a log's
    /// samples' names set in the room left them there), a section's columns take it as
    /// their sheet's frame; none when the sheet sets none. Not stored: the sheet sets it before it
    /// draws the item.
    const std::optional<TRect>& SheetFrame() const { return FSheetFrame; }
    void SetSheetFrame(const std::optional<TRect>& Value) { FSheetFrame = Value; }
    /// The page y of the frame's foot; infinite without a frame.
    double SheetFoot() const;
    void SetParentCollection(TObjectList* Value) { fParentCollection = Value; }
    TObjectList* ParentCollection() const { return fParentCollection; }
    int32_t IndexNo() const { return fIndexNo; }

    /// The displayed object's name, or "Zuordnung zur Bohrung fehlt" without one.
    QString GetListName() const override;
    /// An empty rectangle at Position here; the descendants give their object's size.
    TRect GetDrawRect() const override;
    /// Moves the item to R's top-left; the size is ignored.
    void SetDrawRect(const TRect& R) override;
    TD2DMatrix3x2F GetTransformation() const override;
    /// Refreshes IndexNo from the parent collection first.
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// Only the marking.
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    /// "Eine Bohrung kann im Schnitt nicht editiert werden."; 2 (nothing changed).
    int32_t Edit() override;
    /// cpInSpecial when the shape of the last screen drawing contains the point.
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                       TDrawItem*& HitItem) override;

    /// ItemToDisplay := the parent collection's item at IndexNo when it has one there.
    virtual void InitalizeItem();
    /// The displayed object loses its marks (a borehole its marking, a section its items' marks).
    virtual void UnmarkDisplayed();

    void DumpFields(TObjectDumper& D) const override;

protected:
    /// Screen: the hover state, then (after the object drew itself) the draw rectangle as the hit
    /// geometry and the marking.
    void FinishD2D(TDirect2DCanvas& Canvas);

    TPoint FPosition{0, 0};
    TObject* FItemToDisplay = nullptr;
    bool FNoScaleBar = false;
    std::optional<TRect> FSheetFrame;
    TObjectList* fParentCollection = nullptr;
    int32_t fIndexNo = 0;
};

/// A borehole log of the project placed on a drawing sheet.
class TProfilItem : public TKVItem {
    KV_CLASS(TProfilItem)
public:
    TProfilItem() = default;
    explicit TProfilItem(TBlank b) : TKVItem(b) {}

    /// The displayed borehole; null without one.
    TProfil* Profil() const;
    /// The borehole's drawing rectangle moved to Position; empty without a borehole.
    TRect GetDrawRect() const override;
    /// The borehole drawn at Position (without its staff when NoScaleBar) as the drawing sheet's view
    /// shows it, within the sheet's frame, then the marking; the borehole's own position, staff setting
    /// and view are unchanged afterwards.
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    /// What the sheet says when the last drawing of the item left texts out past its frame's foot or cut
    /// them with "…", or cut or left out samples' names at its frame's sides; empty when all fitted.
    virtual QStringList TextsCutNotes() const;

protected:
    /// What the item shows: the borehole here, its well in a well item; null without one.
    virtual TAbstractProfil* shown() const;
    /// Sets the shown object up for drawing at Position, runs Paint and restores it, also on failure.
    virtual void drawShown(const std::function<void(TAbstractProfil&)>& Paint);
};

/// A borehole's well installation placed on a drawing sheet.
class TWellItem : public TProfilItem {
    KV_CLASS(TWellItem)
public:
    TWellItem() = default;
    explicit TWellItem(TBlank b) : TProfilItem(b) {}

    /// The well sketch of the displayed borehole; null without one.
    TAbstractProfil* Well() const;
    /// The well's drawing rectangle moved to Position; empty without a borehole.
    TRect GetDrawRect() const override;
    /// The well loses its marks.
    void UnmarkDisplayed() override;
    /// The sketch's notes as its own view gives them (cut at the foot, captions cut).
    QStringList TextsCutNotes() const override;
    /// What else stands on the sheet (page rectangles, 1/10 mm), which the labels beside the well keep
    /// out of. Not stored: the sheet sets it before it draws the item.
    void SetBeside(std::vector<TRect> Value) { FBeside = std::move(Value); }

protected:
    TAbstractProfil* shown() const override { return Well(); }
    /// The well drawn at Position; its own position is kept.
    void drawShown(const std::function<void(TAbstractProfil&)>& Paint) override;

private:
    std::vector<TRect> FBeside;
};

/// A borehole column inside a cross-section. The section draws the column; the item keeps the
/// rectangle the section gave it, whole.
class TProfilImSchnitt : public TProfilItem {
    KV_CLASS(TProfilImSchnitt)
public:
    TProfilImSchnitt() = default;
    explicit TProfilImSchnitt(TBlank b) : TProfilItem(b) {}

    TRect GetDrawRect() const override { return fDrawRect; }
    void SetDrawRect(const TRect& R) override { fDrawRect = R; }
    /// Only the marking: the section draws the column.
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;

private:
    TRect fDrawRect{0, 0, 0, 0};
};

/// A cross-section (a page of the project) placed on a drawing sheet.
class TCrossSectionItem : public TKVItem {
    KV_CLASS(TCrossSectionItem)
public:
    TCrossSectionItem() = default;
    explicit TCrossSectionItem(TBlank b) : TKVItem(b) {}

    TBaseDrawing* Section() const;
    /// The section's rectangle (GetRectCurItem) placed at Position; empty without a section.
    TRect GetDrawRect() const override;
    /// The section drawn with its content moved to Position and its columns within the frame of the
    /// sheet it is placed on, then the marking.
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;

private:
    /// Sets the section up for drawing here, runs Paint and restores it, also on failure.
    void drawShown(const std::function<void(TBaseDrawing&)>& Paint);
};

} // namespace kv
