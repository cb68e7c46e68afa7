#pragma once
// kvfile's messages: what the program shows the user in a window (notes, warnings, errors, questions)
// is printed on the standard error as "kvfile: TEXT"; a question is answered Cancel, as kvfile asks
// nothing. The errors shown and the questions so declined are counted, so that a command can fail on
// them: a question declined means the work was not done as asked (a print file not found).

#include "platform/ui/message_service.h"

namespace kv {

class TPrintedMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) override;
    /// The errors shown so far, and the first of them.
    int Errors = 0;
    QString FirstError;
    /// The questions answered Cancel so far.
    int Declined = 0;
};

/// Installs the printed messages as the message service for kvfile's life; the installed one.
TPrintedMessages& InstallPrintedMessages();

} // namespace kv
