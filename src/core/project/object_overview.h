#pragma once
// The object overview: a modal list of the draw items of a section, a borehole or a well, in which
// the user finds and deletes invalid items. The dialog lives in the widget library and is registered
// as the editor named OverviewEditorName; it receives a TOverviewRequest.

#include <QString>
#include <cstdint>
#include <functional>

namespace kv {

class TObject;
class TObjectList;

/// What the overview dialog shows: its caption and the list of draw items. The dialog deletes an item
/// through DeleteItem, which removes it from the list and frees it after whatever refers to it let
/// go; without DeleteItem it removes the item from the list and frees it itself.
struct TOverviewRequest {
    QString Caption;
    TObjectList* ObjectList = nullptr;
    std::function<void(TObject*)> DeleteItem;
};

inline constexpr const char* OverviewEditorName = "TOverviewForm";

/// Shows the overview of List modally; the dialog's result, 2 when no dialog is registered.
int32_t ExecuteObjectOverview(const QString& Caption, TObjectList* List,
                              std::function<void(TObject*)> DeleteItem = {});

} // namespace kv
