#pragma once
// One separator of the abbreviation parser: where a description is split and what stands for the
// separator in the expanded text.
//
// Record ("TBreaker"): Replacement (UTF-16 string), Separator (UTF-16 string), IsAfterwards (1 byte).

#include "core/foundation/object.h"
#include "platform/rtl/stream.h"

#include <QString>

namespace kv {

class TStringList;

class TBreaker : public TObject {
    KV_CLASS(TBreaker)
public:
    explicit TBreaker(TBlank);
    TBreaker(const QString& ASeparator, const QString& AReplacement, bool Afterwards);

    const QString& Replacement() const { return FReplacement; }
    void SetReplacement(const QString& Value) { FReplacement = Value; }
    const QString& Separator() const { return FSeparator; }
    void SetSeparator(const QString& Value) { FSeparator = Value; }
    /// True: the replacement follows the piece before the separator; false: it goes in front of it.
    bool IsAfterwards() const { return FIsAfterwards; }
    void SetIsAfterwards(bool Value) { FIsAfterwards = Value; }

    void Store(TStream& S);
    /// Both strings are always read as UTF-16.
    void Load(TStream& S);
    /// The separator dialog; true when confirmed.
    bool Edit();

    /// Splits BaseString at every occurrence of Separator (literal, case-sensitive) and appends the
    /// pieces to StringList, each with this breaker as object, the last one with EndBreaker. An empty
    /// separator splits nothing.
    TStringList& BreakApart(const QString& BaseString, TBreaker* EndBreaker, TStringList& StringList);
    /// "\"<separator>\" wird ersetzt durch \"<replacement>\"" and " und davor gesetzt" when the
    /// replacement goes in front.
    QString Description() const;

    void DumpFields(TObjectDumper& D) const override;

private:
    QString FReplacement;
    QString FSeparator;
    bool FIsAfterwards = false;
};

} // namespace kv
