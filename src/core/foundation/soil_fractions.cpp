/*
 * Recognises the soil fraction a text names and works out percentage shares for a list of such
 * fractions. BuildFractionList expands a small word table into the forms that FractionList hands
 * out. TFrakListe::Match asks each form for its longest wording in the text, and the forms search
 * with MatchWholeWord. Anteil starts at 0 in a new form, and AnteilOptimieren derives it from Min
 * and Max; the share sums and the extracts work on whatever Anteil holds at the time.
 */
#include "core/foundation/soil_fractions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kv {

// Whatever is not listed here ends a word, digits, blanks, commas and hyphens included. So "s" is
// found in "fS,s", and "sandig" is found inside "schwach sandig", which is why the Match methods
// have to prefer the longest wording.
bool IsFractionWordChar(QChar C) {
    const char16_t c = C.unicode();
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    switch (c) {
    case u'Ä':
    case u'Ö':
    case u'Ü':
    case u'ä':
    case u'ö':
    case u'ü':
    case u'ß':
    case u'#':
    case u'\'':
    case u'*':
        return true;
    default:
        return false;
    }
}

// Positions count from 1 outside and from 0 inside; a From of 0 or less searches from the start.
// Traced with Word "s" in "ss s": the hit at index 0 runs on into a letter, the loop skips the
// second "s" as well, and the search resumes at index 2, finds the free "s" at index 3 and returns
// 4.
int32_t MatchWholeWord(const QString& Text, const QString& Word, int32_t From) {
    const qsizetype len = Word.size();
    if (len == 0) return 0;
    qsizetype pos = Text.indexOf(Word, std::max<qsizetype>(0, qsizetype(From) - 1));
    while (pos >= 0) {
        const qsizetype end = pos + len;
        const bool startsWord = pos == 0 || !IsFractionWordChar(Text[pos - 1]);
        const bool endsWord = end >= Text.size() || !IsFractionWordChar(Text[end]);
        if (startsWord && endsWord) return static_cast<int32_t>(pos + 1);
        qsizetype from = end;
        if (!endsWord) // the occurrence runs on into a word: skip the repetitions glued to it
            while (QStringView(Text).mid(from).startsWith(Word))
                from += len;
        pos = Text.indexOf(Word, from);
    }
    return 0;
}

// --- TFraktion ---

TFraktion::TFraktion(const QString& AName, double AMin, double AMax, bool AIstGrobboden, const QString& ABAK5,
                     const QStringList& ASynonyms)
    : IstGrobboden(AIstGrobboden), Min(AMin), Max(AMax), Name(AName), Synonyme(ASynonyms), BAK5(ABAK5) {}

// Equality with the whole text ends the search at once, as no wording inside the text can be
// longer. Otherwise the name sets the length to beat and a synonym must be strictly longer, so on
// a tie the name or the earlier synonym stays in MatchedWhat.
int32_t TFraktion::Match(const QString& StringToMatch, QString& MatchedWhat) const {
    MatchedWhat.clear();
    if (StringToMatch == Name) {
        MatchedWhat = Name;
        return static_cast<int32_t>(Name.size());
    }
    int32_t result = 0;
    if (MatchWholeWord(StringToMatch, Name) > 0) {
        result = static_cast<int32_t>(Name.size());
        MatchedWhat = Name;
    }
    for (const QString& s : Synonyme) {
        if (s == StringToMatch) {
            MatchedWhat = s;
            return static_cast<int32_t>(s.size());
        }
        if (s.size() > result && MatchWholeWord(StringToMatch, s) > 0) {
            result = static_cast<int32_t>(s.size());
            MatchedWhat = s;
        }
    }
    return result;
}

void TFraktion::Assign(const TFraktion* Source) {
    if (!Source || Source == this) return;
    Min = Source->Min;
    Max = Source->Max;
    Name = Source->Name;
    IstGrobboden = Source->IstGrobboden;
    Anteil = Source->Anteil;
    BAK5 = Source->BAK5;
    Synonyme = Source->Synonyme;
}

// Each limit belongs to the class above it: 2.9 gives "1", 3 gives "2" and 85 gives "6".
QString TFraktion::GetBAK5Anteil() const {
    if (Anteil < 3) return QStringLiteral("1");
    if (Anteil < 15) return QStringLiteral("2");
    if (Anteil < 40) return QStringLiteral("3");
    if (Anteil < 60) return QStringLiteral("4");
    if (Anteil < 85) return QStringLiteral("5");
    return QStringLiteral("6");
}

// --- TFrakListe ---

TFrakListe::TFrakListe() : TObjectList(true, 0) {}

// For "schwach sandig" the form "sandig" reports 6 and the form "schwach sandig" 14, so the weak
// form wins. Starting at length 0 with a strict comparison keeps forms without a match out and
// lets the earlier of two equals stand.
TFraktion* TFrakListe::Match(const QString& StringToMatch, QString& MatchedWhat) const {
    MatchedWhat.clear();
    TFraktion* best = nullptr;
    int32_t bestLength = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        QString what;
        const int32_t length = Fraktion(i)->Match(StringToMatch, what);
        if (length > bestLength) {
            bestLength = length;
            best = Fraktion(i);
            MatchedWhat = what;
        }
    }
    return best;
}

double TFrakListe::SumMinimum() const {
    double sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        sum += Fraktion(i)->Min;
    return sum;
}

double TFrakListe::SumMaximum() const {
    double sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        sum += Fraktion(i)->Max;
    return sum;
}

double TFrakListe::SumAverage() const {
    double sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        sum += (Fraktion(i)->Min + Fraktion(i)->Max) / 2;
    return sum;
}

double TFrakListe::SumAnteil() const {
    double sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        sum += Fraktion(i)->Anteil;
    return sum;
}

double TFrakListe::SumGrobboden() const {
    double sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (Fraktion(i)->IstGrobboden) sum += Fraktion(i)->Anteil;
    return sum;
}

// Rows are indexes into FractionList, both ends included. Comparison is by Name, not by BAK5 or
// synonym; the break counts a fraction once even if several rows bore its name.
double TFrakListe::SumOfNamedLike(int32_t FirstRow, int32_t LastRow) const {
    const TFrakListe& table = FractionList();
    double sum = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const TFraktion* f = Fraktion(i);
        for (int32_t r = FirstRow; r <= LastRow; ++r) {
            if (f->Name == table.Fraktion(r)->Name) {
                sum += f->Anteil;
                break;
            }
        }
    }
    return sum;
}

// Rows 0 to 3 are the four forms of the first word in FractionWords. Reordering that table or
// changing the number of forms per word shifts the rows used here and in SumSchluff.
double TFrakListe::SumTon() const {
    return SumOfNamedLike(0, 3);
}

// Rows 4 to 19 are four words of four forms each: Schluff, Feinschluff, Mittelschluff and
// Grobschluff.
double TFrakListe::SumSchluff() const {
    return SumOfNamedLike(4, 19);
}

void TFrakListe::Assign(const TFrakListe* Source) {
    // Assigning a list to itself must stop here, since FreeAll would destroy the fractions about
    // to be copied.
    if (Source == this) return;
    FreeAll();
    if (!Source) return;
    for (int32_t i = 0; i < Source->Count(); ++i) {
        auto copy = std::make_unique<TFraktion>();
        copy->Assign(Source->Fraktion(i));
        Add(copy.release());
    }
}

// Keeps the proportions and ignores Min and Max: shares of 30 and 20 become 60 and 40. The negated
// test also stops on a NaN sum. The sum is taken once before the loop, because the loop changes
// the values it is made of.
void TFrakListe::AnteilNormalisieren() {
    if (Count() == 0) return;
    const double sum = SumAnteil();
    if (!(sum > 0)) return;
    for (int32_t i = 0; i < Count(); ++i)
        Fraktion(i)->Anteil = Fraktion(i)->Anteil * 100 / sum;
}

// Every share starts at the middle of its range, so earlier values of Anteil are lost. The list
// itself can shrink: forms with the same BAK5 are reduced to one, and pointers to the others
// become invalid. A single fraction gets 100 whatever its range.
void TFrakListe::AnteilOptimieren() {
    if (Count() == 0) return;
    if (Count() == 1) {
        Fraktion(0)->Anteil = 100;
        return;
    }
    for (int32_t i = 0; i < Count(); ++i)
        Fraktion(i)->Anteil = (Fraktion(i)->Min + Fraktion(i)->Max) / 2;

    // Merge the forms of one fraction into the first of them.
    for (;;) {
        // Finds the first fraction that has a later one with the same BAK5. Each round frees at
        // least one fraction, so the outer loop ends once all BAK5 values differ.
        int32_t first = -1;
        for (int32_t i = 0; i < Count() && first < 0; ++i)
            for (int32_t j = i + 1; j < Count(); ++j)
                if (Fraktion(j)->BAK5 == Fraktion(i)->BAK5) {
                    first = i;
                    break;
                }
        if (first < 0) break;
        const QString bak5 = Fraktion(first)->BAK5;
        // The survivor gets the widest range and the mean of the shares. "Sand" (40 to 100, share
        // 70) and "sandig" (15 to 30, share 22.5) become 15 to 100 with 46.25. At least two
        // fractions match here, so n is not 0.
        double minimum = 100, maximum = 0, sum = 0;
        int32_t n = 0;
        for (int32_t i = 0; i < Count(); ++i) {
            const TFraktion* f = Fraktion(i);
            if (f->BAK5 != bak5) continue;
            minimum = std::min(minimum, f->Min);
            maximum = std::max(maximum, f->Max);
            sum += f->Anteil;
            ++n;
        }
        // Going backwards keeps the indexes still to be visited valid while items are removed;
        // first itself is not touched.
        for (int32_t i = Count() - 1; i > first; --i)
            if (Fraktion(i)->BAK5 == bak5) FreeAt(i);
        TFraktion* survivor = Fraktion(first);
        survivor->Min = minimum;
        survivor->Max = maximum;
        survivor->Anteil = sum / n;
    }

    // Scale towards 100 within the ranges until the factor settles.
    double previous = 0;
    // Growing shares stop at Max and shrinking ones at Min, so several passes may be needed to
    // spread the rest. "tonig" and "schluffig" start at 22.5 each: the factor 2.22 caps both at
    // 30, the next factor 1.67 changes nothing, and the pass after that sees the same factor and
    // stops.
    for (int pass = 0; pass < 10000; ++pass) {
        const double total = SumAnteil();
        if (!(total > 0)) break; // nothing to scale (forms with empty ranges)
        const double f = 100 / total;
        for (int32_t i = 0; i < Count(); ++i) {
            TFraktion* x = Fraktion(i);
            x->Anteil = f >= 1 ? std::min(x->Anteil * f, x->Max) : std::max(x->Anteil * f, x->Min);
        }
        if (std::fabs(f - previous) < 0.001 || SumAnteil() == 100) break;
        previous = f;
    }
    // Makes up what the ranges did not allow, and rounding remainders. In the example above both
    // shares go from 30 to 50, beyond their Max.
    if (SumAnteil() != 100) AnteilNormalisieren();
}

void TFrakListe::Extract(TFrakListe* Targetlist, bool Coarse) const {
    if (!Targetlist) return;
    // Copy first, so that a list extracting into itself keeps what it extracts.
    std::vector<std::unique_ptr<TFraktion>> copies;
    for (int32_t i = 0; i < Count(); ++i) {
        if (Fraktion(i)->IstGrobboden != Coarse) continue;
        copies.push_back(std::make_unique<TFraktion>());
        copies.back()->Assign(Fraktion(i));
    }
    // Emptying comes after the copying, because Targetlist may be this list. Each release then
    // hands the copy over to Targetlist.
    Targetlist->FreeAll();
    for (auto& copy : copies)
        Targetlist->Add(copy.release());
}

void TFrakListe::ExtractFeinboden(TFrakListe* Targetlist) const {
    // Extract accepts a null list as well, but the call after it needs a real one.
    if (!Targetlist) return;
    Extract(Targetlist, false);
    // The shares become percentages of the fine part alone: 60 and 20 beside a coarse 20 turn into
    // 75 and 25.
    Targetlist->AnteilNormalisieren();
}

void TFrakListe::ExtractGrobboden(TFrakListe* Targetlist) const {
    Extract(Targetlist, true);
}

// --- the table ---

namespace {

// One row gives four forms: Noun and Upper name the main component, Adjective and Lower the
// secondary one, and the weak and strong forms are put together from all four. BAK5 has its own
// column because it can differ from Upper, as it does for "Steine".
struct TFractionWords {
    const char16_t* Noun;
    const char16_t* Adjective;
    const char16_t* Upper;
    const char16_t* Lower;
    const char16_t* BAK5;
};

// In table order; the first nine are fine, the rest coarse.
constexpr TFractionWords FractionWords[] = {
    {u"Ton", u"tonig", u"T", u"t", u"T"},
    {u"Schluff", u"schluffig", u"U", u"u", u"U"},
    {u"Feinschluff", u"feinschluffig", u"fU", u"fu", u"fU"},
    {u"Mittelschluff", u"mittelschluffig", u"mU", u"mu", u"mU"},
    {u"Grobschluff", u"grobschluffig", u"gU", u"gu", u"gU"},
    {u"Sand", u"sandig", u"S", u"s", u"S"},
    {u"Feinsand", u"feinsandig", u"fS", u"fs", u"fS"},
    {u"Mittelsand", u"mittelsandig", u"mS", u"ms", u"mS"},
    {u"Grobsand", u"grobsandig", u"gS", u"gs", u"gS"},
    {u"Kies", u"kiesig", u"G", u"g", u"G"},
    {u"Feinkies", u"feinkiesig", u"fG", u"fg", u"fG"},
    {u"Mittelkies", u"mittelkiesig", u"mG", u"mg", u"mG"},
    {u"Grobkies", u"grobkiesig", u"gG", u"gg", u"gG"},
    {u"Grus", u"grusig", u"Gr", u"gr", u"Gr"},
    {u"Feingrus", u"feingrusig", u"fGr", u"fgr", u"fGr"},
    {u"Mittelgrus", u"mittelgrusig", u"mGr", u"mgr", u"mGr"},
    {u"Grobgrus", u"grobgrusig", u"gGr", u"ggr", u"gGr"},
    {u"Steine", u"steinig", u"X", u"x", u"fX"},
};
constexpr int FineFractions = 9;

// Adds the forms of each word in the fixed order main, secondary, weak, strong, so form k of word
// w stands at row 4 * w + k. Eighteen words give 72 rows, and "Blöcke" follows as the last.
std::unique_ptr<TFrakListe> BuildFractionList() {
    auto list = std::make_unique<TFrakListe>();
    list->SetCapacity(73);
    int index = 0;
    for (const TFractionWords& w : FractionWords) {
        const QString N = QString::fromUtf16(w.Noun), A = QString::fromUtf16(w.Adjective);
        const QString U = QString::fromUtf16(w.Upper), l = QString::fromUtf16(w.Lower);
        const QString bak5 = QString::fromUtf16(w.BAK5);
        const bool coarse = index++ >= FineFractions;
        // True for the plain word alone, not for "Feingrus" and its like, so the "Schotter"
        // synonyms lead to a single fraction.
        const bool grus = N == u"Grus";
        auto add = [&](const QString& Name, double Min, double Max, QStringList Synonyms,
                       const char16_t* Schotter) {
            if (grus) Synonyms << QString::fromUtf16(Schotter);
            list->Add(new TFraktion(Name, Min, Max, coarse, bak5, Synonyms));
        };
        add(N, 40, 100, {U}, u"Schotter");
        add(A, 15, 30, {l}, u"mit Schotter");
        // For "Sand" the weak form gets the synonyms "s'", "sandig'", "wenig Sand", "wenig S" and
        // "wenig s".
        add(QStringLiteral("schwach ") + A, 1, 15,
            {l + u'\'', A + u'\'', QStringLiteral("wenig ") + N, QStringLiteral("wenig ") + U,
             QStringLiteral("wenig ") + l},
            u"wenig Schotter");
        add(QStringLiteral("stark ") + A, 30, 40,
            {l + u'#', l + u'*', A + u'#', A + u'*', QStringLiteral("stark ") + l,
             QStringLiteral("stark ") + U},
            u"viel Schotter");
    }
    list->Add(
        new TFraktion(QStringLiteral("Blöcke"), 40, 100, true, QStringLiteral("mX"), {QStringLiteral("Y")}));
    return list;
}

} // namespace

const TFrakListe& FractionList() {
    // A local static is built once, even when several threads make the first call together.
    static const std::unique_ptr<TFrakListe> list = BuildFractionList();
    return *list;
}

} // namespace kv
