/*
 * Performs the plug-in's scripts natively: a script text is compared with a fixed list of
 * templates, whose @X@ holes collect typed arguments into an Args, and the first template that
 * matches the whole text runs its handler. ExecuteScript wraps runScript in hostCall, checks that
 * scripting is available, logs texts no template matches, and hands back the result or error text
 * as memory handles. Handlers report script errors by throwing ScriptError, which runScript turns
 * into the run's error text. A forced answer, set by forceScriptAnswer and cleared by
 * resetScripts, replaces a matched template's handler.
 */
#include "host/scripts/Scripts.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "host/Host.h"
#include "host/model/Edit.h"
#include "host/model/Utf.h"
#include "host/suites/HandleTables.h"
#include "host/suites/SuiteUtil.h"

namespace host {

namespace {

// A script error: the call fails with this code and the error text.
constexpr A_Err kScriptError = A_Err_GENERIC;

// Holes of a template: @I@ integer, @L@ list of integers, @S@ string
// literal, @N@ decimal number, @B@ true or false.
struct Args {
  // Each vector holds its kind's values in the order their holes appear in the template, so a
  // handler reads the second @I@ as ints.at(1).
  std::vector<long long> ints;
  std::vector<std::vector<long long>> lists;
  std::vector<std::string> strings;
  std::vector<double> numbers;
  std::vector<bool> bools;
};

// Thrown by handlers and helpers; runScript catches it and stores the text in ScriptRun::error.
struct ScriptError {
  std::string text;
};

using Handler = std::function<std::string(const Args&)>;

// The text must equal the script character for character outside the holes, so every newline and
// tab in a template matters.
struct Template {
  const char* name;
  const char* text;
  Handler run;
};

// Answers keyed by template name; a function-local static, so the map exists on first use whatever
// the static initialisation order.
std::map<std::string, std::string>& forced() {
  static std::map<std::string, std::string> answers;
  return answers;
}

// Reads an optional '-' and at least one digit, advancing pos only on success: "-42," gives -42
// with pos on the comma, while "-" alone fails.
bool parseInt(const std::string& s, size_t& pos, long long& v) {
  size_t i = pos;
  bool neg = false;
  if (i < s.size() && s[i] == '-') {
    neg = true;
    ++i;
  }
  const size_t digits = i;
  long long n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // Stops before n can overflow long long; numbers of up to about twelve digits are accepted.
    if (n > 100000000000LL) return false;
    n = n * 10 + (s[i] - '0');
    ++i;
  }
  if (i == digits) return false;
  v = neg ? -n : n;
  pos = i;
  return true;
}

// Scans the accepted grammar first (optional '-', digits, then an optional '.' with digits), then
// has from_chars convert exactly that span: "1.5]" gives 1.5 with pos on ']'. ".5" fails because a
// digit must come first.
bool parseNumber(const std::string& s, size_t& pos, double& v) {
  size_t i = pos;
  if (i < s.size() && s[i] == '-') ++i;
  const size_t start = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == start) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  }
  const auto r = std::from_chars(s.data() + pos, s.data() + i, v);
  // If from_chars stops short of the scanned span, the parse fails and pos is unchanged.
  if (r.ec != std::errc() || r.ptr != s.data() + i) return false;
  pos = i;
  return true;
}

// Returns -1 for a character that is not a hexadecimal digit; callers treat that as a failed
// escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Walks template and script together: at a hole it parses a value of that kind from the script,
// elsewhere one literal character must match. It succeeds only when the template is used up and
// the whole script consumed; on failure args may be partly filled.
bool matchTemplate(const std::string& tmpl, const std::string& script, Args& args) {
  size_t t = 0, s = 0;
  while (t < tmpl.size()) {
    if (tmpl.compare(t, 3, "@I@") == 0 || tmpl.compare(t, 3, "@L@") == 0 || tmpl.compare(t, 3, "@S@") == 0 ||
        tmpl.compare(t, 3, "@N@") == 0 || tmpl.compare(t, 3, "@B@") == 0) {
      const char kind = tmpl[t + 1];
      t += 3;
      if (kind == 'I') {
        long long v = 0;
        if (!parseInt(script, s, v)) return false;
        args.ints.push_back(v);
      } else if (kind == 'L') {
        // A list is '[' then one or more integers separated by commas with no spaces, then ']':
        // "[1,3]" gives {1, 3}; "[]" fails because parseInt needs a digit.
        if (s >= script.size() || script[s] != '[') return false;
        ++s;
        std::vector<long long> list;
        for (;;) {
          long long v = 0;
          if (!parseInt(script, s, v)) return false;
          list.push_back(v);
          if (s < script.size() && script[s] == ',') {
            ++s;
            continue;
          }
          break;
        }
        if (s >= script.size() || script[s] != ']') return false;
        ++s;
        args.lists.push_back(list);
      } else if (kind == 'S') {
        std::string v;
        if (!parseScriptString(script, s, v)) return false;
        args.strings.push_back(v);
      } else if (kind == 'N') {
        double v = 0;
        if (!parseNumber(script, s, v)) return false;
        args.numbers.push_back(v);
      } else {
        // compare with a count stops at the end of the script, so a truncated "tru" does not
        // match.
        if (script.compare(s, 4, "true") == 0) {
          args.bools.push_back(true);
          s += 4;
        } else if (script.compare(s, 5, "false") == 0) {
          args.bools.push_back(false);
          s += 5;
        } else {
          return false;
        }
      }
      continue;
    }
    if (s >= script.size() || script[s] != tmpl[t]) return false;
    ++s;
    ++t;
  }
  // Text left over after the template means no match.
  return s == script.size();
}

// Throws a script error unless the active item is a composition.
Id activeComp() {
  const Project& p = readProj();
  const Id c = activeItem(p);
  if (!findComp(p, c)) throw ScriptError{"app.project.activeItem is not a composition"};
  return c;
}

Id itemByNumber(long long n) {
  // Item n of the script is walk[n], so n must be between 1 and size-1.
  const std::vector<Id> walk = itemWalk(proj());  // the root folder has no number
  if (n < 1 || static_cast<size_t>(n) >= walk.size()) throw ScriptError{"item index out of range"};
  return walk.at(static_cast<size_t>(n));
}

Id layerByNumber(Id comp, long long n) {
  // The script's layer n is layerAt index n-1; a number below 1 or past the last layer is a script
  // error.
  const Id l = layerAt(proj(), comp, static_cast<int>(n - 1));
  if (n < 1 || l == kNoId) throw ScriptError{"layer index out of range"};
  return l;
}

// A nonzero A_Err is thrown as is; runScript catches only ScriptError, so this error leaves
// runScript.
void change(const char* what) {
  if (A_Err err = markChange(what)) throw err;
}

// Sets the flag only when the viewer item exists; "undefined" is the answer of a script with no
// value.
std::string viewerActive(const Args&) {
  Project& p = proj();
  if (findItem(p, p.viewerItem)) p.viewerActive = true;
  return "undefined";
}

// Answers "0" when there is no viewer item, when it is not a composition, or when it is not
// active, like the template's three checks.
std::string isViewerActive(const Args&) {
  const Project& p = proj();
  if (!findItem(p, p.viewerItem)) return "0";
  if (!findComp(p, p.viewerItem)) return "0";
  return p.viewerActive ? "1" : "0";
}

// The script returns the viewer: a composition opens in the composition
// viewer ("[object Viewer]"); footage would open in a footage viewer, which
// the stand-in does not have, so nothing opens ("null"); a folder has no
// such method (a script error).
std::string openInViewer(const Args& a) {
  const Id id = itemByNumber(a.ints.at(0));
  Project& p = proj();
  // itemByNumber has already checked the number, so findItem finds the item here.
  if (findItem(p, id)->kind == ItemKind::Folder) throw ScriptError{"openInViewer is not a function"};
  if (!findComp(p, id)) return "null";
  p.viewerItem = id;
  p.viewerActive = true;
  return "[object Viewer]";
}

// Counts compositions having at least one layer whose source is the item; a composition using it
// through several layers counts once. Example: composition A with two such layers and B with one
// gives "2".
std::string usedIn(const Args& a) {
  const Id id = itemByNumber(a.ints.at(0));
  int count = 0;
  for (const auto& [itemId, it] : proj().items) {
    if (it.kind != ItemKind::Composition) continue;
    bool uses = false;
    for (Id l : it.comp.layers) {
      const Layer* layer = findLayer(proj(), l);
      uses = uses || (layer && layer->source == id);
    }
    count += uses;
  }
  return std::to_string(count);
}

std::string setParent(const Args& a) {
  const Id c = activeComp();
  const Id child = layerByNumber(c, a.ints.at(0));
  const Id parent = layerByNumber(c, a.ints.at(1));
  // Only an accepted link is a change: a refused one leaves no undo entry.
  if (!canSetLayerParent(proj(), child, parent)) throw ScriptError{"cannot parent the layer"};
  // Marked only after canSetLayerParent has accepted the link, and before the edit is made.
  change("AEGP_ExecuteScript");
  setLayerParent(proj(), child, parent);
  return "undefined";
}

// Names in the fixed table come first; otherwise the host menu's first entry of that name; "0"
// when neither has it.
std::string findMenuCommandId(const Args& a) {
  static const std::map<std::string, int> own = {
      {"Undo", 16}, {"Copy", 19}, {"Paste", 20}, {"Clear", 21}, {"Create Shapes from Text", 3781}};
  const std::string& name = a.strings.at(0);
  if (auto it = own.find(name); it != own.end()) return std::to_string(it->second);
  for (const MenuItem& m : theHost().menu) {
    if (m.name == name) return std::to_string(m.command);
  }
  return "0";
}

// layerByNumber is called only to throw on a number out of range; duplicates pass here and make
// precompose return kNoId, reported as "precompose failed".
std::string precomposeScript(const Args& a) {
  const Id c = activeComp();
  std::vector<int> numbers;
  for (long long n : a.lists.at(0)) {
    layerByNumber(c, n);
    numbers.push_back(static_cast<int>(n));
  }
  // Leaving attributes behind (possible for one layer only) is not modelled:
  // refused rather than done the other way. The plug-in always moves them.
  if (!a.bools.at(0)) {
    throw ScriptError{numbers.size() != 1 ? "cannot leave attributes of several layers"
                                          : "leaving the attributes behind is not supported by this host"};
  }
  change("AEGP_ExecuteScript");
  const Id made = precompose(proj(), c, numbers, toUtf16(a.strings.at(0)));
  if (made == kNoId) throw ScriptError{"precompose failed"};
  // The new composition's id as text, like the template's "" + vCmp.id.
  return std::to_string(made);
}

std::string sourceRectScript(const Args& a) {
  const Id c = activeComp();
  const Id l = layerByNumber(c, a.ints.at(0));
  const double sec = a.numbers.at(0);
  // Seconds become microsecond ticks rounded to nearest: 1.5 gives {1500000, 1000000}.
  const Time t{static_cast<std::int64_t>(std::llround(sec * 1000000.0)), 1000000};
  const SourceRect r = sourceRect(proj(), l, t, a.bools.at(0));
  // Four numbers joined by commas, as the script's returned array converts to text.
  return scriptNumber(r.left) + "," + scriptNumber(r.top) + "," + scriptNumber(r.width) + "," +
         scriptNumber(r.height);
}

// activeCamera returns kNoId when the active item is not a composition or has no camera, so both
// cases answer "NotFound", as the template does.
std::string activeCameraScript(const Args&) {
  const Project& p = readProj();
  const Id camera = activeCamera(p, activeItem(p));
  return camera == kNoId ? "NotFound" : cameraAnswer(p, camera);
}

// The stack numbers of the layers holding the active composition's chosen
// path groups, one per path group, in the selection's order.
std::string chosenPathLayers(const Args&) {
  // An empty answer when the active item is not a composition; selected entries with no property
  // or another match name are skipped.
  const Project& p = readProj();
  const Composition* c = findComp(p, activeItem(p));
  if (!c) return "";
  std::string out;
  for (const SelectionEntry& e : c->selection) {
    const Property* pr = findProp(p, e.property);
    if (!pr || pr->matchName != "ADBE Vector Shape - Group") continue;
    // layerIndex is 0-based; the script's index is 1-based, so layer index 0 is written as 1.
    out += (out.empty() ? "" : ",") + std::to_string(layerIndex(p, pr->layer) + 1);
  }
  return out;
}

// Tried in this order and the first full match wins.
const std::vector<Template>& templates() {
  static const std::vector<Template> all = {
      {"setViewerActive",
       "\n\t\t(function(){\n\t\t\tvar vActVwr = app.activeViewer;\n\t\t\tif (vActVwr != null) { vActVwr.setActive(); }"
       "\n\t\t})();\n\t",
       viewerActive},
      {"isViewerActive",
       "\n\t\t(function(){\n\t\t\tvar vVwr = app.activeViewer;\n\t\t\tif( vVwr === null ){ return 0;}"
       "\n\t\t\tif (vVwr.type !== ViewerType.VIEWER_COMPOSITION){ return 0;}\n\t\t\tif( !vVwr.active ){ return 0;}"
       "\n\t\t\treturn 1;\n\t\t})();\n\t",
       isViewerActive},
      {"openInViewer", "(function(){return app.project.item(@I@).openInViewer();})();", openInViewer},
      {"usedIn",
       "\n\t\t(function(){\n\t\t\tvar vUseCmps = app.project.item(@I@).usedIn;\n\t\t\treturn vUseCmps.length;"
       "\n\t\t})();\n\t",
       usedIn},
      {"setParent", "app.project.activeItem.layer(@I@).parent = app.project.activeItem.layer(@I@);", setParent},
      {"findMenuCommandId", "(function(){return app.findMenuCommandId(@S@);})();", findMenuCommandId},
      {"precompose",
       "\n\t\t(function(){\n\t\t\tvar vAi = app.project.activeItem;\n\t\t\tvar vCmp = vAi.layers.precompose(@L@,@S@,@B@);"
       "\n\t\t\tif (vCmp == null) { return \"Not Found\"; }\n\t\t\treturn \"\" + vCmp.id;\n\t\t})();\n\t",
       precomposeScript},
      {"sourceRect",
       "\n\t\t(function(){\n\t\t\tvar vAi = app.project.activeItem;\n\tvar vRct = vAi.layer(@I@).sourceRectAtTime(@N@, @B@);"
       "\n\t\t\treturn [ vRct.left, vRct.top, vRct.width, vRct.height ];\n\t\t})();\n\t",
       sourceRectScript},
      {"activeCamera",
       "\n\t\t(function(){\n\t\t\tvar vCmp = app.project.activeItem;"
       "\n\t\t\tif (!(vCmp instanceof CompItem)) { return \"NotFound\"; }"
       "\n\t\t\tvar vCam = vCmp.activeCamera;\n\t\t\tif (vCam == null) { return \"NotFound\"; }"
       "\n\t\t\tvar vTfm = vCam.transform;"
       "\n\t\t\treturn [ vTfm.pointOfInterest.value, vTfm.position.value, vTfm.orientation.value,"
       "\n\t\t\t\tvTfm.xRotation.value, vTfm.yRotation.value, vTfm.zRotation.value, vCam.cameraOption.zoom.value,"
       "\n\t\t\t\t(vCam.autoOrient === AutoOrientType.CAMERA_OR_POINT_OF_INTEREST) ? 1 : 0,"
       "\n\t\t\t\t(vCam.parent == null) ? 0 : vCam.parent.index ].join(\",\");\n\t\t})();\n\t",
       activeCameraScript},
      {"chosenPathLayers",
       "\n\t\t(function(){\n\t\t\tvar vCmp = app.project.activeItem;"
       "\n\t\t\tif (!(vCmp instanceof CompItem)) { return \"\"; }"
       "\n\t\t\tvar vPrs = vCmp.selectedProperties;\n\t\t\tvar vNums = [];"
       "\n\t\t\tfor (var i = 0; i < vPrs.length; i++) {"
       "\n\t\t\t\tif (vPrs[i].matchName !== \"ADBE Vector Shape - Group\") { continue; }"
       "\n\t\t\t\tvNums.push(vPrs[i].propertyGroup(vPrs[i].propertyDepth).index);"
       "\n\t\t\t}\n\t\t\treturn vNums.join(\",\");\n\t\t})();\n\t",
       chosenPathLayers},
  };
  return all;
}

}  // namespace

// UTF-8 bytes gather in raw and are converted to UTF-16 in chunks; flushing before each escape
// keeps escaped units in their place between the plain text. The collected units are converted
// back to UTF-8 at the closing quote. Example: the literal "a\tb" yields a, tab, b, with pos just
// past the closing quote.
bool parseScriptString(const std::string& text, size_t& pos, std::string& out) {
  size_t i = pos;
  if (i >= text.size() || text[i] != '"') return false;
  ++i;
  std::u16string units;
  std::string raw;  // UTF-8 bytes not yet converted
  auto flush = [&] {
    units += toUtf16(raw);
    raw.clear();
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      flush();
      out = toUtf8(units);
      pos = i + 1;
      return true;
    }
    // A raw line terminator ends the script's line inside the literal: a syntax error.
    if (c == '\n' || c == '\r') return false;
    // These two other line terminators are refused like a raw newline.
    if (text.compare(i, 3, "\xE2\x80\xA8") == 0 || text.compare(i, 3, "\xE2\x80\xA9") == 0) return false;
    if (c != '\\') {
      raw.push_back(c);
      ++i;
      continue;
    }
    flush();
    // A backslash as the last character of the text is an unterminated literal.
    if (++i >= text.size()) return false;
    const char e = text[i++];
    switch (e) {
      case 'n': units.push_back(u'\n'); break;
      case 'r': units.push_back(u'\r'); break;
      case 't': units.push_back(u'\t'); break;
      case 'b': units.push_back(u'\b'); break;
      case 'f': units.push_back(u'\f'); break;
      case 'v': units.push_back(u'\v'); break;
      case '0': units.push_back(u'\0'); break;
      case 'x':
      case 'u': {
        const int n = e == 'x' ? 2 : 4;
        if (i + static_cast<size_t>(n) > text.size()) return false;
        int v = 0;
        for (int k = 0; k < n; ++k) {
          const int h = hexValue(text[i + static_cast<size_t>(k)]);
          if (h < 0) return false;
          v = v * 16 + h;
        }
        i += static_cast<size_t>(n);
        units.push_back(static_cast<char16_t>(v));
        break;
      }
      // A backslash followed by a line break adds nothing to the string.
      case '\n':
      case '\r':
        break;  // a line continuation
      default:
        raw.push_back(e);  // \" \\ \' \/ and any other character stand for themselves
        break;
    }
  }
  // No closing quote: the literal fails and pos is unchanged.
  return false;
}

std::string scriptNumber(double v) {
  // -0 compares equal to 0, so negative zero is also written "0".
  if (v == 0) return "0";
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // to_chars without a format gives the shortest text that reads back to the same double: 0.1
  // gives "0.1", 2.5 gives "2.5".
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// An unmatched script returns known and ok both false; a forced answer counts as a successful run
// without calling the handler.
ScriptRun runScript(const std::string& script) {
  ScriptRun run;
  for (const Template& t : templates()) {
    // A fresh Args for each template, because a failed match may have filled part of one.
    Args args;
    if (!matchTemplate(t.text, script, args)) continue;
    run.known = true;
    run.name = t.name;
    if (auto it = forced().find(t.name); it != forced().end()) {
      run.ok = true;
      run.result = it->second;
      return run;
    }
    try {
      run.result = t.run(args);
      run.ok = true;
    } catch (const ScriptError& e) {
      run.error = e.text;
    }
    return run;
  }
  return run;
}

A_Err ExecuteScript(AEGP_PluginID, const A_char* scriptZ, A_Boolean, AEGP_MemHandle* resultPH,
                    AEGP_MemHandle* errorPH) {
  const std::string script = scriptZ ? scriptZ : "";
  // Cleared before hostCall so that both handles are null whenever the call fails early.
  if (resultPH) *resultPH = nullptr;
  if (errorPH) *errorPH = nullptr;
  return hostCall("AEGP_ExecuteScript", script, [&]() -> A_Err {
    need(scriptZ != nullptr, kBadArg);
    need(handleTables().scriptingAvailable, kScriptError);
    const ScriptRun run = runScript(script);
    // An unmatched script is logged as a separate call record before failing with the script
    // error.
    if (!run.known) theHost().calls.push_back(CallRecord{"UnknownScript", script, kScriptError});
    // A failing script still hands out its error text, as the engine does.
    if (!run.ok) {
      // A script error still hands out its text; an unmatched script gets "unknown script".
      if (errorPH) *errorPH = newMemText(run.known ? run.error : "unknown script");
      return kScriptError;
    }
    if (resultPH) *resultPH = newMemText(run.result);
    // On success the error handle holds empty text rather than staying null.
    if (errorPH) *errorPH = newMemText(std::string());
    return A_Err_NONE;
  });
}

A_Err IsScriptingAvailable(A_Boolean* availableP) {
  return hostCall("AEGP_IsScriptingAvailable", [&]() -> A_Err {
    *out(availableP) = handleTables().scriptingAvailable;
    return A_Err_NONE;
  });
}

// A later call for the same template replaces the earlier answer.
void forceScriptAnswer(const std::string& templateName, const std::string& answer) {
  forced()[templateName] = answer;
}

void resetScripts() { forced().clear(); }

}  // namespace host
