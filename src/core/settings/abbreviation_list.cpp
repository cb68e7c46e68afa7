/*
 * Keeps abbreviations and their long texts as two parallel lists, with a hash from each
 * abbreviation to its position in them. Entries get in through Add, which fills all three together
 * and refuses duplicates; Translate looks a text up in the hash. Loading decodes the bytes, splits
 * them into lines and passes each pair to Add, collecting the refusals instead of stopping.
 */
#include "core/settings/abbreviation_list.h"

#include "core/settings/text_file_decoding.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/message_service.h"

#include <QFileInfo>
#include <QStringEncoder>

namespace kv {

void TWordlist::Assign(const TWordlist* Source) {
    if (!Source || Source == this) return;
    fAbk = Source->fAbk;
    fLangtext = Source->fLangtext;
    FIndex = Source->FIndex;
    FFilename = Source->FFilename;
}

void TWordlist::Add(const QString& Abk, const QString& Langtext) {
    if (FIndex.contains(Abk)) throw EListError(QString("Die Abkürzung %1 kommt bereits vor!").arg(Abk));
    // The size before the append is the new entry's position, 0 for the first, so this must come
    // before fAbk grows.
    FIndex.insert(Abk, static_cast<int>(fAbk.size()));
    fAbk.append(Abk);
    fLangtext.append(Langtext);
}

void TWordlist::SaveToStream(TStream& Stream) const {
    QString text;
    for (qsizetype i = 0; i < fAbk.size(); ++i)
        text += fAbk[i] + '\t' + fLangtext[i] + "\r\n";
    QByteArray bytes = ToWin1252(text);
    // Converting back and comparing reveals characters that Windows-1252 lacks; one of them is
    // enough to turn the whole text to UTF-8.
    if (FromWin1252(bytes) != text) {
        QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
        bytes = utf8.encode(text);
    }
    Stream.WriteBuffer(bytes.constData(), bytes.size());
}

QStringList TWordlist::LoadFromStream(TStream& Stream) {
    int64_t n = Stream.Remaining();
    Stream.CheckCount(n);
    QByteArray bytes(static_cast<qsizetype>(n), Qt::Uninitialized);
    Stream.ReadBuffer(bytes.data(), n);
    TStringList lines;
    lines.SetText(DecodeTextFile(bytes));
    QStringList problems;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& line = lines.Strings(i);
        qsizetype tab = line.indexOf('\t');
        if (tab < 0) continue;
        try {
            // "G<TAB>Kies<TAB>grob" gives "G" and "Kies<TAB>grob", as only the first TAB splits.
            Add(line.left(tab), line.mid(tab + 1));
        } catch (const EListError& e) {
            problems.append(QString("Zeile %1: %2").arg(i + 1).arg(ReasonText(e)));
        }
    }
    return problems;
}

void TWordlist::LoadFromFile(const QString& FileName) {
    // nothing at the name: nothing to load; a folder, pipe or device there is refused by the reading
    // door with what it is
    if (FileName.isEmpty() || !QFileInfo::exists(FileName)) return;
    TMemoryStream s;
    QByteArray bytes = ReadWholeFile(FileName);
    s.WriteBuffer(bytes.constData(), bytes.size());
    // Writing left the position at the end, where LoadFromStream would find nothing remaining.
    s.SetPosition(0);
    FFilename = FileName;
    QStringList problems = LoadFromStream(s);
    if (problems.isEmpty()) return;
    constexpr qsizetype shown = 10;
    QString text =
        QString("Die Datei \"%1\" mit den Abkürzungen enthält doppelte Einträge, die übergangen wurden:\n")
            .arg(FileName) +
        problems.mid(0, shown).join('\n');
    // With 13 duplicates ten lines are listed, followed by "... und 3 weitere".
    if (problems.size() > shown) text += QString("\n... und %1 weitere").arg(problems.size() - shown);
    ShowWarning(text);
}

QString TWordlist::Translate(const QString& Abk) const {
    auto it = FIndex.constFind(Abk);
    return it == FIndex.constEnd() ? Abk : fLangtext[*it];
}

void TWordlist::ClearLists() {
    fAbk.clear();
    fLangtext.clear();
    FIndex.clear();
}

} // namespace kv
