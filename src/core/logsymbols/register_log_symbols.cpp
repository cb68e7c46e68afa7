/*
 * Ties the depth symbol classes of the log to the member functions that read and write their
 * records. It keeps no state of its own. The two functions of a pair have to agree on fields and
 * order, because a record such as the one TSampleSymbol writes holds bare values without names.
 */
#include "core/class_registration.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"

namespace kv {

// Each call names one class with its reader first and its writer second. A field added to a
// class's Store needs its counterpart in the Load named beside it.
void RegisterDepthSymbolClasses() {
    RegisterObjectClass<TSPTSymbol>(&TSPTSymbol::Load, &TSPTSymbol::Store);
    RegisterObjectClass<TWetSymbol>(&TWetSymbol::Load, &TWetSymbol::Store);
    RegisterObjectClass<TFracSymbol>(&TFracSymbol::Load, &TFracSymbol::Store);
    RegisterObjectClass<TWaterlevelSymbol>(&TWaterlevelSymbol::Load, &TWaterlevelSymbol::Store);
    RegisterObjectClass<TFreeText>(&TFreeText::Load, &TFreeText::Store);
    RegisterObjectClass<TConsistenceSymbol>(&TConsistenceSymbol::Load, &TConsistenceSymbol::Store);
    RegisterObjectClass<TSampleSymbol>(&TSampleSymbol::Load, &TSampleSymbol::Store);
    RegisterObjectClass<TInklinSymbol>(&TInklinSymbol::Load, &TInklinSymbol::Store);
    // the cored stretch stores the special-symbol record only
    RegisterObjectClass<TCored>(&TCored::Load, &TSpecialSymbol::Store);
    RegisterObjectClass<TDensitySymbol>(&TDensitySymbol::Load, &TDensitySymbol::Store);
    RegisterObjectClass<TWeatheringSymbol>(&TWeatheringSymbol::Load, &TWeatheringSymbol::Store);
}

} // namespace kv
