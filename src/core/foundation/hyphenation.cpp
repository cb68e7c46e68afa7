#include "core/foundation/hyphenation.h"

#include <hyphen.h>

#include "platform/rtl/read_file.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace kv {

namespace {

/// The German patterns, loaded once (read only after that, so every thread may use them). The
/// dictionary's first level (whole compounds, some seventy thousand) takes seconds to load and adds
/// little to the word patterns of its second level, which are taken alone.
HyphenDict* germanPatterns() {
    static std::once_flag once;
    static HyphenDict* dict = nullptr;
    std::call_once(once, [] {
        for (const char* path : {"/usr/share/hyphen/hyph_de_DE.dic", "/usr/share/hyphen/hyph_de.dic"}) {
            QByteArray bytes;
            if (!TryReadFileBytes(QString::fromLatin1(path), 8 << 20, bytes)) continue;
            const qsizetype next = bytes.indexOf("\nNEXTLEVEL");
            if (next >= 0) {
                const qsizetype from = bytes.indexOf('\n', next + 1);
                bytes = QByteArray("ISO8859-1\n") + (from >= 0 ? bytes.mid(from + 1) : QByteArray());
            }
            FILE* f = fmemopen(bytes.data(), size_t(bytes.size()), "r");
            if (!f) continue;
            dict = hnj_hyphen_load_file(f);
            std::fclose(f);
            if (dict) break;
        }
    });
    return dict;
}

/// The shortest piece a word keeps before and after a break.
constexpr int LeastPiece = 2;

/// The points of one word of letters (no more than the patterns take), offsets within it.
void pointsOfWord(const QString& Word, qsizetype At, std::vector<qsizetype>& Points) {
    HyphenDict* dict = germanPatterns();
    if (!dict || Word.size() < 2 * LeastPiece || Word.size() > 200) return;
    // the patterns are lower case in Latin-1: a word with other letters is not broken
    const QString lower = Word.toLower();
    for (const QChar c : lower)
        if (c.unicode() > 0xFF) return;
    const QByteArray bytes = lower.toLatin1();
    std::vector<char> hyphens(size_t(bytes.size()) + 5, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    if (hnj_hyphen_hyphenate3(dict, bytes.constData(), int(bytes.size()), hyphens.data(), nullptr, &rep, &pos,
                              &cut, LeastPiece, LeastPiece, LeastPiece, LeastPiece) == 0) {
        // an odd number after character i: a point between i and i + 1; points that change the word
        // (old spellings) are not taken
        for (qsizetype i = LeastPiece - 1; i + LeastPiece < bytes.size(); ++i)
            if ((hyphens[size_t(i)] & 1) && !(rep && rep[i])) Points.push_back(At + i + 1);
    }
    if (rep) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            free(rep[i]);
        free(rep);
    }
    free(pos);
    free(cut);
}

} // namespace

std::vector<qsizetype> HyphenationPoints(const QString& Text, qsizetype From, qsizetype To) {
    std::vector<qsizetype> points;
    qsizetype i = From;
    while (i < To) {
        while (i < To && !Text[i].isLetter())
            ++i;
        qsizetype e = i;
        while (e < To && Text[e].isLetter())
            ++e;
        if (e > i) pointsOfWord(Text.mid(i, e - i), i, points);
        i = e;
    }
    return points;
}

} // namespace kv
