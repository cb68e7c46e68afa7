#pragma once
// The field book of the main window: "Feldbuch" opens its window; boreholes taken over from it join
// the project, a borehole dragged from the navigator into it is written there with its project row.

#include <QString>
#include <memory>
#include <vector>

class QTreeWidget;

namespace kv::gui {
class TBriefcaseForm;
}

namespace kv::app {

class ICommandHost;

class TFieldBookCommands {
public:
    explicit TFieldBookCommands(ICommandHost& Host);
    ~TFieldBookCommands();

    /// The field-book file of the settings; a name without a folder lies in the data folder.
    static QString DatabaseName();
    /// "Feldbuch": the window with the database of the settings and its delete switch, read and shown.
    void Open();
    /// The window (made on first use).
    gui::TBriefcaseForm* Form();
    /// Takes the selected rows of the window's list into the project: each becomes a new borehole,
    /// which becomes active; a row that cannot be read leaves no borehole behind and stays in the
    /// field book. With "Nach der Übertragung löschen" the boreholes taken are deleted there (not from an
    /// Access field book, which is only read).
    void TakeFromBriefcase(QTreeWidget* Source);
    /// Writes the project row (once) and the active borehole into the field book, then refreshes
    /// the window's list. An Access field book is not written: the user is told so and may take the
    /// program's own field book instead.
    void SendToBriefcase();

private:
    ICommandHost& FHost;
    gui::TBriefcaseForm* FForm = nullptr;
};

} // namespace kv::app
