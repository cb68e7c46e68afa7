/*
 * Turns text and doubles from outside into bounded numbers under one of two policies. The refusing
 * one parses, then checks the bounds: the Try functions return false with a German reason and
 * leave Value untouched, and their throwing twins raise that reason as EConvertError. The holding
 * one moves a number into its range instead, and the forms taking a TNumberRange note each change
 * in a per-thread list. A reader empties that list with TakeHeldNotes before it starts and again
 * afterwards on the same thread, or the notes of one file end up in the report of another.
 */
#include "platform/rtl/number_input.h"
#include "platform/rtl/held_text_note.h"

#include "platform/rtl/bound_text.h"

#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/format_settings.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

// Compares code units instead of using QChar::isDigit, which also accepts the digits of other
// scripts; the parsers below rely on '0' to '9' alone.
bool isAsciiDigit(QChar C) {
    return C >= u'0' && C <= u'9';
}

/// A bound as a German user reads it: a comma before the decimals, no exponent for everyday sizes.
QString boundText(double V) {
    QString s = FloatToStrFixed(V, 0, 6, TFormatSettings::Invariant());
    // Only zeros behind a point may go: 0.500000 becomes 0.5 and 1000.000000 becomes "1000." and
    // then "1000". Without this test a text with no point, such as "1000", would shrink to "1".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A tiny negative value such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0", which
    // would puzzle a reader.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(u'.', u',');
}

} // namespace

QString BoundText(double V) {
    return boundText(V);
}

// Copies the accepted characters into n in C notation and converts only that copy, so the grammar
// is decided here and not by QLocale. "12,5" becomes "12.5"; in "1.234,5" the second mark ends the
// digit loop and the leftover ",5" fails the length test. Value is written only on success.
bool ParseNumberText(const QString& Text, double& Value) {
    const QString t = Text.trimmed();
    // sign, digits with at most one decimal mark (comma or point), an optional exponent: nothing else,
    // so that neither "inf", "nan", hexadecimal nor grouped thousands pass
    QString n;
    n.reserve(t.size());
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) n += t[i++];
    int digits = 0;
    bool mark = false;
    for (; i < t.size(); ++i) {
        if (isAsciiDigit(t[i])) {
            n += t[i];
            ++digits;
        } else if ((t[i] == u',' || t[i] == u'.') && !mark) {
            n += u'.';
            mark = true;
        } else {
            break;
        }
    }
    // Refuses the empty text, a lone sign and a lone mark, and also "e5", which has an exponent
    // but no digits before it.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        n += u'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) n += t[i++];
        int expDigits = 0;
        for (; i < t.size() && isAsciiDigit(t[i]); ++i, ++expDigits)
            n += t[i];
        // An exponent mark needs digits of its own, so "1e" and "1e-" are no numbers.
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(n, &ok);
    // The form may be right and the number still too large for a double, as with "1e400".
    if (!ok || !std::isfinite(v)) return false;
    Value = v;
    return true;
}

bool ParseWholeNumberText(const QString& Text, int64_t& Value) {
    const QString t = Text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // Steps past either sign and remembers only the minus.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    if (i == t.size()) return false;
    // saturating: a number of any length is a number, and the bounds refuse it
    uint64_t v = 0;
    // The magnitude is gathered unsigned because the negative side reaches one further:
    // 9223372036854775808 is allowed after a minus, 9223372036854775807 otherwise.
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1u : 0u);
    for (; i < t.size(); ++i) {
        if (!isAsciiDigit(t[i])) return false;
        const unsigned d = unsigned(t[i].unicode() - u'0');
        // Tests before multiplying, so nothing wraps. With the positive limit and v =
        // 922337203685477580, a next digit 7 gives exactly the limit, while an 8 exceeds it and
        // saturates. Once at the limit, v stays there for all further digits.
        v = v > (limit - d) / 10 ? limit : v * 10 + d;
    }
    // The lowest int64 has no positive counterpart, so its magnitude cannot be cast and negated
    // like the others.
    Value = negative ? (v == limit ? std::numeric_limits<int64_t>::min() : -int64_t(v)) : int64_t(v);
    return true;
}

QString NotANumberMessage(const QString& Field, const QString& Text) {
    // Both texts go into one arg call, which fills the markers in a single pass; a "%2" typed by
    // the user is then shown as typed and not replaced by the field name.
    return QStringLiteral("\"%1\" ist keine gültige Zahl für \"%2\".").arg(Text.trimmed(), Field);
}

QString NotAWholeNumberMessage(const QString& Field, const QString& Text) {
    return QStringLiteral("\"%1\" ist keine gültige ganze Zahl für \"%2\".").arg(Text.trimmed(), Field);
}

QString NumberRangeMessage(const QString& Field, double Min, double Max) {
    return QStringLiteral("Der Wert für \"%1\" muss zwischen %2 und %3 liegen.")
        .arg(Field, boundText(Min), boundText(Max));
}

bool CheckNumber(double Value, const QString& Field, double Min, double Max, QString* Error) {
    // The bounds themselves are allowed. Error is left alone on success, so a caller must go by
    // the result and not by whether the text is empty.
    if (std::isfinite(Value) && Value >= Min && Value <= Max) return true;
    if (Error) *Error = NumberRangeMessage(Field, Min, Max);
    return false;
}

double NumberInBounds(double Value, const QString& Field, double Min, double Max) {
    QString why;
    if (!CheckNumber(Value, Field, Min, Max, &why)) throw EConvertError(why);
    return Value;
}

bool TryNumberFromText(const QString& Text, const QString& Field, double Min, double Max, double& Value,
                       QString* Error) {
    double v = 0;
    if (!ParseNumberText(Text, v)) {
        if (Error) *Error = NotANumberMessage(Field, Text);
        return false;
    }
    if (!CheckNumber(v, Field, Min, Max, Error)) return false;
    Value = v;
    return true;
}

double NumberFromText(const QString& Text, const QString& Field, double Min, double Max) {
    double v = 0;
    QString why;
    if (!TryNumberFromText(Text, Field, Min, Max, v, &why)) throw EConvertError(why);
    return v;
}

bool TryWholeNumberFromText(const QString& Text, const QString& Field, int32_t Min, int32_t Max,
                            int32_t& Value, QString* Error) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Text, v)) {
        if (Error) *Error = NotAWholeNumberMessage(Field, Text);
        return false;
    }
    // The comparison is done in 64 bits, so a saturated parse result lies outside any int32 bounds
    // and the cast below cannot lose digits.
    if (v < Min || v > Max) {
        if (Error) *Error = NumberRangeMessage(Field, Min, Max);
        return false;
    }
    Value = static_cast<int32_t>(v);
    return true;
}

int32_t WholeNumberFromText(const QString& Text, const QString& Field, int32_t Min, int32_t Max) {
    int32_t v = 0;
    QString why;
    if (!TryWholeNumberFromText(Text, Field, Min, Max, v, &why)) throw EConvertError(why);
    return v;
}

bool TryWholeNumber(double Number, const QString& Field, int32_t Min, int32_t Max, int32_t& Value,
                    QString* Error) {
    if (!std::isfinite(Number)) {
        if (Error) *Error = NumberRangeMessage(Field, Min, Max);
        return false;
    }
    // Rounding comes before the bounds check, so with Max = 10 the value 10.4 passes as 10, while
    // 10.6 becomes 11 and is refused. The overload for a TNumberRange refuses both, because it
    // takes no fractions.
    const int64_t r = Round(Number);
    if (r < Min || r > Max) {
        if (Error) *Error = NumberRangeMessage(Field, Min, Max);
        return false;
    }
    Value = static_cast<int32_t>(r);
    return true;
}

int32_t WholeNumber(double Number, const QString& Field, int32_t Min, int32_t Max) {
    int32_t v = 0;
    QString why;
    if (!TryWholeNumber(Number, Field, Min, Max, v, &why)) throw EConvertError(why);
    return v;
}

// Held tells only of NaN and of values beyond the bounds: 2.4 becomes 2 with Held false. Default
// is returned as given, without being held to Min and Max, and no note is written.
int32_t HeldWholeNumber(double Number, int32_t Min, int32_t Max, int32_t Default, bool* Held) {
    if (std::isnan(Number)) {
        if (Held) *Held = true;
        return Default;
    }
    const int64_t r = Round(Number); // saturates, infinities too
    if (Held) *Held = r < Min || r > Max;
    return static_cast<int32_t>(std::clamp<int64_t>(r, Min, Max));
}

// --- declared ranges ---

bool TNumberRange::Contains(double V) const {
    // Written as a negation because every comparison with NaN is false; testing V < Min || V > Max
    // would let NaN through.
    if (!(V >= Min && V <= Max)) return false; // NaN too
    return !Whole || V == std::nearbyint(V);
}

int32_t TNumberRange::MinWhole() const {
    // Rounds inward, so that no whole number outside the range is admitted: bounds of 0.5 and 3.7
    // give 1 here and 3 in MaxWhole.
    return HeldWholeNumber(std::ceil(Min), INT32_MIN, INT32_MAX);
}

int32_t TNumberRange::MaxWhole() const {
    return HeldWholeNumber(std::floor(Max), INT32_MIN, INT32_MAX);
}

QString NumberRangeMessage(const TNumberRange& Range) {
    const QString text = QStringLiteral("Der Wert für \"%1\" muss zwischen %2 und %3 liegen")
                             .arg(Range.Name(), boundText(Range.Min), boundText(Range.Max));
    const QString unit = QString::fromUtf8(Range.Unit);
    return unit.isEmpty() ? text + u'.' : text + QStringLiteral(" (in %1).").arg(unit);
}

bool CheckNumber(double Value, const TNumberRange& Range, QString* Error) {
    if (Range.Contains(Value)) return true;
    if (Error) *Error = NumberRangeMessage(Range);
    return false;
}

double NumberInBounds(double Value, const TNumberRange& Range) {
    QString why;
    if (!CheckNumber(Value, Range, &why)) throw EConvertError(why);
    return Value;
}

bool TryNumberFromText(const QString& Text, const TNumberRange& Range, double& Value, QString* Error) {
    // A whole range uses the stricter text form, which knows no mark and no exponent: "3,0" and
    // "1e3" are refused here although they are whole in value. The int32 result always fits the
    // double exactly.
    if (Range.Whole) {
        int32_t v = 0;
        if (!TryWholeNumberFromText(Text, Range, v, Error)) return false;
        Value = v;
        return true;
    }
    double v = 0;
    if (!ParseNumberText(Text, v)) {
        if (Error) *Error = NotANumberMessage(Range.Name(), Text);
        return false;
    }
    if (!CheckNumber(v, Range, Error)) return false;
    Value = v;
    return true;
}

double NumberFromText(const QString& Text, const TNumberRange& Range) {
    double v = 0;
    QString why;
    if (!TryNumberFromText(Text, Range, v, &why)) throw EConvertError(why);
    return v;
}

bool TryWholeNumberFromText(const QString& Text, const TNumberRange& Range, int32_t& Value, QString* Error) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Text, v)) {
        if (Error) *Error = NotAWholeNumberMessage(Range.Name(), Text);
        return false;
    }
    // Compares with the inward-rounded bounds, while the message shows the declared ones.
    if (v < Range.MinWhole() || v > Range.MaxWhole()) {
        if (Error) *Error = NumberRangeMessage(Range);
        return false;
    }
    Value = static_cast<int32_t>(v);
    return true;
}

int32_t WholeNumberFromText(const QString& Text, const TNumberRange& Range) {
    int32_t v = 0;
    QString why;
    if (!TryWholeNumberFromText(Text, Range, v, &why)) throw EConvertError(why);
    return v;
}

bool TryWholeNumber(double Number, const TNumberRange& Range, int32_t& Value, QString* Error) {
    // Nothing is rounded: 2.5 is refused even when 2 and 3 are both allowed. NaN has to be ruled
    // out by the first test, and MinWhole and MaxWhole lie within int32, which keeps the cast
    // below in range.
    if (!std::isfinite(Number) || Number != std::nearbyint(Number) || Number < Range.MinWhole() ||
        Number > Range.MaxWhole()) {
        if (Error) *Error = NumberRangeMessage(Range);
        return false;
    }
    Value = static_cast<int32_t>(Number);
    return true;
}

int32_t WholeNumber(double Number, const TNumberRange& Range) {
    int32_t v = 0;
    QString why;
    if (!TryWholeNumber(Number, Range, v, &why)) throw EConvertError(why);
    return v;
}

namespace {

/// The notes of the reading now running; a damaged file may hold millions of values, so only the first
/// are kept and the rest counted.
struct THeldNotes {
    // Holds at most MaxHeldNotes lines; More counts the notes that came after them.
    QStringList Lines;
    int64_t More = 0;
};
constexpr qsizetype MaxHeldNotes = 20;

THeldNotes& heldNotes() {
    // Each thread has its own list, so readings on different threads do not mix, and notes can
    // only be taken on the thread that wrote them.
    thread_local THeldNotes notes;
    return notes;
}

// Unlike a bound, a value from a file can be NaN, infinite or huge. From 1e15 on it is written
// with six significant digits, so 2.5e17 reads "2,5E17" and not as a long row of digits.
QString valueText(double V) {
    if (std::isnan(V)) return QStringLiteral("keine Zahl");
    if (std::isinf(V)) return V > 0 ? QStringLiteral("unendlich") : QStringLiteral("-unendlich");
    if (std::fabs(V) >= 1e15) return FloatToStrGeneral(V, 6, TFormatSettings::Invariant()).replace(u'.', u',');
    return boundText(V);
}

} // namespace

void NoteHeldValue(const TNumberRange& Range, double Was, double Now) {
    THeldNotes& n = heldNotes();
    // Checked before the line is built, so a file with millions of held values costs only a
    // counter for the rest.
    if (n.Lines.size() >= MaxHeldNotes) {
        ++n.More;
        return;
    }
    const QString unit = QString::fromUtf8(Range.Unit);
    // The blank belongs to the unit, so a count without one leaves no double space before
    // "gesetzt".
    n.Lines << QStringLiteral("%1: %2 wurde auf %3%4 gesetzt (erlaubt %5 bis %6).")
                   .arg(Range.Name(), valueText(Was), valueText(Now), unit.isEmpty() ? QString() : u' ' + unit,
                        boundText(Range.Min), boundText(Range.Max));
}

void NoteHeldText(const TNumberRange& Range, const QString& Text, double Now) {
    THeldNotes& n = heldNotes();
    if (n.Lines.size() >= MaxHeldNotes) {
        ++n.More;
        return;
    }
    const QString unit = QString::fromUtf8(Range.Unit);
    // Cuts the quoted text to 40 characters, since a damaged field may be of any length.
    n.Lines << QStringLiteral("%1: \"%2\" ist keine Zahl und wurde auf %3%4 gesetzt.")
                   .arg(Range.Name(), Text.left(40), valueText(Now), unit.isEmpty() ? QString() : u' ' + unit);
}

// The counted rest becomes one closing line: 25 held values give 20 lines and "… und 5 weitere
// Werte."
QStringList TakeHeldNotes() {
    THeldNotes& n = heldNotes();
    QStringList lines = std::move(n.Lines);
    if (n.More > 0) lines << QStringLiteral("… und %1 weitere Werte.").arg(n.More);
    // Resets the counter along with the moved-from list; otherwise the next reading would report
    // the old rest again.
    n = THeldNotes{};
    return lines;
}

QString HeldNotesMessage(const QString& FileName, const QStringList& Notes) {
    if (Notes.isEmpty()) return {};
    return QStringLiteral("Die Datei \"%1\" enthält Werte außerhalb der erlaubten Grenzen; sie wurden an die "
                          "Grenzen gesetzt:\n%2")
        .arg(FileName, Notes.join(u'\n'));
}

// The order matters: NaN is replaced first, so that Default is rounded and clamped like any other
// value. With a range of 1 to 100 and Default 0, NaN gives 1.
double HeldNumber(double Number, const TNumberRange& Range, double Default, bool* Held) {
    double v = Number;
    if (std::isnan(v)) v = Default;
    if (Range.Whole && std::isfinite(v)) v = static_cast<double>(Round(v));
    v = std::clamp(v, Range.Min, Range.Max);
    // Compares the result with the input, so a mere rounding from 2.4 to 2 counts as held and is
    // noted; NaN equals nothing and therefore always counts.
    const bool held = !(v == Number);
    if (Held) *Held = held;
    if (held) NoteHeldValue(Range, Number, v);
    return v;
}

double HeldNumberOrMissing(double Number, const TNumberRange& Range) {
    return std::isnan(Number) ? Number : HeldNumber(Number, Range);
}

int32_t HeldWhole(double Number, const TNumberRange& Range, int32_t Default, bool* Held) {
    bool held = false;
    const double v = HeldNumber(Number, Range, Default, &held);
    if (Held) *Held = held;
    // HeldNumber may stop at a fractional bound: in a whole range of 0.5 to 3.7 the value 9 is
    // held to 3.7, which rounds to 4. The last clamp brings it back to 3.
    return std::clamp(HeldWholeNumber(v, INT32_MIN, INT32_MAX), Range.MinWhole(), Range.MaxWhole());
}

} // namespace kv
