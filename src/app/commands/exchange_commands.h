#pragma once
// The exchange commands of the main window: the XML exchange document exported and imported, the
// KML export ("KML..."), the SEP import with its options and the online map of the navigator pane.

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace kv {
class TProject;
}

namespace kv::app {

class ICommandHost;

class TExchangeCommands {
public:
    TExchangeCommands(ICommandHost& Host, QWidget* DialogParent) : FHost(Host), FParent(DialogParent) {}

    /// The file dialog: Save or open, caption, filter in the program's "Text|*.EXT" form, start name.
    /// An empty result cancels. Tests install their own.
    std::function<QString(bool Save, const QString& Caption, const QString& Filter, const QString& Start)>
        ChooseFile;
    /// Opens a written KML file with the desktop's program for it (KMLOpenFile); tests install their own.
    std::function<void(const QString&)> OpenDocument;

    /// "dazORI (XML)..." of the export menu: the project as XML exchange document.
    void ExportXML();
    bool ExportXMLTo(const QString& FileName);
    /// "dazORI (XML)..." of the import menu: the document's boreholes join the project.
    void ImportXML();
    bool ImportXMLFrom(const QString& FileName);
    /// "KML...": the placemarks of the boreholes; the file is opened afterwards by KMLOpenFile.
    void ExportKML();
    /// The number of placemarks written (0: no file); -1 after an error, which is shown.
    int ExportKMLTo(const QString& FileName);
    /// "SEP-Datei...": the options dialog, then the project data and a new borehole from the file.
    void ImportSEP();
    /// The same for a chosen file: 2 when the options dialog was cancelled, 1 after the import, 0
    /// after an error, which is shown.
    int ImportSEPFrom(const QString& FileName);
    /// "Aktualisieren" of the online-map pane: the map of the pane's size (at most 640 x 640); a null
    /// image, with the reason in Reason, when there is none.
    QImage OnlineMap(QSize PaneSize, QString& Reason);

private:
    TProject* project() const;
    QString choose(bool Save, const QString& Caption, const QString& Filter, const QString& Start);
    void changed();
    ICommandHost& FHost;
    QWidget* FParent;
};

} // namespace kv::app
