// The number door, fed every way a text can arrive: typed into an inspector item (whole number and
// decimal), into the layer table (a row of cells), into a dialog (the class library's conversions),
// read from a field-book column (as text and as the number the database holds), a SEP or PRN field, an
// XML attribute, the settings, or sent by a client (a number checked against its bounds). The first
// eight bytes also give the number a database or a client sends; the rest is the text. What the door
// takes must be a finite number within the field's bounds: anything else aborts, so the fuzzer finds it.
#include "fuzz_support.h"

#include "core/borehole/field_book_database.h"
#include "core/borehole/sep_import.h"
#include "core/column/layer.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/xml_reader_check.h"
#include "platform/registry/ini_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/inspector.h"

#include <QXmlStreamAttributes>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace kv;

namespace number_text_fuzz {

void expect(bool Holds) {
    if (!Holds) std::abort();
}

void expectWithin(double V, double Min, double Max) {
    expect(std::isfinite(V) && V >= Min && V <= Max);
}

} // namespace number_text_fuzz

KV_FUZZ_TARGET(number_text) {
    using namespace number_text_fuzz;
    double sent = 0;
    if (Size >= sizeof sent) std::memcpy(&sent, Data, sizeof sent);
    const size_t skip = std::min(Size, sizeof sent);
    const QByteArray bytes(reinterpret_cast<const char*>(Data) + skip, qsizetype(Size - skip));
    const QString text = QString::fromUtf8(bytes);
    const QString latin = QString::fromLatin1(bytes);
    const int32_t min = -int32_t(bytes.size() * 1000), max = int32_t(bytes.size() * 977 + 3);

    for (const QString& t : {text, latin}) {
        // the door itself
        double d = 0;
        if (ParseNumberText(t, d)) expect(std::isfinite(d));
        int64_t w = 0;
        if (ParseWholeNumberText(t, w)) expect(true);
        if (TryNumberFromText(t, QStringLiteral("Tiefe [m]"), -MaxDepthValue, MaxDepthValue, d))
            expectWithin(d, -MaxDepthValue, MaxDepthValue);
        int32_t i = 0;
        if (TryWholeNumberFromText(t, QStringLiteral("Säule [mm]"), min, max, i)) expectWithin(i, min, max);

        // typed into the inspector
        TInspectorItem whole, decimal;
        whole.Setup(QStringLiteral("Breite [mm]"), {}, t, ptInteger, nullptr, true, 0);
        decimal.Setup(QStringLiteral("X [m]"), {}, t, ptFloat, nullptr, true, 0);
        whole.CheckText(t);
        decimal.CheckText(t);
        if (whole.TryIntValue(i)) expectWithin(i, whole.MinValue, whole.MaxValue);
        if (decimal.TryFloatValue(d)) expectWithin(d, decimal.MinValue, decimal.MaxValue);

        // typed into a dialog: the class library's conversions
        try {
            expect(std::isfinite(StrToFloat(t)));
        } catch (const EConvertError&) {
        }
        try {
            StrToInt(t);
        } catch (const EConvertError&) {
        }

        // the settings
        i = 0;
        TryParseIniInteger(t, i);

        // a field-book column, as text
        try {
            expectWithin(FieldBookInt(QVariant(t), "drilltype", 0, 11), 0, 11);
        } catch (const EFieldBookError&) {
        }
        try {
            expectWithin(FieldBookReal(QVariant(t), "depth", ranges::Depth), -MaxDepthValue, MaxDepthValue);
        } catch (const EFieldBookError&) {
        }
        FieldBookKey(QVariant(t), i);

        // a SEP or PRN field
        if (const std::optional<double> v = SepNumber(t)) expectWithin(*v, -MaxDepthValue, MaxDepthValue);

        // an XML attribute
        QXmlStreamAttributes a;
        a.append(QStringLiteral("Value"), t);
        try {
            expectWithin(ReadXmlNumber(a, QLatin1String("Value"), MaxDepthValue, 1), -MaxDepthValue,
                         MaxDepthValue);
        } catch (const Exception&) {
        }

        // a row of the layer table (typed, or read from a CSV file or a workbook): every number cell
        TLayer layer(100, 0, 1);
        QStringList row(20, t);
        layer.FromStrings(&row);
        expectWithin(layer.Depth(), -MaxDepthValue, MaxDepthValue);
    }

    // a number a database holds or a client sends
    int32_t i = 0;
    if (TryWholeNumber(sent, QStringLiteral("XPos"), -MaxDrawingSizeMM, MaxDrawingSizeMM, i))
        expectWithin(i, -MaxDrawingSizeMM, MaxDrawingSizeMM);
    if (CheckNumber(sent, QStringLiteral("MSL"), -MaxDepthValue, MaxDepthValue))
        expectWithin(sent, -MaxDepthValue, MaxDepthValue);
    bool held = false;
    expectWithin(HeldWholeNumber(sent, -7, 7, 0, &held), -7, 7);
    try {
        expectWithin(FieldBookInt(QVariant(sent), "df1", INT32_MIN, INT32_MAX), INT32_MIN, INT32_MAX);
    } catch (const EFieldBookError&) {
    }
    try {
        expectWithin(FieldBookReal(QVariant(sent), "x", ranges::BoreholeX), -MaxCoordinateValue,
                     MaxCoordinateValue);
    } catch (const EFieldBookError&) {
    }
}
