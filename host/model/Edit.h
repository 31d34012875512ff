// Structural edits of the project model: items, layers, property trees and
// the composition selection. Every function checks its ids and returns false
// or kNoId for a missing object or an edit the host refuses; none throws
// except on allocation failure.
#pragma once
#include <string>
#include <vector>

#include "host/model/Project.h"

namespace host {

// ---- items

Id addFolder(Project& p, Id parentFolder, const std::u16string& name);
// A composition with its work area over the whole duration, current time 0.
Id addComposition(Project& p, Id parentFolder, const std::u16string& name, int width, int height,
                  Time frameDuration, Time duration);
Id addSolidItem(Project& p, Id parentFolder, const std::u16string& name, int width, int height,
                const Color& color);
// Deletes the item; a folder takes its contents with it, a composition its
// layers; layers elsewhere that use a deleted item as source go too.
bool deleteItem(Project& p, Id item);
bool setItemSelected(Project& p, Id item, bool selected);
// Moves the item to the end of the folder's contents; the root folder, a
// target that is no folder, and a folder moved into itself or below itself
// are refused.
bool setItemParentFolder(Project& p, Id item, Id folder);

// ---- layers (a new layer goes to the top, index 0, and spans the composition)

Id addShapeLayer(Project& p, Id comp, const std::u16string& name = u"");
Id addTextLayer(Project& p, Id comp, const TextDocument& text, const std::u16string& name = u"");
// A null layer with its own hidden source item.
Id addNullLayer(Project& p, Id comp, const std::u16string& name = u"");
// A solid layer with a new solid item (in the root folder) as source.
Id addSolidLayer(Project& p, Id comp, const std::u16string& name, const Color& color);
// An AV layer of a footage or composition item (not the composition itself).
Id addAVLayer(Project& p, Id comp, Id source);
// A camera ("Camera 1", "Camera 2", ...), always 3D, turned towards its
// point of interest, at rest: it looks straight at the composition's centre
// from zoom pixels in front, so the composition's plane shows as it is. Its
// zoom is the 50 mm preset's: the composition's width × 25 / 18.
Id addCameraLayer(Project& p, Id comp, const std::u16string& name = u"");

bool deleteLayer(Project& p, Id layer);  // its children lose their parent
// A copy of everything (tree, keys, expressions, flags, times, parent, label,
// source, transfer mode) placed right below the source (index + 1).
Id duplicateLayer(Project& p, Id layer);
bool reorderLayer(Project& p, Id layer, int index);  // afterwards layerIndex == index
// kNoId clears the parent; a parent in another composition or a cycle is refused.
bool setLayerParent(Project& p, Id layer, Id parent);
bool canSetLayerParent(const Project& p, Id layer, Id parent);  // what setLayerParent accepts

// ---- property trees

// Whether a group accepts a new child of that match name (indexed groups
// only: contents take shape items, effects take effects, masks take masks).
bool canAdd(const Project& p, Id group, const std::string& matchName);
// A new child, built with its fixed children and default values, appended
// last and given the host's default name ("Group 1", "Slider Control", ...).
Id addProperty(Project& p, Id group, const std::string& matchName);
// Children of indexed groups only: a named group's children are fixed.
bool deleteProperty(Project& p, Id prop);
bool reorderProperty(Project& p, Id prop, int index);
bool renameProperty(Project& p, Id prop, const std::u16string& name);
bool setEyeball(Project& p, Id prop, bool on);
// A copy of the subtree (values, keys, expressions, names, eyeballs) right
// after the source in its indexed group.
Id duplicateProperty(Project& p, Id prop);
// A copy of the subtree into an indexed group (of any layer), at `index`
// (negative or past the end: last).
Id copyPropertyInto(Project& p, Id source, Id group, int index);
// Overwrites the values, keys and expressions of `target`'s subtree with
// those of `source` (same match name); names and eyeballs stay.
bool copyPropertyValues(Project& p, Id source, Id target);
// The same two with the source taken from another project (a clipboard's
// snapshot, say); `from` may be `p` itself.
Id copyPropertyFrom(Project& p, const Project& from, Id source, Id group, int index);
bool copyPropertyValuesFrom(Project& p, const Project& from, Id source, Id target);

// A copy of a layer of `from` (everything duplicateLayer copies) into `comp`
// at `index` (negative or past the end: last). The parent is kept only for a
// copy within one composition of the same project; the caller re-links
// parents copied along. kNoId when the layer's source item is not in `p`.
Id copyLayerFrom(Project& p, const Project& from, Id layer, Id comp, int index);

// ---- selection

// Whether the entries name one layer, or one property, twice (the host's
// selection holds each once).
bool selectedTwice(const std::vector<SelectionEntry>& entries);
// Replaces the composition's whole selection; entries naming missing
// objects or objects of another composition are refused (false, no change).
bool setSelection(Project& p, Id comp, const std::vector<SelectionEntry>& entries);

}  // namespace host
