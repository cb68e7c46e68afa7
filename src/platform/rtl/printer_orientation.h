#pragma once
// Paper orientation as settings and stored page setups hold it (the ordinal is stored).

#include <cstdint>

namespace kv {

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

} // namespace kv
