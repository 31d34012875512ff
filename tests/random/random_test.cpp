// Random and degenerate outlines (RandomGeo.h) through the write-on, the path
// model, the automatic cut and the path tools, run as the panel runs them.
// Whatever the outline, nothing crashes, hangs or reads out of bounds; a
// failure is a documented error that leaves the project as it was, with no
// group open, quiet errors off and nothing held; a success writes no NaN,
// closes, merges or drops no user path, and one Undo gives the project back.
//
// The seed is fixed; SV_RANDOM_RUNS=N runs N cases per test, SV_RANDOM_SEED=S
// another seed, SV_RANDOM_CASE=K only case K (how a failing case replays).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "path/PathCmdFixture.h"
#include "random/RandomGeo.h"
#include "support/CommandNames.h"
#include "support/TestPart.h"
#include "util/fUtilMerge.h"

// The death callback is part of the sanitizer runtime, linked only into a
// sanitizer build (the header is there either way).
#if defined(__SANITIZE_ADDRESS__)
#define SV_HAVE_SANITIZER_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SV_HAVE_SANITIZER_CALLBACK 1
#endif
#endif
#ifdef SV_HAVE_SANITIZER_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using randgeo::tOutline;
using randgeo::tRng;

// ---- the case being run, told when it crashes or hangs

std::mutex vCaseMutex;
std::string vCase;

void fPrintCase() {
  std::lock_guard<std::mutex> lock(vCaseMutex);
  if (!vCase.empty()) std::fprintf(stderr, "\nrandom case: %s\n", vCase.c_str());
}

// A case that runs past its bound is reported and ends the run: a hang
// cannot be stopped from inside the process.
class tWatchdog {
 public:
  tWatchdog() : thread_([this] { fWatch(); }) {
#ifdef SV_HAVE_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(fPrintCase);
#endif
  }
  ~tWatchdog() {
    {
      std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
#ifdef SV_HAVE_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(nullptr);
#endif
  }
  void fArm(const std::string& what, std::chrono::seconds bound) {
    {
      std::lock_guard<std::mutex> lock(vCaseMutex);
      vCase = what;
    }
    std::lock_guard<std::mutex> lock(m_);
    deadline_ = std::chrono::steady_clock::now() + bound;
    armed_ = true;
    cv_.notify_all();
  }
  void fDisarm() {
    std::lock_guard<std::mutex> lock(m_);
    armed_ = false;
    std::lock_guard<std::mutex> lockCase(vCaseMutex);
    vCase.clear();
  }

 private:
  void fWatch() {
    std::unique_lock<std::mutex> lock(m_);
    while (!quit_) {
      if (!armed_) {
        cv_.wait(lock);
        continue;
      }
      if (cv_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
          std::chrono::steady_clock::now() >= deadline_) {
        std::fprintf(stderr, "\nrandom case ran past its time bound (a hang)");
        fPrintCase();
        std::abort();
      }
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false;
  bool quit_ = false;
  std::thread thread_;
};

// Generous: one case takes milliseconds, but the machine may be loaded.
constexpr std::chrono::seconds kCaseBound{60};

// The watchdog armed for one case, however the case ends.
struct tArmed {
  tWatchdog& dog;
  tArmed(tWatchdog& d, const std::string& what) : dog(d) { dog.fArm(what, kCaseBound); }
  ~tArmed() { dog.fDisarm(); }
  tArmed(const tArmed&) = delete;
  tArmed& operator=(const tArmed&) = delete;
};

// ---- what a run may show

// A host code, or a standard exception of the kinds the geometry throws for
// an index outside a list (out of range, length), in the runner's or a
// batch's report form; or one of the plug-in's own messages, alone or, for
// the layers a batch refused, each under the layer's name.
bool fIsDocumented(const std::string& text) {
  static const std::regex code(R"(AEGP Error No-?[0-9]+\n?)");
  static const std::regex exception("\n[^\n]*\n(St12out_of_range|St12length_error)\n?");
  static const std::set<std::string> messages = {
      "The outline is keyed and its keys differ in vertex count or direction, so it cannot be turned round "
      "alike at every key.",
      "The path has a point that is not a finite number.",
      "The stroke found in the outline has no length to write on.",
      "The layer has no path to write on.",
  };
  static const std::regex batch("Not (made|cut), left as they were:(\n\"[^\n]*\": [^\n]+)+");
  if (std::regex_match(text, batch)) {
    static const std::regex line("\n\"[^\n]*\": ([^\n]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
      if (messages.count((*it)[1].str()) == 0) return false;
    }
    return true;
  }
  // An option refused before anything is read (a merge distance of 0).
  static const std::regex option(R"(The option [A-Za-z_]+ [^\n]+; nothing was changed\.)");
  return std::regex_match(text, code) || std::regex_match(text, exception) || messages.count(text) > 0 ||
         std::regex_match(text, option);
}

// What a command tells about the part it left alone beside what it did, or
// why it could do nothing with the chosen paths: not a failure.
bool fIsNotice(const std::string& text) {
  static const std::regex left("^Not (cut|sliced|reaped|connected|merged|patched), left as (it was|they were) "
                               "\\([^\n]+\\): [^\n]+$");
  static const std::regex unchosen(
      "^Nothing (sliced|reaped|connected|merged|patched|hidden)( in \"[^\n]*\")?: [^\n]+\\.$");
  return std::regex_match(text, left) || std::regex_match(text, unchosen);
}

bool fIsFinite(const host::Value& v) {
  for (double d : v.num) {
    if (!std::isfinite(d)) return false;
  }
  for (const host::Vertex& x : v.path.vertices) {
    for (double d : {x.x, x.y, x.inX, x.inY, x.outX, x.outY}) {
      if (!std::isfinite(d)) return false;
    }
  }
  return true;
}

// A value in a form that tells every number apart, NaN and infinities too.
std::string fSignature(const host::Value& v) {
  std::string s;
  char buf[40];
  auto put = [&](double d) {
    std::snprintf(buf, sizeof buf, "%a,", d);
    s += buf;
  };
  for (double d : v.num) put(d);
  s += v.path.open ? "open:" : "closed:";
  for (const host::Vertex& x : v.path.vertices) {
    for (double d : {x.x, x.y, x.inX, x.inY, x.outX, x.outY}) put(d);
  }
  return s;
}

std::set<std::string> fNonFiniteValues(const host::Project& p) {
  std::set<std::string> out;
  for (const auto& [id, prop] : p.props) {
    if (!fIsFinite(prop.value)) out.insert(fSignature(prop.value));
    for (const host::Keyframe& k : prop.keys) {
      if (!fIsFinite(k.value)) out.insert(fSignature(k.value));
    }
  }
  return out;
}

// Every value holding a number that is not finite was in the project, the
// same, before (a path moved to another layer is the user's own); no
// expression spells such a number.
::testing::AssertionResult fNoNewNonFinite(const host::Project& before, const host::Project& after) {
  static const std::regex word("(^|[^A-Za-z_])-?(nan|inf|infinity)([^A-Za-z_0-9]|$)", std::regex::icase);
  const std::set<std::string> was = fNonFiniteValues(before);
  for (const std::string& v : fNonFiniteValues(after)) {
    if (!was.count(v)) return ::testing::AssertionFailure() << "a number that is not finite written: " << v;
  }
  for (const auto& [id, p] : after.props) {
    const std::string text(p.expression.begin(), p.expression.end());
    if (std::regex_search(text, word)) {
      return ::testing::AssertionFailure() << "an expression spells a number that is not finite: " << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// The user's paths: every path whose group is not the write-on's own (its
// kept glyph outline is the user's; the hidden backup the separate command
// keeps is not).
struct tUserPath {
  bool open = false;
};
std::map<host::Id, tUserPath> fUserPaths(const host::Project& p) {
  std::map<host::Id, tUserPath> out;
  for (const auto& [id, prop] : p.props) {
    if (prop.matchName != "ADBE Vector Shape") continue;
    const auto group = p.props.find(prop.parent);
    const std::u16string& name = group == p.props.end() ? std::u16string() : group->second.name;
    if (name.rfind(u"SV_", 0) == 0 && name != u"SV_Original") continue;
    out[id].open = prop.value.path.open;
  }
  return out;
}

// Commands whose work never lessens the number of paths (a cut may: a ring
// cut in two keeps no hole).
bool fKeepsPathCount(const std::string& command) {
  static const std::set<std::string> keep = {"An_Make", "Pa_Merge", "Pa_Hide", "La_Divide",
                                             "An_SeparateOverlappingPoints"};
  return keep.count(command) > 0;
}

// Commands that join or rewire outlines by design.
bool fJoinsPaths(const std::string& command) {
  return command == "Pa_Reap" || command == "Pa_Connect" || command == "Pa_Patch";
}

// A cut may hand an outline to another path group of its layer (the
// outlines are rewritten in reading order), so paths are counted.
::testing::AssertionResult fUserPathsKept(const std::string& command, const host::Project& before,
                                          const host::Project& after) {
  const std::map<host::Id, tUserPath> was = fUserPaths(before), now = fUserPaths(after);
  auto open = [](const std::map<host::Id, tUserPath>& paths) {
    std::size_t n = 0;
    for (const auto& [id, u] : paths) n += u.open ? 1 : 0;
    return n;
  };
  if (!fJoinsPaths(command) && open(now) != open(was)) {
    return ::testing::AssertionFailure() << open(now) << " open user paths, " << open(was) << " before";
  }
  if (fKeepsPathCount(command) && now.size() < was.size()) {
    return ::testing::AssertionFailure() << now.size() << " user paths left of " << was.size();
  }
  return ::testing::AssertionSuccess();
}

struct RandomGeometry : pathcmd::PathCmdFixture {
  tWatchdog watchdog;
  // How the cases went, shown at the end: a run where nearly every case does
  // nothing tests little.
  struct {
    int changed = 0, failed = 0, nothing = 0;
  } outcomes;
  std::map<std::string, int> changedBy;

  // ---- scenes

  host::Id layer = host::kNoId;
  std::vector<host::Id> paths;

  void fBuild(const std::vector<tOutline>& outlines, bool fill) {
    std::vector<host::PathShape> shapes;
    for (const tOutline& o : outlines) shapes.push_back(o.shape);
    paths = addShapes(layer, shapes);
    if (fill) {
      const host::Id group = host::childAt(project(), contentsOf(layer), 0);
      host::addProperty(project(), groupContents(group), "ADBE Vector Graphic - Fill");
    }
  }

  // ---- one case

  // Runs `command` on the scene as it stands and checks every promise;
  // `what` names the case in every failure.
  void fRunChecked(const std::string& command, const std::string& what) {
    SCOPED_TRACE(what);
    const std::string before = dump(), probed = dumpWithPathsSelected(), withoutSelection = dumpWithoutSelection();
    const host::Project was = project();
    const std::vector<std::string> names = history();
    {
      const tArmed armed(watchdog, what);
      run(command);
    }

    EXPECT_TRUE(host::theHost().undo.open.empty()) << "an undo group left open";
    EXPECT_EQ(host::theHost().quietDepth, 0) << "quiet errors left on";
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0) << "a handle held";
    EXPECT_EQ(host::theHost().hookLeaks, 0);
    EXPECT_EQ(host::theHost().hookEscapes, 0);
    std::vector<std::string> failures;
    for (const std::string& d : dialogs()) {
      if (fIsNotice(d)) continue;
      EXPECT_TRUE(fIsDocumented(d)) << "undocumented failure: " << d;
      failures.push_back(d);
    }

    const std::string now = dump();
    std::vector<std::string> after = history();
    // The vertex-selection probe's marker may come first.
    std::vector<std::string> want = names;
    if (after.size() > names.size() && after.at(names.size()) == "GetSelectedIndexes") {
      want.push_back("GetSelectedIndexes");
    }
    const std::string undoName = svtest::fUndoGroupOf(command);
    ++(!failures.empty() ? outcomes.failed : after == want ? outcomes.nothing : outcomes.changed);
    if (after != want && failures.empty()) ++changedBy[command];
    if (std::getenv("SV_RANDOM_VERBOSE") && !dialogs().empty()) {
      std::string shown;
      for (const std::string& d : dialogs()) shown += " [" + d + "]";
      std::printf("failed as documented: %s:%s\n", what.c_str(), shown.c_str());
      for (const host::CallRecord& c : host::theHost().calls) {
        if (c.result != A_Err_NONE) std::printf("  host call %s (%s) failed: %d\n", c.name.c_str(), c.detail.c_str(), c.result);
      }
    }
    if (!failures.empty()) {
      EXPECT_TRUE(now == before || now == probed) << "a failure changed the project: " << sameDump(now, before).message();
      EXPECT_EQ(after, want) << "a failure left an undo entry";
      return;
    }
    if (after == want) {
      // Nothing done; the selection is view state and may have been set again.
      EXPECT_TRUE(sameDump(dumpWithoutSelection(), withoutSelection)) << "changed without an undo entry";
      return;
    }
    want.push_back(undoName);
    EXPECT_EQ(after, want);
    EXPECT_TRUE(fNoNewNonFinite(was, project()));
    EXPECT_TRUE(fUserPathsKept(command, was, project()));
    EXPECT_TRUE(host::theHost().undo.undo(project()));
    const std::string undone = dump();
    EXPECT_TRUE(undone == probed || undone == before) << "Undo: " << sameDump(undone, before).message();
  }

  std::string dumpWithoutSelection() const {
    host::Project copy = project();
    host::findComp(copy, comp)->selection.clear();
    return host::dumpProject(copy);
  }

  // Runs `oneCase` for every case of the run (or the one to replay), each on
  // a fresh host.
  template <typename F>
  void fEveryCase(const char* test, int byDefault, F oneCase) {
    const std::uint64_t seed = randgeo::fSeed();
    const int runs = randgeo::fRuns(byDefault), only = randgeo::fOnlyCase();
    for (int k = 0; k < runs; ++k) {
      if (only >= 0 ? k != only : !svtest::inPart()) continue;
      SetUp();
      tRng r = randgeo::fCaseRng(seed, k);
      const std::string replay = "replay: SV_RANDOM_SEED=" + fItoS(static_cast<long long>(seed)) + " SV_RANDOM_CASE=" +
                                 fItoS(k) + " sv_tests --gtest_filter='RandomGeometry." + test + "'";
      oneCase(r, replay);
      if (HasFatalFailure()) return;
    }
    if (outcomes.changed + outcomes.failed + outcomes.nothing > 0) {
      std::printf("%s: %d changed the project, %d failed, %d did nothing (seed %llu)\n", test, outcomes.changed,
                  outcomes.failed, outcomes.nothing, static_cast<unsigned long long>(seed));
      for (const auto& [command, n] : changedBy) std::printf("  %s changed it %d times\n", command.c_str(), n);
    }
  }

  static void fOption(tRng& r, const std::string& key, int choices) {
    setOption(key, fItoS(r.below(choices)));
  }
  static void fBoolOption(tRng& r, const std::string& key) { setOption(key, r.chance(0.5) ? "true" : "false"); }
};

// ---- the write-on

TEST_F(RandomGeometry, MakeOnRandomOutlines) {
  fEveryCase("MakeOnRandomOutlines", 150, [&](tRng& r, const std::string& replay) {
    randgeo::tGenOpts opts;
    const std::vector<tOutline> outlines = randgeo::fOutlines(r, opts);
    fBuild(outlines, r.chance(0.7));
    select({layer});
    fOption(r, "An_12Pins", 2);
    fOption(r, "Gl_AutoHorizontalVerticalExEx", 3);
    fBoolOption(r, "Gl_HideRoundedTips");
    fBoolOption(r, "An_Easeout");
    fRunChecked("An_Make", replay + " — " + randgeo::fDescribe(outlines));
  });
}

// ---- the automatic cut

TEST_F(RandomGeometry, AutoCutOnRandomOutlines) {
  fEveryCase("AutoCutOnRandomOutlines", 150, [&](tRng& r, const std::string& replay) {
    randgeo::tGenOpts opts;
    opts.maxOutlines = 3;
    const std::vector<tOutline> outlines = randgeo::fOutlines(r, opts);
    fBuild(outlines, true);
    select({layer});
    fBoolOption(r, "Pa_SmoothEdges");
    fOption(r, "Gl_AutoHorizontalVertical", 3);
    fRunChecked("Pa_Cut", replay + " — " + randgeo::fDescribe(outlines));
  });
}

// ---- the path tools on chosen vertices

TEST_F(RandomGeometry, PathToolsOnRandomOutlines) {
  static const char* const commands[] = {"Pa_Cut",   "Pa_T",      "Pa_L",       "Pa_R",
                                         "Pa_B",     "Pa_Reap",   "Pa_Connect", "Pa_Merge",
                                         "Pa_Patch", "Pa_Hide",   "La_Divide",  "La_Extract",
                                         "An_SeparateOverlappingPoints"};
  fEveryCase("PathToolsOnRandomOutlines", 300, [&](tRng& r, const std::string& replay) {
    const std::string command = commands[r.below(13)];
    randgeo::tGenOpts opts;
    opts.maxOutlines = 3;
    const std::vector<tOutline> outlines = randgeo::fOutlines(r, opts);
    fBuild(outlines, r.chance(0.5));
    // Mostly what the tool works on (one vertex for a slice, two for a cut
    // or a reap, runs for connect and merge, whole paths for hide and
    // extract), sometimes anything.
    std::vector<std::pair<host::Id, std::set<int>>> chosen;
    std::string sel;
    const bool any = r.chance(0.2);
    const bool slice = command == "Pa_T" || command == "Pa_L" || command == "Pa_R" || command == "Pa_B";
    const bool runs = command == "Pa_Connect" || command == "Pa_Merge";
    const bool whole = command == "Pa_Hide" || command == "La_Extract" || command == "An_SeparateOverlappingPoints";
    const bool onePath = slice || (!any && r.chance(0.5));
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const int n = static_cast<int>(outlines.at(i).shape.vertices.size());
      if (i > 0 && (onePath || r.chance(any ? 0.5 : 0.2))) continue;
      std::set<int> vs;
      const int from = r.below(n);
      if (any) {
        const int want = r.below(n + 1);
        for (int j = 0; static_cast<int>(vs.size()) < want && j < 4 * n; ++j) vs.insert(r.below(n));
      } else if (whole) {
      } else if (slice) {
        vs.insert(from);
      } else if (command == "Pa_Patch") {
        vs.insert(0);  // a piece's ends are the vertices it shares
        vs.insert(n - 1);
      } else if (runs) {
        const int length = 2 + r.below(2);
        for (int j = 0; j < length && j < n; ++j) vs.insert((from + j) % n);
        if (onePath && command == "Pa_Connect" && n > 5) {
          const int second = (from + length + 1 + r.below(n - length - 1)) % n;
          vs.insert(second);
          vs.insert((second + 1) % n);
        }
      } else {
        const int count = onePath ? 2 : 1;
        for (int j = 0; static_cast<int>(vs.size()) < std::min(count, n) && j < 4 * n; ++j) vs.insert(r.below(n));
      }
      chosen.emplace_back(paths.at(i), vs);
      sel += " path " + fItoS(static_cast<long long>(i)) + ":";
      for (int v : vs) sel += " " + fItoS(v);
    }
    if (chosen.empty() || r.chance(0.1) || command == "La_Divide" || (command == "Pa_Patch" && r.chance(0.5))) {
      select({layer});
      sel = " the layer";
    } else if (command == "La_Extract") {
      std::vector<host::SelectionEntry> entries(1);
      entries.at(0).layer = layer;
      for (const auto& [path, vs] : chosen) {
        entries.emplace_back();
        entries.back().property = path;
      }
      ASSERT_TRUE(host::setSelection(project(), comp, entries));
      sel = " the layer and" + sel;
    } else {
      selectVertices(chosen);
    }
    fBoolOption(r, "Pa_SmoothEdges");
    fBoolOption(r, "Pa_MergePointsinAdvance");
    fBoolOption(r, "Pa_MergebyDistance");
    const double distances[] = {0.0, 1e-9, 0.5, 5.0, 1e6};
    setOption("Pa_EtMergebyDistance", fDtoS(distances[r.below(5)]));
    fRunChecked(command, replay + " — " + command + " on" + sel + " — " + randgeo::fDescribe(outlines));
  });
}

// ---- the path model

// The vertex-list helpers on their own: no throw but an out-of-range one,
// and what they promise on any list.
TEST_F(RandomGeometry, PathModelOnRandomOutlines) {
  fEveryCase("PathModelOnRandomOutlines", 400, [&](tRng& r, const std::string& replay) {
    randgeo::tGenOpts opts;
    opts.poisonChance = 0.0;
    std::vector<tOutline> outlines = randgeo::fOutlines(r, opts);
    const tOutline& o = outlines.at(0);
    SCOPED_TRACE(replay + " — " + randgeo::fDescribe(outlines));
    const tArmed armed(watchdog, replay);
    std::vector<tVio> vios = pathcmd::toVios(o.shape);
    const std::vector<tVio> kept = vios;
    std::vector<tVio> twice = vios;
    fRevVios(twice);
    fRevVios(twice);
    EXPECT_EQ(twice.size(), kept.size());
    for (std::size_t i = 0; i < twice.size(); ++i) EXPECT_TRUE(fGetIsAlmostEqualPt(twice[i].pt, kept[i].pt));
    double area = 0.0;
    bool ccw = false;
    fGetAreaAndIsCcw(fGetVioPts(vios), area, ccw);
    EXPECT_GE(area, 0.0);
    const std::size_t n = vios.size();
    try {
      std::vector<tVio> merged = vios;
      fUtilMergeByDist(merged, fGetVtxs(merged), r.range(0.0, 50.0), o.shape.open);
      EXPECT_LE(merged.size(), n);
      EXPECT_FALSE(merged.empty());
      std::vector<tVio> bySel = vios;
      std::vector<int> selection;
      for (int i = 0; i < static_cast<int>(n); ++i) {
        if (r.chance(0.4)) selection.push_back(i);
      }
      fUtilMergeBySel(bySel, selection, o.shape.open);
      EXPECT_LE(bySel.size(), n);
      for (int s : selection) EXPECT_LT(static_cast<std::size_t>(s), bySel.size());
    } catch (const std::out_of_range&) {
      EXPECT_EQ(n, 0u) << "only an empty list has no merge";
    }
    const int a = r.below(static_cast<int>(n) + 2) - 1, b = r.below(static_cast<int>(n) + 2) - 1;
    try {
      const std::vector<int> ring = fGetRingIdxs(a, b, n);
      for (int i : ring) EXPECT_LT(static_cast<std::size_t>(i), n);
    } catch (const std::out_of_range&) {
    }
    for (int i = 0; i < 4 && n > 0; ++i) {
      tVio p;
      p.pt = tPt{r.range(300.0, 700.0), r.range(300.0, 700.0)};
      static_cast<void>(fGetIsInsideShape(p, vios));
    }
    if (n == 0) {
      EXPECT_THROW(fGetPathLen(vios, 8), std::out_of_range);
    } else {
      EXPECT_TRUE(std::isfinite(fGetPathLen(vios, 8)) || o.how.find("enormous") != std::string::npos);
    }
  });
}


// ---- fixed cases the random runs found

// A path with a point that is not a finite number is refused whole by every
// command that reads or writes outlines: before, the cuts carried such a
// point into new paths; a slice or a reap lost the chosen vertex (a point
// that is not a finite number equals nothing) and did nothing. A finite
// point far out is no such point.
TEST_F(RandomGeometry, PathsWithPointsThatAreNotFiniteAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::string command;
    int field;  // of vertex 1: 0 x, 1 y, 2 in x, ... 5 out y
    double value;
    std::set<int> chosen;  // empty: the layer selected
    bool refused;          // the not-finite report shown
  };
  const Case cases[] = {
      {"automatic cut, NaN point", "Pa_Cut", 0, nan, {}, true},
      {"automatic cut, infinite handle", "Pa_Cut", 3, -inf, {}, true},
      {"manual cut, NaN handle", "Pa_Cut", 4, nan, {0, 3}, true},
      {"slice, infinite point", "Pa_T", 1, inf, {2}, true},
      {"reap, NaN point", "Pa_Reap", 1, nan, {0, 3}, true},
      {"make, NaN point", "An_Make", 0, nan, {}, true},
      {"make, infinite handle", "An_Make", 5, inf, {}, true},
      {"automatic cut, a point at 1e308", "Pa_Cut", 0, 1e308, {}, false},
      {"slice, a point at 1e308", "Pa_B", 1, 1e308, {2}, false},
  };
  for (const Case& c : cases) {
    SetUp();
    // An "L": the automatic cut divides it, a slice and a reap have corners.
    host::PathShape l = poly({{0, 0}, {20, 0}, {20, 80}, {60, 80}, {60, 100}, {0, 100}});
    host::Vertex& v = l.vertices.at(1);
    double* fields[] = {&v.x, &v.y, &v.inX, &v.inY, &v.outX, &v.outY};
    *fields[c.field] = c.value;
    fBuild({{l, c.name}}, true);
    if (c.chosen.empty()) {
      select({layer});
    } else {
      selectVertices({{paths.at(0), c.chosen}});
    }
    fRunChecked(c.command, c.name);
    bool shown = false;
    for (const std::string& d : dialogs()) shown |= d.find("The path has a point that is not a finite number.") != std::string::npos;
    EXPECT_EQ(shown, c.refused) << c.name;
  }
}

// An empty closed path beside a glyph: the automatic cut failed the whole
// layer ("merge of an empty path"); the empty path is now left as it is and
// the glyph cut.
TEST_F(RandomGeometry, AutomaticCutLeavesAnEmptyPathAlone) {
  layer = addGlyph(u"H");
  const host::Id group = host::childAt(project(), contentsOf(layer), 0);
  addPath(groupContents(group), host::PathShape{});
  select({layer});
  fRunChecked("Pa_Cut", "H and an empty path");
  EXPECT_TRUE(dialogs().empty()) << dialogs().at(0);
  EXPECT_EQ(outcomes.changed, 1);  // cut, and taken back by the check's Undo
}

// An empty open path and an open path of one vertex have no segment alike;
// the empty one used to read as one vertex and fail its layer with a host
// code. Beside a glyph or alone, each is left exactly as drawn: the cut cuts
// the glyph as if the path were not there, make skips the layer as it skips
// any layer of two paths or of fewer than two vertices.
TEST_F(RandomGeometry, DegenerateOpenPathsAreLeftAlone) {
  struct tCase {
    const char* command;
    int vertices;
    bool besideGlyph;
  };
  const tCase cases[] = {{"Pa_Cut", 0, true},   {"Pa_Cut", 1, true},   {"Pa_Cut", 0, false},  {"Pa_Cut", 1, false},
                         {"An_Make", 0, true},  {"An_Make", 1, true},  {"An_Make", 0, false}, {"An_Make", 1, false}};
  // The glyph's pieces without the path.
  layer = addGlyph(u"H");
  select({layer});
  run("Pa_Cut");
  ASSERT_TRUE(dialogs().empty());
  const std::size_t piecesAlone = pathGroups(glyphContents(layer)).size();
  ASSERT_EQ(piecesAlone, 3u);

  for (const tCase& c : cases) {
    const std::string what = std::string(c.command) + " on an open path of " + fItoS(c.vertices) + " vertices" +
                             (c.besideGlyph ? " beside an H" : " alone");
    SCOPED_TRACE(what);
    host::PathShape degenerate;
    degenerate.open = true;
    degenerate.vertices.resize(static_cast<std::size_t>(c.vertices), host::Vertex{});
    host::Id path = host::kNoId;
    auto scene = [&] {
      if (c.besideGlyph) {
        layer = addGlyph(u"H");
        path = addPath(glyphContents(layer), degenerate);
      } else {
        path = addShapes(layer, {degenerate}).at(0);
      }
      select({layer});
    };
    // Every promise of a run (no trace left, exact Undo), then what it did.
    nextCase();
    scene();
    fRunChecked(c.command, what);
    nextCase();
    scene();
    const std::string before = dump();
    const std::vector<std::string> was = history();
    run(c.command);
    EXPECT_TRUE(dialogs().empty()) << dialogs().at(0);
    ASSERT_NE(host::findProp(project(), path), nullptr) << "the path was deleted";
    EXPECT_EQ(pathAt(path), degenerate) << "the path was changed";
    const bool cut = std::string(c.command) == "Pa_Cut";
    if (cut && c.besideGlyph) {
      std::size_t closed = 0;
      for (host::Id g : pathGroups(glyphContents(layer))) closed += pathAt(g).open ? 0 : 1;
      EXPECT_EQ(closed, piecesAlone);
    } else if (c.besideGlyph || cut) {
      // Make leaves a layer of two paths; a lone open path has nothing to cut.
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(history(), was);
    } else {
      // Make names the lone path and stops short of any write-on content.
      EXPECT_EQ(pathGroups(glyphContents(layer)), std::vector<host::Id>{path});
    }
  }
}

// The path tools, with the glyph beside such a path chosen as each tool
// wants it: no failure, and the degenerate path keeps what it holds.
TEST_F(RandomGeometry, PathToolsLeaveDegenerateOpenPathsAlone) {
  static const char* const commands[] = {"Pa_Cut",   "Pa_T",    "Pa_L",      "Pa_R",      "Pa_B",
                                         "Pa_Reap",  "Pa_Connect", "Pa_Merge", "Pa_Patch", "Pa_Hide",
                                         "La_Divide", "La_Extract", "An_SeparateOverlappingPoints"};
  for (const char* command : commands) {
    for (int count : {0, 1}) {
      const std::string what = std::string(command) + " beside an open path of " + fItoS(count) + " vertices";
      SCOPED_TRACE(what);
      const std::string name = command;
      const bool slice = name == "Pa_T" || name == "Pa_L" || name == "Pa_R" || name == "Pa_B";
      const bool whole = name == "Pa_Hide" || name == "La_Extract" || name == "An_SeparateOverlappingPoints";
      host::PathShape degenerate;
      degenerate.open = true;
      degenerate.vertices.resize(static_cast<std::size_t>(count), host::Vertex{});
      host::Id path = host::kNoId;
      auto scene = [&] {
        layer = addGlyph(u"H");
        const host::Id glyph = pathGroups(glyphContents(layer)).at(0);
        path = addPath(glyphContents(layer), degenerate);
        if (whole) {
          selectProps({glyph});
        } else {
          selectVertices({{glyph, slice ? std::set<int>{0} : std::set<int>{0, 6}}});
        }
      };
      nextCase();
      scene();
      fRunChecked(command, what);
      nextCase();
      scene();
      run(command);
      for (const std::string& d : dialogs()) EXPECT_TRUE(fIsNotice(d)) << d;
      if (name == "La_Extract") {
        // The chosen glyph keeps its layer; the path beside it stays in the
        // duplicate extract leaves, and only there.
        std::vector<host::PathShape> beside;
        for (host::Id l : host::findComp(project(), comp)->layers) {
          if (l == layer) continue;
          for (host::Id g : pathGroups(glyphContents(l))) beside.push_back(pathAt(g));
        }
        EXPECT_EQ(beside, std::vector<host::PathShape>{degenerate}) << "the path was deleted or changed";
        continue;
      }
      ASSERT_NE(host::findProp(project(), path), nullptr) << "the path was deleted";
      EXPECT_EQ(pathAt(path), degenerate) << "the path was changed";
    }
  }
}

}  // namespace
