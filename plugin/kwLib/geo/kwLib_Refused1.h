// A failure the plug-in foresees (an option out of range, a layer with no
// path, an outline too thin to draw on), told in plain words.
#pragma once
#include <stdexcept>
#include <string>

// Its text is the whole message the user is shown, as it is: no type name
// under it. Thrown where the run can go no further; the command changes
// nothing. A per-layer batch shows it under the layer's name, once, at its
// end; elsewhere the text names the layer itself where it knows it.
struct tRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The batch form of a layer's refusal: the layer's name, then the text.
inline std::string fLyrRefusalMsg(const std::string& layerName, const std::string& text) {
  return "\"" + layerName + "\": " + text;
}
