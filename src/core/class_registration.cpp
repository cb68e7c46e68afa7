/*
 * Registers the stored classes of the subsystems, one call per group, at most once in a run. A
 * static flag makes later calls return at once, and InitializeTContain runs ahead of the
 * registrations.
 */
#include "core/class_registration.h"

#include "core/borehole/borehole.h"
#include "core/borehole/well_element.h"
#include "core/column/abstract_column.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/legend_tables.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/special_symbol.h"
#include "core/project/legacy_section_lines.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/stratigraphy.h"

namespace kv {

void RegisterAllClasses() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call returns at once; after an exception part-way, a
    // further call does not resume.
    done = true;
    InitializeTContain();
    RegisterFoundationClasses();
    RegisterColumnClasses();
    RegisterParserClasses();
    RegisterStratigraphyClasses();
    RegisterSpecialSymbolClasses();
    RegisterLevellingStaffClass();
    RegisterAbstractColumnClass();
    RegisterLegendTableClasses();
    RegisterBoreholeClass();
    RegisterDocumentClasses();
    RegisterSheetClasses();
    RegisterDepthSymbolClasses();
    RegisterBlowCountDiagramClass();
    RegisterOLEItemClass();
    RegisterDiagramSymbolClass();
    RegisterWellElementClasses();
    RegisterDrawingClasses();
    RegisterLegacySectionLineClasses();
}

} // namespace kv
