#pragma once
// The message service of the windowed programs: every message and question of the model and the
// windows shown in a message box over the active window. A program started by another one
// ("-Embedding", "-Automation") keeps the headless service instead and never opens a box.

#include "platform/ui/message_service.h"

namespace kv::gui {

class TMessageBoxService : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) override;
    void Beep() override;
};

} // namespace kv::gui
