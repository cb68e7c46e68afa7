/*
 * Converts between 8-bit text and UTF-16 one unit at a time, so input and output have the same
 * length. Decoding indexes a table for the high codes; encoding looks the character up in a map
 * built from that same table, which keeps the two directions in step. ASCII passes through
 * unchanged in both code pages. A character outside the BMP is two surrogates and therefore
 * becomes two '?'.
 */
#include "platform/rtl/codepage.h"

#include <array>
#include <unordered_map>

namespace kv {

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five undefined codes, which map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kWin1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// 0x80..0xFF of code page 850.
constexpr std::array<char16_t, 128> kCP850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// 0x80 gives U+20AC, the undefined 0x81 stays U+0081, and 0xE4 is U+00E4 already.
char16_t win1252ToUnicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        char16_t u = kWin1252High[c - 0x80];
        return u ? u : c;
    }
    return c;
}

// Index i stands for byte 0x80 + i, so a table passed here must start at 0x80. Zero entries get no
// mapping; the encoder has to pass those codes through itself.
template <size_t N> std::unordered_map<char16_t, unsigned char> reverseTable(const std::array<char16_t, N>& t) {
    std::unordered_map<char16_t, unsigned char> m;
    for (size_t i = 0; i < N; ++i)
        if (t[i]) m.emplace(t[i], static_cast<unsigned char>(0x80 + i));
    return m;
}

} // namespace

QString FromWin1252(const char* Bytes, qsizetype Length) {
    QString s(Length, Qt::Uninitialized);
    for (qsizetype i = 0; i < Length; ++i) s[i] = QChar(win1252ToUnicode(static_cast<unsigned char>(Bytes[i])));
    return s;
}

QString FromWin1252(const QByteArray& Bytes) { return FromWin1252(Bytes.constData(), Bytes.size()); }

QByteArray ToWin1252(const QString& Text) {
    // Built on the first call and only read afterwards.
    static const auto reverse = reverseTable(kWin1252High);
    QByteArray out(Text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char16_t u = Text[i].unicode();
        // The undefined codes go out as they came in, so U+0081 becomes byte 0x81 again and
        // decoded bytes survive the round trip. U+0080 has a table entry, is not found in the map
        // and becomes '?'. The range test must precede the table access.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u <= 0x9F && !kWin1252High[u - 0x80])) {
            out[i] = static_cast<char>(u);
        } else {
            auto it = reverse.find(u);
            out[i] = it != reverse.end() ? static_cast<char>(it->second) : '?';
        }
    }
    return out;
}

QString FromCP850(const QByteArray& Bytes) {
    QString s(Bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        // Where char is signed, a high byte would otherwise be negative, pass the ASCII test and
        // miss the table.
        auto c = static_cast<unsigned char>(Bytes[i]);
        s[i] = QChar(c < 0x80 ? char16_t(c) : kCP850High[c - 0x80]);
    }
    return s;
}

QByteArray ToCP850(const QString& Text) {
    static const auto reverse = reverseTable(kCP850High);
    QByteArray out(Text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char16_t u = Text[i].unicode();
        // Above ASCII no code equals its Unicode value by rule, so everything else needs the map:
        // U+00E4 is entry 4 and becomes 0x84.
        if (u < 0x80) {
            out[i] = static_cast<char>(u);
        } else {
            auto it = reverse.find(u);
            out[i] = it != reverse.end() ? static_cast<char>(it->second) : '?';
        }
    }
    return out;
}

} // namespace kv
