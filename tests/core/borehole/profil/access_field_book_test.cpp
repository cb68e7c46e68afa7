// Access field books: the test files' builder checked by mdbtools' own command-line readers, the
// reader's values against them, and damaged files refused with their reason before anything is read.

#include "borehole_fixture.h"
#include "core/borehole/access_field_book.h"
#include "core/borehole/field_book_database.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/value_bounds.h"
#include "support/jet_file_builder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <climits>
#include <functional>

namespace kv::test {
namespace {

QString run(const QString& Program, const QStringList& Args) {
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        ADD_FAILURE() << Program.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString blows(int Count) {
    QStringList b;
    for (int i = 0; i < Count; ++i) b << QString::number(i % 40);
    return b.join(',');
}

/// A project with two boreholes; the second has three layers, one of them a long memo on a page of its own.
std::vector<TJetTable> smallBook() {
    using C = TJetColumn;
    TJetTable project{QStringLiteral("project"), {{QStringLiteral("id"), C::Long}, {QStringLiteral("name"), C::Text}}, {}};
    project.Rows = {{1, QStringLiteral("Baugrund Süd")}};
    TJetTable borehole{QStringLiteral("borehole"),
                       {{QStringLiteral("id"), C::Long},
                        {QStringLiteral("ProjectID"), C::Long},
                        {QStringLiteral("name"), C::Text},
                        {QStringLiteral("drilltype"), C::Long},
                        {QStringLiteral("drilldate"), C::Text},
                        {QStringLiteral("pdblows"), C::Memo}},
                       {}};
    borehole.Rows = {{1, 1, QStringLiteral("B 1"), 0, QStringLiteral("01.02.2013"), blows(300)},
                     {2, 1, QStringLiteral("RKS 2"), 1, QVariant(), QVariant()},
                     {3, 9, QStringLiteral("ohne Projekt"), 0, QVariant(), QVariant()}};
    TJetTable layer{QStringLiteral("layer"),
                    {{QStringLiteral("id"), C::Long},
                     {QStringLiteral("boreholeid"), C::Long},
                     {QStringLiteral("depth"), C::Double},
                     {QStringLiteral("description"), C::Memo},
                     {QStringLiteral("color"), C::Text}},
                    {}};
    layer.Rows = {{12, 2, 2.75, QStringLiteral("Ton, schluffig; MARKE"), QStringLiteral("graubraun")},
                  {11, 2, 1.5, QStringLiteral("Mutterboden, humos, Wurzelreste"), QStringLiteral("dunkelbraun")},
                  {13, 2, -0.5, QString(600, QChar(0x03a9)), QVariant()},
                  {14, 1, 4.0, QStringLiteral("Kies"), QStringLiteral("grün, Ω")}};
    return {project, borehole, layer};
}

TEST(AccessFieldBook, BuiltFilesReadAlikeByMdbtoolsAndTheProgram) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("feld.mdb"));
    WriteBytes(file, BuildJetFile(smallBook()));
    EXPECT_EQ(run(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file}),
              QStringLiteral("project\nborehole\nlayer\n"));
    const QString longText(600, QChar(0x03a9));
    EXPECT_EQ(run(QStringLiteral("mdb-export"), {file, QStringLiteral("layer")}),
              QStringLiteral("id,boreholeid,depth,description,color\n"
                             "12,2,2.75,\"Ton, schluffig; MARKE\",\"graubraun\"\n"
                             "11,2,1.5,\"Mutterboden, humos, Wurzelreste\",\"dunkelbraun\"\n"
                             "13,2,-0.5,\"%1\",\n"
                             "14,1,4,\"Kies\",\"grün, Ω\"\n")
                  .arg(longText));
    EXPECT_EQ(run(QStringLiteral("mdb-export"), {file, QStringLiteral("borehole")}).section('\n', 1, 1),
              QStringLiteral("1,1,\"B 1\",0,\"01.02.2013\",\"%1\"").arg(blows(300)));

    // chosen by its content, whatever its name
    EXPECT_EQ(FieldBookFormat(file), TFieldBookFormat::Access);
    const auto book = OpenFieldBookReader(file);
    const auto entries = book->Entries();
    ASSERT_EQ(entries.size(), 2u); // the borehole without a project row is not listed
    EXPECT_EQ(entries[0].Project, QStringLiteral("Baugrund Süd"));
    EXPECT_EQ(entries[0].DrillDate, QStringLiteral("01.02.2013"));
    EXPECT_EQ(entries[1].Name, QStringLiteral("RKS 2"));
    EXPECT_EQ(entries[1].DrillType, 1);
    EXPECT_TRUE(entries[1].DrillDate.isEmpty());

    TFieldBookRow b;
    ASSERT_TRUE(book->Borehole(1, b));
    EXPECT_EQ(FieldBookText(FieldBookValue(b, "pdblows")), blows(300));
    EXPECT_FALSE(book->Borehole(4, b));
    // in the order of their keys, nulls read as nothing
    const auto layers = book->Layers(2);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(FieldBookInt(FieldBookValue(layers[0], "id"), "id", 0, INT32_MAX), 11);
    EXPECT_DOUBLE_EQ(FieldBookReal(FieldBookValue(layers[1], "depth"), "depth", ranges::Depth), 2.75);
    EXPECT_EQ(FieldBookText(FieldBookValue(layers[1], "description")), QStringLiteral("Ton, schluffig; MARKE"));
    EXPECT_DOUBLE_EQ(FieldBookReal(FieldBookValue(layers[2], "depth"), "depth", ranges::Depth), -0.5);
    EXPECT_EQ(FieldBookText(FieldBookValue(layers[2], "description")), longText);
    EXPECT_FALSE(FieldBookValue(layers[2], "color").isValid());
    try {
        book->Symbols(2);
        ADD_FAILURE() << "a missing table read";
    } catch (const EFieldBookError& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("\"symbols\""))) << E.Message().toStdString();
    }
}

void put16(QByteArray& B, qsizetype At, uint16_t V) {
    B[At] = char(V & 0xff);
    B[At + 1] = char(V >> 8);
}
void put32(QByteArray& B, qsizetype At, uint32_t V) {
    put16(B, At, uint16_t(V));
    put16(B, At + 2, uint16_t(V >> 16));
}

TEST(AccessFieldBook, DamagedFilesAreRefusedWithTheirReason) {
    const QByteArray good = BuildJetFile(smallBook());
    const qsizetype layerDef = 5 * JetPageSize; // catalog, project, borehole, layer from page 2 on
    // the memo head of the layer "...MARKE": 12 bytes before its compressed text
    const qsizetype memo = good.indexOf(QByteArray("\xff\xfeTon, schluffig; MARKE")) - 12;
    ASSERT_GT(memo, 0);
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        const char* reason; // nullptr: read as usual
    };
    const Case cases[] = {
        {"cut inside a page", [](QByteArray& B) { B.chop(100); }, "unvollständig"},
        {"last pages missing", [](QByteArray& B) { B.chop(2 * JetPageSize); }, "hinter das Dateiende"},
        {"no catalog", [](QByteArray& B) { B[2 * JetPageSize] = 0x01; }, "MSysObjects"},
        {"older format", [](QByteArray& B) { B[0x14] = 0; }, "Jet-4"},
        {"encrypted",
         [](QByteArray& B) {
             QByteArray head = B.left(JetPageSize);
             JetHeaderCipher(head);
             put32(head, 0x3e, 0x1234);
             JetHeaderCipher(head);
             B.replace(0, JetPageSize, head);
         },
         "verschlüsselt"},
        {"huge column count", [&](QByteArray& B) { put16(B, layerDef + 45, 60000); }, "ungültig"},
        {"huge index count", [&](QByteArray& B) { put32(B, layerDef + 51, 0xfffffff0u); }, "ungültig"},
        {"usage map past the end", [&](QByteArray& B) { put32(B, layerDef + 55, 0x7fff00); }, "Seitenliste"},
        {"memo claiming 2 MB", [&](QByteArray& B) { put32(B, memo, 0x00200000); }, "ins Leere"},
        {"memo chained past the end",
         [&](QByteArray& B) {
             put32(B, memo, 40);
             put32(B, memo + 4, 0x00ffff01);
         },
         "ins Leere"},
        {"255 columns claimed",
         [&](QByteArray& B) {
             put16(B, layerDef + 41, 255);
             put16(B, layerDef + 45, 255);
         },
         "gibt 255 Spalten an"},
        {"64 KB column name", [&](QByteArray& B) { put16(B, layerDef + 63 + 5 * 25, 0xffff); }, "Namen von 65535 Bytes"},
        {"unknown column type", [&](QByteArray& B) { B[layerDef + 63 + 25] = char(0x7f); }, "unbekannten Typ"},
        {"definition continued past the end", [&](QByteArray& B) { put32(B, layerDef + 4, 0x7fff); }, "ins Leere"},
        {"huge row count claimed", [&](QByteArray& B) { put32(B, layerDef + 16, 0xffffffffu); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        c.damage(bytes);
        try {
            const auto book = OpenAccessFieldBook(bytes, QStringLiteral("feld.mdb"));
            EXPECT_EQ(book->Entries().size(), 2u);
            EXPECT_EQ(book->Layers(2).size(), 3u);
            EXPECT_EQ(c.reason, nullptr) << "read a damaged file";
        } catch (const EFieldBookError& E) {
            ASSERT_NE(c.reason, nullptr) << E.Message().toStdString();
            EXPECT_TRUE(E.Message().contains(QString::fromUtf8(c.reason))) << E.Message().toStdString();
            EXPECT_TRUE(E.Message().contains(QStringLiteral("feld.mdb")));
        }
    }
}

class AccessTakeOver : public BoreholeTest {};

TEST_F(AccessTakeOver, ATableWithoutANeededColumnIsRefusedByName) {
    struct Case {
        const char* table;
        const char* column;
        bool listed; // the list still reads (the table is not needed for it)
    };
    const Case cases[] = {
        {"layer", "boreholeid", true},
        {"layer", "depth", true},
        {"symbols", "classindex", true},
        {"borehole", "projectid", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        std::vector<TJetTable> tables = smallBook();
        tables.push_back({QStringLiteral("symbols"),
                          {{QStringLiteral("id"), TJetColumn::Long},
                           {QStringLiteral("boreholeid"), TJetColumn::Long},
                           {QStringLiteral("classindex"), TJetColumn::Long}},
                          {{1, 2, 0}}});
        for (TJetTable& t : tables)
            if (t.Name == QLatin1String(c.table))
                for (TJetColumn& col : t.Columns)
                    if (col.Name.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
                        col.Name = QStringLiteral("x") + col.Name;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("feld.mdb"));
        WriteBytes(file, BuildJetFile(tables));
        auto named = [&](const EFieldBookError& E) {
            for (const QString& part : {file, QString::fromLatin1(c.table), QString::fromLatin1(c.column)})
                EXPECT_TRUE(E.Message().contains(QLatin1Char('"') + part + QLatin1Char('"'))) << E.Message().toStdString();
        };
        if (c.listed) {
            EXPECT_EQ(OpenFieldBookReader(file)->Entries().size(), 2u);
        } else {
            try {
                OpenFieldBookReader(file)->Entries();
                ADD_FAILURE() << "listed without the column";
            } catch (const EFieldBookError& E) {
                named(E);
            }
        }
        // the borehole with layers is not taken at all, rather than taken without them
        auto p = newBorehole();
        const QString fresh = p->Name();
        try {
            p->ReadFromBriefcase(file, 2);
            ADD_FAILURE() << "taken without the column";
        } catch (const EFieldBookError& E) {
            named(E);
        }
        EXPECT_EQ(p->Name(), fresh);
        EXPECT_EQ(p->NumLayers(), 0);
    }
}

TEST_F(AccessTakeOver, ATableWithADoubledColumnIsRefusedByName) {
    for (const char* table : {"layer", "borehole"}) {
        SCOPED_TRACE(table);
        std::vector<TJetTable> tables = smallBook();
        for (TJetTable& t : tables)
            if (t.Name == QLatin1String(table)) {
                // a second column of a needed name, holding keys of no borehole
                t.Columns.push_back({QStringLiteral("boreholeid"), TJetColumn::Long});
                if (t.Name == QLatin1String("borehole")) t.Columns.back().Name = QStringLiteral("ProjectID");
                for (auto& row : t.Rows) row.push_back(77);
            }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("feld.mdb"));
        WriteBytes(file, BuildJetFile(tables));
        auto p = newBorehole();
        try {
            p->ReadFromBriefcase(file, 2);
            ADD_FAILURE() << "taken from a table with a doubled column";
        } catch (const EFieldBookError& E) {
            const char* column = qstrcmp(table, "layer") == 0 ? "boreholeid" : "projectid";
            for (const QString& part : {file, QString::fromLatin1(table), QString::fromLatin1(column)})
                EXPECT_TRUE(E.Message().contains(QLatin1Char('"') + part + QLatin1Char('"'))) << E.Message().toStdString();
            EXPECT_TRUE(E.Message().contains(QStringLiteral("zweimal"))) << E.Message().toStdString();
        }
        EXPECT_EQ(p->NumLayers(), 0);
    }
}

TEST_F(AccessTakeOver, ADamagedFileTakesNothing) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("feld.mdb"));
    QByteArray bytes = BuildJetFile(smallBook());
    put16(bytes, 5 * JetPageSize + 45, 60000); // the layers cannot be read
    WriteBytes(file, bytes);
    auto p = newBorehole();
    const QString fresh = p->Name();
    EXPECT_THROW(p->ReadFromBriefcase(file, 2), EFieldBookError);
    EXPECT_EQ(p->Name(), fresh);
    EXPECT_EQ(p->NumLayers(), 0);
}

} // namespace
} // namespace kv::test
