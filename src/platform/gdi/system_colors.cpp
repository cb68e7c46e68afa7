#include "platform/gdi/system_colors.h"

#include <array>
#include <cstdint>

namespace kv {

namespace {
constexpr TColor rgb(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// The classic default scheme, by index.
constexpr std::array<TColor, 31> SystemColors = {
    rgb(200, 200, 200), // scroll bar
    rgb(0, 0, 0),       // desktop background
    rgb(153, 180, 209), // active caption
    rgb(191, 205, 219), // inactive caption
    rgb(240, 240, 240), // menu
    rgb(255, 255, 255), // window
    rgb(100, 100, 100), // window frame
    rgb(0, 0, 0),       // menu text
    rgb(0, 0, 0),       // window text
    rgb(0, 0, 0),       // caption text
    rgb(180, 180, 180), // active border
    rgb(244, 247, 252), // inactive border
    rgb(171, 171, 171), // application work space
    rgb(51, 153, 255),  // highlight
    rgb(255, 255, 255), // highlight text
    rgb(240, 240, 240), // button face
    rgb(160, 160, 160), // button shadow
    rgb(109, 109, 109), // grey text
    rgb(0, 0, 0),       // button text
    rgb(67, 78, 84),    // inactive caption text
    rgb(255, 255, 255), // button highlight
    rgb(105, 105, 105), // 3D dark shadow
    rgb(227, 227, 227), // 3D light
    rgb(0, 0, 0),       // tool tip text
    rgb(255, 255, 225), // tool tip background
    rgb(0, 0, 0),       // (unused)
    rgb(0, 102, 204),   // hot-tracked item
    rgb(185, 209, 234), // gradient of the active caption
    rgb(215, 228, 242), // gradient of the inactive caption
    rgb(51, 153, 255),  // menu highlight
    rgb(240, 240, 240), // menu bar
};
} // namespace

TColor ColorToRGB(TColor Color) {
    if (Color >= 0) return Color;
    uint32_t index = static_cast<uint32_t>(Color) & 0xFFu;
    if ((static_cast<uint32_t>(Color) & 0xFFFFFF00u) != 0xFF000000u || index >= SystemColors.size())
        return clBlack;
    return SystemColors[index];
}

QColor ToQColor(TColor Color) {
    TColor c = ColorToRGB(Color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace kv
