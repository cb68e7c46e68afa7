#pragma once
// Keeps imported layer descriptions as they are while an import runs.

#include "core/settings/settings_variables.h"

namespace kv {

/// Switches the setting "Schichtbeschreibung erstellen" off while it lives and restores it on every
/// path, so that layers read from outside data are not given descriptions built from their patterns.
class TDescriptionOff {
public:
    TDescriptionOff() : FSaved(CreateDescription) { CreateDescription = false; }
    ~TDescriptionOff() { CreateDescription = FSaved; }
    TDescriptionOff(const TDescriptionOff&) = delete;
    TDescriptionOff& operator=(const TDescriptionOff&) = delete;

private:
    bool FSaved;
};

} // namespace kv
