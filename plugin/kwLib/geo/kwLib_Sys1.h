// The modifier keys held in the operating system's current input event. The
// event is read on one desktop system only; everywhere else no key counts as
// held. No command uses them.
#pragma once
#include <string>

// "C" (Command), "A" (Option), "S" (Shift), in that order, for the keys held;
// "N" when none is.
std::string fGetModifierKeyStr();
// Command, Option or Shift is held.
bool fGetHasModifierKey();
