#pragma once
// The mouse on the sheet's paint box: selecting, panning.

#include "platform/d2d/d2d_types.h"

class QMouseEvent;

namespace kv::app {

class ICommandHost;

class TMouseCommands {
public:
    explicit TMouseCommands(ICommandHost& Host) : FHost(Host) {}

    void MouseDown(QMouseEvent* Event);
    void MouseMove(QMouseEvent* Event);
    void MouseUp(QMouseEvent* Event);

private:
    ICommandHost& FHost;
    /// A pan of the view is in progress from this DIP point.
    bool FPanning = false;
    TD2DPoint2F FOrigin{0, 0};
};

} // namespace kv::app
