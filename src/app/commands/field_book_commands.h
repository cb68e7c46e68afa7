#pragma once
// The field book of the main window: "Feldbuch" opens its window; boreholes taken over from it join
// the project, a borehole dragged from the navigator into it is written there with its project row.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QObject;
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
    /// Takes the selected rows of the window's list into the project as one import step: each becomes
    /// a new borehole, the last one active. Every row is read first; when one cannot be read, none is
    /// taken, the user is told why, and the project and the field book stay as they were (a row gone
    /// from the field book meanwhile is passed over). With "Nach der Übertragung löschen" the boreholes
    /// taken are deleted there (not from an Access field book, which is only read).
    void TakeFromBriefcase(QTreeWidget* Source);
    /// From this many boreholes on, a take-over shows its progress and can be cancelled.
    static constexpr size_t LargeTakeOver = 20;

    /// Rows of the window's list dragged over the navigator: true when it takes them (rows of this
    /// field book dragged from its list in this program, naming no more rows than the list shows).
    bool NavDragOver(const QMimeData* Data, const QObject* Source) const;
    /// Rows dropped on the navigator are taken into the project as by "Übertragen", each row once and
    /// only rows the list shows; false when the drag was not taken.
    bool NavDragDrop(const QMimeData* Data, const QObject* Source);
    /// Writes the project row (once) and the borehole at BoreholeIndex (-1: the active one) into the
    /// field book, then refreshes the window's list. An Access field book is not written: the user is
    /// told so and may take the program's own field book instead.
    void SendToBriefcase(int BoreholeIndex = -1);

private:
    /// The keys of the rows a drag carries that the list shows, each once; none when the drag is not
    /// one of the list's own.
    std::optional<std::vector<int32_t>> draggedRows(const QMimeData* Data, const QObject* Source) const;
    /// Each field-book borehole of the keys (each key once) becomes a new borehole of the project
    /// (TakeFromBriefcase), read from the field book opened once; a large take-over shows a progress
    /// dialog whose "Abbrechen" takes none.
    void takeBoreholes(const std::vector<int32_t>& IDs);

    ICommandHost& FHost;
    gui::TBriefcaseForm* FForm = nullptr;
};

} // namespace kv::app
