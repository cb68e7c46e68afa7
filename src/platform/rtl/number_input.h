#pragma once
// The one way a number that arrives from outside enters the program: typed into a panel, a table or a
// dialog, read from a file, a database or the settings, or sent by a client. A number is taken only when
// it is a finite number within the bounds of the field it is meant for; a refusal names the field in
// German. Text is read as a German user writes it: a comma (or a point) before the decimals, no grouping,
// no "$" for hexadecimal, no "inf" or "nan". A double becomes an integer only through WholeNumber (or
// HeldWholeNumber for a value a file brings that is held to its bounds), never by a cast.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kv {

/// The largest amount of a depth or an altitude in metres, and of a coordinate, that files, users and
/// clients may bring: beyond them a value is taken for damage (the deepest borehole is some 12 km deep,
/// coordinates have at most ten digits before the point).
inline constexpr double MaxDepthValue = 1.0e5;
inline constexpr double MaxCoordinateValue = 1.0e10;
/// The largest scale denominator (1:n) a user or a client may set.
inline constexpr int32_t MaxScaleValue = 1'000'000;
/// The largest font size in points and the largest zoom in percent a user may type.
inline constexpr int32_t MaxFontPoints = 1000;
inline constexpr int32_t MaxZoomPercent = 100'000;

/// The declaration of a stored number's bounds.
struct TNumberRange {
    const char* Field = ""; ///< the German name panels and messages give the value
    double Min = 0;
    double Max = 0;
    const char* Unit = ""; ///< the unit of the bounds ("m", "mm", "1/10 mm", "%"), empty for counts
    bool Whole = false;    ///< a whole number (or an enumeration's ordinal)

    QString Name() const { return QString::fromUtf8(Field); }
    /// Whether V is finite and within the bounds (and whole where the range is).
    bool Contains(double V) const;
    /// The bounds as whole numbers (within int32).
    int32_t MinWhole() const;
    int32_t MaxWhole() const;
};

/// A whole range (an enumeration's ordinals, a count).
constexpr TNumberRange WholeRange(const char* Field, double Min, double Max, const char* Unit = "") {
    return TNumberRange{Field, Min, Max, Unit, true};
}
/// A decimal range.
constexpr TNumberRange DecimalRange(const char* Field, double Min, double Max, const char* Unit = "") {
    return TNumberRange{Field, Min, Max, Unit, false};
}

/// Text as a finite number (no bounds); false for anything else. "12,5", "12.5", " -3 ", "1e3" are
/// numbers; "1.234,5", "$10", "0x10", "inf", "nan", "1e400" and the empty text are not.
bool ParseNumberText(const QString& Text, double& Value);

/// Text as a whole number of decimal digits with an optional sign; false for anything else. A number of
/// more digits than 64 bits hold is one, saturated (so that the bounds refuse it, not the form).
bool ParseWholeNumberText(const QString& Text, int64_t& Value);

/// The messages of the door.
QString NotANumberMessage(const QString& Field, const QString& Text);
QString NotAWholeNumberMessage(const QString& Field, const QString& Text);
QString NumberRangeMessage(const QString& Field, double Min, double Max);

/// "Der Wert für "Feld" muss zwischen Min und Max liegen (in Unit)."
QString NumberRangeMessage(const TNumberRange& Range);

/// The same as below with the declared range: a value that is not finite, lies outside or is not whole
/// where the range is whole is refused with NumberRangeMessage (text that is no number with
/// NotANumberMessage or NotAWholeNumberMessage).
bool CheckNumber(double Value, const TNumberRange& Range, QString* Error = nullptr);
double NumberInBounds(double Value, const TNumberRange& Range);
bool TryNumberFromText(const QString& Text, const TNumberRange& Range, double& Value, QString* Error = nullptr);
double NumberFromText(const QString& Text, const TNumberRange& Range);
bool TryWholeNumberFromText(const QString& Text, const TNumberRange& Range, int32_t& Value,
                            QString* Error = nullptr);
int32_t WholeNumberFromText(const QString& Text, const TNumberRange& Range);
/// A number (a client's argument, a database value) as a whole number of the range: refused when it is
/// not finite, not whole or outside.
bool TryWholeNumber(double Number, const TNumberRange& Range, int32_t& Value, QString* Error = nullptr);
int32_t WholeNumber(double Number, const TNumberRange& Range);

/// A value a file brings, held to the range: beyond it to the nearer bound, NaN to Default (held to the
/// range too); a whole range rounds (halves to even). When the value had to be changed the holding is
/// noted (see TakeHeldNotes) and Held is set.
double HeldNumber(double Number, const TNumberRange& Range, double Default = 0, bool* Held = nullptr);
int32_t HeldWhole(double Number, const TNumberRange& Range, int32_t Default = 0, bool* Held = nullptr);
/// The same for a field where NaN stands for "not given" (a well cap's second depth): NaN stays NaN,
/// every other value is held as above.
double HeldNumberOrMissing(double Number, const TNumberRange& Range);

/// What the held values of the reading now running were (one German line each, "Feld: -100000 wurde auf 1
/// mm gesetzt."), taken and cleared. A reader clears them before it starts and reports them after.
QStringList TakeHeldNotes();
/// The note of one held value.
void NoteHeldValue(const TNumberRange& Range, double Was, double Now);
/// The report of the noted values for a file: empty when there are none.
QString HeldNotesMessage(const QString& FileName, const QStringList& Notes);

/// Text as a number within [Min, Max]; false (Value unchanged, the reason in Error) otherwise.
bool TryNumberFromText(const QString& Text, const QString& Field, double Min, double Max, double& Value,
                       QString* Error = nullptr);
/// The same, raising EConvertError with the reason.
double NumberFromText(const QString& Text, const QString& Field, double Min, double Max);

/// Text as a whole number within [Min, Max]; false (Value unchanged, the reason in Error) otherwise.
bool TryWholeNumberFromText(const QString& Text, const QString& Field, int32_t Min, int32_t Max,
                            int32_t& Value, QString* Error = nullptr);
/// The same, raising EConvertError with the reason.
int32_t WholeNumberFromText(const QString& Text, const QString& Field, int32_t Min, int32_t Max);

/// A number that arrived as one (a database value, a client's argument): whether it is finite and
/// within [Min, Max]; the reason in Error when not.
bool CheckNumber(double Value, const QString& Field, double Min, double Max, QString* Error = nullptr);
/// The same, raising EConvertError with the reason; returns Value.
double NumberInBounds(double Value, const QString& Field, double Min, double Max);

/// A number as a whole number within [Min, Max], rounded to the nearest (halves to even); false (Value
/// unchanged, the reason in Error) when it is not finite or lies outside.
bool TryWholeNumber(double Number, const QString& Field, int32_t Min, int32_t Max, int32_t& Value,
                    QString* Error = nullptr);
/// The same, raising EConvertError with the reason.
int32_t WholeNumber(double Number, const QString& Field, int32_t Min, int32_t Max);

/// A value a file brings, held to [Min, Max] and rounded to the nearest whole number (halves to even):
/// infinities and values beyond go to the nearer bound, NaN gives Default. Held is set when the value
/// had to be changed (the caller then says so).
int32_t HeldWholeNumber(double Number, int32_t Min, int32_t Max, int32_t Default = 0, bool* Held = nullptr);

} // namespace kv
