// The host's own editing commands, as operations on the project model:
// Clear (21), Copy (19), Paste (20) and Create Shapes from Text (3781). They
// act on the active composition's selection, as the menu commands do.
// HostCommands.cpp runs them on theHost() inside the undo history; tests may
// call them on a project directly.
#pragma once
#include <vector>

#include "host/model/Project.h"
#include "host/text/Glyphs.h"

namespace host {

// What Copy took: a snapshot of the copied properties' subtrees (or of the
// copied layers with theirs) under their own ids, and the copied properties
// or layers in selection order (one list is empty). Paste copies out of the
// snapshot, so later edits of the originals do not change what is pasted.
struct Clipboard {
  Project source;
  std::vector<Id> properties;
  std::vector<Id> layers;
  bool empty() const { return properties.empty() && layers.empty(); }
};

// Selected vertices of selected paths, when there are any: deleted from the
// path's static value and from every keyframe (the rest keep their order).
// Otherwise the selected properties that can be deleted; otherwise the
// selected layers. False when nothing was deleted.
bool clearSelection(Project& p);

// The selected properties, else the selected layers. False (and the
// clipboard unchanged) when nothing is selected.
bool copySelection(const Project& p, Clipboard& clipboard);

// (a) Properties copied, an indexed group selected that takes them all:
//     copies go to its top, in copied order, and become the selection.
// (b) Properties copied, properties of the first copied one's match name
//     selected: its values go onto each of them; names and eyeballs stay.
// (c) Layers copied: copies go directly above the first selected layer (the
//     top without one) in copied order, keeping their times; parents copied
//     along are re-linked, others kept only within one composition. They
//     become the selection.
// False when nothing was pasted.
bool pasteClipboard(Project& p, const Clipboard& clipboard);

// For each selected text layer T (in selection order): a shape layer directly
// above it named T's name + " Outlines", with T's transform, parent, times and
// 3D flag, holding one group per non-blank character of T's text at the
// current time, named after it, with the character's outlines (fills first,
// then holes) and a fill of the character's colour. T's video goes off; the
// new layers become the selection. False without a selected text layer.
// Throws std::runtime_error for a font that cannot be found.
bool createShapesFromText(Project& p);

// Whether a character makes no group of its own: white space and controls,
// but not the no-break spaces (they make an empty group).
bool isBlankCharacter(char32_t c);

// The groups Create Shapes from Text makes, appended to a contents group: one
// "ADBE Vector Group" per non-blank character, named by it, holding a path
// group per outline and then a fill of `fills[i]` (the colour of the
// character's first UTF-16 unit i; past the list, the fill's default colour).
// A character without outlines gets an empty group. Returns the groups.
std::vector<Id> addCharacterGroups(Project& p, Id contents, const std::vector<GlyphChar>& chars,
                                   const std::vector<Color>& fills = {});

}  // namespace host
