/*
 * Checks a tree of stratigraphic units through building, storing as object stream and XML, text
 * import, lookups, the file cache and the moves of the editor. Many tests fill a TStratalist with
 * one sample tree, act on it and compare describe() with kSampleTree, so a single text covers
 * names, colours, levels, order and parent links. Loads that fail must leave the old tree in
 * place. Messages are caught by a MessageCapture, which has to exist before the call that reports.
 * Tests that register an editor or change StratFileName put this shared state back at their end.
 */
#include "core/foundation/file_format.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/regular_file.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

/// Records the messages of one test.
using MessageCapture = test::TMessageCapture;

void writeBytes(const QString& path, const QByteArray& bytes) { test::WriteBytes(path, bytes); }

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Jura (red) > Lias (green) > Hettangium (blue), Sinemurium; Trias (grey) > Keuper.
void fillSample(TStratalist& L) {
    TStrata* jura = L.AddStrata();
    jura->SetFullname("Jura");
    jura->SetShortname("j");
    // Colours hold red in the low byte and blue in the third: 0x0000FF is red, 0xFF0000 blue.
    // Sinemurium and Keuper are given none and keep the start value 0xFF, which shows as ff in the
    // expected text.
    jura->SetColor(0x0000FF);
    TStrata* lias = jura->AddChild();
    lias->SetFullname("Lias");
    lias->SetShortname("jl");
    lias->SetColor(0x00FF00);
    TStrata* he = lias->AddChild();
    he->SetFullname("Hettangium");
    he->SetShortname("jlhe");
    he->SetColor(0xFF0000);
    TStrata* si = lias->AddChild();
    si->SetFullname("Sinemurium");
    si->SetShortname("jlsi");
    TStrata* trias = L.AddStrata();
    trias->SetFullname("Trias");
    trias->SetShortname("t");
    trias->SetColor(0x808080);
    TStrata* keuper = trias->AddChild();
    keuper->SetFullname("Keuper");
    keuper->SetShortname("k");
}

/// The tree as one text: "name/abbreviation/colour/level[children]" with parents checked.
QString describe(const TStrata* S, const TStrata* ExpectedParent) {
    // The colour is written in hex without leading zeros, so 0x00FF00 becomes ff00. A wrong parent
    // adds a mark to the text, so a lost link fails the comparison just as a wrong name would.
    QString s =
        QString("%1/%2/%3/%4").arg(S->Fullname(), S->Shortname()).arg(S->Color(), 0, 16).arg(S->Level());
    if (S->Parent() != ExpectedParent) s += "(wrong parent)";
    if (S->ChildCount() > 0) {
        QStringList c;
        for (int i = 0; i < S->ChildCount(); ++i)
            c << describe(S->Child(i), S);
        s += "[" + c.join(", ") + "]";
    }
    return s;
}

QString describe(const TStratalist& L) {
    QStringList c;
    for (int i = 0; i < L.StrataCount(); ++i)
        c << describe(L.Strata(i), nullptr);
    return c.join("; ");
}

const char* const kSampleTree =
    "Jura/j/ff/0[Lias/jl/ff00/1[Hettangium/jlhe/ff0000/2, Sinemurium/jlsi/ff/2]]; "
    "Trias/t/808080/0[Keuper/k/ff/1]";

} // namespace

TEST(Stratigraphy, NewUnitsAndLevels) {
    TStratalist L;
    EXPECT_EQ(L.Title, "Stratigraphie");
    EXPECT_EQ(L.UnitHeight, 80);
    EXPECT_EQ(L.UnitWidth, 280);
    EXPECT_EQ(L.Font().FontSize(), 10);
    TStrata* top = L.AddStrata();
    EXPECT_EQ(describe(L), "Neuer Eintrag/Abk./ff/0");
    TStrata* sub = top->AddChild();
    sub->AddChild();
    EXPECT_EQ(sub->Fullname(), "Neue Untereinheit");
    EXPECT_EQ(sub->DrawStyle(), sdsNormal);
    EXPECT_EQ(top->MaxLevel(), 2);
    top->SetLevel(3); // renumbers the subtree
    EXPECT_EQ(sub->Child(0)->Level(), 5);
    // The levels went from 0, 1, 2 to 3, 4, 5. MaxLevel gives the deepest level as numbered, not
    // the depth below the unit, which is still 2.
    EXPECT_EQ(top->MaxLevel(), 5);
    EXPECT_EQ(top->GetBoldName(), "<b>Neuer Eintrag</b>");
    EXPECT_FALSE(L.Edit()); // no editor registered
}

TEST(Stratigraphy, UnitRecordLayout) {
    TStratalist L;
    TStrata* a = L.AddStrata();
    a->SetFullname("Ab");
    a->SetShortname("a");
    a->SetColor(0x00112233);
    TMemoryStream ms;
    L.WriteData(ms);
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(ms.Memory()),
                               static_cast<const uint8_t*>(ms.Memory()) + ms.Size());
    // Numbers are stored low byte first, so the colour 0x00112233 appears as 33 22 11 00. The
    // class name has a one-byte length and one byte per character; the other texts have a
    // four-byte count of characters, then two bytes for each. The sub-units close the record with
    // the same flag and count that open the list.
    EXPECT_EQ(test::ToHex(bytes), test::ToHex(test::Hex("01 01 00 00 00"          // destroy flag, count
                                                        "07 54 53 74 72 61 74 61" // "TStrata"
                                                        "00 00 00 00 33 22 11 00" // level, colour
                                                        "01 00 00 00 61 00"       // "a"
                                                        "02 00 00 00 41 00 62 00" // "Ab"
                                                        "01 00 00 00 00")));      // no sub-units
}

TEST(Stratigraphy, ObjectStreamAndXmlGiveTheSameTree) {
    QTemporaryDir dir;
    TStratalist L;
    fillSample(L);
    ASSERT_EQ(describe(L), kSampleTree);

    QString kvs = dir.filePath("s.kvs"), xml = dir.filePath("s.xml");
    L.SaveToStream(kvs);
    L.SaveToXML(xml);

    TStratalist fromKvs;
    fromKvs.LoadFromStream(kvs);
    EXPECT_EQ(describe(fromKvs), kSampleTree); // parents are linked after loading
    TStratalist fromXml;
    fromXml.LoadFromXML(xml);
    EXPECT_EQ(describe(fromXml), kSampleTree);

    QString text = QString::fromUtf8(fileBytes(xml));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\""));
    EXPECT_TRUE(text.contains("<Stratigraphy generator=\"Terravon Koral Vist\" version=\"1.0\">"));
    EXPECT_TRUE(text.contains("<Name>Hettangium</Name>\n"));
    // XML holds colours as decimal numbers: 16711680 is 0xFF0000, the colour of Hettangium.
    EXPECT_TRUE(text.contains("<Color>16711680</Color>"));
}

TEST(Stratigraphy, LevelsAreStoredAsTheyAreButRenumberedFromXml) {
    QTemporaryDir dir;
    TStratalist L;
    fillSample(L);
    // The levels are now 4, 5 and 6. The object stream gives them back unchanged, while reading
    // XML counts them from the nesting, so Sinemurium comes back at level 2.
    L.Strata(0)->SetLevel(4);
    L.SaveToStream(dir.filePath("l.kvs"));
    L.SaveToXML(dir.filePath("l.xml"));
    TStratalist k, x;
    k.LoadFromStream(dir.filePath("l.kvs"));
    x.LoadFromXML(dir.filePath("l.xml"));
    EXPECT_EQ(k.Strata(0)->Child(0)->Child(1)->Level(), 6);
    EXPECT_EQ(x.Strata(0)->Child(0)->Child(1)->Level(), 2);
}

TEST(Stratigraphy, XmlNamesWithMarkupCharactersAndMissingElements) {
    QTemporaryDir dir;
    TStratalist L;
    TStrata* u = L.AddStrata();
    u->SetFullname("Sand & <Kies> \"ä\"");
    L.SaveToXML(dir.filePath("m.xml"));
    TStratalist back;
    back.LoadFromXML(dir.filePath("m.xml"));
    EXPECT_EQ(back.Strata(0)->Fullname(), "Sand & <Kies> \"ä\"");

    writeBytes(dir.filePath("bare.xml"), "<?xml version=\"1.0\"?><Stratigraphy><Strata><Other>x</Other>"
                                         "<Strata><Name>Sub</Name></Strata></Strata></Stratigraphy>");
    back.LoadFromXML(dir.filePath("bare.xml"));
    // Missing elements leave empty texts and colour 0, not the texts and the red that AddStrata
    // starts with. The unknown element Other is passed over.
    EXPECT_EQ(describe(back), "//0/0[Sub//0/1]");
}

TEST(Stratigraphy, XmlEntitiesAreNotFetched) {
    QTemporaryDir dir;
    writeBytes(dir.filePath("secret.txt"), "geheim");
    // The entity x points to a file beside the document. Either outcome passes, a refused document
    // or a name without the entity's text; what counts is that the content of that file does not
    // reach a unit.
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE Stratigraphy [<!ENTITY x SYSTEM \"file://" +
                     dir.filePath("secret.txt").toUtf8() +
                     "\">]>\n<Stratigraphy><Strata><Name>a&x;b</Name></Strata></Stratigraphy>";
    writeBytes(dir.filePath("xxe.xml"), doc);
    TStratalist L;
    try {
        L.LoadFromXML(dir.filePath("xxe.xml"));
    } catch (const EReadError&) {
        // refusing the document is as good as leaving the entity out
    }
    for (int i = 0; i < L.Count(); ++i)
        EXPECT_FALSE(L.Strata(i)->Fullname().contains("geheim"));
}

TEST(Stratigraphy, XmlWithAnotherRootIsRefused) {
    MessageCapture mc;
    QTemporaryDir dir;
    writeBytes(dir.filePath("legend.xml"),
               "<?xml version=\"1.0\"?><Legend><Strata><Name>X</Name></Strata></Legend>");
    TStratalist L;
    fillSample(L);
    // A wrong root is no exception, unlike the damaged files below: the call returns, tells the
    // user with an information message and leaves the units as they were.
    L.LoadFromXML(dir.filePath("legend.xml"));
    EXPECT_EQ(describe(L), kSampleTree);
    ASSERT_EQ(mc.Messages->Texts.size(), 1);
    EXPECT_EQ(mc.Messages->Texts[0], "Dies ist keine Stratigraphie-Datei für Koral Vist!");
    EXPECT_EQ(mc.Messages->Kinds[0], TMsgKind::Information);
}

TEST(Stratigraphy, DamagedFilesFailAndChangeNothing) {
    QTemporaryDir dir;
    QString deep;
    for (int i = 0; i < MaxStrataDepth + 1; ++i)
        deep += "<Strata>";
    for (int i = 0; i < MaxStrataDepth + 1; ++i)
        deep += "</Strata>";
    // The binary cases break the record at different points. cut.kvs ends after three of the four
    // level bytes; huge.kvs announces 0x7FFFFFFF units; the negative string has the length -1; the
    // wrong class is named TBreaker where TStrata belongs. In entities.xml, 10000 references to
    // 4000 characters would grow to 40 million.
    struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut.kvs", QByteArray::fromHex("01010000000754537472617461000000")},
        {"huge.kvs", QByteArray::fromHex("01ffffff7f07")},
        {"negative_string.kvs", QByteArray::fromHex("01010000000754537472617461 00000000 00000000 ffffffff")},
        {"wrong_class.kvs", QByteArray::fromHex("01010000000854427265616b6572 00000000 00000000 00")},
        {"unknown_class.kvs", QByteArray::fromHex("0101000000054e6f6e6521")},
        {"broken.xml", "<?xml version=\"1.0\"?><Stratigraphy><Strata><Name>A</Strata></Stratigraphy>"},
        {"trailing.xml", "<Stratigraphy><Strata/></Stratigraphy><Stratigraphy/>"},
        {"empty.xml", ""},
        {"deep.xml", ("<Stratigraphy>" + deep + "</Stratigraphy>").toUtf8()},
        // a unit's name nested a hundred thousand levels deep: read once with a call per level
        {"deep_name.xml", "<Stratigraphy><Strata><Name>" + QByteArray("<b>").repeated(100000) + "x" +
                              QByteArray("</b>").repeated(100000) + "</Name></Strata></Stratigraphy>"},
        {"entities.xml", "<!DOCTYPE Stratigraphy [<!ENTITY e \"" + QByteArray(4000, 'e') +
                             "\">]><Stratigraphy><Strata><Name>" + QByteArray("&e;").repeated(10000) +
                             "</Name></Strata></Stratigraphy>"},
    };
    for (auto& c : cases) {
        QString path = dir.filePath(c.name);
        writeBytes(path, c.bytes);
        TStratalist L;
        fillSample(L);
        // The ending of the name picks the reader. After the exception the sample tree must still
        // be complete, so a loader may not give up the old units before the input has been read
        // without error.
        if (path.endsWith(".xml"))
            EXPECT_THROW(L.LoadFromXML(path), Exception) << c.name;
        else
            EXPECT_THROW(L.LoadFromStream(path), Exception) << c.name;
        EXPECT_EQ(describe(L), kSampleTree) << c.name;
    }

    // A record nested deeper than any stratigraphy: refused, no stack exhaustion.
    TMemoryStream ms;
    for (int i = 0; i < 100000; ++i) {
        // One round writes the list flag, a count of 1, the class name with its length, and four
        // zeros for level, colour and two empty texts. The next round starts where the sub-units
        // of this record belong, which nests the units 100000 deep.
        ms.WriteBool(true);
        ms.WriteInt32(1);
        ms.WriteByte(7);
        ms.WriteBuffer("TStrata", 7);
        for (int k = 0; k < 4; ++k)
            ms.WriteInt32(0);
    }
    // Writing leaves the position at the end; without going back, ReadData would fail for lack of
    // bytes and prove nothing about the depth.
    ms.SetPosition(0);
    TStratalist L;
    EXPECT_THROW(L.ReadData(ms), EReadError);
    EXPECT_EQ(L.Count(), 0);
}

TEST(Stratigraphy, TextImport) {
    QTemporaryDir dir;
    QString path = dir.filePath("import.txt");
    writeBytes(path, "Name\tAbk\tEbene\tR\tG\tB\r\n"
                     "A\ta\t1\t255\t0\t0\r\n"
                     "B\tb\t2\t0\t255\t0\r\n"
                     "C\tc\t1\t0\t0\t255\r\n");
    TStratalist L;
    L.AddStrata(); // replaced by the import
    EXPECT_TRUE(L.LoadFromTxt(path));
    // The level column counts from 1 and the units from 0. The three colour columns are packed
    // with red lowest, so 0, 255, 0 gives ff00.
    EXPECT_EQ(describe(L), "A/a/ff/0[B/b/ff00/1]; C/c/ff0000/0");

    // Climbing back over several levels, a skipped line, Windows-1252 text and the low 8 bits of colours.
    writeBytes(path, "header\n"
                     "S\ts\t1\t1\t2\t3\n"
                     "S1\ts1\t2\t0\t0\t0\n"
                     "S11\ts11\t3\t0\t0\t0\n"
                     "S111\ts111\t4\t0\t0\t0\n"
                     "S12\ts12\t3\t0\t0\t0\n"
                     "no level\tx\tzwei\t0\t0\t0\n"
                     "S2\ts2\t2\t0\t0\t0\n"
                     "T\tt\t1\t256\t257\t-1\n"
                     "K\xe4nozoikum\tkz\t2\t0\t0\t0\n");
    EXPECT_TRUE(L.LoadFromTxt(path));
    // 1, 2, 3 gives 0x030201, and 256, 257, -1 keep their low bytes 0, 1 and 255, which is
    // 0xff0100. S12 at level 3 follows S111 at level 4 and goes under S1, the last unit of level
    // 2. The line with the level "zwei" is dropped.
    EXPECT_EQ(describe(L), "S/s/30201/0[S1/s1/0/1[S11/s11/0/2[S111/s111/0/3], S12/s12/0/2], S2/s2/0/1]; "
                           "T/t/ff0100/0[Känozoikum/kz/0/1]");

    // Only the header: no units, false.
    writeBytes(path, "header\n");
    // A file that can be read but has no units still empties the list, so the units imported
    // before are gone. A missing file and an empty name also return false, without an exception.
    EXPECT_FALSE(L.LoadFromTxt(path));
    EXPECT_EQ(L.Count(), 0);
    EXPECT_FALSE(L.LoadFromTxt(dir.filePath("missing.txt")));
    EXPECT_FALSE(L.LoadFromTxt(QString()));
}

TEST(Stratigraphy, TextImportWithABadLineKeepsTheStratigraphy) {
    QTemporaryDir dir;
    QString path = dir.filePath("bad.txt");
    struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"h\nA\ta\t1\t0\t0\nB\tb\t2\t0\t0\t0\n", "Zeile 2 "},      // blue missing
        {"h\nA\ta\t1\t0\t0\t0\nB\tb\t2\t0\trot\t0\n", "Zeile 3 "}, // colour no integer
        {"h\nA\ta\t2\t0\t0\t0\n", "Zeile 2 "},                     // first unit below the top
        {"h\nA\ta\t1\t0\t0\t0\nB\tb\t3\t0\t0\t0\n", "Zeile 3 "},   // a level jumped
        {"h\nA\ta\t1\t0\t0\t0\nB\tb\t0\t0\t0\t0\n", "Zeile 3 "},   // level 0
    };
    for (auto& c : cases) {
        writeBytes(path, c.text);
        TStratalist L;
        fillSample(L);
        try {
            L.LoadFromTxt(path);
            ADD_FAILURE() << c.text;
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().startsWith(c.line)) << e.Message().toStdString();
        }
        EXPECT_EQ(describe(L), kSampleTree) << c.text;
    }
}

TEST(Stratigraphy, ImportReportsBadLinesAndWriteErrors) {
    MessageCapture mc;
    QTemporaryDir dir;
    QString txt = dir.filePath("i.txt"), kvs = dir.filePath("i.kvs");
    writeBytes(txt, "h\nA\ta\t1\t0\t0\t0\nB\tb\t3\t0\t0\t0\n");
    TStratalist L;
    fillSample(L);
    // The exception of the bad line is turned into a message with the line number and the result
    // false, and no kvs file is made.
    EXPECT_FALSE(ImportStratigraphyText(L, txt, kvs));
    EXPECT_EQ(describe(L), kSampleTree);
    ASSERT_EQ(mc.Messages->Texts.size(), 1);
    EXPECT_TRUE(mc.Messages->Texts[0].contains("Zeile 3")) << mc.Messages->Texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(kvs));

    writeBytes(txt, "h\nA\ta\t1\t0\t0\t0\n");
    EXPECT_TRUE(ImportStratigraphyText(L, txt, kvs));
    EXPECT_EQ(mc.Messages->Texts.size(), 1);
    TStratalist back;
    back.LoadFromStream(kvs);
    EXPECT_EQ(describe(back), "A/a/0/0");
    // A successful import saves twice: the object stream under the name given and its XML twin
    // beside it.
    EXPECT_TRUE(QFile::exists(dir.filePath("i.xml")));

    EXPECT_FALSE(ImportStratigraphyText(L, txt, dir.filePath("no/such/folder/i.kvs")));
    ASSERT_EQ(mc.Messages->Texts.size(), 2);
    EXPECT_EQ(mc.Messages->Kinds[1], TMsgKind::Error);
    EXPECT_TRUE(mc.Messages->Texts[1].contains("kann nicht in")) << mc.Messages->Texts[1].toStdString();
}

TEST(Stratigraphy, AnImportOfAFolderPipeOrDeviceSaysWhatItIs) {
    MessageCapture mc;
    QTemporaryDir dir;
    const QString kvs = dir.filePath("i.kvs");
    const std::vector<kv::test::TSpecialName> names = kv::test::SpecialNames(dir.path(), ".txt");
    // Made before the imports and asked after them, when Fired tells whether one of them waited on
    // a pipe. Opening a pipe for reading can block until a writer comes, so the import has to find
    // out the kind of file first.
    const kv::test::TPipeGuard guard(names);
    TStratalist L;
    fillSample(L);
    for (const kv::test::TSpecialName& n : names) {
        mc.Messages->Texts.clear();
        EXPECT_FALSE(ImportStratigraphyText(L, n.Path, kvs)) << n.What.toStdString();
        ASSERT_EQ(mc.Messages->Texts.size(), 1) << n.What.toStdString();
        EXPECT_TRUE(mc.Messages->Texts[0].contains(FileKindText(n.Type)))
            << mc.Messages->Texts[0].toStdString();
        EXPECT_FALSE(mc.Messages->Texts[0].contains("nicht gefunden")) << mc.Messages->Texts[0].toStdString();
        EXPECT_EQ(describe(L), kSampleTree);
        EXPECT_FALSE(QFile::exists(kvs));
    }
    EXPECT_FALSE(guard.Fired()) << "the import waited on a pipe";
}

TEST(Stratigraphy, Lookups) {
    TStratalist L;
    fillSample(L);
    // The search goes through the tree in order and stops at the first hit, so Hettangium wins
    // over Keuper, which stands later. Upper and lower case count in names and abbreviations
    // alike.
    L.Strata(1)->Child(0)->SetShortname("jlhe"); // Keuper shares Hettangium's abbreviation
    EXPECT_EQ(L.GetStrataByAbk("jlhe")->Fullname(), "Hettangium");
    EXPECT_EQ(L.GetStrataByName("Keuper")->Shortname(), "jlhe");
    EXPECT_EQ(L.GetStrataByName("keuper"), nullptr);
    EXPECT_EQ(L.GetStrataByAbk("J"), nullptr);
    EXPECT_EQ(L.TranslateAbk("jl"), "Lias");
    EXPECT_EQ(L.TranslateAbk("x"), "");

    QString name = "Unbekannt";
    // The name is tried first and the abbreviation after it. A hit by abbreviation puts the full
    // name into the variable: "Unbekannt" with "t" becomes Trias. With "Lias" and "t" the name
    // decides. If neither is found, the variable stays as it was.
    EXPECT_EQ(L.GetStrata(name, "t"), L.Strata(1));
    EXPECT_EQ(name, "Trias");
    name = "Unbekannt";
    EXPECT_EQ(L.GetStrata(name, ""), nullptr);
    EXPECT_EQ(name, "Unbekannt");
    name = "Lias";
    EXPECT_EQ(L.GetStrata(name, "t")->Shortname(), "jl");

    // Sinemurium lies at level 2 below Jura. Trias is not in this subtree, so it adds nothing, and
    // on its own it gives 0.
    EXPECT_EQ(L.Strata(0)->MaxUsedLevel({"Sinemurium", "Trias"}), 2);
    EXPECT_EQ(L.Strata(0)->MaxUsedLevel({"Trias"}), 0);
}

TEST(Stratigraphy, ChoiceListsAndTreeNodes) {
    TStratalist L;
    fillSample(L);
    L.Strata(0)->Child(0)->Child(0)->SetFullname("50 % Ton");
    TStringList list;
    list.Add("old");
    L.FillItemlist(&list, true);
    // Names of the top level are bold, and deeper ones are moved in by 15 per level, so level 2
    // has 30. The entry "old" is gone, as filling replaces the list. The object of an entry is the
    // unit itself, not a copy.
    EXPECT_EQ(list.ToStringList(),
              QStringList({"<b>Jura</b>", "<IND x=\"15\">Lias", "<IND x=\"30\">50 % Ton",
                           "<IND x=\"30\">Sinemurium", "<b>Trias</b>", "<IND x=\"15\">Keuper"}));
    EXPECT_EQ(list.ObjectAs<TStrata>(2), L.Strata(0)->Child(0)->Child(0));
    L.FillItemlist(&list, false);
    EXPECT_EQ(list.ToStringList(),
              QStringList({"Jura", "Lias", "50 % Ton", "Sinemurium", "Trias", "Keuper"}));
    EXPECT_EQ(list.ObjectAs<TStrata>(5), L.Strata(1)->Child(0));
    L.FillItemlist(nullptr, true);

    QStringList nodes;
    // Nodes are handed on as bare pointers to these strings. unique_ptr keeps a string at its
    // address when the vector grows; strings held directly in the vector would move and leave the
    // parent pointers dangling.
    std::vector<std::unique_ptr<QString>> made;
    L.Strata(0)->AddChildNodes(
        [&](void* parent, const QString& text, TStrata*) -> void* {
            nodes << (parent ? *static_cast<QString*>(parent) : QString("root")) + ">" + text;
            made.push_back(std::make_unique<QString>(text));
            return made.back().get();
        },
        nullptr);
    // Jura itself is not reported: the walk starts at its children, which get the null passed in
    // as their parent. Deeper units get what the callback returned for the unit above them.
    EXPECT_EQ(nodes, QStringList({"root>Lias", "Lias>50 % Ton", "Lias>Sinemurium"}));
}

TEST(Stratigraphy, LegendSettingsInTheRegistry) {
    // A subkey of its own keeps the test from overwriting values that lie directly under
    // RegistryKey.
    const QString key = RegistryKey + "\\StratTest";
    TStratalist L;
    L.Visible = false;
    L.OwnPage = true;
    L.UnitHeight = 95;
    L.UnitWidth = 301;
    L.Title = "Schichtenfolge";
    L.Font().SetFontName("Times New Roman");
    L.SaveToReg(key);
    TStratalist back;
    back.ReadFromReg(key);
    EXPECT_FALSE(back.Visible);
    EXPECT_TRUE(back.OwnPage);
    EXPECT_TRUE(back.UsedOnly);
    EXPECT_EQ(back.UnitHeight, 95);
    EXPECT_EQ(back.UnitWidth, 301);
    EXPECT_EQ(back.Title, "Schichtenfolge");
    EXPECT_EQ(back.Font().FontName(), "Times New Roman");
}

TEST(StratFiles, TwinWinsAndTheCacheKeepsFiles) {
    MessageCapture mc;
    QTemporaryDir dir;
    TStratalist a, b;
    fillSample(a);
    b.AddStrata()->SetFullname("Nur im XML");
    QString kvs = dir.filePath("Mix.KVS");
    a.SaveToStream(kvs);
    b.SaveToXML(dir.filePath("Mix.xml"));
    a.SaveToStream(dir.filePath("Only.kvs"));

    QString oldDefault = StratFileName;
    StratFileName = dir.filePath("Only.kvs");
    // The constructor already loads the file named by StratFileName, as the count of 1 shows, so
    // the name has to be set before it.
    TStratFiles files;
    ASSERT_EQ(files.Count(), 1);
    EXPECT_EQ(describe(*files.GetStratalist("")), kSampleTree);
    EXPECT_EQ(files.GetStratalist(StratFileName), files.GetStratalist(""));

    TStratalist* mix = files.GetStratalist(kvs);
    EXPECT_EQ(describe(*mix), "Nur im XML/Abk./ff/0");
    EXPECT_EQ(files.GetStratalist(kvs), mix);
    EXPECT_EQ(files.Count(), 2);
    // A missing file gives an empty list, which is kept like the others and raises the count to 3.
    // Callers cannot tell it by a null pointer.
    TStratalist* none = files.GetStratalist(dir.filePath("none.kvs"));
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(files.Count(), 3);
    // Frees the lists behind mix and none; neither pointer may be used after this.
    files.FreeAllButDefault();
    EXPECT_EQ(files.Count(), 1);
    EXPECT_TRUE(mc.Messages->Texts.isEmpty()); // missing files are no error

    StratFileName = kvs;
    files.LoadDefault();
    EXPECT_EQ(files.Count(), 1);
    EXPECT_EQ(describe(*files.GetStratalist("")), "Nur im XML/Abk./ff/0");
    StratFileName = oldDefault;
}

TEST(StratFiles, ReadErrorsAreReportedAsSuch) {
    MessageCapture mc;
    QTemporaryDir dir;
    QString path = dir.filePath("damaged.kvs");
    // The count 0x7FFFFFFF is more than the file can hold. The wrapper catches the error and goes
    // on with an empty list, so the message is what tells the user, and it must not be the one for
    // a missing file.
    writeBytes(path, QByteArray::fromHex("01ffffff7f07"));
    TStratlistWrapper w(path);
    EXPECT_EQ(w.Stratalist().Count(), 0);
    ASSERT_EQ(mc.Messages->Texts.size(), 1);
    EXPECT_EQ(mc.Messages->Kinds[0], TMsgKind::Warning);
    EXPECT_TRUE(mc.Messages->Texts[0].startsWith("Die Stratigraphie-Datei \"" + path +
                                                 "\" kann nicht gelesen werden."))
        << mc.Messages->Texts[0].toStdString();
    EXPECT_FALSE(mc.Messages->Texts[0].contains("nicht gefunden"));
}

TEST(StratFiles, KvFileDumpsAndResavesStratigraphies) {
    QTemporaryDir dir;
    TStratalist L;
    TStrata* a = L.AddStrata();
    a->SetFullname("Jura");
    a->SetShortname("j");
    a->AddChild()->SetFullname("Lias");
    QString in = dir.filePath("in.kvs"), out = dir.filePath("out.kvs");
    L.SaveToStream(in);

    QProcess p;
    // Runs the program at KVFILE_PATH as a process of its own. Its output is compared as a whole,
    // so a changed indent or another order of the fields fails the test. Exit code 0 means
    // success, and a damaged file gives 1.
    p.start(KVFILE_PATH, {"dump", in});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "Stratigraphiedatei: in.kvs\n"
                                                            "  TStratalist\n"
                                                            "    Count = 1\n"
                                                            "    [0]: TStrata\n"
                                                            "      Level = 0\n"
                                                            "      Color = \"$000000FF\"\n"
                                                            "      Shortname = \"j\"\n"
                                                            "      Fullname = \"Jura\"\n"
                                                            "      Childs: TObjectList\n"
                                                            "        DestroyObjects = true\n"
                                                            "        Count = 1\n"
                                                            "        [0]: TStrata\n"
                                                            "          Level = 1\n"
                                                            "          Color = \"$000000FF\"\n"
                                                            "          Shortname = \"Abk.\"\n"
                                                            "          Fullname = \"Lias\"\n");
    p.start(KVFILE_PATH, {"resave", in, out});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(fileBytes(out), fileBytes(in));

    writeBytes(in, QByteArray::fromHex("01ffffff7f07"));
    p.start(KVFILE_PATH, {"dump", in});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
}

TEST(Stratigraphy, EditorOperationsFindOwnersInTheTreeNotThroughParentLinks) {
    TStratalist L;
    fillSample(L);
    // units read from a file may carry no parent link
    std::function<void(TStrata*)> unlink = [&](TStrata* S) {
        // Clears the links down the whole subtree, so the operations below cannot find an owner
        // through Parent() and must search the tree from the top.
        S->SetParent(nullptr);
        for (int i = 0; i < S->ChildCount(); ++i)
            unlink(S->Child(i));
    };
    for (int i = 0; i < L.StrataCount(); ++i)
        unlink(L.Strata(i));
    TStrata* jura = L.Strata(0);
    TStrata* lias = jura->Child(0);
    TStrata* he = lias->Child(0);
    TStrata* owner = nullptr;
    // The result is the list that holds the unit; the second argument receives the unit to which
    // that list belongs.
    EXPECT_EQ(L.OwnerOf(he, &owner), &lias->Childs());
    EXPECT_EQ(owner, lias);

    // a sub-unit of a top-level unit moves before its former parent, at level 0
    EXPECT_TRUE(L.EditorLevelUp(lias));
    EXPECT_EQ(L.Strata(0), lias);
    EXPECT_EQ(lias->Level(), 0);
    EXPECT_EQ(he->Level(), 1);
    EXPECT_FALSE(L.EditorLevelUp(lias)); // already at the top
    // and back down under its next sibling (it is first now), renumbering its subtree
    EXPECT_TRUE(L.EditorLevelDown(lias));
    // The top level was Lias, Jura, Trias and is now Jura, Trias again.
    ASSERT_EQ(L.StrataCount(), 2);
    EXPECT_EQ(jura->Child(0), lias);
    EXPECT_EQ(lias->Level(), 1);
    EXPECT_EQ(he->Level(), 2);
    // a level-2 unit one level up lands before its parent inside the grandparent
    EXPECT_TRUE(L.EditorLevelUp(he));
    EXPECT_EQ(jura->Child(0), he);
    EXPECT_EQ(he->Level(), 1);
    EXPECT_EQ(he->Parent(), jura);

    EXPECT_FALSE(L.EditorMoveUp(he)); // first already
    EXPECT_TRUE(L.EditorMoveDown(he));
    EXPECT_EQ(jura->Child(1), he);
    EXPECT_FALSE(L.EditorMoveDown(he));
    TStrata* added = L.EditorAddUnit(he);
    EXPECT_EQ(jura->Child(2), added);
    EXPECT_EQ(added->Level(), 1);
    // The new unit goes to the end of its level, not directly after Jura, which would be index 1.
    TStrata* top = L.EditorAddUnit(jura);
    ASSERT_EQ(L.StrataCount(), 3);
    EXPECT_EQ(L.Strata(2), top);
    EXPECT_TRUE(L.EditorDeleteUnit(jura));
    EXPECT_EQ(L.StrataCount(), 2);
    // The pointer leads to freed memory now. The call may compare the address with the units in
    // the tree but must not read through it.
    EXPECT_FALSE(L.EditorDeleteUnit(he)); // freed with its owner
    TStrata foreign(nullptr, "x", "x", 0, 0);
    EXPECT_FALSE(L.EditorLevelDown(&foreign));
    EXPECT_EQ(L.EditorAddSubUnit(nullptr), nullptr);
}

TEST(Stratigraphy, CancelledEditPutsTheUnitsBack) {
    TStratalist L;
    fillSample(L);
    RegisterEditor(QString::fromLatin1(TStratalist::StaticClassName), [](void* Item) {
        auto* l = static_cast<TStratalist*>(Item);
        // After Jura is deleted, index 0 is Trias. The editor changes the live list and then
        // reports no change, so Edit has to bring back the state from before the call, deleted
        // units included.
        l->EditorDeleteUnit(l->Strata(0));
        l->Strata(0)->SetFullname("geändert");
        return EditNothingDone;
    });
    EXPECT_FALSE(L.Edit());
    EXPECT_EQ(describe(L), kSampleTree);
    RegisterEditor(QString::fromLatin1(TStratalist::StaticClassName), [](void* Item) {
        static_cast<TStratalist*>(Item)->Strata(0)->SetFullname("Quartär");
        return EditChanged;
    });
    EXPECT_TRUE(L.Edit());
    EXPECT_EQ(L.Strata(0)->Fullname(), "Quartär");
    // Takes the editor out again; NewUnitsAndLevels expects none and could otherwise fail,
    // depending on the order of the tests.
    RegisterEditor(QString::fromLatin1(TStratalist::StaticClassName), {});
}

TEST(Stratigraphy, SavingReportsAFileThatCannotBeWritten) {
    QTemporaryDir dir;
    MessageCapture m;
    TStratalist L;
    fillSample(L);
    EXPECT_FALSE(SaveStratigraphy(L, dir.filePath("fehlt/strat.KVS")));
    ASSERT_EQ(m.Messages->Texts.size(), 1);
    EXPECT_TRUE(m.Messages->Texts[0].contains("fehlt/strat.KVS"));
    // the twin cannot be written: the object stream is, and the failure is reported
    QDir().mkpath(dir.filePath("strat.xml/x"));
    // strat.xml is a folder now, with another one in it, so no file can take its place. The object
    // stream is complete all the same: false means that one of the two files could not be written,
    // not that nothing was saved.
    EXPECT_FALSE(SaveStratigraphy(L, dir.filePath("strat.KVS")));
    ASSERT_EQ(m.Messages->Texts.size(), 2);
    EXPECT_TRUE(m.Messages->Texts[1].contains("strat.xml"));
    TStratalist back;
    back.LoadFromStream(dir.filePath("strat.KVS"));
    EXPECT_EQ(describe(back), kSampleTree);
}
