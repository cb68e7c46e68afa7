#pragma once
// kvfile's messages: what the program shows the user in a window (notes, warnings, errors, questions)
// is printed on the standard error as "kvfile: TEXT"; a question is answered Cancel, as kvfile asks
// nothing. The errors shown are counted, so that a command can fail on them.

#include "platform/ui/message_service.h"

namespace kv {

class TPrintedMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) override;
    /// The errors shown so far, and the first of them.
    int Errors = 0;
    QString FirstError;
};

/// Installs the printed messages as the message service for kvfile's life; the installed one.
TPrintedMessages& InstallPrintedMessages();

} // namespace kv
