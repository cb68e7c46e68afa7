// The SEP import: a SEP file and its print file written here from the column table, in code page 850,
// read into a project; the options, the well installation, and damaged files.

#include "core/borehole/sep_import.h"
#include "core/borehole/well_hole_fill.h"
#include "core/foundation/field_ranges.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/project_exchange.h"
#include "exchange_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QFile>
#include <QRegularExpression>

using namespace kv;
using namespace kv::test;

namespace {

/// A header record of exactly 80 characters: the code in columns 11-13, the texts at their columns.
QByteArray record(int Code, std::initializer_list<std::pair<int, const char*>> Fields) {
    QByteArray line(80, ' ');
    // The line starts as 80 blanks, so a field that gets no text stays blank instead of missing,
    // and the fields behind it keep their columns.
    line.replace(0, 10, "BK1SEP    ");
    line.replace(10, 3, QByteArray::number(Code).rightJustified(3, ' '));
    for (const auto& [column, text] : Fields) {
        // Code page 850 has one byte per character, so byte positions are column positions. In
        // UTF-8 the ü of "Müller" would take two bytes and make the field one byte longer than its
        // text.
        const QByteArray t = ToCP850(QString::fromUtf8(text));
        // Columns count from 1 and byte positions from 0. Blanks are overwritten one for one, so a
        // text at column 15 starts at byte 14.
        line.replace(column - 1, t.size(), t);
    }
    // replace() lengthens the line when a text runs past its end; the cut restores the 80
    // characters by which the header reader recognises a record.
    return line.left(80);
}

/// A layer record line: code and payload from column 14.
QByteArray layer(int Code, const char* Payload) {
    // Unlike a header record this line is neither padded nor cut: the payload follows the code
    // directly and may have any length.
    return "BK1SEP    " + QByteArray::number(Code).rightJustified(3, ' ') +
           ToCP850(QString::fromUtf8(Payload));
}

QByteArray sepFile(const QList<QByteArray>& Extra = {}) {
    QList<QByteArray> lines = {
        "Kopfzeile wird nie gelesen",
        record(1, {{32, "  101.5"}}),
        record(2, {{15, "BK 1 Müller"}}),
        record(6, {{15, "Baugebiet Süd"}}),
        record(8, {{15, "01021998"}, {42, "Jürgen Weiß"}}),
        record(20, {{15, "  2.5"}, {21, "01021998"}}),
        record(13, {{56, " 15.0"}, {62, "  300"}}),
        record(14, {{52, " 10.0"}, {57, " 12.0"}, {62, " 125"}, {66, "Schlitz 1 mm"}}),
        record(17, {{20, "  3.0"}, {30, "  9.0"}}),
        layer(100, "1.2/Holozän/mS,fS;u/Sand/braun/sehr $"),
        layer(100, "feucht/0.5-1.0(GP1),2(kp);1.0-1.2(GP2),6(w);x-1(GP3)"),
        layer(99, "3.0/kein/Schichtsatz"),
        layer(101, "4.0/Pleistozän/T;U/Ton/grau//"),
    };
    lines += Extra;
    return lines.join("\r\n") + "\r\n";
}

// The print file matches layers by depth. The entry for 1.2 continues on its indented second line,
// 2.50001 meets no layer, and the first 4.0 is passed over because it is indented. The last entry
// gives just the stratigraphy and the name, so the other texts of that layer stay as the SEP file
// has them.
const char* const PrnText = "1.2 Holozän,Auelehm/Sand,mittel;schluffig/\r\n"
                            "   Flusssand/braun/nass\r\n"
                            "\r\n"
                            "2.50001 nichts\r\n"
                            " 4.0 eingerückt, übersprungen\r\n"
                            "4.0 Pleistozän(Eem)/Ton\r\n";

// Each test starts with the undamaged file on disk as BK1.SEP and its path in Sep. The print file
// BK1.PRN is not written here, so it is missing unless a test writes it.
class SepImport : public ExchangeTest {
protected:
    QString write(const QString& Name, const QByteArray& Data) {
        WriteBytes(path(Name), Data);
        return path(Name);
    }
    QString Sep;
    void SetUp() override {
        ExchangeTest::SetUp();
        Sep = write(QStringLiteral("BK1.SEP"), sepFile());
    }
};

/// The project data of a SEP file, applied alone.
void takeSepProject(TProject& P, const QString& File) {
    TProjectImport header;
    // Reading fills the separate header object and is not given the project. If it throws,
    // ApplyImport is never reached and the project stays as it was.
    ReadSepProject(header, File);
    P.ApplyImport(std::move(header));
}

TEST_F(SepImport, FileWithPrintFileAndWellIntoTheProject) {
    // The print file carries the base name of the SEP file, BK1, by which the import finds it.
    write(QStringLiteral("BK1.PRN"), ToCP850(QString::fromUtf8(PrnText)));
    CreateDescription = true;
    TProject p;
    TProjectImport header;
    ReadSepProject(header, Sep);
    // The header read before is moved into the call, so that the project data and the borehole
    // arrive together. With all five options on, the print file, the samples, the water level and
    // the well are covered in one pass.
    TProfil* b = CreateSepProfil(p, Sep, {true, true, true, true, true}, std::move(header));
    EXPECT_TRUE(CreateDescription);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(p.Activ(), b);
    EXPECT_EQ(p.Name().trimmed(), QStringLiteral("Baugebiet Süd"));
    // The field is taken at its full width: 13 characters of text and 27 blanks. That is why the
    // comparison above trims the name first.
    EXPECT_EQ(p.Name().size(), 40); // untrimmed
    EXPECT_EQ(p.DateText(), QStringLiteral("01.02.1998"));
    EXPECT_EQ(p.Bearbeiter().trimmed(), QStringLiteral("Jürgen Weiß"));

    EXPECT_EQ(b->Name(), QStringLiteral("BK 1 Müller"));
    EXPECT_EQ(b->DateText(), QStringLiteral("01.02.1998"));
    EXPECT_DOUBLE_EQ(b->NNAltitude(), 101.5);
    ASSERT_EQ(b->NumLayers(), 2);
    TLayer* l1 = b->Layer(0);
    EXPECT_DOUBLE_EQ(l1->GetDepth(), 1.2);
    // The print file replaces the SEP text, here "Holozän", and a blank is put after the comma. In
    // the same way "Pleistozän(Eem)" gets a blank before its bracket further down.
    EXPECT_EQ(l1->GeoName(), QStringLiteral("Holozän, Auelehm"));
    EXPECT_EQ(l1->Name(), QStringLiteral("Sand, mittel; schluffig"));
    EXPECT_EQ(l1->UsualName(), QStringLiteral("Flusssand"));
    EXPECT_EQ(l1->Color(), QStringLiteral("braun"));
    EXPECT_EQ(l1->Remark(), QStringLiteral("nass"));
    // The codes come from "mS,fS;u" of the SEP file, not from the print file: the part before the
    // semicolon gives the main codes mS and fS, the part after it the secondary code. The small u
    // is found as U.
    EXPECT_EQ(l1->HBA1(), lib->GetIDFromSEP(QStringLiteral("mS")));
    EXPECT_EQ(l1->HBA2(), lib->GetIDFromSEP(QStringLiteral("fS")));
    EXPECT_EQ(l1->NBA1(), lib->GetIDFromSEP(QStringLiteral("U")));
    TLayer* l2 = b->Layer(1);
    EXPECT_DOUBLE_EQ(l2->GetDepth(), 4.0);
    // The upper bound is the bottom of the layer before, 1.2, and not the 3.0 of the record with
    // code 99, which is no layer.
    EXPECT_DOUBLE_EQ(l2->GetSndDepth(), 1.2);
    EXPECT_EQ(l2->GeoName(), QStringLiteral("Pleistozän (Eem)"));
    EXPECT_EQ(l2->Name(), QStringLiteral("Ton"));
    EXPECT_EQ(l2->UsualName(), QStringLiteral("Ton")); // not in the print file: kept

    std::vector<TSampleSymbol*> samples;
    TWaterlevelSymbol* level = nullptr;
    for (int32_t i = 0; i < b->SymbolCount(); ++i) {
        TObject* o = b->SpSymbols()->Items(i);
        if (auto* s = dynamic_cast<TSampleSymbol*>(o)) samples.push_back(s);
        if (auto* w = dynamic_cast<TWaterlevelSymbol*>(o)) level = w;
    }
    // The sample text has three entries. "0.5-1.0(GP1),2(kp)" and "1.0-1.2(GP2),6(w)" become
    // symbols; "x-1(GP3)" has no number as its upper depth and is left out.
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_DOUBLE_EQ(samples[0]->GetDepth(), 1.0);
    EXPECT_DOUBLE_EQ(samples[0]->GetSndDepth(), 0.5);
    EXPECT_EQ(samples[0]->ContainerName(), QStringLiteral("GP1"));
    EXPECT_EQ(samples[0]->SampleType(), stBohrkern);
    EXPECT_EQ(samples[1]->SampleType(), stWasserprobe);
    ASSERT_NE(level, nullptr);
    EXPECT_DOUBLE_EQ(level->GetDepth(), 2.5);
    // The water level shortens the year to two digits, while the borehole's date, written the same
    // way in the file, keeps four.
    EXPECT_EQ(level->DateText(), QStringLiteral("01.02.98"));
    EXPECT_EQ(level->Wasserspiegel(), ruhe);

    auto* well = static_cast<TAusbau*>(b->Ausbau());
    ASSERT_EQ(well->Layers()->Count(), 1);
    auto* hole = static_cast<THoleSymbol*>(well->Layers()->Items(0));
    EXPECT_DOUBLE_EQ(hole->GetDepth(), 15.0);
    EXPECT_EQ(hole->Durchmesser(), 300);
    // One record gives two casings. The filter takes the stretch from 10.0 to 12.0 that the record
    // names, and a full casing fills the stretch from the surface to 10.0. Both have the diameter
    // in their comment, but the text "Schlitz 1 mm" belongs to the filter alone.
    ASSERT_EQ(well->Casings()->Count(), 2);
    auto* filter = static_cast<TCasingSymbol*>(well->Casings()->Items(0));
    auto* full = static_cast<TCasingSymbol*>(well->Casings()->Items(1));
    EXPECT_EQ(filter->CasingType(), asFilterCasing);
    EXPECT_DOUBLE_EQ(filter->GetDepth(), 12.0);
    EXPECT_DOUBLE_EQ(filter->GetSndDepth(), 10.0);
    EXPECT_EQ(filter->Comment(), QStringLiteral("Schlitz 1 mm Ø125 mm"));
    EXPECT_EQ(full->CasingType(), asFullCasing);
    EXPECT_DOUBLE_EQ(full->GetDepth(), 10.0);
    EXPECT_DOUBLE_EQ(full->GetSndDepth(), 0.0);
    EXPECT_EQ(full->Comment(), QStringLiteral("Ø125 mm"));
    // The 3.0 m of record 17 is the boundary of two fillings: clay from the surface down to it and
    // filter gravel from there on.
    ASSERT_EQ(well->Fillings()->Count(), 2);
    auto* clay = static_cast<TFillSymbol*>(well->Fillings()->Items(0));
    auto* gravel = static_cast<TFillSymbol*>(well->Fillings()->Items(1));
    EXPECT_EQ(clay->FillType(), asTon);
    EXPECT_DOUBLE_EQ(clay->GetDepth(), 3.0);
    EXPECT_DOUBLE_EQ(clay->GetSndDepth(), 0.0);
    EXPECT_EQ(gravel->FillType(), asFilterkies);
    EXPECT_DOUBLE_EQ(gravel->GetSndDepth(), 3.0);
}

TEST_F(SepImport, OptionsOffKeepTheFileTexts) {
    CreateDescription = true;
    TProject p;
    TProfil* b = CreateSepProfil(p, Sep, {false, false, false, false, false});
    // Samples and water level are both symbols of the borehole, so a count of 0 shows that neither
    // option leaks into the result.
    EXPECT_EQ(b->SymbolCount(), 0);
    EXPECT_EQ(static_cast<TAusbau*>(b->Ausbau())->Casings()->Count(), 0);
    ASSERT_EQ(b->NumLayers(), 2);
    // the texts are not rebuilt from the patterns; "$" of the continuation stays
    EXPECT_EQ(b->Layer(0)->Name(), QStringLiteral("mS,fS;u"));
    EXPECT_EQ(b->Layer(0)->Remark(), QStringLiteral("sehr $feucht"));
    // The sample text is kept as written, including the GP3 entry that cannot become a symbol.
    EXPECT_EQ(b->Layer(0)->Row3(), QStringLiteral("0.5-1.0(GP1),2(kp);1.0-1.2(GP2),6(w);x-1(GP3)"));
    EXPECT_EQ(b->Layer(1)->NBA1(), lib->GetIDFromSEP(QStringLiteral("U")));
    EXPECT_EQ(b->Layer(1)->NBA2(), -1);                   // no second secondary code: as a new layer has it
    EXPECT_EQ(p.Name(), QStringLiteral("Neues Projekt")); // project data only when asked
    EXPECT_TRUE(CreateDescription);
}

TEST_F(SepImport, ALayerDeeperThanAnyIsHeldToTheDeepestAndSaid) {
    const QString deep = write(QStringLiteral("tief.sep"), sepFile({layer(102, "20000/Tiefe/T/Ton/grau//")}));
    TProject p;
    // The message list collects everything said so far. It is emptied so that the count below
    // covers this import alone.
    Msgs->Texts.clear();
    TProfil* b = CreateSepProfil(p, deep, {false, false, false, false, false});
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->Layer(b->NumLayers() - 1)->GetDepth(), ranges::LayerDepth.Max);
    ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(deep));
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("Tiefe: 20000 wurde auf 15000 m gesetzt")))
        << Msgs->Texts[0].toStdString();
}

// The altitude of record 1 (columns 32-38) is held to the range of an altitude and said, as the layer
// depths are: a number beyond it at the nearer bound, text that is no number as 0 m; a blank field is
// no value and says nothing.
TEST_F(SepImport, AnAltitudeOutsideItsRangeOrNoNumberIsHeldAndSaid) {
    // Each field fills its seven columns exactly, so that the number ends in the last column. The
    // two numbers beyond the range are held at the nearer bound, 100000 or -100000; the three
    // texts become 0.
    const struct {
        const char* Field; // columns 32-38
        double Altitude;
        const char* Said; // empty: nothing
    } cases[] = {
        {"  101.5", 101.5, ""},
        {"       ", 0, ""},
        {"    nan", 0, "Höhe über NN: \"nan\" ist keine Zahl und wurde auf 0 m gesetzt"},
        {"    inf", 0, "Höhe über NN: \"inf\" ist keine Zahl und wurde auf 0 m gesetzt"},
        {"   hoch", 0, "Höhe über NN: \"hoch\" ist keine Zahl und wurde auf 0 m gesetzt"},
        {"1000000", 100000, "Höhe über NN: 1000000 wurde auf 100000 m gesetzt"},
        {"-200000", -100000, "Höhe über NN: -200000 wurde auf -100000 m gesetzt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        QByteArray data = sepFile();
        // Old and new record have the same 80 bytes, so nothing behind them moves. The old one
        // must match the record in sepFile byte for byte; after a change there nothing would be
        // replaced and the rows would test the unchanged file.
        data.replace(record(1, {{32, "  101.5"}}), record(1, {{32, c.Field}}));
        const QString file = write(QStringLiteral("hoehe.sep"), data);
        TProject p;
        Msgs->Texts.clear();
        TProfil* b = CreateSepProfil(p, file, {false, false, false, false, false});
        ASSERT_NE(b, nullptr);
        EXPECT_DOUBLE_EQ(b->NNAltitude(), c.Altitude);
        // Two rows must stay silent: the altitude within range and the blank field, which gives
        // the same 0 as the texts but is not an error.
        if (!*c.Said) {
            EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
        EXPECT_TRUE(Msgs->Texts[0].contains(file)) << Msgs->Texts[0].toStdString();
        EXPECT_TRUE(Msgs->Texts[0].contains(QString::fromUtf8(c.Said))) << Msgs->Texts[0].toStdString();
    }
}

// Layer records out of depth order are sorted in by their depth, and the import says which, with its
// line and the record it stood after, as the XML import says its overlaps; records in order say nothing.
TEST_F(SepImport, LayerRecordsOutOfOrderAreSortedInAndSaid) {
    // lines 10-11: 1.2 m, line 13: 4.0 m, then 0.3 m (line 14) and 2.0 m (line 15)
    const QString file = write(QStringLiteral("folge.sep"), sepFile({layer(102, "0.3/Holozän/Mu/Mutterboden/braun//"),
                                                                    layer(103, "2.0/Holozän/S/Sand/gelb//")}));
    TProject p;
    Msgs->Texts.clear();
    TProfil* b = CreateSepProfil(p, file, {false, false, false, false, false});
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->NumLayers(), 4);
    const double depths[] = {0.3, 1.2, 2.0, 4.0};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(b->Layer(i)->Depth(), depths[i]) << i;
    ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
    const QString said = Msgs->Texts[0];
    // The expected texts are written with decimal commas. The replacement puts the user's
    // separator between two digits, so "0,30" may become "0.30", while punctuation between words
    // is untouched.
    for (const char* s : {"Bohrung BK 1 Müller: die Schicht bis 0,30 m (Zeile 14) steht in der Datei nach der Schicht "
                          "bis 4,00 m (Zeile 13); sie wurde nach ihrer Tiefe eingeordnet.",
                          "die Schicht bis 2,00 m (Zeile 15) steht in der Datei nach der Schicht bis 4,00 m (Zeile 13)"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(s).replace(QRegularExpression(QStringLiteral("([0-9]),([0-9])")),
                                                               QStringLiteral("\\1%1\\2").arg(DefaultFormatSettings().DecimalSeparator))))
            << s << "\n" << said.toStdString();

    // The counter-check: a file whose layers are in order must say nothing, otherwise the notes
    // above would prove little.
    Msgs->Texts.clear();
    TProject q;
    CreateSepProfil(q, Sep, {false, false, false, false, false});
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

TEST_F(SepImport, MissingPrintFileIsReportedAndPassedOver) {
    TProject p;
    TProfil* b = CreateSepProfil(p, Sep, {false, false, false, false, false});
    // The answer has to be set before the call, because ReadPRNFile asks while it runs. The
    // message must name BK1.PRN, the name derived from BK1.SEP, and the layer texts must remain
    // those of the SEP file.
    Msgs->Answer = mrCancel;
    EXPECT_FALSE(ReadPRNFile(*b, Sep));
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_EQ(Msgs->Texts[0], QStringLiteral("SEP-Druckdatei \"%1\" nicht gefunden!").arg(path("BK1.PRN")));
    EXPECT_EQ(b->Layer(0)->Name(), QStringLiteral("mS,fS;u"));
}

TEST_F(SepImport, DamagedFileReportsItsLineAndLeavesNoBorehole) {
    TProject p;
    TProfil* before = addBorehole(p, QStringLiteral("vorher"), 0, 0);
    QByteArray badCode = record(1, {{32, "  101.5"}});
    badCode.replace(10, 3, "x1 ");
    const std::pair<const char*, QByteArray> cases[] = {
        {"continued at the end", sepFile({layer(102, "5.0/offen/$")})},
        {"header code no number", sepFile({badCode})},
        {"layer depth no number", sepFile({layer(100, "tief/Pleistozän/G/Kies")})},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        write(QStringLiteral("bad.sep"), data);
        // CreateDescription is global. Both values are tried because the import must leave the
        // caller's value in place when it ends with an exception, too.
        for (bool description : {false, true}) {
            CreateDescription = description;
            try {
                CreateSepProfil(p, path("bad.sep"), {true, true, true, false, true});
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("Zeile 1"))) << e.Message().toStdString();
            }
            EXPECT_EQ(CreateDescription, description);
            ASSERT_EQ(p.Count(), 1);
            EXPECT_EQ(p.Activ(), before);
        }
    }
}

// A layer whose depth is written with a decimal comma is taken with its texts, not dropped.
TEST_F(SepImport, ALayerDepthWithADecimalCommaIsTaken) {
    TProject p;
    write(QStringLiteral("komma.sep"), sepFile({layer(100, "0,3/Holozän/Mu/Mutterboden/dunkelbraun//")}));
    CreateSepProfil(p, path("komma.sep"), {false, false, false, false, false});
    ASSERT_EQ(p.Count(), 1);
    TProfil* b = p.Profil(0);
    // The record stands last in the file but its layer comes first by depth: 0.3 m is put above
    // 1.2 m, whose upper bound moves from 0 to 0.3.
    ASSERT_EQ(b->NumLayers(), 3);
    EXPECT_DOUBLE_EQ(b->Layer(0)->Depth(), 0.3);
    EXPECT_EQ(b->Layer(0)->Color(), u"dunkelbraun");
    EXPECT_DOUBLE_EQ(b->Layer(1)->SndDepth(), 0.3);
    EXPECT_DOUBLE_EQ(b->Layer(1)->Depth(), 1.2);
}

// A file that holds no record of a borehole is refused, naming the file and what was expected, not
// read as an empty borehole; bytes of the file quoted in a message keep a NUL byte visible.
TEST_F(SepImport, AFileWithoutABoreholeIsRefused) {
    TProject p;
    QByteArray noise(4096, 'x');
    for (qsizetype i = 0; i < noise.size(); ++i) {
        // 131 is odd, so every run of 256 steps passes through all 256 byte values, NUL included
        // (7, 138, 13, ...). The line feed is replaced, which leaves a file without a line break.
        const char c = char((i * 131 + 7) % 256);
        noise[i] = c == '\n' ? 'x' : c;
    }
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"bytes without a line break", noise},
        {"header only", "Kopfzeile\r\n"},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        const QString file = write(QStringLiteral("leer.sep"), data);
        // Both ways into a file must refuse it: reading the project data alone and creating the
        // borehole.
        for (int how = 0; how < 2; ++how) {
            try {
                if (how == 0)
                    takeSepProject(p, file);
                else
                    CreateSepProfil(p, file, {true, true, true, false, true});
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QStringLiteral("Satzschlüssel")))
                    << e.Message().toStdString();
            }
        }
        EXPECT_EQ(p.Count(), 0);
    }

    QByteArray nul = record(1, {{32, "  101.5"}});
    // The length is given because a plain C string would end at the NUL and hand over just "1".
    // The message must show the byte as the four characters \x00.
    nul.replace(10, 3, QByteArray("1\0x", 3));
    const QString file = write(QStringLiteral("nul.sep"), sepFile({nul}));
    try {
        CreateSepProfil(p, file, {true, true, true, false, true});
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("'1\\x00x'"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("(erwartet wird eine ganze Zahl)")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
    EXPECT_EQ(p.Count(), 0);
}

TEST_F(SepImport, ProjectDataOnlyFromLinesOfEightyCharacters) {
    TProject p;
    p.SetName(QStringLiteral("alt"));
    p.SetDateText(QStringLiteral("01.01.2000"));
    p.SetBearbeiter(QStringLiteral("Anna"));
    const QByteArray r6 = record(6, {{15, "Kurz"}});
    // no record 6 or 8 of 80 characters: the project keeps what the file does not give
    takeSepProject(p, write(QStringLiteral("short.sep"), "Kopf\r\n" + r6.left(79) + "\r\n" + r6 + "X\r\n"));
    // The file holds record 6 twice, once with 79 characters and once with 81. Neither has the
    // exact length, so the old name stays.
    EXPECT_EQ(p.Name(), QStringLiteral("alt"));
    EXPECT_EQ(p.DateText(), QStringLiteral("01.01.2000"));
    EXPECT_EQ(p.Bearbeiter(), QStringLiteral("Anna"));
    // a date written with its points is read as the date it is; a blank one gives none
    takeSepProject(p, write(QStringLiteral("date.sep"),
                            "Kopf\r\n" + record(8, {{15, "1.2.1998"}, {42, "Jürgen"}}) + "\r\n"));
    EXPECT_EQ(p.DateText(), QStringLiteral("1.2.1998"));
    EXPECT_EQ(p.Bearbeiter().trimmed(), QStringLiteral("Jürgen"));
    EXPECT_EQ(p.Name(), QStringLiteral("alt"));
    takeSepProject(p, write(QStringLiteral("blank.sep"), "Kopf\r\n" + record(8, {{42, "Jürgen"}}) + "\r\n"));
    // This record 8 is present, as the editor shows, but its date is blank. The project's date is
    // then emptied instead of keeping the 1.2.1998 of the step before.
    EXPECT_EQ(p.DateText(), QString());
    // the project's lookup passes over a line whose code is no number
    QByteArray bad = r6;
    // The code becomes " a6". The good record behind it must still be found, so the lookup goes on
    // past a bad line, where the import of the borehole would stop with an error.
    bad.replace(10, 3, " a6");
    takeSepProject(p, write(QStringLiteral("skip.sep"), "Kopf\r\n" + bad + "\r\n" + r6 + "\r\n"));
    EXPECT_EQ(p.Name().trimmed(), QStringLiteral("Kurz"));
}

TEST(SepFields, NumbersAndCodes) {
    // Blanks before a number are accepted and blanks after it are not, which fits fields whose
    // numbers stand at the right edge.
    EXPECT_EQ(SepNumber(QStringLiteral("  2.5")), 2.5);
    EXPECT_EQ(SepNumber(QStringLiteral("2.5 ")), std::nullopt);
    EXPECT_EQ(SepNumber(QStringLiteral("2,5")), 2.5);
    EXPECT_EQ(SepNumber(QStringLiteral("2,5,1")), std::nullopt);
    EXPECT_EQ(SepNumber(QString()), std::nullopt);
    // a field of five characters can hold a number no depth or diameter is: it is none
    EXPECT_EQ(SepNumber(QStringLiteral("99999")), 99999.0);
    for (const char* beyond : {"9e99", "1e300", "1e400", "-9e99"})
        EXPECT_EQ(SepNumber(QString::fromLatin1(beyond)), std::nullopt) << beyond;
    // The code is read from columns 11 to 13. The three lines give "100", " 99" and "99 "; the
    // last has a blank behind its digits and is no code.
    EXPECT_EQ(SepRecordCode("1234567890100xyz"), 100);
    EXPECT_EQ(SepRecordCode("1234567890 99"), 99);
    EXPECT_EQ(SepRecordCode("123456789099 "), std::nullopt);
    // Eight digits are split into two, two and four and joined with points. A date that already
    // has points passes unchanged.
    EXPECT_EQ(SepDate(QStringLiteral("01021998")), QStringLiteral("01.02.1998"));
    EXPECT_EQ(SepDate(QStringLiteral("1.2.1998")), QStringLiteral("1.2.1998"));
    EXPECT_EQ(SepDate(QStringLiteral("        ")), QString());
}

// The file is read whole before the project changes: one damaged after its project records leaves the
// project's name, date and editor and its boreholes as they were; a good one is one step that
// UndoImport takes back whole, header included.
TEST_F(SepImport, AFailedImportChangesNothingAndUndoTakesBackAGoodOneWhole) {
    TProject p;
    p.SetName(QStringLiteral("Alt"));
    p.SetDateText(QStringLiteral("01.01.2000"));
    p.SetBearbeiter(QStringLiteral("Anna"));
    TProfil* before = addBorehole(p, QStringLiteral("B 1"), 0, 0);
    // An ASSERT inside a lambda leaves the lambda and not the test, so the test runs on after a
    // failed count.
    auto expectAsBefore = [&] {
        EXPECT_EQ(p.Name(), QStringLiteral("Alt"));
        EXPECT_EQ(p.DateText(), QStringLiteral("01.01.2000"));
        EXPECT_EQ(p.Bearbeiter(), QStringLiteral("Anna"));
        ASSERT_EQ(p.Count(), 1);
        EXPECT_EQ(p.Activ(), before);
        EXPECT_FALSE(p.CanUndoImport());
    };
    const QString bad = write(QStringLiteral("bad.sep"), sepFile({layer(102, "5.0/offen/$")}));
    TProjectImport header;
    // This succeeds, because the records 6 and 8 are intact and the damage is on the last line.
    // The header now holds a new name, date and editor, which the failing call below must not let
    // into the project.
    ReadSepProject(header, bad);
    EXPECT_THROW(CreateSepProfil(p, bad, {true, true, true, false, true}, std::move(header)), Exception);
    expectAsBefore();

    TProjectImport good;
    ReadSepProject(good, Sep);
    TProfil* b = CreateSepProfil(p, Sep, {true, true, true, false, true}, std::move(good));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p.Activ(), b);
    EXPECT_EQ(p.Bearbeiter().trimmed(), QStringLiteral("Jürgen Weiß"));
    // the new borehole shown on a section leaves it with the undo
    p.AddSchnitt();
    TSchnitt* section = p.Schnitt();
    ASSERT_NE(section, nullptr);
    section->Add(b);
    ASSERT_TRUE(p.UndoImport());
    expectAsBefore();
    // The section was not part of the import and stays, but its entry for the borehole must go, or
    // it would refer to one the project no longer has.
    EXPECT_EQ(section->IndexOf(b), -1);
    // One import is one step: after it is taken back there is nothing left to undo.
    EXPECT_FALSE(p.UndoImport());
}

} // namespace
