#pragma once
// The program block of Koral Vist: the application object, the registrations at start, the main
// window, the splash and the event loop.

#include <QApplication>
#include <QStringList>
#include <memory>

class QTranslator;

namespace kv::app {

/// An exception that escapes an event handler ends in one error box; the event loop goes on.
class TKoralVistApplication : public QApplication {
public:
    TKoralVistApplication(int& Argc, char** Argv);
    ~TKoralVistApplication() override;
    bool notify(QObject* Receiver, QEvent* Event) override;

private:
    /// The toolkit's dialogs and standard buttons speak German, as the program does.
    std::unique_ptr<QTranslator> FQtTexts;
};

/// Registers the stored classes and, WithDialogs, the dialogs that edit the document's items (without
/// them an item's Edit does nothing: the program serving another one opens no dialog).
void RegisterProgramServices(bool WithDialogs);

/// Runs the program with its arguments (without the program name) until the main window closes;
/// returns the exit code.
int RunKoralVist(const QStringList& Arguments);

} // namespace kv::app
