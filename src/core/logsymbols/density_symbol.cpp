/*
 * Keeps the density grade of a range symbol: its caption, its byte in the stream and its dump,
 * while the base class fills the column with the pattern the grade selects. Store and Load must
 * keep the same order, the base record first and the grade byte after it.
 */
#include "core/logsymbols/density_symbol.h"

#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "platform/rtl/stream.h"

namespace kv {

const QStringList& DensityNames() {
    static const QStringList names = {QStringLiteral("locker"), QStringLiteral("mitteldicht"),
                                      QStringLiteral("dicht"), QStringLiteral("sehr dicht")};
    return names;
}

TDensitySymbol::TDensitySymbol() {
    SetDefaults(1740, 30, 30, 160);
    F2ndDepth = 2.0;
    FDensity = dtLocker;
}

void TDensitySymbol::GetDensityCaption(int32_t AValue, QString& Text) const {
    // value() returns an empty string for an index outside the list, where operator[] would not
    // allow one.
    Text = DensityNames().value(AValue);
}

QString TDensitySymbol::GetListName() const {
    return QStringLiteral("Lagerungsdichte");
}

void TDensitySymbol::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    S.WriteByte(FDensity);
}

void TDensitySymbol::Load(TStream& S) {
    fLegendHeight = 160;
    TSpecialSymbol::Load(S);
    SetDensity(ReadHeldKind(S, *SubTypeRange(), dtSehrDicht));
}

QString TDensitySymbol::LegendText() {
    QString text;
    GetDensityCaption(FDensity, text);
    return text;
}

void TDensitySymbol::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Density"), static_cast<int>(FDensity));
}

} // namespace kv
