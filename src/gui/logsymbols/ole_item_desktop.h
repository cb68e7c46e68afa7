#pragma once
// The desktop side of embedded objects: opening an object's content with the desktop's program for
// its type, saving it as a file, choosing the file a new object embeds, and the paste-special dialog
// that lists what the clipboard offers.

#include <QDialog>

class QListWidget;
class QWidget;

namespace kv {

class TOLEItem;
struct TOlePasteSpecialRequest;

/// Installs the open hook (the desktop's program for the file's type), the save-as hook (a file
/// dialog), the object chooser ("TOLEItem.InsertNew": a file dialog whose file is embedded) and the
/// paste-special dialog ("TOLEItem.PasteSpecial").
void RegisterOleItemDesktop();

/// Asks for a file and embeds it in Item; 1 when embedded, 2 when cancelled or unreadable.
int InsertOleObjectFromFile(TOLEItem& Item, QWidget* Parent = nullptr);

/// "Inhalte einfügen": the clipboard's offers in a list, the first one chosen.
class TOlePasteSpecialDialog : public QDialog {
public:
    TOlePasteSpecialDialog(const TOlePasteSpecialRequest& Request, QWidget* Parent = nullptr);
    /// The index of the chosen offer; -1 for none.
    int Chosen() const;
    QListWidget* Offers() const { return FList; }

private:
    QListWidget* FList;
};

} // namespace kv
