#include "host/Driver.h"
#include "host/Host.h"
#include "suites/Command.h"

namespace host {

// 16 Undo: takes back the most recent closed undo entry.
static A_Err undoCommand() {
  Host& h = theHost();
  return h.undo.undo(h.project) ? A_Err_NONE : A_Err_GENERIC;
}

void installHostCommands() {
  registerHostCommand(SV_HOST_CMD_UNDO, undoCommand);
}

}  // namespace host
