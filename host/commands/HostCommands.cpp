#include <stdexcept>
#include <utility>

#include "host/Driver.h"
#include "host/Host.h"
#include "suites/Command.h"

namespace host {

// 16 Undo: takes back the most recent closed undo entry.
static A_Err undoCommand() {
  Host& h = theHost();
  return h.undo.undo(h.project) ? A_Err_NONE : A_Err_GENERIC;
}

// Runs an edit on a copy of the project and keeps it only when it changed
// something and the change may be made, so a refused change leaves no trace.
template <class Edit>
static A_Err runEdit(const char* name, Edit edit) {
  Host& h = theHost();
  Project next = h.project;
  try {
    if (!edit(next)) return A_Err_NONE;
  } catch (const std::runtime_error&) {
    return A_Err_GENERIC;  // a font that cannot be found, say
  }
  if (A_Err err = markChange(name)) return err;
  h.project = std::move(next);
  return A_Err_NONE;
}

// 21 Clear: selected vertices, else selected properties, else selected layers.
static A_Err clearCommand() { return runEdit("Clear", clearSelection); }

// 19 Copy: changes only the clipboard.
static A_Err copyCommand() {
  Host& h = theHost();
  copySelection(h.project, h.clipboard);
  return A_Err_NONE;
}

// 20 Paste.
static A_Err pasteCommand() {
  return runEdit("Paste", [](Project& p) { return pasteClipboard(p, theHost().clipboard); });
}

// 3781 Create Shapes from Text.
static A_Err shapesFromTextCommand() { return runEdit("Create Shapes from Text", createShapesFromText); }

void installHostCommands() {
  registerHostCommand(SV_HOST_CMD_UNDO, undoCommand);
  registerHostCommand(SV_HOST_CMD_COPY, copyCommand);
  registerHostCommand(SV_HOST_CMD_PASTE, pasteCommand);
  registerHostCommand(SV_HOST_CMD_CLEAR, clearCommand);
  registerHostCommand(SV_HOST_CMD_SHAPES_FROM_TEXT, shapesFromTextCommand);
}

}  // namespace host
