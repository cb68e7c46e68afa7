#include "platform/rtl/foreign_reader.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <new>

namespace kv {

namespace {

constexpr char kProgramName[] = "kvreader";
/// The decimal separator the program shows, handed to the reader for the numbers of tables.
constexpr char kDecimalVariable[] = "KV_READER_DECIMAL_SEPARATOR";
constexpr int kRefusedExit = 2;

struct TSubstitute {
    QString Program;
    QStringList Arguments;
    TForeignReaderLimits Limits;
};
TSubstitute& substitute() {
    static TSubstitute s;
    return s;
}

QString crashText() {
    return QStringLiteral("Das Leseprogramm ist beim Lesen abgebrochen; die Datei ist vermutlich beschädigt.");
}

QString cpuTimeText(int Seconds) {
    return QStringLiteral("Das Leseprogramm hat die erlaubte Rechenzeit von %1 Sekunden aufgebraucht, ohne mit "
                          "der Datei fertig zu werden; sie wird nicht gelesen.")
        .arg(Seconds);
}

QString memoryText(int64_t Bytes) {
    return QStringLiteral("Zum Lesen der Datei reicht der erlaubte Speicher nicht (%1 MB).").arg(Bytes >> 20);
}

bool special(char C) {
    return C == '\\' || C == '\t' || C == '\n' || C == '\r';
}

QByteArray escaped(const QString& Field) {
    const QByteArray utf8 = Field.toUtf8();
    // most fields (a picture's rows all) hold nothing to escape
    if (std::none_of(utf8.cbegin(), utf8.cend(), special)) return utf8;
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

bool unescaped(QByteArrayView Field, QString& Text) {
    if (Field.indexOf('\\') < 0) {
        Text = QString::fromUtf8(Field);
        return true;
    }
    QByteArray out;
    out.reserve(Field.size());
    for (qsizetype i = 0; i < Field.size(); ++i) {
        const char c = Field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= Field.size()) return false;
        switch (Field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    Text = QString::fromUtf8(out);
    return true;
}

bool writeAll(int Fd, const QByteArray& Bytes) {
    qsizetype done = 0;
    while (done < Bytes.size()) {
        const ssize_t n = ::write(Fd, Bytes.constData() + done, size_t(Bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

[[noreturn]] void finish(const QByteArray& Out, int Code) {
    const bool written = writeAll(STDOUT_FILENO, Out);
    // no exit handlers: nothing of the libraries' state is worth tidying, and a leak report of theirs
    // would turn a sound reading into a failed one
    ::_exit(written ? Code : 1);
}

void bound(int Resource, rlim_t Value, rlim_t Hard = RLIM_INFINITY) {
    struct rlimit l;
    l.rlim_cur = Value;
    l.rlim_max = Hard == RLIM_INFINITY ? Value : Hard;
    setrlimit(Resource, &l);
}

QString malformedText() {
    return QStringLiteral("Das Leseprogramm gab keine lesbaren Daten zurück.");
}

/// What a record and a field hold here beside their characters: a record its place in the list of
/// records (which may be twice as long as it is full) and its list's header, a field its place in its
/// record and, when it has characters, its own header.
constexpr int64_t kRecordCost = 2 * int64_t(sizeof(QStringList)) + 32;
constexpr int64_t kFieldCost = int64_t(sizeof(QString));
int64_t fieldCost(const QString& Field) {
    return kFieldCost + (Field.isEmpty() ? 0 : 32 + 2 * int64_t(Field.size()));
}

/// The records of a reader's output taken as its bytes come: every finished line becomes a record at
/// once, only an unfinished one is kept as bytes; Memory counts what the records hold. With a sink,
/// records go to it instead (but a refusal's, which is kept); SinkStopped when it refused one.
class TRecordReceiver {
public:
    explicit TRecordReceiver(const TForeignRecordSink* Sink = nullptr) : FSink(Sink) {}

    QList<QStringList> Records;
    int64_t Memory = 0;
    bool Ended = false;
    bool SinkStopped = false;
    QString SinkProblem;

    /// Takes the next bytes; false when they break the form (anything after "end", a bad escape).
    bool Take(QByteArrayView Bytes) {
        if (FBroken) return false;
        qsizetype at = 0;
        if (!FPending.isEmpty()) {
            const qsizetype eol = Bytes.indexOf('\n');
            if (eol < 0) {
                FPending.append(Bytes);
                return true;
            }
            FPending.append(Bytes.first(eol));
            const QByteArray line = std::move(FPending);
            FPending.clear();
            if (!takeLine(line)) return false;
            at = eol + 1;
        }
        while (at < Bytes.size()) {
            const qsizetype eol = Bytes.indexOf('\n', at);
            if (eol < 0) {
                FPending = Bytes.sliced(at).toByteArray();
                break;
            }
            if (!takeLine(Bytes.sliced(at, eol - at))) return false;
            at = eol + 1;
        }
        return true;
    }
    /// The output is whole: true when it ended with "end" and nothing after it.
    bool Finish() const { return !FBroken && Ended && FPending.isEmpty(); }
    /// The output ended without "end": its bytes after the last whole line.
    bool Unfinished() const { return !FPending.isEmpty(); }

private:
    bool takeLine(QByteArrayView Line) {
        if (Ended) return broken(); // nothing may follow the end
        if (Line == "end") {
            Ended = true;
            return true;
        }
        QStringList fields;
        fields.reserve(Line.count('\t') + 1);
        qsizetype from = 0;
        int64_t memory = kRecordCost;
        for (;;) {
            const qsizetype tab = Line.indexOf('\t', from);
            QString field;
            if (!unescaped(Line.sliced(from, (tab < 0 ? Line.size() : tab) - from), field))
                return broken();
            memory += fieldCost(field);
            fields << std::move(field);
            if (tab < 0) break;
            from = tab + 1;
        }
        const bool refusal = fields.size() == 2 && fields[0] == QLatin1String("error");
        if (FSink && !refusal) {
            if ((*FSink)(fields, SinkProblem)) return true;
            SinkStopped = true;
            FBroken = true;
            return false;
        }
        Memory += memory;
        Records << std::move(fields);
        return true;
    }

    bool broken() {
        FBroken = true;
        return false;
    }

    const TForeignRecordSink* FSink;
    QByteArray FPending;
    bool FBroken = false;
};

} // namespace

QByteArray ForeignRecord(const QStringList& Fields) {
    QByteArray line;
    for (qsizetype i = 0; i < Fields.size(); ++i) {
        if (i > 0) line += '\t';
        line += escaped(Fields[i]);
    }
    return line + '\n';
}

bool ParseForeignRecords(const QByteArray& Text, QList<QStringList>& Records, QString* Why) {
    TRecordReceiver receiver;
    const bool ok = receiver.Take(Text) && receiver.Finish();
    Records = ok ? std::move(receiver.Records) : QList<QStringList>();
    if (!ok && Why) *Why = malformedText();
    return ok;
}

int64_t ForeignRecordsMemory(const QList<QStringList>& Records) {
    int64_t bytes = 0;
    for (const QStringList& r : Records) {
        bytes += kRecordCost;
        for (const QString& f : r) bytes += fieldCost(f);
    }
    return bytes;
}

QString ForeignReaderProgram() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kProgramName));
    if (QCoreApplication::instance() && QFileInfo(beside).isExecutable()) return beside;
    return QStringLiteral(KV_READER_BUILD_PATH);
}

void SetForeignReaderProgram(const QString& Program, const QStringList& Arguments,
                             const TForeignReaderLimits& Limits) {
    substitute() = TSubstitute{Program, Arguments, Program.isEmpty() ? TForeignReaderLimits{} : Limits};
}

TForeignReading RunForeignReader(const QString& Kind, const QByteArray& Bytes, const QString& Name) {
    return RunForeignReader(Kind, Bytes, Name, TForeignRecordSink());
}

TForeignReading RunForeignReader(const QString& Kind, const QByteArray& Bytes, const QString& Name,
                                 const TForeignRecordSink& Sink) {
    const TSubstitute& sub = substitute();
    const TForeignReaderLimits& limits = sub.Limits;
    TForeignReading result;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setProgram(sub.Program.isEmpty() ? ForeignReaderProgram() : sub.Program);
    p.setArguments(sub.Arguments + QStringList{Kind, Name});
    // the numbers of a table come back with the separator this program shows, not the reader's locale's
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDecimalVariable), QString(DefaultFormatSettings().DecimalSeparator));
    p.setProcessEnvironment(env);
    p.start();
    if (!p.waitForStarted(limits.Seconds * 1000)) {
        result.Problem = QStringLiteral("Das Leseprogramm \"%1\" fehlt oder lässt sich nicht starten.")
                             .arg(QLatin1String(kProgramName));
        return result;
    }
    p.write(Bytes);
    p.closeWriteChannel();
    // the records are taken as the lines come, within the reader's time: what is kept here grows with
    // the records, never with a copy of all its bytes
    TRecordReceiver receiver(Sink ? &Sink : nullptr);
    int64_t taken = 0;
    bool malformed = false;
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = qint64(limits.Seconds) * 1000;
    auto stop = [&](const QString& Why) {
        p.kill();
        p.waitForFinished(-1);
        result.Problem = Why;
        return result;
    };
    auto tooLong = [&] {
        return stop(QStringLiteral("Das Lesen dauerte länger als %1 Sekunden und wurde abgebrochen.").arg(limits.Seconds));
    };
    auto tooMuch = [&] {
        if (taken > limits.OutputBytes)
            return stop(QStringLiteral("Die Datei ergibt mehr Daten, als gelesen werden (mehr als %1 MB).")
                            .arg(limits.OutputBytes >> 20));
        return stop(QStringLiteral("Die Datei ergibt mehr Daten, als gelesen werden (sie brauchten mehr als "
                                   "%1 MB Speicher).")
                        .arg(limits.RecordMemoryBytes >> 20));
    };
    // false when the reader is to be stopped (too much, too long); malformed output is only noted
    auto take = [&](const QByteArray& Chunk) {
        taken += Chunk.size();
        if (taken > limits.OutputBytes) return false;
        if (!malformed && !receiver.Take(Chunk)) {
            if (receiver.SinkStopped) return false;
            malformed = true;
            receiver.Records.clear();
            receiver.Memory = 0;
        }
        return receiver.Memory <= limits.RecordMemoryBytes;
    };
    for (;;) {
        const bool running = p.state() != QProcess::NotRunning;
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0) return tooLong();
        if (running) p.waitForReadyRead(int(std::min<qint64>(left, 500)));
        const QByteArray chunk = p.readAllStandardOutput();
        if (!take(chunk)) return receiver.SinkStopped ? stop(receiver.SinkProblem) : tooMuch();
        if (!running && chunk.isEmpty()) break;
    }
    if (p.exitStatus() != QProcess::NormalExit) {
        result.Problem = p.exitCode() == SIGXCPU ? cpuTimeText(limits.Seconds) : crashText();
        return result;
    }
    if (p.exitCode() == kRefusedExit && !malformed && !receiver.Ended && !receiver.Unfinished() &&
        receiver.Records.size() == 1 && receiver.Records[0].size() == 2 &&
        receiver.Records[0][0] == QLatin1String("error")) {
        result.Refused = true;
        result.Problem = receiver.Records[0][1];
        return result;
    }
    if (p.exitCode() != 0) {
        result.Problem = crashText();
        return result;
    }
    if (malformed || !receiver.Finish()) {
        result.Problem = malformedText();
        return result;
    }
    result.Records = std::move(receiver.Records);
    result.Ok = true;
    return result;
}

int ForeignReaderMain(int argc, char** argv, const std::map<QString, TForeignParse>& Kinds,
                      const std::map<QString, TForeignStreamParse>& StreamKinds) {
    const TForeignReaderLimits limits;
    // the processor time: at the bound the reader gets SIGXCPU (told apart by the caller), a second
    // later SIGKILL
    bound(RLIMIT_CPU, rlim_t(limits.Seconds), rlim_t(limits.Seconds) + 1);
    bound(RLIMIT_CORE, 0);
#ifndef KV_READER_SANITIZED
    // the address sanitizer reserves its shadow memory beyond any such bound; it bounds allocations
    // itself (the reader's default options)
    bound(RLIMIT_AS, rlim_t(limits.MemoryBytes));
#endif
    // a record already out: a refusal now would be taken for records, so the reading fails as broken
    bool emitted = false;
    auto refuse = [&emitted](const QString& Why) {
        if (emitted) ::_exit(1);
        finish(ForeignRecord({QStringLiteral("error"), Why}), kRefusedExit);
    };
    if (argc != 3) refuse(QStringLiteral("Aufruf: kvreader ART NAME (die Datei auf der Standardeingabe)"));
    const QString decimal = qEnvironmentVariable(kDecimalVariable);
    if (decimal == QLatin1String(".") || decimal == QLatin1String(",")) {
        DefaultFormatSettings().DecimalSeparator = decimal[0];
        DefaultFormatSettings().ThousandSeparator = decimal[0] == u',' ? u'.' : u',';
    }
    const QString kind = QString::fromUtf8(argv[1]);
    const QString name = QString::fromUtf8(argv[2]);
    const auto parse = Kinds.find(kind);
    const auto stream = StreamKinds.find(kind);
    if (parse == Kinds.end() && stream == StreamKinds.end())
        refuse(QStringLiteral("Unbekannte Art von Datei: %1").arg(kind));
    try {
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) refuse(QStringLiteral("Die Datei kam nicht beim Leseprogramm an."));
            if (n == 0) break;
            bytes.append(buffer, n);
        }
        if (stream != StreamKinds.end()) {
            stream->second(bytes, name, [&emitted](const QStringList& Record) {
                emitted = true;
                if (!writeAll(STDOUT_FILENO, ForeignRecord(Record))) ::_exit(1);
            });
            finish("end\n", 0);
        }
        const QList<QStringList> records = parse->second(bytes, name);
        QByteArray out;
        for (const QStringList& r : records) out += ForeignRecord(r);
        finish(out + "end\n", 0);
    } catch (const Exception& e) {
        refuse(e.Message());
    } catch (const std::bad_alloc&) {
        refuse(memoryText(limits.MemoryBytes));
    } catch (const std::exception&) {
        refuse(crashText());
    }
    return 1;
}

} // namespace kv
