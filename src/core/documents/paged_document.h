#pragma once
// The paged document: the common base of the layer log sheet and the legend. It owns a page setup,
// keeps the page that is shown (1-based, held within 1..PageCount) and tells the printable area of a
// page in 1/10 mm: origin at the top-left corner of the paper as it lies in its orientation, x to the
// right, y downwards. It draws nothing; derived documents draw their pages inside that area.
//
// Stored by the project in place (no object record): the 32-byte page-setup record and nothing else.
// The current page lives in memory only.

#include "core/foundation/object.h"
#include "core/foundation/page_setup.h"
#include "platform/rtl/stream.h"

#include <cstdint>
#include <memory>

namespace kv {

class TDocument : public TObject {
    KV_CLASS(TDocument)
public:
    /// Page 1; the page setup takes the print settings of the layer-log view (margins in whole mm,
    /// orientation, paper) when the settings store exists, else the page-setup defaults.
    TDocument();
    /// No page setup (the loader makes it), page 0.
    explicit TDocument(TBlank) {}
    ~TDocument() override;

    /// The current page; a page beyond the count (the count shrank) becomes the last page.
    virtual int32_t GetPage();
    /// 1 here; derived documents count their pages.
    virtual int32_t GetPageCount();
    /// Value held within 1..PageCount (the count asked through GetPageCount).
    virtual void SetPage(int32_t Value);
    /// Edges of the printable area in 1/10 mm.
    virtual int32_t GetRightEdge();
    virtual int32_t GetLeftEdge();
    virtual int32_t GetTopEdge();
    virtual int32_t GetBottomEdge();
    /// Writes the page-setup record.
    virtual void Store(TStream& S);
    /// Makes the page setup when there is none, then reads its record.
    virtual void Load(TStream& S);

    int32_t PageCount() { return GetPageCount(); }
    int32_t Page() { return GetPage(); }
    TPageSetup* PageSetup() const { return FPageSetup.get(); }
    /// Copies Value into the document's own page setup (when it has one).
    void SetPageSetup(const TPageSetup& Value);

    void DumpFields(TObjectDumper& D) const override;

protected:
    /// Width and height of the paper as it lies (mm).
    int32_t paperWidth() const;
    int32_t paperHeight() const;

    std::unique_ptr<TPageSetup> FPageSetup;
    int32_t fPage = 0;
};

} // namespace kv
