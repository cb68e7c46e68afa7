#pragma once
// Tools of the main window that edit program-wide data files: the choice lists of the layer panel
// ("Bohrgut...", "Bohrvorgang...", "Farbe...").

#include <QDialog>
#include <QString>
#include <functional>

namespace kv::app {

class TFrameForm;

class TToolsCommands {
public:
    explicit TToolsCommands(TFrameForm& Form);

    /// The file of a choice list: Tag 1 "Bohrgut.txt", 2 "Vorgang.txt", 3 "Farben.txt" in the data
    /// folder; empty for another tag.
    static QString ChoiceListFile(int Tag);
    /// Edits the choice list in the string editor; when saved, the list and the layer panel's item
    /// take the new lines. A file that cannot be read or written is reported. True when saved.
    bool EditChoiceList(int Tag);

    /// Runs the editor; unset: its exec().
    std::function<int(QDialog& Dialog)> ExecModal;

private:
    TFrameForm& FForm;
};

} // namespace kv::app
