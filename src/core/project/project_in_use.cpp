#include "core/project/project_in_use.h"

#include <utility>

namespace kv {

namespace {

int& depth() {
    static int d = 0;
    return d;
}

std::function<void(bool)>& onChange() {
    static std::function<void(bool)> handler;
    return handler;
}

} // namespace

TProjectInUse::TProjectInUse() {
    if (depth() == 0 && onChange()) onChange()(true);
    ++depth();
}

TProjectInUse::~TProjectInUse() {
    if (--depth() == 0 && onChange()) {
        try {
            onChange()(false);
        } catch (...) {
            // a destructor lets nothing escape; the window gives its commands back at its next update
        }
    }
}

bool TProjectInUse::Any() {
    return depth() > 0;
}

std::function<void(bool)> TProjectInUse::SetOnChange(std::function<void(bool)> Handler) {
    return std::exchange(onChange(), std::move(Handler));
}

} // namespace kv
