#pragma once
// Shows an edit dialog until its values convert: OK takes them over through Apply; a value that is
// no number is reported and the dialog stays open; Cancel changes nothing.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/editor_registry.h"

#include <QDialog>
#include <QMessageBox>

namespace kv::gui {

template <class Apply> int RunModalEdit(QDialog& Dlg, Apply&& ApplyValues) {
    for (;;) {
        if (Dlg.exec() != QDialog::Accepted) return EditNothingDone;
        try {
            ApplyValues();
            return EditChanged;
        } catch (const EConvertError& e) {
            QMessageBox::warning(&Dlg, Dlg.windowTitle(), ReasonText(e));
        }
    }
}

} // namespace kv::gui
