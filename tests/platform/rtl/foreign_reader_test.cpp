// The foreign readers' program kept apart: its records read back exactly or refused whole, and
// whatever becomes of the program (a crash, a hang, a flood of output, a refusal, nothing at all) ends
// in a reason in German, never in a fault of this program.
#include "platform/rtl/foreign_reader.h"
#include "support/test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>

using namespace kv;

namespace {

/// The reader program replaced by a shell script for the test's life (its arguments: kind and name).
struct TScriptReader {
    explicit TScriptReader(const QString& Script, const TForeignReaderLimits& Limits = {}) {
        SetForeignReaderProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), Script, QStringLiteral("sh")},
                                Limits);
    }
    ~TScriptReader() { SetForeignReaderProgram(QString()); }
};

} // namespace

TEST(ForeignReader, RecordsGoBackAndForthExactlyAndMalformedOnesAreRefusedWhole) {
    const QList<QStringList> records{{QStringLiteral("row"), QStringLiteral("a\tb"), QString(), QStringLiteral("x\\ny\r\nz")},
                                     {QStringLiteral("row")},
                                     {QStringLiteral("Grün ÄÖÜ €")}};
    QByteArray text;
    for (const QStringList& r : records) text += ForeignRecord(r);
    QList<QStringList> back;
    ASSERT_TRUE(ParseForeignRecords(text + "end\n", back));
    EXPECT_EQ(back, records);

    for (const QByteArray& bad : {text, text + "end", text + "end\nrow\n", QByteArray("row\\q\nend\n"),
                                  QByteArray("row\\\nend\n"), QByteArray()}) {
        SCOPED_TRACE(bad.toStdString());
        QString why;
        EXPECT_FALSE(ParseForeignRecords(bad, back, &why));
        EXPECT_TRUE(back.isEmpty());
        EXPECT_EQ(why, QStringLiteral("Das Leseprogramm gab keine lesbaren Daten zurück."));
    }
}

TEST(ForeignReader, WhateverBecomesOfTheReaderEndsInAReason) {
    TForeignReaderLimits quick;
    quick.Seconds = 2;
    quick.OutputBytes = 1 << 20;
    struct Case {
        const char* What;
        const char* Script;
        bool Ok;
        bool Refused;
        const char* Problem; // a part of the reason
    } cases[] = {
        {"records", "cat >/dev/null; printf 'row\\t%s\\tb\\nend\\n' \"$2\"", true, false, ""},
        {"a crash", "cat >/dev/null; kill -SEGV $$", false, false, "abgebrochen"},
        {"an abort after half the records", "printf 'row\\tx\\n'; kill -ABRT $$", false, false, "abgebrochen"},
        {"a hang", "exec sleep 600", false, false, "länger als 2 Sekunden"},
        // (lines of 1 KB: the bound of bytes is reached long before the bound of time, however loaded
        // the machine)
        {"a flood", "exec yes \"row$(printf '%01000d' 0)\"", false, false, "mehr als 1 MB"},
        {"a failure without a word", "exit 3", false, false, "abgebrochen"},
        {"records without their end", "printf 'row\\tx\\n'", false, false, "keine lesbaren Daten"},
        {"a refusal", "printf 'error\\tDie Datei ist keine Mappe.\\n'; exit 2", false, true, "Die Datei ist keine Mappe."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TScriptReader reader(QString::fromUtf8(c.Script), quick);
        const TForeignReading r = RunForeignReader(QStringLiteral("xls"), QByteArray(100000, 'x'), QStringLiteral("a.xls"));
        EXPECT_EQ(r.Ok, c.Ok) << r.Problem.toStdString();
        EXPECT_EQ(r.Refused, c.Refused);
        EXPECT_TRUE(r.Problem.contains(QString::fromUtf8(c.Problem))) << r.Problem.toStdString();
        if (c.Ok) EXPECT_EQ(r.Records, (QList<QStringList>{{QStringLiteral("row"), QStringLiteral("a.xls"), QStringLiteral("b")}}));
        else EXPECT_TRUE(r.Records.isEmpty());
    }
    {
        SetForeignReaderProgram(QStringLiteral("/nonexistent/kvreader"));
        const TForeignReading r = RunForeignReader(QStringLiteral("xls"), QByteArray(), QStringLiteral("a.xls"));
        SetForeignReaderProgram(QString());
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Problem.contains(QStringLiteral("fehlt oder lässt sich nicht starten"))) << r.Problem.toStdString();
    }
}

TEST(ForeignReader, TheReaderProgramIsFoundAndRefusesWhatItDoesNotKnow) {
    // no program of its own beside the test: the build folder's
    EXPECT_TRUE(ForeignReaderProgram().endsWith(QStringLiteral("/kvreader")));
    const TForeignReading r = RunForeignReader(QStringLiteral("gif"), QByteArray("GIF89a"), QStringLiteral("a.gif"));
    EXPECT_TRUE(r.Refused);
    EXPECT_EQ(r.Problem, QStringLiteral("Unbekannte Art von Datei: gif"));
}

TEST(ForeignReader, AReaderEndedByItsProcessorTimeSaysSoAndACrashStaysACrash) {
    TForeignReaderLimits roomy;
    roomy.Seconds = 120; // the wall time is not what ends it
    struct Case {
        const char* What;
        const char* Script;
        const char* Problem;
        const char* NotSaid;
    } cases[] = {
        {"its processor time used up", "cat >/dev/null; ulimit -S -t 1; while :; do :; done", "Rechenzeit von 120 Sekunden",
         "abgebrochen"},
        {"a crash", "cat >/dev/null; kill -SEGV $$", "abgebrochen", "Rechenzeit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TScriptReader reader(QString::fromUtf8(c.Script), roomy);
        const TForeignReading r = RunForeignReader(QStringLiteral("xls"), QByteArray(100, 'x'), QStringLiteral("a.xls"));
        EXPECT_FALSE(r.Ok);
        EXPECT_FALSE(r.Refused);
        EXPECT_TRUE(r.Problem.contains(QString::fromUtf8(c.Problem))) << r.Problem.toStdString();
        EXPECT_FALSE(r.Problem.contains(QString::fromUtf8(c.NotSaid))) << r.Problem.toStdString();
    }
}

TEST(ForeignReader, RecordsThatHoldMoreHereThanTheirBoundAreRefusedThoughTheirBytesAreFew) {
    // 900 records of 1,001 empty fields: under 1 MB of bytes, but about 20 MB as records here
    TForeignReaderLimits limits;
    limits.OutputBytes = 1 << 20;
    limits.RecordMemoryBytes = 4 << 20;
    const char* script = "cat >/dev/null; t=$(printf '%1000s' '' | tr ' ' '\\t'); i=0; "
                         "while [ $i -lt 900 ]; do printf 'row%s\\n' \"$t\"; i=$((i+1)); done; echo end";
    {
        const TScriptReader reader(QString::fromUtf8(script), limits);
        const TForeignReading r = RunForeignReader(QStringLiteral("xls"), QByteArray(), QStringLiteral("a.xls"));
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Records.isEmpty());
        EXPECT_TRUE(r.Problem.contains(QStringLiteral("mehr als 4 MB Speicher"))) << r.Problem.toStdString();
    }
    // the same records within a bound that holds them are read whole, and counted as the bound counts
    limits.RecordMemoryBytes = 64 << 20;
    const TScriptReader reader(QString::fromUtf8(script), limits);
    const TForeignReading r = RunForeignReader(QStringLiteral("xls"), QByteArray(), QStringLiteral("a.xls"));
    ASSERT_TRUE(r.Ok) << r.Problem.toStdString();
    ASSERT_EQ(r.Records.size(), 900);
    EXPECT_EQ(r.Records[0].size(), 1001);
    EXPECT_GT(ForeignRecordsMemory(r.Records), 4 << 20);
}

TEST(ForeignReader, ASinkTakesTheRecordsAsTheyComeAndMayStopTheReader) {
    TForeignReaderLimits quick;
    quick.Seconds = 60;
    struct Case {
        const char* What;
        const char* Script;
        int StopAt; // the record the sink refuses (0: none)
        bool Ok;
        bool Refused;
        int Taken;
        const char* Problem;
    } cases[] = {
        {"records", "cat >/dev/null; printf 'row\\t1\\nrow\\t2\\nrow\\t3\\nend\\n'", 0, true, false, 3, ""},
        // stopped at once, long before the reader's time or bytes run out
        {"an endless flood stopped by the sink", "exec yes row", 5, false, false, 5, "genug"},
        {"a refusal, not handed on", "printf 'error\\tDie Datei ist kein Bild.\\n'; exit 2", 0, false, true, 0,
         "Die Datei ist kein Bild."},
        {"a crash after records taken", "cat >/dev/null; printf 'row\\t1\\n'; kill -SEGV $$", 0, false, false, 1,
         "abgebrochen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TScriptReader reader(QString::fromUtf8(c.Script), quick);
        int taken = 0;
        const TForeignReading r =
            RunForeignReader(QStringLiteral("tiff"), QByteArray(1000, 'x'), QStringLiteral("a.tif"),
                             [&](const QStringList& Record, QString& Why) {
                                 EXPECT_EQ(Record.value(0), QStringLiteral("row"));
                                 if (++taken == c.StopAt) {
                                     Why = QStringLiteral("genug");
                                     return false;
                                 }
                                 return true;
                             });
        EXPECT_EQ(r.Ok, c.Ok) << r.Problem.toStdString();
        EXPECT_EQ(r.Refused, c.Refused);
        EXPECT_EQ(taken, c.Taken);
        EXPECT_TRUE(r.Records.isEmpty());
        EXPECT_TRUE(r.Problem.contains(QString::fromUtf8(c.Problem))) << r.Problem.toStdString();
    }
}

#ifdef KV_READER_SANITIZED
// Under the address sanitizer the reader program has no address-space bound: the sanitizer bounds its
// memory in use and each allocation instead (an option only the fuzzer knows bounded nothing).
TEST(ForeignReader, TheSanitizedReaderIsBoundInMemory) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString options = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), (options.isEmpty() ? QString() : options + u':') + QStringLiteral("help=1"));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(ForeignReaderProgram(), {});
    ASSERT_TRUE(test::WaitForProgram(p, 60000));
    const QString help = QString::fromUtf8(p.readAllStandardError());
    const int64_t bound = TForeignReaderLimits{}.MemoryBytes >> 20;
    for (const char* flag : {"hard_rss_limit_mb", "max_allocation_size_mb"}) {
        SCOPED_TRACE(flag);
        const QRegularExpression value(QStringLiteral("\\t%1\\n[^\\n]*\\(Current Value: ([^)]*)\\)").arg(QLatin1String(flag)));
        const QRegularExpressionMatch m = value.match(help);
        ASSERT_TRUE(m.hasMatch()) << help.left(400).toStdString();
        bool ok = false;
        const int64_t mb = m.captured(1).toLongLong(&ok, 0);
        ASSERT_TRUE(ok) << m.captured(1).toStdString();
        EXPECT_GT(mb, 0);
        EXPECT_LE(mb, bound);
    }
}
#endif
