#include "kwLib/geo/kwLib_Sys1.h"

namespace {

struct tModifierKeys {
  bool command = false;
  bool option = false;
  bool shift = false;
};

// No input event is read on this system: no key is held.
tModifierKeys fGetModifierKeys() { return tModifierKeys{}; }

}  // namespace

std::string fGetModifierKeyStr() {
  const tModifierKeys keys = fGetModifierKeys();
  std::string out;
  if (keys.command) out += "C";
  if (keys.option) out += "A";
  if (keys.shift) out += "S";
  return out.empty() ? "N" : out;
}

bool fGetHasModifierKey() {
  const tModifierKeys keys = fGetModifierKeys();
  return keys.command || keys.option || keys.shift;
}
