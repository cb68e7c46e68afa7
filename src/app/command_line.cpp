/*
 * Sorts the first program argument into a switch or a project file.
 */
#include "app/command_line.h"

namespace kv::app {

TCommandLine::TCommandLine(const QStringList& Arguments) {
    // A null first argument becomes empty, since HasArguments reads null as none.
    if (!Arguments.isEmpty()) FFirst = Arguments.first().isNull() ? QString("") : Arguments.first();
}

bool TCommandLine::Automation() const {
    return FFirst == QLatin1String("-Embedding") || FFirst == QLatin1String("-Automation");
}

QString TCommandLine::ProjectFile() const {
    if (!HasArguments() || Automation() || DebugGDI()) return {};
    return FFirst;
}

} // namespace kv::app
