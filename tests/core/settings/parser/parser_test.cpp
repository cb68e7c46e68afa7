/*
 * Exercises the expansion of abbreviated soil descriptions into full German text, from single
 * separators up to files loaded at start. A parser cuts the input at its breakers, looks each
 * piece up in its word list and puts the pieces together again with the breakers' replacements,
 * then tidies the blanks. Further tests cover copying, editing through registered dialogs, the
 * binary separator file and the text word list. Some of them change state shared by the whole
 * process, such as registered editors, the file name settings and the working folder, and put it
 * back at the end.
 */
#include "core/foundation/kvd_types.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

using MessageCapture = test::TMessageCapture;

void writeBytes(const QString& path, const QByteArray& bytes) { test::WriteBytes(path, bytes); }

// Flattens the separator list into one string, so that a single comparison covers order, texts and
// position flag. The two texts go into one arg call, so a percent sign in the first cannot be
// taken for a place marker by the second.
QString breakers(const TTVParser& P) {
    QStringList s;
    for (int i = 0; i < P.BreakerCount(); ++i)
        s << QString("[%1|%2|%3]")
                 .arg(P.Breaker(i)->Separator(), P.Breaker(i)->Replacement())
                 .arg(P.Breaker(i)->IsAfterwards());
    return s.join("");
}

// The order matters: other tests address these entries by index, for example 0 for the comma and 4
// for the apostrophe. A final 1 puts the replacement after the piece, a 0 puts it in front.
const char* const kDefaultBreakers =
    "[,|, |1][ | |1][+| und |1][-| bis |1]['| schwach |0][#| stark |0][/|/|1]";

// Holds pairs that differ only in case, such as S and s, and entries such as mS that contain
// another entry, so a lookup that ignored case or matched parts of a piece would show up in the
// results.
void addSoilWords(TTVParser& P) {
    const char* words[][2] = {{"G", "Kies"},    {"S", "Sand"},        {"U", "Schluff"},  {"T", "Ton"},
                              {"s", "sandig"},  {"u", "schluffig"},   {"t", "tonig"},    {"h", "humos"},
                              {"x", "steinig"}, {"mS", "Mittelsand"}, {"fS", "Feinsand"}};
    for (auto& w : words)
        P.Wordlist()->Add(w[0], w[1]);
}

} // namespace

TEST(Parser, Defaults) {
    TTVParser P;
    EXPECT_EQ(breakers(P), kDefaultBreakers);
    EXPECT_TRUE(P.DeleteDoubleBlanks());
    EXPECT_TRUE(P.DeleteLeadingBlanks());
    EXPECT_TRUE(P.DeleteTrailingBlanks());
    EXPECT_EQ(P.Wordlist()->Count(), 0);
    EXPECT_TRUE(P.Wordlist()->Filename().isEmpty());
    EXPECT_EQ(P.Breaker(0)->Description(), "\",\" wird ersetzt durch \", \"");
    // A breaker with IsAfterwards false gets the extra words saying that its replacement is set in
    // front.
    EXPECT_EQ(P.Breaker(4)->Description(), "\"'\" wird ersetzt durch \" schwach \" und davor gesetzt");
}

TEST(Parser, ExpandsDescriptionsWrittenInAbbreviations) {
    TTVParser P;
    addSoilWords(P);
    // Example for the first row: "G,s'" gives the pieces G with the comma, s with the apostrophe
    // and an empty rest. They become "Kies" + ", " and " schwach " + "sandig", and the double
    // blank between them is reduced to one.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"G,s'", "Kies, schwach sandig"},
        {"G, s", "Kies, sandig"},
        {"G,", "Kies,"},
        {"mS,fS,u',t#,h'", "Mittelsand, Feinsand, schwach schluffig, stark tonig, schwach humos"},
        {"U+T", "Schluff und Ton"},
        {"S/G", "Sand/Kies"},
        {"G-x", "Kies bis steinig"},
        {"  G  ,  s  ", "Kies , sandig"}, // blanks before a separator stay as one
        {"g,S", "g, Sand"},               // abbreviations are case-sensitive
        {"Gs", "Gs"},                     // whole pieces only
        {"S (verlehmt)", "Sand (verlehmt)"},
        {"G,\ts", "Kies, \ts"}, // a TAB splits nothing and stays
        {"", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(P.Parse(c.in), c.out) << c.in;

    // The settings below add up on the same parser. In "G, s" the comma yields ", " and the blank
    // after it yields another " ", so two blanks remain once the reduction is off.
    P.SetDeleteDoubleBlanks(false);
    EXPECT_EQ(P.Parse("G, s"), "Kies,  sandig");
    P.SetDeleteTrailingBlanks(false);
    EXPECT_EQ(P.Parse("G,"), "Kies, ");
    // The piece before the apostrophe is empty, so the text starts with the replacement " schwach
    // " and its leading blank now survives.
    P.SetDeleteLeadingBlanks(false);
    EXPECT_EQ(P.Parse("'s"), " schwach sandig");
}

// The tag on a piece is the breaker that ended it. The rest after the last separator has none and
// carries a null pointer, even when that rest is empty.
TEST(Parser, BreakStringTagsEachPieceWithItsSeparator) {
    TTVParser P;
    TStringList pieces;
    P.BreakString("G,s'", pieces);
    ASSERT_EQ(pieces.ToStringList(), QStringList({"G", "s", ""}));
    EXPECT_EQ(pieces.ObjectAs<TBreaker>(0), P.Breaker(0));
    EXPECT_EQ(pieces.ObjectAs<TBreaker>(1), P.Breaker(4));
    EXPECT_EQ(pieces.ObjectAs<TBreaker>(2), nullptr);

    // An empty separator splits nothing: the text comes back as one piece, tagged with the breaker
    // handed in as second argument.
    TBreaker empty("", "x", true), semi(";", "; ", true);
    TStringList one;
    empty.BreakApart("a;b", &semi, one);
    EXPECT_EQ(one.ToStringList(), QStringList({"a;b"}));
    EXPECT_EQ(one.ObjectAs<TBreaker>(0), &semi);
}

TEST(Parser, SeparatorsThatDoNotOccurOrDoNotExist) {
    TTVParser P;
    P.Wordlist()->Add("G", "Kies");
    // Without breakers BreakString delivers no pieces at all, so Parse has to hand back its input
    // instead of joining an empty list.
    P.Breakers.FreeAll();
    EXPECT_EQ(P.Parse("G,s'"), "G,s'"); // no separators: the input as it is
    TStringList untouched;
    P.BreakString("G", untouched);
    EXPECT_EQ(untouched.Count(), 0);

    // One breaker is enough to bring the lookup back, even for a text in which its separator does
    // not occur.
    P.Breakers.Add(new TBreaker(";", "; ", true));
    EXPECT_EQ(P.Parse("G"), "Kies");
    EXPECT_EQ(P.Parse("G;G"), "Kies; Kies");
    // The replacement "nie" must not turn up in the result, because an empty separator is passed
    // over.
    P.Breakers.Add(new TBreaker("", "nie", true));
    EXPECT_EQ(P.Parse("G;G"), "Kies; Kies");
}

TEST(Parser, AssignCopiesEverything) {
    TTVParser A, B;
    A.Breakers.FreeAll();
    A.Breakers.Add(new TBreaker(";", " + ", false));
    A.SetDeleteLeadingBlanks(false);
    A.Wordlist()->Add("G", "Kies");
    A.Wordlist()->SetFilename("w.txt");
    B.Assign(&A);
    EXPECT_EQ(breakers(B), "[;| + |0]");
    // The copy has breaker objects of its own; sharing the pointers would tie the two parsers
    // together.
    EXPECT_NE(B.Breaker(0), A.Breaker(0));
    EXPECT_FALSE(B.DeleteLeadingBlanks());
    EXPECT_EQ(B.Wordlist()->Translate("G"), "Kies");
    EXPECT_EQ(B.Wordlist()->Filename(), "w.txt");
    // Assigning null leaves the target as it was.
    B.Assign(nullptr);
    EXPECT_EQ(breakers(B), "[;| + |0]");
}

TEST(Parser, EditWorksOnACopyAndTakesItOverWhenConfirmed) {
    TTVParser P;
    EXPECT_FALSE(P.Edit()); // no dialog registered

    // The lambda reads this by reference, so the same editor can first cancel and later confirm.
    int answer = EditNothingDone;
    // The editor gets a working copy, which TempParser also returns while the dialog runs. It is
    // changed on both runs, whatever the answer.
    RegisterEditor(TTVParser::EditorName, [&](void* item) {
        auto* work = static_cast<TTVParser*>(item);
        EXPECT_NE(work, &P);
        EXPECT_EQ(P.TempParser(), work);
        work->Breakers.FreeAt(0);
        work->SetDeleteDoubleBlanks(false);
        return answer;
    });
    EXPECT_FALSE(P.Edit());
    EXPECT_EQ(breakers(P), kDefaultBreakers);
    answer = EditChanged;
    EXPECT_TRUE(P.Edit());
    // Six, not five: the copy from the cancelled run was dropped, so the second run started again
    // from the seven defaults.
    EXPECT_EQ(P.BreakerCount(), 6);
    EXPECT_FALSE(P.DeleteDoubleBlanks());
    EXPECT_EQ(P.TempParser(), nullptr);
    // The lambda refers to locals of this test, so it has to be taken out before they go out of
    // scope.
    RegisterEditor(TTVParser::EditorName, nullptr);

    TBreaker b(",", ", ", true);
    EXPECT_FALSE(b.Edit());
    RegisterEditor("TBreaker", [](void* item) {
        static_cast<TBreaker*>(item)->SetSeparator(";");
        return EditChanged;
    });
    EXPECT_TRUE(b.Edit());
    EXPECT_EQ(b.Separator(), ";");
    RegisterEditor("TBreaker", nullptr);
}

TEST(Parser, SeparatorFileRoundTripAndLayout) {
    QTemporaryDir dir;
    QString path = dir.filePath("kv7.spr");
    TTVParser P;
    // An entry with IsAfterwards false, added to the defaults, takes both values of the flag and a
    // further separator through the file.
    P.Breakers.Add(new TBreaker(";", "; ", false));
    P.WriteBreakers(path);
    TTVParser Q;
    Q.Breakers.FreeAll();
    Q.ReadBreakers(path);
    EXPECT_EQ(breakers(Q), breakers(P));

    // A round trip would still pass if writer and reader changed together, so the written bytes
    // are also compared with a fixed sequence. A change here means that existing files no longer
    // match.
    P.Breakers.FreeAll();
    P.Breakers.Add(new TBreaker("-", "b", true));
    P.WriteBreakers(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    std::vector<uint8_t> bytes(b.begin(), b.end());
    EXPECT_EQ(test::ToHex(bytes), test::ToHex(test::Hex("01 01 00 00 00 08 54 42 72 65 61 6b 65 72"
                                                        "01 00 00 00 62 00  01 00 00 00 2d 00  01")));
}

TEST(Parser, DamagedSeparatorFilesKeepTheSeparators) {
    QTemporaryDir dir;
    struct {
        const char* name;
        const char* hex;
    } cases[] = {
        {"cut", "01 02 00 00 00 08 54 42 72 65 61 6b 65 72 01 00 00 00 62 00 01 00 00 00 2d 00 01 08 54"},
        {"huge", "01 ff ff ff 7f 08"},
        {"string", "01 01 00 00 00 08 54 42 72 65 61 6b 65 72 ff ff ff 7f"},
        {"class", "01 01 00 00 00 07 54 53 74 72 61 74 61 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 "
                  "00 00 00 00"},
        {"empty", ""},
    };
    // Every row must throw and leave the defaults untouched, so entries read before the error may
    // not end up in the parser's list.
    for (auto& c : cases) {
        QString path = dir.filePath(c.name);
        std::vector<uint8_t> b = test::Hex(c.hex);
        // The size is passed explicitly because the data contains zero bytes, at which a plain C
        // string would end.
        writeBytes(path,
                   QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())));
        TTVParser P;
        EXPECT_THROW(P.ReadBreakers(path), Exception) << c.name;
        EXPECT_EQ(breakers(P), kDefaultBreakers) << c.name;
    }
    TTVParser P;
    EXPECT_THROW(P.ReadBreakers(dir.filePath("missing")), EFOpenError);
    EXPECT_EQ(breakers(P), kDefaultBreakers);
}

TEST(Wordlist, FileFormat) {
    QTemporaryDir dir;
    QString path = dir.filePath("words.txt");
    // Lines without a tab are skipped, and the first tab divides a line: "X\ta\tb" gives X with
    // the long text "a\tb". A line that starts with a tab defines the empty abbreviation. The last
    // line is not valid UTF-8 and is read as single-byte text.
    writeBytes(path, "G\tKies\r\n"
                     "ohne Tabulator\r\n"
                     "\r\n"
                     "X\ta\tb\r\n"
                     "\tleer\r\n"
                     "\xfc\tf\xfcr\r\n");
    TWordlist W;
    W.LoadFromFile(path);
    EXPECT_EQ(W.Filename(), path);
    EXPECT_EQ(W.Abbreviations(), QStringList({"G", "X", "", "ü"}));
    EXPECT_EQ(W.Translate("X"), "a\tb");
    EXPECT_EQ(W.Translate(""), "leer");
    EXPECT_EQ(W.Translate("ü"), "für");
    // Translate returns its argument when there is no exact match, and neither case nor a trailing
    // blank is forgiven.
    EXPECT_EQ(W.Translate("g"), "g");
    EXPECT_EQ(W.Translate("G "), "G ");

    // Byte-order marks and UTF-8 text.
    QByteArray utf16("\xff\xfe", 2);
    // Copies both bytes of each character in the machine's own order, which agrees with the mark
    // above on little-endian machines.
    for (QChar c : QString("Gr\tGrus\r\n"))
        utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
    writeBytes(dir.filePath("u16.txt"), utf16);
    writeBytes(dir.filePath("u8.txt"), "\xc3\xb6\tK\xc3\xb6rnung\n");
    TWordlist U;
    U.LoadFromFile(dir.filePath("u16.txt"));
    U.LoadFromFile(dir.filePath("u8.txt")); // appended
    EXPECT_EQ(U.Translate("Gr"), "Grus");
    EXPECT_EQ(U.Translate("ö"), "Körnung");
    EXPECT_EQ(U.Filename(), dir.filePath("u8.txt"));

    // A missing file changes nothing.
    U.LoadFromFile(dir.filePath("none.txt"));
    EXPECT_EQ(U.Count(), 2);
    EXPECT_EQ(U.Filename(), dir.filePath("u8.txt"));
    // Clearing drops the entries but keeps the file name.
    U.ClearLists();
    EXPECT_EQ(U.Count(), 0);
    EXPECT_EQ(U.Translate("Gr"), "Gr");
    EXPECT_EQ(U.Filename(), dir.filePath("u8.txt"));
}

TEST(Wordlist, SavedListsReadBack) {
    // The first text fits a single-byte Western encoding, the second with its Ω does not; both
    // have to survive saving.
    for (QString longText : {QString("für"), QString("Ω-Wert")}) {
        TWordlist W;
        W.Add("a", longText);
        W.Add("b", "c\td");
        TMemoryStream ms;
        W.SaveToStream(ms);
        // Writing leaves the position at the end, so the stream must be rewound before reading.
        ms.SetPosition(0);
        TWordlist R;
        EXPECT_TRUE(R.LoadFromStream(ms).isEmpty());
        EXPECT_EQ(R.Langtexts(), QStringList({longText, "c\td"}));
    }
}

TEST(Wordlist, DuplicatesAreReportedWithTheirLineAndTheRestIsRead) {
    MessageCapture mc;
    QTemporaryDir dir;
    QString path = dir.filePath("dup.txt");
    writeBytes(path, "G\tKies\nS\tSand\nG\tGeröll\nU\tSchluff\n");
    TWordlist W;
    W.LoadFromFile(path);
    EXPECT_EQ(W.Abbreviations(), QStringList({"G", "S", "U"}));
    EXPECT_EQ(W.Translate("G"), "Kies");
    ASSERT_EQ(mc.Messages->Texts.size(), 1);
    EXPECT_TRUE(mc.Messages->Texts[0].contains("Zeile 3: Die Abkürzung G kommt bereits vor!"))
        << mc.Messages->Texts[0].toStdString();

    // A direct Add throws instead of showing a message. The exception is caught by hand because
    // its text is checked too; ADD_FAILURE is reached if nothing was thrown.
    try {
        W.Add("S", "x");
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Die Abkürzung S kommt bereits vor!");
    }
}

TEST(Parser, LoadingAtStartLooksInTheDataFolderAndReports) {
    MessageCapture mc;
    QDir().mkpath(DataFolder());
    // These names are global settings, so the old values are kept for the end of the test.
    QString oldWords = WordListFile, oldSeparators = SeparatorsFile;
    WordListFile = "parser_test_words.txt";
    SeparatorsFile = "parser_test.spr";
    // Leftovers from an earlier run would keep the "not found" messages from appearing.
    QFile::remove(DataFolder() + WordListFile);
    QFile::remove(DataFolder() + SeparatorsFile);

    // The capture keeps collecting throughout the test: two messages here, still two after the
    // successful loads, and a third for the damaged file. The word list is reported before the
    // separators.
    TTVParser missing;
    LoadParserFiles(missing);
    ASSERT_EQ(mc.Messages->Texts.size(), 2);
    EXPECT_EQ(mc.Messages->Texts[0],
              "Die Datei \"parser_test_words.txt\" mit den Abkürzungen wurde nicht gefunden.");
    EXPECT_EQ(mc.Messages->Texts[1],
              "Die Datei \"parser_test.spr\" mit den Trennzeichen wurde nicht gefunden.");
    EXPECT_EQ(breakers(missing), kDefaultBreakers);

    writeBytes(DataFolder() + WordListFile, "G\tKies\n");
    TTVParser custom;
    custom.Breakers.FreeAll();
    custom.Breakers.Add(new TBreaker("&", " und ", true));
    custom.WriteBreakers(DataFolder() + SeparatorsFile);
    TTVParser found;
    LoadParserFiles(found);
    EXPECT_EQ(mc.Messages->Texts.size(), 2);
    EXPECT_EQ(found.Parse("G&G"), "Kies und Kies");
    EXPECT_EQ(found.Wordlist()->Filename(), DataFolder() + WordListFile);
    // a file of that name in the working folder does not hide the user's own copy (a working folder of
    // this test's own: the build's is shared by the runs in both locales, which run side by side)
    QTemporaryDir work;
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // A damaged file serves as bait: had it been read, there would be a third message and "G&G"
    // would not be split.
    writeBytes(QDir::current().filePath(SeparatorsFile), QByteArray::fromHex("01ffffff7f"));
    TTVParser own;
    LoadParserFiles(own);
    QFile::remove(QDir::current().filePath(SeparatorsFile));
    QDir::setCurrent(cwd);
    EXPECT_EQ(mc.Messages->Texts.size(), 2);
    EXPECT_EQ(own.Parse("G&G"), "Kies und Kies");

    writeBytes(DataFolder() + SeparatorsFile, QByteArray::fromHex("01ffffff7f"));
    TTVParser damaged;
    LoadParserFiles(damaged);
    ASSERT_EQ(mc.Messages->Texts.size(), 3);
    EXPECT_TRUE(mc.Messages->Texts[2].startsWith(
        "Die Datei \"parser_test.spr\" mit den Trennzeichen ist beschädigt."))
        << mc.Messages->Texts[2].toStdString();
    // A damaged file is reported without an exception, and the parser goes on with its default
    // separators.
    EXPECT_EQ(breakers(damaged), kDefaultBreakers);

    QFile::remove(DataFolder() + WordListFile);
    QFile::remove(DataFolder() + SeparatorsFile);
    WordListFile = oldWords;
    SeparatorsFile = oldSeparators;
}

// Runs the separate command-line program on a file written here, which ties its output to the
// format that WriteBreakers produces. The text is compared exactly, so a change in indentation or
// property order shows up as well.
TEST(Parser, KvFileDumpsSeparatorFiles) {
    QTemporaryDir dir;
    TTVParser P;
    P.Breakers.FreeAll();
    P.Breakers.Add(new TBreaker("'", " schwach ", false));
    P.WriteBreakers(dir.filePath("kv7.spr"));
    QProcess p;
    p.start(KVFILE_PATH, {"dump", dir.filePath("kv7.spr")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "Objektliste: kv7.spr\n"
                                                            "  TObjectList\n"
                                                            "    DestroyObjects = true\n"
                                                            "    Count = 1\n"
                                                            "    [0]: TBreaker\n"
                                                            "      Replacement = \" schwach \"\n"
                                                            "      Separator = \"'\"\n"
                                                            "      IsAfterwards = false\n");
}
