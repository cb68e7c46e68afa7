// Soil fractions: whole-word search, the table of fraction forms, matching and share estimation.

#include "core/foundation/soil_fractions.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Converts to std::string so that a failed comparison prints readable text.
std::string S(const QString& Text) {
    return Text.toStdString();
}

// Positions count from 1 and 0 means not found. In "fsa fs" the first "fs" is followed by a letter
// and is skipped, so the answer is 5.
TEST(MatchWholeWord, FindsOnlyWholeWords) {
    struct Case {
        const char* Text;
        const char* Word;
        int32_t Expected;
        // The search starts at this position, also counted from 1; rows that leave it out search
        // the whole text.
        int32_t From = 1;
    };
    const Case cases[] = {
        {"Sand, s'", "s", 0},  // the apostrophe belongs to the word, the capital S is another letter
        {"Sand, s", "s", 7},   //
        {"ss s", "s", 4},      //
        {"fsa fs", "fs", 5},   //
        {"s", "s", 1},         // the whole text
        {"s#, s*, s", "s", 9}, // the marks are word characters
        {"s-s", "s", 1},       // a hyphen is a boundary
        {"S s", "s", 3},       // case-sensitive
        {"sändig s", "s", 8},  // German letters are word characters
        {"Kies, sandig", "sandig", 7},
        {"as-s- x", "s-", 0}, // repetitions glued to a run-on occurrence are skipped
        {"as- s-", "s-", 5},  //
        {"", "s", 0},         //
        {"s", "", 0},         // an empty word is never found
        {"Ton", "Tonig", 0},  //
        {"s, s, s", "s", 4, 2}, // from a later position on
        {"s, s", "s", 4, 4},    // the start position itself counts
        {"s, xs", "s", 0, 2},   // the boundary before the start position still counts
        {"s", "s", 0, 5},       // beyond the end
    };
    // The texts hold umlauts in UTF-8, and fromUtf8 turns each into one character. Position 8 in
    // "sändig s" therefore counts characters, not bytes.
    for (const Case& c : cases)
        EXPECT_EQ(MatchWholeWord(QString::fromUtf8(c.Text), QString::fromUtf8(c.Word), c.From), c.Expected)
            << c.Text << " / " << c.Word << " from " << c.From;
}

// The fractions as the table of forms lists them: noun, adjective, upper and lower abbreviation, BAK5.
struct TWords {
    const char* N;
    const char* A;
    const char* U;
    const char* l;
    // Equals the upper abbreviation except for Steine, which has X there and fX here.
    const char* BAK5;
};
// The order matters: the entry at index i stands for rows 4 * i to 4 * i + 3 of the table, and the
// first nine entries are the fine soil. Sand at index 5 thus has rows 20 to 23.
const TWords Fractions[] = {
    {"Ton", "tonig", "T", "t", "T"},
    {"Schluff", "schluffig", "U", "u", "U"},
    {"Feinschluff", "feinschluffig", "fU", "fu", "fU"},
    {"Mittelschluff", "mittelschluffig", "mU", "mu", "mU"},
    {"Grobschluff", "grobschluffig", "gU", "gu", "gU"},
    {"Sand", "sandig", "S", "s", "S"},
    {"Feinsand", "feinsandig", "fS", "fs", "fS"},
    {"Mittelsand", "mittelsandig", "mS", "ms", "mS"},
    {"Grobsand", "grobsandig", "gS", "gs", "gS"},
    {"Kies", "kiesig", "G", "g", "G"},
    {"Feinkies", "feinkiesig", "fG", "fg", "fG"},
    {"Mittelkies", "mittelkiesig", "mG", "mg", "mG"},
    {"Grobkies", "grobkiesig", "gG", "gg", "gG"},
    {"Grus", "grusig", "Gr", "gr", "Gr"},
    {"Feingrus", "feingrusig", "fGr", "fgr", "fGr"},
    {"Mittelgrus", "mittelgrusig", "mGr", "mgr", "mGr"},
    {"Grobgrus", "grobgrusig", "gGr", "ggr", "gGr"},
    {"Steine", "steinig", "X", "x", "fX"},
};

// Compares one row of the table field by field. The synonyms are joined into one text, so their
// order counts as well as their wording. The share must be 0, since the table holds only forms and
// no estimate.
void ExpectRow(int Row, const QString& Name, double Min, double Max, bool Coarse, const QString& BAK5,
               const QStringList& Synonyms) {
    const TFraktion* f = FractionList().Fraktion(Row);
    // Adds the row number to each failure message below, as the same checks run for all the rows.
    SCOPED_TRACE(Row);
    EXPECT_EQ(S(f->Name), S(Name));
    EXPECT_EQ(f->Min, Min);
    EXPECT_EQ(f->Max, Max);
    EXPECT_EQ(f->IstGrobboden, Coarse);
    EXPECT_EQ(S(f->BAK5), S(BAK5));
    EXPECT_EQ(S(f->Synonyme.join('|')), S(Synonyms.join('|')));
    EXPECT_EQ(f->Anteil, 0);
}

// 18 fractions with four forms each and the single row for Blöcke make 73. The count is asserted
// first because the rows are then dereferenced without a null check.
TEST(FractionList, HoldsTheFourFormsOfEveryFraction) {
    ASSERT_EQ(FractionList().Count(), 73);
    int row = 0;
    for (int i = 0; i < 18; ++i) {
        const TWords& w = Fractions[i];
        const QString N = QString::fromUtf8(w.N), A = w.A, U = w.U, l = w.l;
        // Kies is at index 9, and from there on the entries are coarse soil.
        const bool coarse = i >= 9;
        const bool grus = N == "Grus";
        // Only Grus has one more synonym in each of its forms, at the end of the list; for the
        // other fractions the list comes back as it was given.
        auto extra = [grus](QStringList L, const char* Schotter) { return grus ? L << Schotter : L; };
        ExpectRow(row++, N, 40, 100, coarse, w.BAK5, extra({U}, "Schotter"));
        ExpectRow(row++, A, 15, 30, coarse, w.BAK5, extra({l}, "mit Schotter"));
        ExpectRow(row++, "schwach " + A, 1, 15, coarse, w.BAK5,
                  extra({l + "'", A + "'", "wenig " + N, "wenig " + U, "wenig " + l}, "wenig Schotter"));
        ExpectRow(row++, "stark " + A, 30, 40, coarse, w.BAK5,
                  extra({l + "#", l + "*", A + "#", A + "*", "stark " + l, "stark " + U}, "viel Schotter"));
    }
    // After the loop row is 72, the last one. Blöcke has only the noun form, without adjective or
    // weak and strong variants.
    ExpectRow(row, QString::fromUtf8("Blöcke"), 40, 100, true, "mX", {"Y"});
}

// Compares pointers, so Match has to return the very row of the list. A wording held by two rows
// would fail for one of them, which keeps the names and synonyms unique over the whole table.
TEST(FractionList, EveryWordingLeadsToItsOwnForm) {
    const TFrakListe& list = FractionList();
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TFraktion* f = list.Fraktion(i);
        QStringList wordings = f->Synonyme;
        wordings.prepend(f->Name);
        for (const QString& w : wordings) {
            QString what;
            EXPECT_EQ(list.Match(w, what), f) << S(w);
            EXPECT_EQ(S(what), S(w));
        }
    }
}

// Rows follow from four forms per fraction: Kies is at index 9, so "schwach kiesig", its third
// form, is row 9 * 4 + 2 = 38. It beats "Sand" in the same text because it is longer, not because
// of its place.
TEST(FractionList, TheLongestWordingInATextWins) {
    struct Case {
        const char* Text;
        int32_t Row; ///< -1: no fraction
        const char* What;
    };
    const Case cases[] = {
        {"stark sandig", 23, "stark sandig"},
        {"s#", 23, "s#"},
        {"Sand, schwach kiesig", 38, "schwach kiesig"},
        {"s', t", 22, "s'"},
        {"Mittelsand, stark feinkiesig", 43, "stark feinkiesig"},
        {"mit Schotter und Sand", 53, "mit Schotter"},
        {"Fels", -1, ""},
        {"ssandig", -1, ""},
    };
    for (const Case& c : cases) {
        // Starts with a leftover text to show that Match clears it when no fraction is found.
        QString what = "old";
        const TFraktion* f = FractionList().Match(QString::fromUtf8(c.Text), what);
        EXPECT_EQ(f, c.Row < 0 ? nullptr : FractionList().Fraktion(c.Row)) << c.Text;
        EXPECT_EQ(S(what), c.What) << c.Text;
    }
}

// Match returns the length of the wording found and puts the wording itself into what; 0 and an
// empty text mean no match.
TEST(Fraktion, MatchPrefersTheWholeTextOverLongerWordsInside) {
    TFraktion f("alpha beta", 0, 100, false, "A", {"beta", "alpha beta gamma", "x"});
    QString what;
    EXPECT_EQ(f.Match("alpha beta", what), 10);
    EXPECT_EQ(S(what), "alpha beta");
    EXPECT_EQ(f.Match("x", what), 1); // equal to a synonym: that one, without looking further
    EXPECT_EQ(S(what), "x");
    // All of "beta", "alpha beta" and "alpha beta gamma" occur here as whole words; the longest,
    // with 16 characters, is taken.
    EXPECT_EQ(f.Match("y alpha beta gamma", what), 16);
    EXPECT_EQ(S(what), "alpha beta gamma");
    // The word "beta" runs on into another letter, so it does not count, and what is emptied
    // again.
    EXPECT_EQ(f.Match("betas", what), 0);
    EXPECT_EQ(S(what), "");
}

// Each class includes its lower bound and ends just below the next one: 14.99 is still class 2,
// while 15 is class 3.
TEST(Fraktion, ShareClasses) {
    const std::pair<double, const char*> cases[] = {{0, "1"},  {2.99, "1"},  {3, "2"},  {14.99, "2"},
                                                    {15, "3"}, {39.99, "3"}, {40, "4"}, {59.99, "4"},
                                                    {60, "5"}, {84.99, "5"}, {85, "6"}, {100, "6"}};
    TFraktion f;
    for (const auto& [share, cls] : cases) {
        f.Anteil = share;
        EXPECT_EQ(S(f.GetBAK5Anteil()), cls) << share;
    }
}

/// A list of copies of the named forms of the table.
std::unique_ptr<TFrakListe> ListOf(std::initializer_list<const char*> Names) {
    auto list = std::make_unique<TFrakListe>();
    for (const char* name : Names) {
        QString what;
        const TFraktion* f = FractionList().Match(QString::fromUtf8(name), what);
        // Match also finds synonyms and words inside a longer text; comparing the name makes sure
        // that the wanted form itself was found.
        EXPECT_TRUE(f && f->Name == QString::fromUtf8(name)) << name;
        auto copy = std::make_unique<TFraktion>();
        copy->Assign(f);
        // The pointer is released to the list, so the test must not delete the copy or use it as
        // its own afterwards.
        list->Add(copy.release());
    }
    return list;
}

// The estimate starts from the middle of each range: 70 for Sand (40 to 100) and 8 for "schwach
// kiesig" (1 to 15). The sum is 78, so both are multiplied by 100 / 78, giving about 89.74 and
// 10.26, which still lie within their ranges.
TEST(FrakListe, AnteilOptimierenScalesWithinTheRanges) {
    auto list = ListOf({"Sand", "schwach kiesig"});
    list->AnteilOptimieren();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_NEAR(list->SumAnteil(), 100, 1e-9);
    EXPECT_NEAR(list->Fraktion(0)->Anteil, 7000.0 / 78, 1e-9);
    EXPECT_NEAR(list->Fraktion(1)->Anteil, 800.0 / 78, 1e-9);
    EXPECT_EQ(S(list->Fraktion(1)->GetBAK5Anteil()), "2");
}

// The three sand forms become one entry in the place of the first, and Kies moves up to index 1.
TEST(FrakListe, AnteilOptimierenMergesTheFormsOfOneFraction) {
    auto list = ListOf({"Sand", "Kies", "schwach sandig", "stark sandig"});
    list->AnteilOptimieren();
    ASSERT_EQ(list->Count(), 2);
    const TFraktion* sand = list->Fraktion(0);
    EXPECT_EQ(S(sand->Name), "Sand");
    // The merged range spans all three forms, from the 1 of "schwach sandig" to the 100 of "Sand".
    // The starting share is nevertheless the mean of the three middles, not the middle of this
    // range, which would be 50.5.
    EXPECT_EQ(sand->Min, 1);
    EXPECT_EQ(sand->Max, 100);
    // mean of 70, 8 and 35 is 37.67; with gravel at 70 the sum is 107.67 and both are scaled down
    EXPECT_NEAR(sand->Anteil, 113.0 / 3 * 100 / (113.0 / 3 + 70), 1e-6);
    EXPECT_NEAR(list->SumAnteil(), 100, 1e-9);
    EXPECT_GE(list->Fraktion(1)->Anteil, 40);
}

// A total of 100 takes precedence over the ranges: two forms of at most 15 reach only 30 together,
// so each ends at 50, above its maximum.
TEST(FrakListe, AnteilOptimierenNormalisesWhenTheRangesCannotReach100) {
    auto weak = ListOf({"schwach sandig", "schwach kiesig"}); // at most 15 each
    weak->AnteilOptimieren();
    EXPECT_NEAR(weak->Fraktion(0)->Anteil, 50, 1e-9);
    EXPECT_NEAR(weak->Fraktion(1)->Anteil, 50, 1e-9);

    // The opposite case: the minima already add up to 120, so the shares end at a third each,
    // below their minimum of 40.
    auto mains = ListOf({"Sand", "Kies", "Steine"}); // at least 40 each
    mains->AnteilOptimieren();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(mains->Fraktion(i)->Anteil, 100.0 / 3, 1e-9);
}

TEST(FrakListe, AnteilOptimierenOnSmallAndDegenerateLists) {
    TFrakListe empty;
    empty.AnteilOptimieren();
    EXPECT_EQ(empty.Count(), 0);

    // A single form gets the whole 100, although its own range ends at 15.
    auto one = ListOf({"schwach tonig"});
    one->AnteilOptimieren();
    EXPECT_EQ(one->Fraktion(0)->Anteil, 100);

    // The sum is 0 here, and scaling by 100 / 0 would give NaN, which EXPECT_EQ would report
    // because NaN equals nothing.
    TFrakListe zero; // forms with empty ranges: shares stay 0, never NaN
    zero.Add(new TFraktion("a", 0, 0, false, "a", {}));
    zero.Add(new TFraktion("b", 0, 0, false, "b", {}));
    zero.AnteilOptimieren();
    EXPECT_EQ(zero.Fraktion(0)->Anteil, 0);
    EXPECT_EQ(zero.Fraktion(1)->Anteil, 0);
}

// The five forms mix clay, silt and coarse soil, so that each partial sum picks different entries.
// The shares add up to 80 on purpose, to leave something for the normalising step.
TEST(FrakListe, Sums) {
    auto list = ListOf({"Ton", "schwach schluffig", "feinschluffig", "stark kiesig", "Blöcke"});
    const double shares[] = {10, 20, 30, 15, 5};
    for (int32_t i = 0; i < 5; ++i)
        list->Fraktion(i)->Anteil = shares[i];
    EXPECT_EQ(list->SumMinimum(), 40 + 1 + 15 + 30 + 40);
    EXPECT_EQ(list->SumMaximum(), 100 + 15 + 30 + 40 + 100);
    EXPECT_EQ(list->SumAverage(), 70 + 8 + 22.5 + 35 + 70);
    EXPECT_EQ(list->SumAnteil(), 80);
    // The coarse entries are "stark kiesig" with 15 and Blöcke with 5.
    EXPECT_EQ(list->SumGrobboden(), 20);
    EXPECT_EQ(list->SumTon(), 10);
    // Fine silt counts as silt too: 20 + 30.
    EXPECT_EQ(list->SumSchluff(), 50);

    // Scales by 100 / 80, so the 10 of Ton becomes 12.5.
    list->AnteilNormalisieren();
    EXPECT_NEAR(list->SumAnteil(), 100, 1e-9);
    EXPECT_NEAR(list->Fraktion(0)->Anteil, 12.5, 1e-9);
}

TEST(FrakListe, AssignAndExtract) {
    auto list = ListOf({"Sand", "stark kiesig", "schwach schluffig", "Steine"});
    const double shares[] = {30, 20, 10, 40};
    for (int32_t i = 0; i < 4; ++i)
        list->Fraktion(i)->Anteil = shares[i];

    TFrakListe copy;
    // An old entry in the target shows that Assign replaces the content and does not append to it.
    copy.Add(new TFraktion("alt", 0, 1, false, "x", {}));
    copy.Assign(list.get());
    ASSERT_EQ(copy.Count(), 4);
    // Different pointers: the copy has its own objects, so changing a share in one list leaves the
    // other alone.
    EXPECT_NE(copy.Fraktion(0), list->Fraktion(0));
    EXPECT_EQ(S(copy.Fraktion(3)->Name), "Steine");
    EXPECT_EQ(copy.Fraktion(3)->Anteil, 40);
    EXPECT_EQ(S(copy.Fraktion(1)->Synonyme.join('|')), S(list->Fraktion(1)->Synonyme.join('|')));

    TFrakListe fine, coarse;
    fine.Add(new TFraktion("alt", 0, 1, false, "x", {}));
    list->ExtractFeinboden(&fine);
    ASSERT_EQ(fine.Count(), 2);
    EXPECT_EQ(S(fine.Fraktion(0)->Name), "Sand");
    EXPECT_NEAR(fine.Fraktion(0)->Anteil, 75, 1e-9); // 30 of 40, normalised
    EXPECT_NEAR(fine.Fraktion(1)->Anteil, 25, 1e-9);

    // The coarse shares stay 20 and 40, a sum of 60, unlike the fine ones, which are brought to
    // 100.
    list->ExtractGrobboden(&coarse);
    ASSERT_EQ(coarse.Count(), 2);
    EXPECT_EQ(coarse.Fraktion(0)->Anteil, 20); // not normalised
    EXPECT_EQ(coarse.Fraktion(1)->Anteil, 40);
    EXPECT_EQ(list->Count(), 4);     // the source keeps its fractions
    list->ExtractGrobboden(nullptr); // no target: nothing happens

    // Source and target are the same list, so it must not be emptied before the coarse entries
    // have been picked out.
    copy.ExtractGrobboden(&copy); // into itself: keeps the coarse ones
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(S(copy.Fraktion(0)->Name), "stark kiesig");
}

} // namespace
} // namespace kv
