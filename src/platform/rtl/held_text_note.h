#pragma once
// The note of a field a file brings as text that is no number ("nan", "inf", a word), which the reader
// set to a value of its own: one line among the held values of the reading now running (TakeHeldNotes,
// number_input.h), "Feld: "TEXT" ist keine Zahl und wurde auf 0 m gesetzt."

#include "platform/rtl/number_input.h"

#include <QString>

namespace kv {

void NoteHeldText(const TNumberRange& Range, const QString& Text, double Now);

} // namespace kv
