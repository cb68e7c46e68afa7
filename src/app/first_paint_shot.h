#pragma once
// The screenshot of the started program (what `make run` and the program's window tests look at): taken
// by the program itself once its main window has been shown and drawn, so that no one has to guess how
// long drawing takes.

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kv::app {

/// Saves the whole screen as a PNG to File once Window has been painted and, when given, Content (the
/// part that shows the document) too. The file appears complete under its name (written beside it, then
/// renamed); a failure is reported on stderr.
class TFirstPaintShot : public QObject {
public:
    TFirstPaintShot(QWidget* Window, QWidget* Content, QString File);

    /// The file named by KV_SCREENSHOT in the environment; empty when none is asked for.
    static QString RequestedFile();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void shoot();

    QPointer<QWidget> FWindow;
    QPointer<QWidget> FContent;
    bool FWindowPainted = false;
    bool FContentPainted = false;
    QString FFile;
};

} // namespace kv::app
