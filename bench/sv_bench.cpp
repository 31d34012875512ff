// How the cost of the commands grows with the work: each benchmark builds a
// project of real DejaVu Sans glyph layers in the stand-in, runs one command
// the way the panel does, and reports per glyph the wall time, the time spent
// inside the stand-in's calls (of which its undo copies), the plug-in's own
// time and the number of host calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "Sv.h"
#include "host/Driver.h"
#include "host/Host.h"
#include "host/commands/EditCommands.h"
#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "host/scene/ProjectLoader.h"
#include "host/text/Glyphs.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "ln/fLnBone.h"
#include "ln/fLnEnd.h"
#include "ln/fLnExpr.h"
#include "ln/fLnMake.h"
#include "ln/fLnRung.h"

namespace {

const std::u16string kGlyphs = u"lSCJUVIz";  // one outline each: the write-on's own kind of glyph

void fSetOption(const std::string& key, const std::string& value) {
  host::theHost().preferences["Settings_Scriveline"][key] = value;
}

// The outline of a glyph with every segment cut into `pieces` (exactly, by
// de Casteljau; the first `extra` segments into one more), so that one
// outline can carry any number of vertices.
host::PathShape fDenseOutline(const host::GlyphOutline& o, int pieces, std::size_t extra = 0) {
  host::PathShape s;
  const std::size_t n = o.vertices.size();
  const int few = pieces;
  for (std::size_t i = 0; i < n; ++i) {
    pieces = few + (i < extra ? 1 : 0);
    const host::GlyphVertex& a = o.vertices.at(i);
    const host::GlyphVertex& b = o.vertices.at((i + 1) % n);
    const double p[4][2] = {{a.x, a.y}, {a.x + a.outX, a.y + a.outY}, {b.x + b.inX, b.y + b.inY}, {b.x, b.y}};
    auto at = [&](double t, int d) {
      const double u = 1 - t;
      return u * u * u * p[0][d] + 3 * u * u * t * p[1][d] + 3 * u * t * t * p[2][d] + t * t * t * p[3][d];
    };
    auto slope = [&](double t, int d) {
      const double u = 1 - t;
      return 3 * u * u * (p[1][d] - p[0][d]) + 6 * u * t * (p[2][d] - p[1][d]) + 3 * t * t * (p[3][d] - p[2][d]);
    };
    const double h = 1.0 / pieces;
    for (int k = 0; k < pieces; ++k) {
      const double t = k * h;
      host::Vertex v;
      v.x = at(t, 0), v.y = at(t, 1);
      v.outX = slope(t, 0) * h / 3, v.outY = slope(t, 1) * h / 3;
      v.inX = -v.outX, v.inY = -v.outY;
      if (k == 0) {
        v.inX = a.inX * h, v.inY = a.inY * h;
        v.outX = a.outX * h, v.outY = a.outY * h;
      }
      s.vertices.push_back(v);
    }
  }
  return s;
}

// A fresh stand-in whose project holds one 30 fps composition open in the viewer.
host::Id fNewComp(int width, int height, std::int64_t frames) {
  host::resetHost();
  host::Project& p = host::theHost().project;
  const host::Id comp =
      host::addComposition(p, p.rootFolder, u"Bench", width, height, host::Time{1, 30}, host::Time{frames, 30});
  p.viewerItem = comp;
  p.viewerActive = true;
  return comp;
}

// A fresh stand-in with the plug-in loaded and `count` glyph layers of one
// outline each (cut into `pieces` per segment, or into `vertices` vertices in
// all when that is given), all selected. Gives the number of vertices made.
std::size_t fLoadGlyphs(int count, int pieces = 1, const std::u16string& glyphs = kGlyphs, std::size_t vertices = 0,
                        const std::string& font = "") {
  const host::Id comp = fNewComp(4000, 4000, 3000);
  host::Project& p = host::theHost().project;
  std::vector<host::SelectionEntry> selection;
  std::size_t made = 0;
  for (int i = 0; i < count; ++i) {
    const std::u16string ch(1, glyphs.at(static_cast<std::size_t>(i) % glyphs.size()));
    const host::Id layer = host::addShapeLayer(p, comp, ch);
    const host::Id contents = host::childAt(p, host::findLayer(p, layer)->root, 1);
    const host::Id group = host::addProperty(p, contents, "ADBE Vector Group");
    host::renameProperty(p, group, ch);
    const host::Id groupContents = host::childAt(p, group, 1);
    const host::GlyphChar glyph = host::glyphOutlines(ch, font).at(0);
    const host::Id pathGroup = host::addProperty(p, groupContents, "ADBE Vector Shape - Group");
    host::Value v;
    const host::GlyphOutline& outline = glyph.outlines.at(0);
    const std::size_t n = outline.vertices.size();
    v.path = vertices > 0 ? fDenseOutline(outline, static_cast<int>(vertices / n), vertices % n)
                          : fDenseOutline(outline, pieces);
    made += v.path.vertices.size();
    host::setValue(p, host::childByMatchName(p, pathGroup, "ADBE Vector Shape"), v);
    host::addProperty(p, groupContents, "ADBE Vector Graphic - Fill");
    const host::Id tfm = host::childByMatchName(p, host::findLayer(p, layer)->root, "ADBE Transform Group");
    host::Value pos;
    pos.num = {{100.0 + 120.0 * (i % 30), 200.0 + 150.0 * (i / 30), 0.0}};
    host::setValue(p, host::childByMatchName(p, tfm, "ADBE Position"), pos);
    host::SelectionEntry e;
    e.layer = layer;
    selection.push_back(e);
  }
  host::setSelection(p, comp, selection);
  host::startPlugin(EntryPointFunc);
  fSetOption("An_EtDuration", "20");
  return made;
}

bool fHasCommand(const std::string& name) {
  for (const tSvCmd& c : fSvCmds()) {
    if (c.name == name) return true;
  }
  return false;
}

// Runs the command and adds what it cost to the totals.
struct tCost {
  double wall = 0, host = 0, copies = 0, calls = 0;
};
void fRun(const std::string& command, tCost& cost, benchmark::State& state) {
  host::Host& h = host::theHost();
  const double host0 = h.callSeconds, copies0 = h.undo.journal.copySeconds;
  const std::size_t calls0 = h.calls.size();
  const auto start = std::chrono::steady_clock::now();
  host::runPanelCommand(command);
  cost.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.host += h.callSeconds - host0;
  cost.copies += h.undo.journal.copySeconds - copies0;
  cost.calls += static_cast<double>(h.calls.size() - calls0);
  if (!h.dialogs.empty()) state.SkipWithError(("the command reported: " + h.dialogs.front().text).c_str());
}

void fReport(benchmark::State& state, const tCost& cost, double glyphs) {
  const double runs = static_cast<double>(state.iterations()) * glyphs;
  state.counters["ms/glyph"] = cost.wall / runs * 1e3;
  state.counters["plugin ms/glyph"] = (cost.wall - cost.host) / runs * 1e3;
  state.counters["host ms/glyph"] = cost.host / runs * 1e3;
  state.counters["undo-copy ms/glyph"] = cost.copies / runs * 1e3;
  state.counters["calls/glyph"] = cost.calls / runs;
}

// Builds the project outside the timing, then times one command per iteration.
template <class Prepare>
void fBench(benchmark::State& state, const std::string& command, int glyphs, Prepare prepare) {
  if (!fHasCommand(command)) {
    state.SkipWithError((command + " is not built").c_str());
    return;
  }
  tCost cost;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    fRun(command, cost, state);
  }
  fReport(state, cost, glyphs);
}

void BM_Make(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fBench(state, "An_Make", n, [&] { fLoadGlyphs(n); });
}
BENCHMARK(BM_Make)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

// The faces the make's reveal measure is weighed in, with the glyphs made
// and the text written on in each: an upright one, an italic one (where the
// trims go round counters and sweep serifs most) and an oblique one whose
// tips the holds weigh most (written on, each of FreeSans Oblique's "b",
// "m" and "r" takes every pass of them; its glyphs made, of one outline).
struct tBenchFace {
  const char* face;
  const char16_t* glyphs;
  const char16_t* text;
};
const tBenchFace kFaces[] = {{"DejaVuSans", u"lSCJUVIz", u"Hello world "},
                             {"C059-Italic", u"lSCJUVIz", u"Hello world "},
                             {"FreeSansOblique", u"mrw", u"bmr"}};

// The make (or the one-click write-on of a text) in a face, the tips shown
// or hidden, and with the make's measure of what each layer shows or
// without it: the rows without it give what the make cost before it
// measured, and the summary the ratio.
template <class tLoad>
void fBenchFace(benchmark::State& state, const std::string& command, tLoad load) {
  const tBenchFace& f = kFaces[state.range(0)];
  const std::string face = f.face;
  const bool hidden = state.range(1) != 0, measured = state.range(2) != 0;
  const int n = static_cast<int>(state.range(3));
  fLnSetRevealMeasure(measured);
  fBench(state, command, n, [&] {
    load(n, f);
    fSetOption("Gl_HideRoundedTips", hidden ? "true" : "false");
  });
  fLnSetRevealMeasure(true);
  state.SetLabel(face + (hidden ? ", tips hidden" : ", tips shown") + (measured ? "" : ", no measure"));
}

void BM_MakeFace(benchmark::State& state) {
  fBenchFace(state, "An_Make", [](int n, const tBenchFace& f) { fLoadGlyphs(n, 1, f.glyphs, 0, f.face); });
}
BENCHMARK(BM_MakeFace)->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 0}, {50}})->Unit(benchmark::kMillisecond)->Iterations(1);

// One outline of "S" drawn ever more finely (1,600 to 12,800 vertices): the
// stroke geometry's cost in the size of one outline.
void BM_MakeDenseOutline(benchmark::State& state) {
  const std::size_t vertices = static_cast<std::size_t>(state.range(0));
  std::size_t made = 0;
  fBench(state, "An_Make", 1, [&] { made = fLoadGlyphs(1, 1, u"S", vertices); });
  state.SetLabel(std::to_string(made) + " vertices");
}
// Three runs each: the smallest sizes take tens of milliseconds, where one
// run on a shared machine is at the mercy of its neighbours.
BENCHMARK(BM_MakeDenseOutline)->Arg(1600)->Arg(3200)->Arg(6400)->Arg(12800)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stroke geometry of the same outline without the stand-in, stage by
// stage: rungs, ends (and the rungs' adjustment to them), centre line and
// expressions; ms per outline for each.
void BM_StrokeGeometry(benchmark::State& state) {
  const std::size_t vertices = static_cast<std::size_t>(state.range(0));
  const host::GlyphOutline glyph = host::glyphOutlines(u"S").at(0).outlines.at(0);
  const std::size_t n = glyph.vertices.size();
  const host::PathShape path = fDenseOutline(glyph, static_cast<int>(vertices / n), vertices % n);
  std::vector<tVioEx> outline;
  std::vector<tPt> pts;
  for (const host::Vertex& v : path.vertices) {
    tVioEx e;
    e.pt = tPt{v.x, v.y};
    e.tanIn = e.orgTanIn = tPt{v.inX, v.inY};
    e.tanOut = e.orgTanOut = tPt{v.outX, v.outY};
    e.idx = static_cast<int32_t>(outline.size());
    outline.push_back(e);
    pts.push_back(e.pt - e.tanIn);
    pts.push_back(e.pt);
    pts.push_back(e.pt + e.tanOut);
  }
  // Counter-clockwise on screen, as the make command turns an outline.
  double area = 0.0;
  bool isCcw = true;
  fGetAreaAndIsCcw(pts, area, isCcw);
  if (!isCcw) {
    std::reverse(outline.begin(), outline.end());
    for (std::size_t i = 0; i < outline.size(); ++i) {
      tVioEx& e = outline[i];
      std::swap(e.tanIn, e.tanOut);
      e.orgTanIn = e.tanIn;
      e.orgTanOut = e.tanOut;
      e.idx = static_cast<int32_t>(i);
    }
  }
  const tRect rect = fGetBdBox(pts);
  tAnCond options;
  options.direction.horizontal = fRectW(rect) > fRectH(rect);
  double stage[4] = {0, 0, 0, 0};
  auto timed = [&](int k, auto step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    stage[k] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    std::vector<tVioEx> work = outline, ring;
    tFLsDt ends;
    std::vector<tSelDt> sels;
    tVtLnDt vt;
    tGeoDt geo;
    tExprDt expr;
    timed(0, [&] { fGetHzLns(work, nullptr, rect, 1, tPinDt{}, ring); });
    timed(1, [&] {
      fGetFLAuto(ring, options, ends);
      if (!ends.found) return;
      fGetSelDts(ends, ring, sels);
      fLnAdjustHzLns(sels, tPinDt{}, ring);
    });
    if (!ends.found) {
      state.SkipWithError("no stroke ends found");
      return;
    }
    timed(2, [&] {
      fLnGetVtLn(sels, ring, vt);
      fLnGetBone(ring, rect, fGetIdtMtx(), vt);
      fLnGetGeoLn(ring, sels, geo);
    });
    timed(3, [&] { fLnGetExpr(sels, vt, geo, expr); });
  }
  // Every family reports the same counters (the table needs them); the
  // stages go in the label.
  const double runs = static_cast<double>(state.iterations());
  const char* names[4] = {"rungs", "ends", "centre line", "expressions"};
  std::string label = std::to_string(path.vertices.size()) + " vertices:";
  double all = 0;
  for (int k = 0; k < 4; ++k) {
    const long long tenths = std::llround(stage[k] / runs * 1e4);
    label += std::string(k ? ";" : "") + " " + names[k] + " " + fItoS(tenths / 10) + "." + fItoS(tenths % 10) + " ms";
    all += stage[k];
  }
  state.counters["ms/glyph"] = all / runs * 1e3;
  state.counters["plugin ms/glyph"] = all / runs * 1e3;
  state.counters["host ms/glyph"] = 0;
  state.counters["undo-copy ms/glyph"] = 0;
  state.counters["calls/glyph"] = 0;
  state.SetLabel(label);
}
BENCHMARK(BM_StrokeGeometry)->Arg(1600)->Arg(3200)->Arg(6400)->Arg(12800)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sequence(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fSetOption("Se_EtCharacterDelay", "3");
  fBench(state, "Se_Sequence", n, [&] {
    fLoadGlyphs(n);
    host::runPanelCommand("An_Make");
    fSetOption("Se_EtCharacterDelay", "3");
    fSetOption("Se_EtStrokeDelay", "1");
  });
}
BENCHMARK(BM_Sequence)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

// The automatic cut of glyph layers (the plug-in's own menu item without a
// vertex selection), one whole glyph per layer.
void BM_AutoCut(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fBench(state, "Pa_Cut", n, [&] {
    const host::Id comp = fNewComp(4000, 4000, 3000);
    host::Project& p = host::theHost().project;
    const std::u16string text = u"HTLxAkOoD8Bei4+";
    std::vector<host::SelectionEntry> selection;
    for (int i = 0; i < n; ++i) {
      const std::u16string ch(1, text.at(static_cast<std::size_t>(i) % text.size()));
      const host::Id layer = host::addShapeLayer(p, comp, ch);
      const host::Id contents = host::childAt(p, host::findLayer(p, layer)->root, 1);
      const host::Id group = host::addProperty(p, contents, "ADBE Vector Group");
      host::renameProperty(p, group, ch);
      const std::vector<host::GlyphChar> glyph = host::glyphOutlines(ch);
      for (const host::GlyphOutline& o : glyph.at(0).outlines) {
        const host::Id pg = host::addProperty(p, host::childAt(p, group, 1), "ADBE Vector Shape - Group");
        host::Value v;
        v.path = fDenseOutline(o, 1);
        host::setValue(p, host::childByMatchName(p, pg, "ADBE Vector Shape"), v);
      }
      host::SelectionEntry e;
      e.layer = layer;
      selection.push_back(e);
    }
    host::setSelection(p, comp, selection);
    host::startPlugin(EntryPointFunc);
  });
}
BENCHMARK(BM_AutoCut)->Arg(15)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

// A fresh stand-in with the plug-in loaded and one text layer of n
// characters (`pool` repeated) in the given size, selected.
void fLoadText(int n, double size, const std::string& font = "", const std::u16string& pool = u"Hello world ") {
  const host::Id comp = fNewComp(8000, 4000, 9000);
  host::Project& p = host::theHost().project;
  std::u16string text;
  for (int i = 0; i < n; ++i) text += pool.at(static_cast<std::size_t>(i) % pool.size());
  host::CharStyle style;
  style.size = size;
  style.font = font;
  const host::Id layer = host::addTextLayer(p, comp, host::makeText(text, style), u"Text");
  host::SelectionEntry e;
  e.layer = layer;
  host::setSelection(p, comp, {e});
  host::startPlugin(EntryPointFunc);
}

// The one-click write-on of a text layer of n characters.
void BM_WriteOn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fBench(state, "Gl_Writeon", n, [&] {
    fLoadText(n, 100);
    fSetOption("An_EtDuration", "20");
  });
}
BENCHMARK(BM_WriteOn)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteOnFace(benchmark::State& state) {
  fBenchFace(state, "Gl_Writeon", [](int n, const tBenchFace& f) {
    fLoadText(n, 100, f.face, f.text);
    fSetOption("An_EtDuration", "20");
  });
}
BENCHMARK(BM_WriteOnFace)->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 0}, {50}})->Unit(benchmark::kMillisecond)->Iterations(1);

// Text to characters on a text layer of n characters (n / 12 of them blanks).
void BM_TextToChars(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fBench(state, "Te_TexttoCharacters", n, [&] { fLoadText(n, 20); });
}
BENCHMARK(BM_TextToChars)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Animate-out on n made glyph layers, all selected.
void BM_AnimateOut(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fBench(state, "Ex_AnimateOut", n, [&] {
    fLoadGlyphs(n);
    host::runPanelCommand("An_Make");
    host::Project& p = host::theHost().project;
    const host::Id comp = p.viewerItem;
    std::vector<host::SelectionEntry> selection;
    for (host::Id layer : host::findComp(p, comp)->layers) {
      host::SelectionEntry e;
      e.layer = layer;
      selection.push_back(e);
    }
    host::setSelection(p, comp, selection);
    fSetOption("Ex_EtAdjustDelay", "10");
    fSetOption("Ex_EtAdjustDuration", "20");
  });
}
BENCHMARK(BM_AnimateOut)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// Layer divide of one shape layer holding a line of n one-outline glyphs: n
// layers of one path. As Create Shapes from Text makes it, a group per glyph
// (every piece keeps all n groups, emptied but for its own: the result holds
// n² groups); BM_DivideOneGroup has the n paths in one group.
void fBenchDivide(benchmark::State& state, bool groupPerGlyph) {
  const int n = static_cast<int>(state.range(0));
  fBench(state, "La_Divide", n, [&] {
    const host::Id comp = fNewComp(12000, 4000, 3000);
    host::Project& p = host::theHost().project;
    std::u16string text;
    for (int i = 0; i < n; ++i) text += kGlyphs.at(static_cast<std::size_t>(i) % kGlyphs.size());
    const host::Id layer = host::addShapeLayer(p, comp, u"Line");
    const host::Id contents = host::childByMatchName(p, host::findLayer(p, layer)->root, "ADBE Root Vectors Group");
    const std::vector<host::GlyphChar> chars = host::layoutGlyphs(text, "", 100).chars;
    if (groupPerGlyph) {
      host::addCharacterGroups(p, contents, chars);
    } else {
      const host::Id group = host::childByMatchName(p, host::addProperty(p, contents, "ADBE Vector Group"),
                                                    "ADBE Vectors Group");
      for (const host::GlyphChar& ch : chars) {
        for (const host::GlyphOutline& o : ch.outlines) {
          host::Value v;
          v.path = fDenseOutline(o, 1);
          const host::Id pathGroup = host::addProperty(p, group, "ADBE Vector Shape - Group");
          host::setValue(p, host::childByMatchName(p, pathGroup, "ADBE Vector Shape"), v);
        }
      }
    }
    host::SelectionEntry e;
    e.layer = layer;
    host::setSelection(p, comp, {e});
    host::startPlugin(EntryPointFunc);
  });
}
void BM_Divide(benchmark::State& state) { fBenchDivide(state, true); }
void BM_DivideOneGroup(benchmark::State& state) { fBenchDivide(state, false); }
BENCHMARK(BM_Divide)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DivideOneGroup)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(3);

// A shape layer `name` at stack index `index`, one group holding `path` and
// a fill; the rows add what else their layers carry.
struct tBenchLayer {
  host::Id layer, groupContents, fill;
};
tBenchLayer fAddPathLayer(host::Project& p, host::Id comp, const std::u16string& name, int index,
                          host::PathShape path) {
  tBenchLayer made;
  made.layer = host::addShapeLayer(p, comp, name);
  host::reorderLayer(p, made.layer, index);
  const host::Id contents = host::childAt(p, host::findLayer(p, made.layer)->root, 1);
  made.groupContents = host::childAt(p, host::addProperty(p, contents, "ADBE Vector Group"), 1);
  const host::Id pathGroup = host::addProperty(p, made.groupContents, "ADBE Vector Shape - Group");
  host::Value v;
  v.path = std::move(path);
  host::setValue(p, host::childByMatchName(p, pathGroup, "ADBE Vector Shape"), v);
  made.fill = host::addProperty(p, made.groupContents, "ADBE Vector Graphic - Fill");
  return made;
}

// Layer unify of n pieces of one name in a 30-minute composition at 60 fps,
// each keyed to move alike from the first frame to the last: all join the
// first. The check of how they move looks between the keys, not at each of
// the composition's 108,000 frames.
void BM_Unify(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fBench(state, "La_Unify", n, [&] {
    host::resetHost();
    host::Project& p = host::theHost().project;
    constexpr std::int64_t frames = 30 * 60 * 60;
    const host::Id comp =
        host::addComposition(p, p.rootFolder, u"Bench", 4000, 4000, host::Time{1, 60}, host::Time{frames, 60});
    p.viewerItem = comp;
    p.viewerActive = true;
    const host::GlyphOutline outline = host::glyphOutlines(u"l").at(0).outlines.at(0);
    std::vector<host::SelectionEntry> selection;
    for (int i = 0; i < n; ++i) {
      const host::Id layer = fAddPathLayer(p, comp, u"l", i, fDenseOutline(outline, 1)).layer;
      const host::Id tfm = host::childByMatchName(p, host::findLayer(p, layer)->root, "ADBE Transform Group");
      const host::Id position = host::childByMatchName(p, tfm, "ADBE Position");
      const double x = 100.0 + 30.0 * (i % 120), y = 200.0 + 150.0 * (i / 120);
      for (const auto& [frame, dx] : {std::make_pair(std::int64_t{0}, 0.0), std::make_pair(frames - 1, 900.0)}) {
        const int k = host::insertKey(p, position, host::Time{frame, 60});
        host::Value pos;
        pos.num = {{x + dx, y + dx / 3, 0.0}};
        host::setKeyValue(p, position, k, pos);
      }
      host::SelectionEntry e;
      e.layer = layer;
      selection.push_back(e);
    }
    host::setSelection(p, comp, selection);
    host::startPlugin(EntryPointFunc);
  });
}
BENCHMARK(BM_Unify)->Arg(3)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(1);

// La_Unify on n squares of one name, each a layer of its own, laid in rows
// of 20 in one group each, a 10 s composition, no keys: where their boxes
// meet, what their paint makes of overlaps is looked at. Layouts: 0 side by
// side (edges shared) under a non-zero fill, 1 overlapping by a third under
// a non-zero fill, 2 side by side under an even-odd fill (looked at, and
// joined), 3 filled and stroked, a gap wider than the stroke between
// (looked at, and joined).
void BM_UnifyGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int layout = static_cast<int>(state.range(1));
  fBench(state, "La_Unify", n, [&] {
    host::resetHost();
    host::Project& p = host::theHost().project;
    const host::Id comp = host::addComposition(p, p.rootFolder, u"Bench", 2000, 2000, host::Time{1, 30},
                                               host::Time{300, 30});
    p.viewerItem = comp;
    p.viewerActive = true;
    const double side = layout == 1 ? 30.0 : 20.0, step = layout == 3 ? 30.0 : 20.0;
    std::vector<host::SelectionEntry> selection;
    for (int i = 0; i < n; ++i) {
      const double x = 100.0 + step * (i % 20), y = 100.0 + step * (i / 20);
      host::PathShape square;
      for (const auto& [px, py] : {std::make_pair(x, y), std::make_pair(x + side, y), std::make_pair(x + side, y + side),
                                   std::make_pair(x, y + side)}) {
        host::Vertex vertex;
        vertex.x = px;
        vertex.y = py;
        square.vertices.push_back(vertex);
      }
      const tBenchLayer made = fAddPathLayer(p, comp, u"square", i, std::move(square));
      if (layout == 2) {
        host::Value rule;
        rule.num = {2};
        host::setValue(p, host::childByMatchName(p, made.fill, "ADBE Vector Fill Rule"), rule);
      }
      if (layout == 3) host::addProperty(p, made.groupContents, "ADBE Vector Graphic - Stroke");
      host::SelectionEntry e;
      e.layer = made.layer;
      selection.push_back(e);
    }
    host::setSelection(p, comp, selection);
    host::startPlugin(EntryPointFunc);
  });
}
BENCHMARK(BM_UnifyGrid)
    ->ArgsProduct({{60, 120, 240}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The stand-in's loader reading back the dump of n one-outline glyph layers
// (ids kept): ms per layer, no host call.
void BM_LoadDump(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fLoadGlyphs(n);
  const host::Json dump = host::Json::parse(host::dumpProject(host::theHost().project));
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const host::Project loaded = host::projectFromJson(dump);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(loaded.nextId);
  }
  const double runs = static_cast<double>(state.iterations()) * n;
  state.counters["ms/glyph"] = seconds / runs * 1e3;
  state.counters["plugin ms/glyph"] = 0;
  state.counters["host ms/glyph"] = seconds / runs * 1e3;
  state.counters["undo-copy ms/glyph"] = 0;
  state.counters["calls/glyph"] = 0;
}
BENCHMARK(BM_LoadDump)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
