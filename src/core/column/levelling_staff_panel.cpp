// The levelling staff edited by the user: its dialog (through the editor registry) and its panel
// "Messlatte" in the property inspector.

#include "core/column/levelling_staff.h"
#include "core/foundation/field_ranges.h"
#include "core/logsymbols/symbol_panels.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/message_service.h"
#include "platform/rtl/number_input.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"

#include <tuple>

namespace kv {

namespace {

// ReadPanel casts the chosen index straight to TRodType, so the entries must stay in the order of
// the enumeration: index 0 is rtNormal, index 1 is rtLineal.
const QStringList& rodStyles() {
    static const QStringList s = {QStringLiteral("normal"), QStringLiteral("Lineal")};
    return s;
}

/// "wie Profil", then the four altitude systems in the order of TAltSystem.
const QStringList& rodReferences() {
    static const QStringList r = {QStringLiteral("wie Profil"), QStringLiteral("Festpunkt"),
                                  QStringLiteral("NN-Höhe"), QStringLiteral("Baukote"),
                                  QStringLiteral("Ansatzpunkt")};
    return r;
}

} // namespace

// The lambda returns a tuple of copies, so `before` is a real snapshot taken ahead of the dialog.
// An editor that reports a change but leaves all seven values as they were still counts as nothing
// done.
int32_t TStadiaRod::Edit() {
    const auto values = [this] {
        return std::tuple(FScaleUnit, FAutoScale, FDisplay, FRodType, FAltSystem, FXOffSet, FHooked);
    };
    const auto before = values();
    if (RunEditor(QStringLiteral("TStadiaRod"), this) != EditChanged) return EditNothingDone;
    return values() == before ? EditNothingDone : EditChanged;
}

void TStadiaRod::SetupPanel(TInspectorBar* IB) {
    if (!IB) return;
    IB->ShowPanels(1);
    if (!IB->HasPanels()) return;
    TObject* self = this;
    TInspectorPanel* p = IB->Panel(0);
    p->Caption = QStringLiteral("Messlatte");
    panel::SetupBool(p->Item(0), QStringLiteral("Anzeigen"), QStringLiteral("Messlatte anzeigen"), FDisplay, self);
    panel::SetupChoice(p->Item(1), QStringLiteral("Stil"), QStringLiteral("Darstellungsstil"), rodStyles(), FRodType,
                       self);
    // The panel works with the negated offset: an FXOffSet of -200 is handed over as 200, a
    // positive distance to the left of the column. ReadPanel has to turn the sign back.
    SetupInspectorItem(p->Item(2), ranges::StaffDistance, QStringLiteral("Abstand"), QStringLiteral("Abstand vom Profil in mm"),
                       panel::MMText(-FXOffSet), ptFloat, self, true, 0);
    // Entry 0 means hooked, so the systems are shifted up by one: system value 2 selects entry 3,
    // and ReadPanel gets 3 - 1 = 2 back.
    panel::SetupChoice(p->Item(3), QStringLiteral("Bezugspunkt"), QStringLiteral("Höhensystem"), rodReferences(),
                       FHooked ? 0 : FAltSystem + 1, self);
    panel::SetupBool(p->Item(4), QStringLiteral("Auto-Skalierung"), QStringLiteral("automatische Skalierung"),
                     FAutoScale, self);
    SetupInspectorItem(p->Item(5), ranges::StaffInterval, QStringLiteral("Skalierung [m]"),
                       QStringLiteral("Skalierung wenn Auto-Skalierung nicht gewählt ist"),
                       FloatToStrFixed(FScaleUnit, 15, 2), ptFloat, self, true, 0);
    // Items 0 to 5 are in use; a further item needs a higher start index here, or it would be
    // hidden.
    HideInspectorItemsFrom(p, 6);
}

// The item indexes must match those given out in SetupPanel, as nothing else ties a panel row to
// its field.
void TStadiaRod::ReadPanel(TInspectorBar* IB) {
    if (!panel::ShowsObject(IB, this)) return;
    TInspectorPanel* p = IB->Panel(0);
    if (const TInspectorItem* it = p->EditedItem(0)) FDisplay = it->BoolValue;
    if (const int32_t style = panel::ReadChoice(p->EditedItem(1)); style >= 0) FRodType = static_cast<TRodType>(style);
    // The current distance goes in as the fallback with the panel's sign, so when it comes back
    // unchanged the second negation restores the old offset.
    FXOffSet = -panel::ReadMM(p->EditedItem(2), -FXOffSet);
    if (const int32_t ref = panel::ReadChoice(p->EditedItem(3)); ref >= 0) {
        // Choosing entry 0 leaves FAltSystem alone, so the staff's own system is still there when
        // the owner gives no answer.
        FHooked = ref == 0;
        if (!FHooked) FAltSystem = static_cast<TAltSystem>(ref - 1);
    }
    if (const TInspectorItem* it = p->EditedItem(4)) FAutoScale = it->BoolValue;
    // FAutoScale already holds the new choice here, so switching automatic scaling on leaves the
    // manual interval unread.
    if (!FAutoScale) {
        // the graduation steps by the interval: 0 or less would never end, and is refused with the reason
        if (const TInspectorItem* it = p->EditedItem(5)) {
            // The number is parsed into a local, and FScaleUnit is replaced only after both tests
            // pass. The test is written as !(unit > 0) because that form refuses NaN as well.
            double unit = 0;
            QString why;
            if (!it->TryFloatValue(it->TextValue, unit, &why))
                ShowError(why + QStringLiteral(" Der Wert bleibt unverändert."));
            else if (!(unit > 0))
                ShowError(QStringLiteral("Der Wert für \"%1\" muss größer als 0 sein. Der Wert bleibt unverändert.").arg(it->Caption));
            else
                FScaleUnit = unit;
        }
    }
}

} // namespace kv
