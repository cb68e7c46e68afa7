/*
 * Keeps the text twice: as UTF-8 for what(), as QString for Message().
 */
#include "platform/rtl/exceptions.h"

namespace kv {

Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString()), FMessage(message) {}

} // namespace kv
