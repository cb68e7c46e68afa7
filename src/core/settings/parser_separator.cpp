/*
 * Cuts text at one separator and stores, describes and edits the separator with its replacement.
 * BreakApart only cuts and tags the pieces; the replacement is not inserted there. Store and Load
 * must keep the same field order, since the record carries no field names.
 */
#include "core/settings/parser_separator.h"

#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/editor_registry.h"

namespace kv {

TBreaker::TBreaker(TBlank) {}

TBreaker::TBreaker(const QString& ASeparator, const QString& AReplacement, bool Afterwards)
    : FReplacement(AReplacement), FSeparator(ASeparator), FIsAfterwards(Afterwards) {}

void TBreaker::Store(TStream& S) {
    WriteStr(S, FReplacement);
    WriteStr(S, FSeparator);
    S.WriteBool(FIsAfterwards);
}

void TBreaker::Load(TStream& S) {
    FReplacement = ReadUnicodeStr(S);
    FSeparator = ReadUnicodeStr(S);
    FIsAfterwards = S.ReadBool();
}

bool TBreaker::Edit() {
    return RunEditor(StaticClassName, this) == EditChanged;
}

TStringList& TBreaker::BreakApart(const QString& BaseString, TBreaker* EndBreaker, TStringList& StringList) {
    qsizetype start = 0;
    for (;;) {
        // An empty separator would match without moving start on, so the loop would never end.
        qsizetype p = FSeparator.isEmpty() ? -1 : BaseString.indexOf(FSeparator, start);
        if (p < 0) {
            StringList.AddObject(BaseString.mid(start), nullptr);
            break;
        }
        StringList.AddObject(BaseString.mid(start, p - start), this);
        start = p + FSeparator.size();
    }
    // The loop has appended at least one piece, so the index is valid. "a/b" split at "/" gives
    // "a" with this breaker and "b" with EndBreaker.
    StringList.SetObject(StringList.Count() - 1, EndBreaker);
    return StringList;
}

QString TBreaker::Description() const {
    QString s = QString("\"%1\" wird ersetzt durch \"%2\"").arg(FSeparator, FReplacement);
    if (!FIsAfterwards) s += " und davor gesetzt";
    return s;
}

void TBreaker::DumpFields(TObjectDumper& D) const {
    D.Field("Replacement", FReplacement);
    D.Field("Separator", FSeparator);
    D.Field("IsAfterwards", FIsAfterwards);
}

} // namespace kv
