// The script engine of the stand-in. It runs no JavaScript: a script text is
// matched against the templates the plug-in sends and performed natively.
// An unknown script fails and is logged, so that any drift between the
// plug-in's texts and these templates shows at once.
#pragma once
#include <string>
#include <vector>

#include "AE_Types.h"
#include "host/model/Project.h"

namespace host {

// Utility Suite calls.
A_Err ExecuteScript(AEGP_PluginID plugin, const A_char* scriptZ, A_Boolean platformEncoding,
                    AEGP_MemHandle* resultPH, AEGP_MemHandle* errorPH);
A_Err IsScriptingAvailable(A_Boolean* availableP);

struct ScriptRun {
  bool known = false;  // the text matched a template
  bool ok = false;     // it ran without a script error
  std::string name;    // the template's name ("precompose", ...)
  std::string result;  // the script's value as text
  std::string error;   // the script error's text
};

// Matches and performs a script on theHost(); used by ExecuteScript.
ScriptRun runScript(const std::string& script);

// Decodes a double-quoted script string literal at text[pos]; on success pos
// is past the closing quote and out holds the literal's text as UTF-8.
bool parseScriptString(const std::string& text, size_t& pos, std::string& out);

// Number text as the script engine writes it (shortest round trip, no locale).
std::string scriptNumber(double v);

// Pre-composes layers (1-based numbers) of composition `comp` into a new
// composition `name`, moving all attributes; the new layer takes the place
// of the topmost one and becomes the only selected layer. Returns the new
// composition's id, kNoId when the numbers are not distinct layers of comp.
Id precompose(Project& p, Id comp, const std::vector<int>& layerNumbers, const std::u16string& name);

// The source rectangle of a layer at a composition time, in layer space.
struct SourceRect {
  double left = 0, top = 0, width = 0, height = 0;
};
SourceRect sourceRect(const Project& p, Id layer, const Time& compTime, bool includeExtents);

// The camera a composition is seen through: its topmost camera layer whose
// video is on and whose time span holds the current time; kNoId when none.
Id activeCamera(const Project& p, Id comp);
// What the camera script answers for a camera, at its composition's current
// time: point of interest, position, orientation (3 numbers each), X, Y and Z
// rotation, zoom, 1 or 0 for turning towards the point of interest, and the
// parent's layer number (0 for none), joined by commas.
std::string cameraAnswer(const Project& p, Id camera);

// Testing aid: the template of that name matches and answers `answer`
// without doing anything, until resetHost.
void forceScriptAnswer(const std::string& templateName, const std::string& answer);
void resetScripts();

}  // namespace host
