// The catalogue of property kinds the stand-in knows: for each match name its
// display name, grouping, value type, default value and fixed children. New
// properties (layer trees, added shape items, effects, masks) are built from
// it; the table itself is in Catalog.cpp.
#pragma once
#include <string>
#include <vector>

#include "host/model/Project.h"

namespace host {

// What an indexed group accepts, and what kind of child a property is.
enum class Category { None, ShapeItem, Effect, Mask };

struct PropertySpec {
  std::string matchName;
  std::u16string name;  // display name; a numbered kind gets " 1", " 2", ...
  Grouping grouping = Grouping::Leaf;
  ValueType type = ValueType::NoData;
  Value value;                        // default value of a leaf
  std::vector<std::string> children;  // fixed children of a named group, in order
  Category category = Category::None; // what kind of child this is
  Category accepts = Category::None;  // what an indexed group takes
  bool numbered = false;
};

const PropertySpec* findSpec(const std::string& matchName);

// The match name of a layer's root: "ADBE Vector Layer", "ADBE Text Layer",
// "ADBE Camera Layer" or "ADBE AV Layer".
std::string layerRootMatchName(LayerKind kind);

// Builds a property and its fixed children with fresh ids; the caller places
// the returned id into the parent's children. kNoId for an unknown match name.
Id buildProperty(Project& p, Id layer, Id parent, const std::string& matchName);

// Builds a layer's whole tree and returns the root's id.
Id buildLayerTree(Project& p, Id layer, LayerKind kind);

}  // namespace host
