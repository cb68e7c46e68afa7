#pragma once
// The blow-count diagram's and the measured-value diagram's commands of the main window: their
// editors (the blow-count table with the project's and the borehole's name on its printout, the
// diagram's properties dialog with the workbook import) and the buttons of their inspector panels.

#include "core/column/draw_item.h"

namespace kv {
class TInspectorBar;
class TInspectorItem;
} // namespace kv

namespace kv::app {

/// Registers the two dialogs as the editors of the diagrams.
void RegisterDiagramEditors();

/// A button of Item's panels in Bar was pressed. The blow-count diagram: "Als Vorgabe speichern" (on
/// the panel "Darstellung") saves its options as the defaults; its other button opens the table. The
/// diagram: its button opens the properties dialog, whose "Übernehmen" runs Redraw. Handled is set
/// when the item is one of the two; the result is true when the document changed.
bool DiagramPanelButton(TDrawItem& Item, const TInspectorBar& Bar, const TInspectorItem& Button,
                        const TNotifyEvent& Redraw, bool& Handled);

} // namespace kv::app
