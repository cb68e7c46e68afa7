// The main window's export, print, title-sheet and symbol-editor actions, wired to their commands.

#include "app/commands/export_commands.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"

#include <QAction>
#include <QMenu>

namespace kv::app {

// Packs the window's services into a TExportHost of callbacks, moves it into a new
// TExportCommands, then creates or relabels menu actions and connects them to that object. A click
// runs from the action through a lambda into TExportCommands, which gets the document, the window
// and the repaint back through the host. FileMenu, ExtrasMenu and the ActionFile actions have to
// exist before the call, because it adds to them.
void TFrameForm::createExportCommands() {
    TExportHost host;
    // Looked up at each call and not stored, so the commands follow a change of FProject; without
    // a project they get nullptr.
    host.Project = [this]() -> TProject* { return FProject ? FProject->Document() : nullptr; };
    host.Window = [this]() -> QWidget* { return this; };
    host.Filename = [this] { return Filename(); };
    host.ModifiedAndRepaint = [this] { ModifiedAndRepaint(); };
    host.Repaint = [this] {
        if (PaintBoxD2) PaintBoxD2->update();
    };
    FExportCommands = std::make_unique<TExportCommands>(std::move(host));
    FExportCommands->InstallPrintWindows(this);
    // The lambdas below copy this raw pointer. FExportCommands has to outlive their connections:
    // replacing the object without connecting anew would leave the actions calling a deleted one.
    TExportCommands* c = FExportCommands.get();

    auto action = [this](const char* Name, const QString& Text, const QString& Hint = {}) {
        auto* a = new QAction(Text, this);
        a->setObjectName(QString::fromLatin1(Name));
        if (!Hint.isEmpty()) {
            a->setToolTip(Hint);
            a->setStatusTip(Hint);
        }
        return a;
    };
    mnuProfilBoreholeExportGraphic = action("mnuProfilBoreholeExportGraphic", QStringLiteral("Grafik..."));
    auto* exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("ExportMenu"));
    exportMenu->addAction(mnuProfilBoreholeExportGraphic);
    ActionFileExport->setMenu(exportMenu);
    mnuProfilToolsTitleBlocktoMSWord1 = action("mnuProfilToolsTitleBlocktoMSWord1", QStringLiteral("Kopfblatt"));
    Symboleditor1 =
        action("Symboleditor1", QStringLiteral("Symboleditor"), QStringLiteral("Startet den Koral Vist Symboleditor"));
    ExtrasMenu->addActions({mnuProfilToolsTitleBlocktoMSWord1, Symboleditor1});
    ActionFilePDF->setText(QStringLiteral("PDF-Datei erstellen"));
    ActionFilePDF->setIconText(QStringLiteral("PDF"));
    FileMenu->insertAction(ActionFilePrintProject, ActionFilePDF);

    connect(mnuProfilBoreholeExportGraphic, &QAction::triggered, this, [c] { c->ExportGraphic(); });
    connect(ActionFilePrint, &QAction::triggered, this, [c] { c->Print(); });
    connect(ActionFilePrintProject, &QAction::triggered, this, [c] { c->PrintProject(); });
    connect(ActionFilePDF, &QAction::triggered, this, [c] { c->PrintPDF(); });
    connect(ActionFilePageSetup, &QAction::triggered, this,
            [this] { StatusBar1AnchorClick(QStringLiteral("PageSetup")); });
    connect(mnuProfilToolsTitleBlocktoMSWord1, &QAction::triggered, this, [c] { c->TitleSheet(); });
    connect(Symboleditor1, &QAction::triggered, this, [c] { c->SymbolEditor(); });
}

} // namespace kv::app
