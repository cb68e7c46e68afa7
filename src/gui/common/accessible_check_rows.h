#pragma once
// The rows of a list with check boxes as assistive tools see them: the "Toggle" action a screen reader
// offers on a row ticks or unticks its box as a click on the box does (the model is given the new check
// state, so a QListWidget sends itemChanged once); a row that is disabled or has no box stays as it is.
// A plain item view selects the row on "Toggle" instead.
//
//   auto* list = new QListWidget(Parent);
//   AccessibleCheckRows(list); // before anything asks for the list's accessible interface

class QListView;

namespace kv::gui {

void AccessibleCheckRows(QListView* List);

} // namespace kv::gui
