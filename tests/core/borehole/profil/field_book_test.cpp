// The field book: boreholes of the example project through a database file and back, writes that
// fail halfway and leave nothing behind, rows of unknown kinds skipped, and the pattern ids a
// description gives.

#include "borehole_fixture.h"
#include "core/borehole/field_book_database.h"
#include "support/file_faults.h"
#include "support/jet_file_builder.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/project/project.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

namespace kv::test {
namespace {

// Gives each test its own folder and a path for a field book in it. The helpers open a connection
// per call and close it on return, so they see what really reached the file and hold nothing open
// while the code under test works on it. Opening a connection on a path without a file creates the
// field book with its tables, which is why tests may begin with an INSERT.
class FieldBook : public BoreholeTest {
protected:
    // The base class is set up first, as the tests use its boreholes and symbol library. Only the
    // path is formed here; the file appears with the first connection or write.
    void SetUp() override {
        BoreholeTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("feldbuch.db"));
    }
    /// One value of a statement run on the file.
    QVariant scalar(const QString& Sql) {
        // The connection is declared before the query and is therefore destroyed after it. A
        // result without rows gives an invalid QVariant, which toInt() turns into 0.
        TFieldBookConnection c(db);
        QSqlQuery q = c.Exec(Sql);
        return q.next() ? q.value(0) : QVariant();
    }
    int count(const char* Table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Table).toInt(); }
    // Values are bound to the question marks in their order, which keeps texts with quotes or
    // commas out of the statement itself.
    void exec(const QString& Sql, const QVariantList& Values = {}) {
        TFieldBookConnection c(db);
        c.Exec(Sql, Values);
    }
    // id starts at 0, so that is the answer if the lookup writes nothing. The flag is needed for
    // the call, but its value is not used.
    int32_t idOf(const char* Short) {
        int32_t id = 0;
        bool hba = false;
        lib->GetSymbolByShortcut(QString::fromLatin1(Short), id, hba);
        return id;
    }
    /// Every borehole of the project read back from the field book Book, field by field.
    void expectProjectReadBack(TProject& project, const QString& Book);

    // Removes its folder with all content when the fixture is destroyed, so no test finds the
    // field book of another.
    QTemporaryDir dir;
    QString db;
};

// Compares layers and symbols pairwise by index, so their order counts too. The sizes are asserted
// before each loop because the index runs over both boreholes. A failed ASSERT leaves only this
// function; the calling test goes on.
void expectSameItems(const TProfil& a, const TProfil& b) {
    ASSERT_EQ(a.NumLayers(), b.NumLayers());
    for (int32_t i = 0; i < a.NumLayers(); ++i) {
        SCOPED_TRACE(i);
        const TLayer* x = a.Layer(i);
        const TLayer* y = b.Layer(i);
        EXPECT_DOUBLE_EQ(x->Depth(), y->Depth());
        EXPECT_DOUBLE_EQ(x->SndDepth(), y->SndDepth());
        EXPECT_EQ(x->Name(), y->Name());
        EXPECT_EQ(x->Remark(), y->Remark());
        EXPECT_EQ(x->CondMaterial(), y->CondMaterial());
        EXPECT_EQ(x->CondProgress(), y->CondProgress());
        EXPECT_EQ(x->Color(), y->Color());
        EXPECT_EQ(x->UsualName(), y->UsualName());
        EXPECT_EQ(x->GeoName(), y->GeoName());
        EXPECT_EQ(x->LimeCont(), y->LimeCont());
        EXPECT_EQ(x->SoilGroup(), y->SoilGroup());
        EXPECT_EQ(x->SoilClass(), y->SoilClass());
        EXPECT_EQ(x->Row3(), y->Row3());
        EXPECT_EQ(x->HBA1(), y->HBA1());
        EXPECT_EQ(x->HBA2(), y->HBA2());
        EXPECT_EQ(x->NBA1(), y->NBA1());
        EXPECT_EQ(x->NBA2(), y->NBA2());
    }
    ASSERT_EQ(a.SymbolCount(), b.SymbolCount());
    for (int32_t i = 0; i < a.SymbolCount(); ++i) {
        SCOPED_TRACE(i);
        const auto* x = a.SpSymbols()->ItemAs<TDrawItem>(i);
        const auto* y = b.SpSymbols()->ItemAs<TDrawItem>(i);
        EXPECT_EQ(x->ClassID(), y->ClassID());
        EXPECT_EQ(x->SubTypeID(), y->SubTypeID());
        EXPECT_DOUBLE_EQ(x->Depth(), y->Depth());
        EXPECT_DOUBLE_EQ(x->SndDepth(), y->SndDepth());
        EXPECT_EQ(x->GetText(), y->GetText());
        if (auto* s = dynamic_cast<const TSPTSymbol*>(x))
            for (int k = 0; k < 3; ++k) EXPECT_EQ(s->GetBlows(k), dynamic_cast<const TSPTSymbol*>(y)->GetBlows(k));
        // The field book keeps angles as whole numbers with 200 steps to pi, so one step is
        // pi/200. Rounding may move an angle by half a step, hence the tolerance of pi/400.
        if (auto* d = dynamic_cast<const TInklinSymbol*>(x)) {
            EXPECT_NEAR(d->Direction(), dynamic_cast<const TInklinSymbol*>(y)->Direction(), std::numbers::pi / 400);
            EXPECT_NEAR(d->Inklination(), dynamic_cast<const TInklinSymbol*>(y)->Inklination(), std::numbers::pi / 400);
        }
    }
}

// Takes the entries to be in the order of the project's boreholes: entry i is compared with
// borehole i. It serves both the SQLite book and its Access copy, so both must give the same
// result.
void FieldBook::expectProjectReadBack(TProject& project, const QString& Book) {
    const auto entries = ReadFieldBookEntries(Book);
    ASSERT_EQ(int(entries.size()), project.Count());
    for (int32_t i = 0; i < project.Count(); ++i) {
        SCOPED_TRACE(project.Profil(i)->Name().toStdString());
        const TProfil& a = *project.Profil(i);
        EXPECT_EQ(entries[i].Project, project.Name());
        EXPECT_EQ(entries[i].Name, a.Name());
        EXPECT_EQ(entries[i].DrillDate, a.DateText());
        EXPECT_EQ(entries[i].UserName, QStringLiteral("Koral Vist"));
        auto b = newBorehole();
        // Reading reports what it skips in this list. An empty one shows that no row of the
        // borehole was passed over.
        QStringList messages;
        // The key comes from the entry and not from the loop, since the ids in the file need not
        // follow the project's index.
        ASSERT_TRUE(b->ReadFromBriefcase(Book, entries[i].BoreholeID, &messages));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(b->Name(), a.Name());
        EXPECT_EQ(b->BoreholeType(), a.BoreholeType());
        EXPECT_EQ(b->DateText(), a.DateText());
        EXPECT_EQ(b->Bearbeiter(), a.Bearbeiter());
        EXPECT_DOUBLE_EQ(b->X(), a.X());
        EXPECT_DOUBLE_EQ(b->Y(), a.Y());
        EXPECT_DOUBLE_EQ(b->Rechts(), a.Rechts());
        EXPECT_DOUBLE_EQ(b->Hoch(), a.Hoch());
        EXPECT_DOUBLE_EQ(b->NNAltitude(), a.NNAltitude());
        EXPECT_DOUBLE_EQ(b->FPAltitude(), a.FPAltitude());
        EXPECT_DOUBLE_EQ(b->SiteAltitude(), a.SiteAltitude());
        auto* da = dynamic_cast<TSchlagzahldiagramm*>(a.Schlagzahldiagramm());
        auto* db2 = dynamic_cast<TSchlagzahldiagramm*>(b->Schlagzahldiagramm());
        // The expected visibility is worked out from the counts instead of being compared with the
        // original: after reading, the diagram shows exactly when some row is above 0.
        bool anyBlow = false;
        for (int32_t k = 0; k < TSchlagzahldiagramm::RowCount; ++k) {
            EXPECT_EQ(da->Blows(k), db2->Blows(k));
            anyBlow = anyBlow || da->Blows(k) > 0;
        }
        EXPECT_EQ(b->ShowSchlagzahl(), anyBlow);
        expectSameItems(a, *b);
    }
    // an id that is not there reads nothing
    auto none = newBorehole();
    EXPECT_FALSE(none->ReadFromBriefcase(Book, 9999));
    EXPECT_EQ(none->NumLayers(), 0);
}

TEST_F(FieldBook, ExampleProjectGoesThereAndBackWhole) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_TRUE(r.Project) << r.Message.toStdString();
    TProject& project = *r.Project;
    ASSERT_GT(project.Count(), 0);

    // the project row first, then every borehole under its key
    ASSERT_TRUE(project.WriteToBriefcase(db));
    // WriteToBriefcase leaves the key of the project row in the project, so it can be asked for
    // only after that call. The boreholes are then written under it.
    const int32_t key = project.bcProjectID();
    EXPECT_GT(key, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM project")).toString(), project.Name());
    for (int32_t i = 0; i < project.Count(); ++i) project.Profil(i)->WriteToBriefcase(db, key);

    // Guards against an empty success: more layers than boreholes means that at least one borehole
    // has several, so the comparison below has something to compare.
    EXPECT_GT(count("layer"), project.Count());
    EXPECT_GT(count("symbols"), 0);
    expectProjectReadBack(project, db);
}

/// The field book's tables copied into an Access file, with the column kinds a field application gives them.
QByteArray accessCopy(const QString& Db) {
    using C = TJetColumn;
    // Lists the columns by the names they have in the SQLite tables, because the copy below looks
    // them up by name. The order here is that of the Access file and need not match the source.
    const std::vector<std::pair<const char*, std::vector<TJetColumn>>> tables = {
        {"project",
         {{"id", C::Long}, {"name", C::Text}, {"no", C::Text}, {"client", C::Text}}},
        {"borehole",
         {{"id", C::Long}, {"ProjectID", C::Long}, {"name", C::Text}, {"x", C::Double}, {"y", C::Double},
          {"north", C::Double}, {"east", C::Double}, {"msl", C::Double}, {"benchmark", C::Double},
          {"site", C::Double}, {"drilldate", C::Text}, {"drilltype", C::Long}, {"technican", C::Text},
          {"username", C::Text}, {"comment", C::Memo}, {"commentpd", C::Memo}, {"pdblows", C::Memo}}},
        {"layer",
         {{"id", C::Long}, {"boreholeid", C::Long}, {"depth", C::Double}, {"description", C::Memo},
          {"remark", C::Memo}, {"material", C::Text}, {"progress", C::Text}, {"color", C::Text},
          {"usualname", C::Text}, {"geologicalname", C::Text}, {"limecontent", C::Text}, {"soilgroup", C::Text},
          {"soilclass", C::Text}, {"notes", C::Memo}, {"freetext", C::Memo}, {"df1", C::Long}, {"df2", C::Long},
          {"mf1", C::Long}, {"mf2", C::Long}}},
        {"symbols",
         {{"id", C::Long}, {"boreholeid", C::Long}, {"depth", C::Double}, {"snddepth", C::Double},
          {"classindex", C::Long}, {"typeindex", C::Long}, {"comment", C::Memo}, {"num1", C::Long},
          {"num2", C::Long}, {"num3", C::Long}}},
    };
    std::vector<TJetTable> jet;
    TFieldBookConnection c(Db);
    for (const auto& [name, columns] : tables) {
        TJetTable t{QString::fromLatin1(name), columns, {}};
        // Sorted by id so that the rows enter the copy in a fixed order. The table name is put
        // into the text because SQL takes no bound value in that place.
        QSqlQuery q = c.Exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(t.Name));
        while (q.next()) {
            std::vector<QVariant> row;
            for (const TJetColumn& col : columns) {
                // indexOf gives -1 for a column the source lacks. That is tested first, so isNull
                // is not asked about it; both cases end as a null in the copy.
                const int i = q.record().indexOf(col.Name);
                row.push_back(i < 0 || q.isNull(i) ? QVariant() : q.value(i));
            }
            t.Rows.push_back(row);
        }
        jet.push_back(t);
    }
    return BuildJetFile(jet);
}

TEST_F(FieldBook, ExampleProjectComesBackWholeFromAnAccessFile) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_TRUE(r.Project) << r.Message.toStdString();
    TProject& project = *r.Project;
    ASSERT_TRUE(project.WriteToBriefcase(db));
    for (int32_t i = 0; i < project.Count(); ++i) project.Profil(i)->WriteToBriefcase(db, project.bcProjectID());

    // told by its content, not by its name
    const QString access = dir.filePath(QStringLiteral("feldbuch-kopie.db"));
    // The copy ends in .db like the real book, so the name gives no hint and the two formats can
    // be told apart only by their bytes.
    WriteBytes(access, accessCopy(db));
    ASSERT_EQ(FieldBookFormat(access), TFieldBookFormat::Access);
    ASSERT_EQ(FieldBookFormat(db), TFieldBookFormat::SQLite);
    // mdbtools' own reader finds every borehole
    QProcess exportRows;
    exportRows.start(QStringLiteral("mdb-export"), {access, QStringLiteral("borehole")});
    // -1 waits without a time limit. The result is also false when the tool could not be started,
    // so mdb-export must be installed where this runs.
    ASSERT_TRUE(exportRows.waitForFinished(-1));
    // One line more than there are boreholes, for the row of column names. The sum works only as
    // long as no exported text contains a line break.
    EXPECT_EQ(exportRows.readAllStandardOutput().count('\n'), project.Count() + 1);

    expectProjectReadBack(project, access);

    // nothing is ever written into it
    QFile f(access);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // The ways of writing refuse in two manners: the project returns false with a message, the
    // others throw. Even opening a connection throws, so the successful reading above must have
    // gone without one.
    EXPECT_THROW(project.Profil(0)->WriteToBriefcase(access, 1), EFieldBookReadOnly);
    TProject other;
    QString why;
    EXPECT_FALSE(other.WriteToBriefcase(access, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("Access-Datei"))) << why.toStdString();
    EXPECT_THROW(RefreshFieldBookSymbols(access, *lib), EFieldBookReadOnly);
    EXPECT_THROW(TFieldBookConnection{access}, EFieldBookReadOnly);
    // Opening the file again starts at its first byte, so the whole content is compared with what
    // was read before the attempts.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Follows the numbers in the file rather than only the round trip, which would also succeed if
// writer and reader shared a wrong scale.
TEST_F(FieldBook, BlowCountsAnglesAndCommentsAsTheFieldStoresThem) {
    auto p = sampleBorehole();
    auto* dip = dynamic_cast<TInklinSymbol*>(p->AddSymbol(ssInklination));
    ASSERT_TRUE(dip);
    dip->SetDirection(0.5 * std::numbers::pi);
    dip->SetInklination(0.25 * std::numbers::pi);
    auto* spt = dynamic_cast<TSPTSymbol*>(p->AddSymbol(ssSPT));
    ASSERT_TRUE(spt);
    for (int k = 0; k < 3; ++k) spt->SetBlows(k, 7 + k);
    p->WriteToBriefcase(db, 1);
    // 200 steps to pi: 0.5 pi gives 100 and 0.25 pi gives 50. scalar returns only the first row,
    // so this relies on the dip, which was added before the SPT, coming first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT num1 FROM symbols")).toInt(), 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT num2 FROM symbols")).toInt(), 50);
    // a diagram of zeros: 300 zeros, and read back hidden
    EXPECT_EQ(scalar(QStringLiteral("SELECT pdblows FROM borehole")).toString(),
              QStringList(300, QStringLiteral("0")).join(','));
    auto back = newBorehole();
    // The first borehole written into a new file gets id 1.
    ASSERT_TRUE(back->ReadFromBriefcase(db, 1));
    EXPECT_FALSE(back->ShowSchlagzahl());
    expectSameItems(*p, *back);

    // the field application's comments and blow text
    exec(QStringLiteral("UPDATE borehole SET pdblows=?, comment=?, commentpd=?"),
         {QStringLiteral("3,x,5"), QStringLiteral("Wasser angebohrt"), QStringLiteral("Sonde klemmt")});
    auto field = newBorehole();
    ASSERT_TRUE(field->ReadFromBriefcase(db, 1));
    auto* d = dynamic_cast<TSchlagzahldiagramm*>(field->Schlagzahldiagramm());
    // "3,x,5" is split at the commas. The unreadable piece counts as 0 but keeps its place, so the
    // 5 lands in row 2 and not in row 1.
    EXPECT_EQ(d->Blows(0), 3);
    EXPECT_EQ(d->Blows(1), 0);
    EXPECT_EQ(d->Blows(2), 5);
    EXPECT_TRUE(field->ShowSchlagzahl());
    QStringList texts;
    // ItemAs gives null for items of another class, so the dip and the SPT are passed over.
    for (int32_t i = 0; i < field->SymbolCount(); ++i)
        if (auto* t = field->SpSymbols()->ItemAs<TFreeText>(i)) {
            texts << t->GetText();
            // The row holds only the text of a comment; place and width of the free text are set
            // while reading.
            EXPECT_EQ(t->GetDrawRect().Left, -100);
            EXPECT_EQ(t->GetDrawRect().Width(), 500);
        }
    EXPECT_EQ(texts, QStringList({QStringLiteral("Wasser angebohrt"), QStringLiteral("Sonde klemmt")}));
}

TEST_F(FieldBook, AFailedWriteLeavesTheDatabaseAsItWas) {
    auto p = sampleBorehole();
    // Without a symbol the second write would not reach the trigger on the symbols table and would
    // succeed.
    p->AddSymbol(ssSPT);
    p->WriteToBriefcase(db, 1);
    // Refuses new symbol rows, so the second write breaks off partway. The counts below are those
    // of the first write alone: borehole and layer rows the second one may already have added must
    // be rolled back.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON symbols BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    EXPECT_THROW(p->WriteToBriefcase(db, 1), EFieldBookError);
    EXPECT_EQ(count("borehole"), 1);
    EXPECT_EQ(count("layer"), 4);
    EXPECT_EQ(count("symbols"), 1);

    // a delete that fails halfway keeps the layers too
    exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON borehole BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    {
        TFieldBookConnection c(db);
        EXPECT_THROW(DeleteFieldBookBorehole(c, 1), EFieldBookError);
    }
    // The four layers are still there, so whatever was removed before the borehole row refused has
    // been restored.
    EXPECT_EQ(count("layer"), 4);
    // Only the trigger against deleting has to go. The other one stays, as it concerns inserts and
    // does not hinder the deletion below.
    exec(QStringLiteral("DROP TRIGGER keep"));
    {
        TFieldBookConnection c(db);
        DeleteFieldBookBorehole(c, 1);
        DeleteEmptyFieldBookProjects(c);
    }
    EXPECT_EQ(count("borehole") + count("layer") + count("symbols"), 0);
}

TEST_F(FieldBook, ThroughALinkTheJournalIsLookedForBesideTheBookItself) {
    // the database keeps its journal beside the file the link names: a pipe there is refused before
    // anything is opened, and the book stays as it was
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("echt"))));
    // The book lies in a subfolder and the link outside it, under another name. The journal's path
    // therefore differs depending on whether it is formed from the link or from its target.
    const QString real = dir.filePath(QStringLiteral("echt/feldbuch.db"));
    auto p = sampleBorehole();
    p->WriteToBriefcase(real, 1);
    const QString link = dir.filePath(QStringLiteral("verweis.db"));
    ASSERT_TRUE(QFile::link(real, link));
    const QString journal = real + QStringLiteral("-journal");
    // Made only after the first write, which would otherwise meet the pipe itself. Opening a pipe
    // can block until the other end is opened, so a check that comes too late could hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    {
        const TPipeGuard guard({{journal, QStringLiteral("Pipe"), S_IFIFO}});
        // A try block instead of EXPECT_THROW, because the message is examined as well: it must
        // name the journal beside the real file and say what was found there.
        try {
            p->WriteToBriefcase(link, 2);
            ADD_FAILURE() << "written beside a pipe";
        } catch (const EFieldBookError& e) {
            EXPECT_TRUE(e.Message().contains(journal)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("benannte Pipe"))) << e.Message().toStdString();
        }
        EXPECT_FALSE(guard.Fired()) << "the journal beside the book was opened as a pipe";
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The pipe must still be there and still be a pipe, so the refused write has neither removed
    // nor replaced it.
    EXPECT_EQ(FileTypeOf(journal), mode_t(S_IFIFO));
}

// The file exists and has content, but it is no database. Writing the project reports this by
// false and a message, reading by an exception, and the project's key stays at -1.
TEST_F(FieldBook, AFileThatIsNoDatabaseTakesNoProjectRow) {
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    TProject project;
    QString why;
    EXPECT_FALSE(project.WriteToBriefcase(db, &why));
    EXPECT_EQ(project.bcProjectID(), -1);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_THROW(ReadFieldBookEntries(db), EFieldBookError);
}

TEST_F(FieldBook, AForeignFileInWriteAheadModeIsLookedAtWithoutAFileBesideIt) {
    // a file in write-ahead mode, written and closed by its own program
    auto makeWal = [](const QString& File, const QStringList& Statements) {
        const QString name = QStringLiteral("wal-%1").arg(File);
        {
            // The inner block ends the query and the database object before removeDatabase, which
            // Qt requires to be called when nothing uses the named connection any more.
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            d.setDatabaseName(File);
            ASSERT_TRUE(d.open());
            QSqlQuery q(d);
            // SQLite records this mode in the file itself, so whoever opens it next finds it in
            // write-ahead mode without asking for it.
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
            for (const QString& s : Statements) ASSERT_TRUE(q.exec(s)) << s.toStdString();
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    auto beside = [](const QString& File) {
        return QFile::exists(File + QStringLiteral("-wal")) || QFile::exists(File + QStringLiteral("-shm"));
    };
    const QString foreign = dir.filePath(QStringLiteral("fremd.sqlite"));
    makeWal(foreign, {QStringLiteral("CREATE TABLE messwerte (id INTEGER, wert REAL)"),
                      QStringLiteral("INSERT INTO messwerte VALUES (1, 2.5)")});
    // The last connection to close normally clears both side files away. This is made sure of
    // first, since otherwise the later check could not tell who left them.
    ASSERT_FALSE(beside(foreign));
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    EXPECT_THROW(ReadFieldBookEntries(foreign), EFieldBookError);
    TProject project;
    EXPECT_FALSE(project.WriteToBriefcase(foreign));
    auto p = sampleBorehole();
    EXPECT_FALSE(project.SendToBriefcase(foreign, *p));
    EXPECT_FALSE(beside(foreign));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // a field book in that mode is read the same way, leaving nothing beside it
    {
        // Opening and closing once is enough to create the tables that the statements below fill.
        TFieldBookConnection c(db);
    }
    makeWal(db, {QStringLiteral("INSERT INTO project (id, name) VALUES (1, 'Feld')"),
                 QStringLiteral("INSERT INTO borehole (id, ProjectID, name, drilltype) VALUES (1, 1, 'B 1', 0)")});
    ASSERT_FALSE(beside(db));
    const std::vector<TFieldBookEntry> entries = ReadFieldBookEntries(db);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Name, QStringLiteral("B 1"));
    EXPECT_FALSE(beside(db));
}

// Unknown kinds are treated by level: a bad symbol row costs only that symbol, a bad borehole type
// refuses the whole borehole. Both ends are tried, with 12 and 42 above the known range and -1
// below it.
TEST_F(FieldBook, RowsOfUnknownKindsAreSkippedWithAMessage) {
    exec(QStringLiteral("INSERT INTO borehole (id, ProjectID, name, drilltype) VALUES (1, 1, 'B 1', 3), "
                        "(2, 1, 'B 2', 12), (3, 1, 'B 3', -1)"));
    exec(QStringLiteral("INSERT INTO symbols (boreholeid, depth, classindex, typeindex) VALUES "
                        "(1, 1.5, 42, 0), (1, 2.0, 1, 0), (1, 2.5, -1, 0)"));
    auto good = newBorehole();
    QStringList messages;
    ASSERT_TRUE(good->ReadFromBriefcase(db, 1, &messages));
    EXPECT_EQ(good->BoreholeType(), btBP);
    ASSERT_EQ(good->SymbolCount(), 1);
    EXPECT_EQ(good->SpSymbols()->ItemAs<TDrawItem>(0)->ClassID(), ssSample);
    // One message each for class 42 and class -1; the row between them is read as a sample, so
    // skipping does not end the loop over the rows.
    EXPECT_EQ(messages.size(), 2);
    for (int id : {2, 3}) {
        auto bad = newBorehole();
        QStringList m;
        EXPECT_FALSE(bad->ReadFromBriefcase(db, id, &m));
        EXPECT_EQ(m.size(), 1);
        // The name is still that of a new borehole, so the type is judged before anything of the
        // row is taken over.
        EXPECT_EQ(bad->Name(), newBorehole()->Name());
    }
}

TEST_F(FieldBook, LayerPatternsFromTheDescriptionWhenTheRowHasNone) {
    CreateDescription = true;
    exec(QStringLiteral("INSERT INTO borehole (id, ProjectID, name, drilltype) VALUES (1, 1, 'B 1', 0)"));
    // The first row has no pattern ids, so they must come from its description. The second has 7
    // in df1, which wins over its 'S'. The first text is bound because its apostrophe would end an
    // SQL literal.
    exec(QStringLiteral("INSERT INTO layer (boreholeid, depth, description, df1, df2, mf1, mf2) VALUES "
                        "(1, 1.0, ?, 0, 0, 0, 0), (1, 2.0, 'S', 7, 0, 0, 0)"),
         {QStringLiteral("S, u', g#; T")});
    auto p = newBorehole();
    ASSERT_TRUE(p->ReadFromBriefcase(db, 1));
    // The switch is global, and reading has to leave it as it was found.
    EXPECT_TRUE(CreateDescription);
    ASSERT_EQ(p->NumLayers(), 2);
    // From "S, u', g#; T" the S becomes the first main pattern and u and g the two secondary ones;
    // the marks behind the letters do not hinder the lookup.
    EXPECT_EQ(p->Layer(0)->HBA1(), idOf("S"));
    EXPECT_EQ(p->Layer(0)->NBA1(), idOf("u"));
    EXPECT_EQ(p->Layer(0)->NBA2(), idOf("g"));
    EXPECT_EQ(p->Layer(0)->Name(), QStringLiteral("S, u', g#; T")); // the description is kept
    EXPECT_EQ(p->Layer(1)->HBA1(), 7);
    // The row has no second depth. It is filled from the layer above, which lies at 1.0.
    EXPECT_DOUBLE_EQ(p->Layer(1)->SndDepth(), 1.0);

    // d1 and d2 are the main patterns, m1 and m2 the secondary ones, given as shortcuts and turned
    // into ids by idOf. An empty string stands for no pattern.
    struct Case {
        const char* text;
        const char* d1;
        const char* d2;
        const char* m1;
        const char* m2;
    };
    const Case cases[] = {
        {"G, S, T", "G", "S", "", ""},      // more than two main forms keep the first two
        {"S-G", "S", "G", "", ""},          // "-" splits as "," does
        {"S\nT, G", "S", "", "", ""},       // only the first line
        {"u, s, g, t", "", "", "u", "s"},   // more than two secondary forms
        {"Xyz, S", "S", "", "", ""},        // unknown pieces are passed over
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -5 shows that all four results are written, even for the empty text; one
        // left alone would keep the -5 and differ from the id expected.
        int32_t d1 = -5, d2 = -5, m1 = -5, m2 = -5;
        TProfil::ParseStrToGraphSymbol(QString::fromLatin1(c.text), d1, d2, m1, m2, lib.get());
        EXPECT_EQ(d1, idOf(c.d1));
        EXPECT_EQ(d2, idOf(c.d2));
        EXPECT_EQ(m1, idOf(c.m1));
        EXPECT_EQ(m2, idOf(c.m2));
    }
}

} // namespace
} // namespace kv::test
