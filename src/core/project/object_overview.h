#pragma once
// The object overview: a modal list of the draw items of a section, a borehole or a well, in which
// the user finds and deletes invalid items. The dialog lives in the widget library and is registered
// as the editor named OverviewEditorName; it receives a TOverviewRequest.

#include <QString>
#include <cstdint>

namespace kv {

class TObjectList;

/// What the overview dialog shows: its caption and the list of draw items (the dialog may free
/// items of the list and remove them from it).
struct TOverviewRequest {
    QString Caption;
    TObjectList* ObjectList = nullptr;
};

inline constexpr const char* OverviewEditorName = "TOverviewForm";

/// Shows the overview of List modally; the dialog's result, 2 when no dialog is registered.
int32_t ExecuteObjectOverview(const QString& Caption, TObjectList* List);

} // namespace kv
