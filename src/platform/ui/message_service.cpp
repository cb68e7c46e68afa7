/*
 * Routes the message and beep helpers to one process-wide service. The slot holds the headless
 * recorder from its first use and is refilled by SetMessageService, so Messages can dereference it
 * without a null check.
 */
#include "platform/ui/message_service.h"

namespace kv {

namespace {
std::unique_ptr<IMessageService>& slot() {
    static std::unique_ptr<IMessageService> s = std::make_unique<THeadlessMessages>();
    return s;
}
} // namespace

TMsgAnswer THeadlessMessages::Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) {
    Texts << Text;
    Kinds << Kind;
    // A message with only Ok ignores the preset Answer, whose default is mrCancel.
    if (Buttons == TMsgButtons::Ok) return mrOk;
    return Answer;
}

IMessageService& Messages() { return *slot(); }

std::unique_ptr<IMessageService> SetMessageService(std::unique_ptr<IMessageService> Service) {
    std::unique_ptr<IMessageService> old = std::move(slot());
    // The move has emptied the slot; refill it before anything calls Messages again.
    slot() = Service ? std::move(Service) : std::make_unique<THeadlessMessages>();
    return old;
}

void ShowInformation(const QString& Text) { Messages().Show(TMsgKind::Information, Text, TMsgButtons::Ok); }
void ShowWarning(const QString& Text) { Messages().Show(TMsgKind::Warning, Text, TMsgButtons::Ok); }
void ShowError(const QString& Text) { Messages().Show(TMsgKind::Error, Text, TMsgButtons::Ok); }
TMsgAnswer AskQuestion(const QString& Text, TMsgButtons Buttons) {
    return Messages().Show(TMsgKind::Confirmation, Text, Buttons);
}
void MessageBeep() { Messages().Beep(); }

} // namespace kv
