#include "app/program_start.h"

#include "app/command_line.h"
#include "app/commands/diagram_commands.h"
#include "app/first_paint_shot.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "app/about_box.h"
#include "app/automation/automation_server.h"
#include "app/paint_box_d2d.h"
#include "app/splash_screen.h"
#include "app/welcome_panel.h"
#include "core/class_registration.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/shipped_data.h"
#include "core/project/project_in_use.h"
#include "gui/column/stadia_rod_dialog.h"
#include "gui/common/message_box_service.h"
#include "gui/common/dialog_size.h"
#include "gui/common/window_texts.h"
#include "gui/documents/legend_selection_dialog.h"
#include "gui/foundation/page_setup_dialog.h"
#include "gui/foundation/symbols/edit_graph_item_dialog.h"
#include "gui/foundation/symbols/edit_symbol_dialog.h"
#include "gui/logsymbols/legend_table_dialogs.h"
#include "gui/logsymbols/ole_item_desktop.h"
#include "gui/logsymbols/water_level_legend_dialog.h"
#include "gui/project/find_borehole_dialog.h"
#include "gui/project/georeference_dialog.h"
#include "gui/project/line_properties_dialog.h"
#include "gui/project/rescue_form.h"
#include "gui/project/object_overview_dialog.h"
#include "gui/project/point_dialogs.h"
#include "gui/documents/project_properties_dialog.h"
#include "gui/documents/title_block_dialogs.h"
#include "gui/settings/parser_dialogs.h"
#include "gui/settings/preferences_dialog.h"
#include "gui/settings/stratigraphy_dialog.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_size_signal.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"
#include "platform/ui/qt_texts.h"

#include <QDBusConnection>
#include <QEventLoop>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

namespace kv::app {

TKoralVistApplication::TKoralVistApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    IgnoreFileSizeSignal();
    setApplicationName(QString::fromUtf8(ApplicationName));
    gui::InstallWindowTexts();
    gui::InstallDialogSizes();
    FQtTexts = InstallQtTexts(QStringLiteral("de"));
}

TKoralVistApplication::~TKoralVistApplication() = default;

bool TKoralVistApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    } catch (const std::exception& e) {
        ShowError(ReasonText(e));
    }
    return false;
}

void RegisterProgramServices(bool WithDialogs) {
    RegisterAllClasses();
    if (!WithDialogs) return;
    gui::RegisterDrawActionEditors();
    gui::RegisterSymbolEditor();
    gui::RegisterPageSetupEditor();
    gui::RegisterGeoRefEditor();
    gui::RegisterOverviewEditor();
    gui::RegisterPointDialogs();
    gui::RegisterLinePropEditor();
    gui::RegisterFindBoreholeEditor();
    gui::RegisterRescueEditor();
    gui::RegisterLegendTableEditors();
    gui::RegisterWaterLevelLegendEditor();
    gui::RegisterStadiaRodEditor();
    gui::RegisterLegendSelectionEditors();
    gui::RegisterPreferencesEditor();
    gui::RegisterParserEditors();
    gui::RegisterStratigraphyEditor();
    gui::RegisterTitleBlockEditors();
    gui::RegisterProjectPropertiesEditor();
    RegisterOleItemDesktop();
    RegisterDiagramEditors();
}

int RunKoralVist(const QStringList& Arguments) {
    const TCommandLine commandLine(Arguments);
    RegisterProgramServices(!commandLine.Automation());
    // the user's data folder gets the shipped files it does not hold yet (changed ones stay)
    InstallShippedData(ShippedDataFolder(), DataFolder());
    // served by another program: messages are recorded, never shown
    if (!commandLine.Automation()) SetMessageService(std::make_unique<gui::TMessageBoxService>());

    TFrameFormOptions options;
    options.Arguments = Arguments;
    TFrameForm form(std::move(options));
    // The program's other forms (the field book, the column selection and text entry, the borehole
    // search, the georeference, legend and print dialogs, the title-block and project dialogs, the
    // overview and the print-abort window) are made by their commands when they are first needed.

    if (commandLine.ShowSplash()) {
        form.ApplicationInfo->SetDisplaySplash(true);
        QApplication::processEvents();
    }
    if (!commandLine.ProjectFile().isEmpty()) form.Open(commandLine.ProjectFile());
    if (commandLine.ShowSplash()) {
        // the splash screen's second runs the window's events: the project just opened stays meanwhile
        TProjectInUse inUse;
        QEventLoop wait;
        QTimer::singleShot(1000, &wait, &QEventLoop::quit);
        wait.exec();
        form.ApplicationInfo->SetDisplaySplash(false);
    }
    // served by another program: the automation objects on the session bus, nothing shown
    std::unique_ptr<automation::TAutomationServer> server;
    if (commandLine.Automation()) {
        server = std::make_unique<automation::TAutomationServer>(form);
        QString error;
        if (!server->Register(QDBusConnection::sessionBus(), &error)) {
            std::fprintf(stderr, "Koral Vist: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
    }
    // asked for a screenshot: taken once the window and what it shows have been drawn
    std::unique_ptr<TFirstPaintShot> shot;
    if (!commandLine.Automation() && !TFirstPaintShot::RequestedFile().isEmpty()) {
        QWidget* sheet = form.Project() && form.PaintBoxD2->isVisibleTo(&form) ? form.PaintBoxD2 : nullptr;
        shot = std::make_unique<TFirstPaintShot>(&form, sheet, TFirstPaintShot::RequestedFile());
    }
    if (!commandLine.Automation()) form.show();
    return QApplication::exec();
}

} // namespace kv::app
