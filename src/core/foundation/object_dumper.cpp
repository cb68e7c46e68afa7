/*
 * Builds the indented text of an object tree: Object writes a heading and calls the object's
 * DumpFields, which calls back into Field and Object one level deeper.
 */
#include "core/foundation/object_dumper.h"

#include "core/foundation/object.h"

namespace kv {

void TObject::DumpFields(TObjectDumper&) const {}

void TObjectDumper::Field(const QString& Name, const QVariant& Value) {
    if (!WriteLines) return;
    QString v;
    // Backslashes are doubled first, or those added by the later replacements would be doubled
    // too.
    if (Value.typeId() == QMetaType::QString) {
        v = '"' + Value.toString().replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n").replace('\r', "\\r") + '"';
    } else if (Value.typeId() == QMetaType::Double) {
        // Seventeen significant digits identify a double exactly.
        v = QString::number(Value.toDouble(), 'g', 17);
    } else if (Value.typeId() == QMetaType::Bool) {
        v = Value.toBool() ? "true" : "false";
    } else {
        v = Value.toString();
    }
    FLines.append(indent() + Name + " = " + v);
}

void TObjectDumper::Object(const QString& Name, const TObject* Obj, bool Owned) {
    if (!Obj) {
        if (WriteLines) FLines.append(indent() + Name + " = nil");
        return;
    }
    // A refused object gets no OnLeave call either.
    if (OnObject && !OnObject(Obj, Owned)) return;
    if (WriteLines) FLines.append(indent() + (Name.isEmpty() ? QString() : Name + ": ") + Obj->ClassName());
    ++FDepth;
    Obj->DumpFields(*this);
    --FDepth;
    if (OnLeave) OnLeave(Obj);
}

void TObjectDumper::BeginGroup(const QString& Title) {
    if (WriteLines) FLines.append(indent() + Title);
    ++FDepth;
}

void TObjectDumper::EndGroup() {
    // A surplus EndGroup leaves the depth at zero.
    if (FDepth > 0) --FDepth;
}

} // namespace kv
