#pragma once
// The screenshot of the started program (what `make run` and the program's window tests look at): taken
// by the program itself once its main window has been shown and drawn, so that no one has to guess how
// long drawing takes.

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QWidget;

namespace kv::app {

/// Saves the whole screen as a PNG to File once each of Widgets (the main window and the part of it that
/// shows the document or the welcome) has finished its first painting. The file appears complete under
/// its name (written beside it, then renamed); a failure is reported on stderr.
class TFirstPaintShot : public QObject {
public:
    TFirstPaintShot(const std::vector<QWidget*>& Widgets, QString File);

    /// The file named by KV_SCREENSHOT in the environment; empty when none is asked for.
    static QString RequestedFile();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void shoot();

    std::vector<QPointer<QWidget>> FWaiting;
    QString FFile;
    bool FScheduled = false;
};

} // namespace kv::app
