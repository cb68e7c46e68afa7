#include "app/color_scheme.h"

#include <QColor>

namespace kv::app {

QPalette ColorSchemePalette(int Schema, const QPalette& Base) {
    // the face colour of each scheme; the palette's other roles are derived from it
    static const QRgb faces[] = {
        0xD5E1F2, // Blau
        0xE6E8ED, // Silber
        0xE2E6D0, // Oliv
        0xD4D0C8, // Klassisch
        0xECE9D8, // Luna
        0x3C3F41, // Obsidian
        0xF0F0F0, // Hellgrau
        0xC8C8C8, // Grau
    };
    if (Schema < 0 || Schema >= static_cast<int>(std::size(faces))) return Base;
    const QColor face = QColor::fromRgb(faces[Schema]);
    QPalette p(face);
    if (face.lightness() < 128) {
        // a dark scheme: light text on dark fields
        p.setColor(QPalette::Base, face.darker(130));
        p.setColor(QPalette::AlternateBase, face);
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(r, QColor(0xE8, 0xE8, 0xE8));
    }
    p.setColor(QPalette::Highlight, Base.color(QPalette::Highlight));
    p.setColor(QPalette::HighlightedText, Base.color(QPalette::HighlightedText));
    return p;
}

} // namespace kv::app
