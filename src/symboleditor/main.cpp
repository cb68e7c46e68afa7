// Markwerk, the symbol editor of Koral Vist: edits the symbol library the main program draws with.
// Command line: the library to open, unless the first argument is "-Embedding" or "-Automation".
#include "core/class_registration.h"
#include "gui/common/message_box_service.h"
#include "gui/foundation/symbols/edit_graph_item_dialog.h"
#include "gui/foundation/symbols/edit_symbol_dialog.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_size_signal.h"
#include "symboleditor/symbol_editor_window.h"

#include <QApplication>
#include <QMessageBox>

namespace {

/// An exception that escapes an event handler ends in one error box; the program goes on.
class TMarkwerkApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* Receiver, QEvent* E) override {
        try {
            return QApplication::notify(Receiver, E);
        } catch (const kv::Exception& e) {
            kv::ShowError(e.Message());
        } catch (const std::exception& e) {
            kv::ShowError(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    TMarkwerkApplication app(argc, argv);
    kv::IgnoreFileSizeSignal();
    QApplication::setApplicationName("Koral Vist Symboleditior");
    kv::RegisterAllClasses();
    kv::symed::InstallUserData();
    kv::SetMessageService(std::make_unique<kv::gui::TMessageBoxService>());
    kv::gui::RegisterSymbolEditor();
    kv::gui::RegisterDrawActionEditors();

    kv::symed::TMainForm form;
    kv::gui::TEditSymbolDlg::ShowHelp = [&form](int Context) { form.ShowHelp(Context); };
    const QStringList args = QApplication::arguments();
    if (args.size() > 1 && args[1] != "-Embedding" && args[1] != "-Automation") form.Open(args[1], true);
    form.show();
    return QApplication::exec();
}
