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

// Runs an edit on the project and keeps it only when it changed something
// and the change may be made, so a refused change leaves no trace. The edit
// is taken back before the change is marked (which may fail, and outside a
// group makes an entry that must start from the unedited project) and then
// made again.
template <class Edit>
static A_Err runEdit(const char* name, Edit edit) {
  Host& h = theHost();
  const std::size_t at = h.undo.beginTrial(h.project);
  bool changed = false;
  try {
    changed = edit(h.project);
  } catch (const std::runtime_error&) {
    h.undo.dropTrial(h.project, at);
    return A_Err_GENERIC;  // a font that cannot be found, say
  } catch (...) {
    h.undo.dropTrial(h.project, at);
    throw;
  }
  if (!changed) {
    h.undo.dropTrial(h.project, at);
    return A_Err_NONE;
  }
  const Journal::Redo redo = h.undo.journal.takeBack(h.project, at);
  if (A_Err err = markChange(name)) {
    h.undo.dropTrial(h.project, at);
    return err;
  }
  h.undo.journal.replay(h.project, redo);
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
