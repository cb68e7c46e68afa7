/*
 * Writes messages to standard error and tallies errors and declined questions.
 * InstallPrintedMessages gives its object to the message service and returns a reference for
 * reading the tallies.
 */
#include "notes.h"

#include <cstdio>
#include <memory>

namespace kv {

TMsgAnswer TPrintedMessages::Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) {
    std::fprintf(stderr, "kvfile: %s\n", Text.toUtf8().constData());
    // Errors++ runs for errors alone.
    if (Kind == TMsgKind::Error && Errors++ == 0) FirstError = Text;
    if (Buttons == TMsgButtons::Ok) return mrOk;
    ++Declined;
    return mrCancel;
}

TPrintedMessages& InstallPrintedMessages() {
    auto service = std::make_unique<TPrintedMessages>();
    // Taken before the move empties service.
    TPrintedMessages& installed = *service;
    SetMessageService(std::move(service));
    return installed;
}

} // namespace kv
