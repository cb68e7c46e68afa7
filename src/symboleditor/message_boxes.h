#pragma once
// The message service of the program: every message and question of the model and the windows
// shown in a message box over the active window.

#include "platform/ui/message_service.h"

namespace kv::symed {

class TMessageBoxService : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) override;
};

} // namespace kv::symed
