// Text layers in a composition with the plug-in loaded, and what the text
// commands leave: layers in stacking order, their names and their outlines
// in composition space, to compare with the glyphs the stand-in lays out.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/model/Shapes.h"
#include "host/model/TextLayout.h"
#include "host/model/Values.h"
#include "ln/LnMakeFixture.h"

namespace txtest {

// A point of an outline in composition space, rounded so that outlines made
// apart compare equal (thousandths of a pixel).
using tKey = std::pair<long long, long long>;

struct TxtFixture : lnmake::LnMakeFixture {
  // The panel's run, and after it the host's checks: nothing escaped or was
  // left held, no undo group or quiet-error scope left open.
  static void run(const std::string& command) {
    lnmake::LnMakeFixture::run(command);
    const host::Host& h = host::theHost();
    EXPECT_EQ(h.hookEscapes, 0) << command;
    EXPECT_EQ(h.hookLeaks, 0) << command;
    EXPECT_EQ(h.handlesStillHeld(), 0) << command;
    EXPECT_TRUE(h.undo.open.empty()) << command;
    EXPECT_EQ(h.quietDepth, 0) << command;
  }

  // A text layer of DejaVu Sans (or `font`) at `size` px, its baseline start at (x, y),
  // as the only selected (so the active) layer.
  host::Id addText(const std::u16string& text, double x = 100, double y = 300, double size = 100,
                   const std::u16string& name = u"Text", const std::string& font = "") {
    host::CharStyle style;
    style.size = size;
    style.font = font;
    const host::Id layer = host::addTextLayer(project(), comp, host::makeText(text, style), name);
    setNum(lyrTfm(layer, "ADBE Position"), x, y, 0);
    select({layer});
    return layer;
  }

  // One character of every kind the text commands treat as a space.
  struct tBlank {
    const char* what;
    char16_t unit;
  };
  static const std::vector<tBlank>& blanks() {
    static const std::vector<tBlank> all = {
        {"space", 0x20},
        {"tab", 0x09},
        {"line feed", 0x0A},
        {"carriage return", 0x0D},
        {"next line", 0x85},
        {"no-break space", 0xA0},
        {"Ogham space mark", 0x1680},
        {"Mongolian vowel separator", 0x180E},
        {"en space", 0x2002},
        {"em space", 0x2003},
        {"figure space", 0x2007},
        {"thin space", 0x2009},
        {"hair space", 0x200A},
        {"zero-width space", 0x200B},
        {"zero-width non-joiner", 0x200C},
        {"zero-width joiner", 0x200D},
        {"line separator", 0x2028},
        {"paragraph separator", 0x2029},
        {"narrow no-break space", 0x202F},
        {"medium mathematical space", 0x205F},
        {"word joiner", 0x2060},
        {"ideographic space", 0x3000},
        {"zero-width no-break space", 0xFEFF},
    };
    return all;
  }

  // One character of each kind the font draws as nothing (its glyph has no
  // outline), with a width or without: a text engine's marks and controls.
  static const std::vector<tBlank>& silents() {
    static const std::vector<tBlank> all = {
        {"left-to-right mark", 0x200E},
        {"right-to-left mark", 0x200F},
        {"left-to-right embedding", 0x202A},
        {"right-to-left embedding", 0x202B},
        {"pop directional formatting", 0x202C},
        {"left-to-right override", 0x202D},
        {"right-to-left override", 0x202E},
        {"function application", 0x2061},
        {"invisible times", 0x2062},
        {"invisible separator", 0x2063},
        {"invisible plus", 0x2064},
        {"combining grapheme joiner", 0x034F},
        {"variation selector-1", 0xFE00},
        {"variation selector-16", 0xFE0F},
        {"braille pattern blank", 0x2800},
        {"interlinear annotation anchor", 0xFFF9},
        {"interlinear annotation separator", 0xFFFA},
        {"interlinear annotation terminator", 0xFFFB},
    };
    return all;
  }

  // One character of each kind a text engine draws as nothing and gives no
  // room though the font holds a glyph for it (a hyphen for the soft hyphen,
  // the missing-glyph box for the others): it makes no layer.
  struct tIgnorable {
    const char* what;
    std::u16string ch;
  };
  static const std::vector<tIgnorable>& ignorables() {
    static const std::vector<tIgnorable> all = {
        {"soft hyphen", u"\u00AD"},
        {"Arabic letter mark", u"\u061C"},
        {"Hangul choseong filler", u"\u115F"},
        {"Hangul filler", u"\u3164"},
        {"halfwidth Hangul filler", u"\uFFA0"},
        {"left-to-right isolate", u"\u2066"},
        {"right-to-left isolate", u"\u2067"},
        {"first strong isolate", u"\u2068"},
        {"pop directional isolate", u"\u2069"},
        {"language tag", u"\U000E0001"},
        {"tag latin small letter a", u"\U000E0061"},
        {"cancel tag", u"\U000E007F"},
        {"variation selector-17", u"\U000E0100"},
        {"variation selector-256", u"\U000E01EF"},
    };
    return all;
  }

  // Texts of blanks alone: two of each kind, then one of every kind.
  static std::vector<std::u16string> blankTexts() {
    std::vector<std::u16string> texts;
    std::u16string all;
    for (const tBlank& b : blanks()) {
      texts.emplace_back(2, b.unit);
      all.push_back(b.unit);
    }
    texts.push_back(all);
    return texts;
  }

  std::vector<host::Id> layers() const {
    return host::findComp(project(), comp)->layers;
  }
  std::vector<host::Id> selectedLayers() const {
    std::vector<host::Id> out;
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) out.push_back(e.layer);
    return out;
  }
  static std::u16string nameOf(host::Id layer) { return host::layerName(project(), layer); }
  static std::vector<std::u16string> namesOf(const std::vector<host::Id>& ls) {
    std::vector<std::u16string> out;
    for (host::Id l : ls) out.push_back(nameOf(l));
    return out;
  }
  static bool visible(host::Id layer) {
    return (host::findLayer(project(), layer)->flags & host::LayerFlag::VideoActive) != 0;
  }
  host::Time now() const { return host::findComp(project(), comp)->currentTime; }

  static std::vector<tKey> keysOf(const host::PathShape& shape, const host::Affine& m) {
    std::vector<tKey> out;
    for (const host::Vertex& v : shape.vertices) {
      const host::Vertex w = host::apply(m, v);
      out.emplace_back(std::llround(w.x * 1000), std::llround(w.y * 1000));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // Each visible path of a shape layer in composition space, its points sorted.
  std::vector<std::vector<tKey>> shapeOutlines(host::Id layer) const {
    const host::Time t = now();
    const host::Affine m = host::layerToComp(project(), layer, t);
    std::vector<std::vector<tKey>> out;
    for (const host::LayerPath& lp : host::visiblePaths(project(), layer, host::toLayerTime(project(), layer, t))) {
      out.push_back(keysOf(lp.shape, m));
    }
    return out;
  }

  // The outlines of one character of a text layer as the stand-in lays it
  // out, in composition space: unit index `unit` of the text.
  std::vector<std::vector<tKey>> glyphOutlines(host::Id textLayer, std::size_t unit) const {
    const host::Time t = now();
    const host::TextDocument doc =
        host::sourceText(project(), textLayer, host::toLayerTime(project(), textLayer, t));
    const host::GlyphLayout layout = host::layoutText(doc);
    const host::Affine m = host::layerToComp(project(), textLayer, t);
    std::size_t at = 0;
    for (const host::GlyphChar& ch : layout.chars) {
      if (at == unit) {
        std::vector<std::vector<tKey>> out;
        for (const host::GlyphOutline& o : ch.outlines) out.push_back(keysOf(host::pathOf(o), m));
        return out;
      }
      at += ch.ch.size();
    }
    ADD_FAILURE() << "no character at " << unit;
    return {};
  }

  // Outlines compared as sets: the commands may reverse or reorder paths.
  static std::vector<std::vector<tKey>> sorted(std::vector<std::vector<tKey>> outlines) {
    std::sort(outlines.begin(), outlines.end());
    return outlines;
  }

  // Outlines as sets of sorted points, equal within a thousandth of a pixel.
  static ::testing::AssertionResult sameOutlines(std::vector<std::vector<tKey>> got,
                                                 std::vector<std::vector<tKey>> want) {
    got = sorted(got);
    want = sorted(want);
    if (got.size() != want.size()) {
      return ::testing::AssertionFailure() << got.size() << " outlines, want " << want.size();
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (got[i].size() != want[i].size()) {
        return ::testing::AssertionFailure() << "outline " << i << ": " << got[i].size() << " points, want "
                                             << want[i].size();
      }
      for (std::size_t j = 0; j < got[i].size(); ++j) {
        if (std::llabs(got[i][j].first - want[i][j].first) > 1 || std::llabs(got[i][j].second - want[i][j].second) > 1) {
          return ::testing::AssertionFailure() << "outline " << i << " point " << j << ": (" << got[i][j].first
                                               << ", " << got[i][j].second << ") want (" << want[i][j].first << ", "
                                               << want[i][j].second << ") thousandths";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The panel's run that changes the project: one entry `undoName`, and
  // Undo brings back the exact project.
  void expectOneUndoEntry(const std::string& before, const std::vector<std::string>& history,
                          const std::string& undoName) {
    std::vector<std::string> expected = history;
    expected.push_back(undoName);
    EXPECT_EQ(host::theHost().undo.names(), expected);
    ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), history);
  }

  // A command that has nothing to do: no change, no entry, no message.
  void expectNothingDone(const std::string& command) {
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run(command);
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), history);
    EXPECT_TRUE(dialogs().empty());
  }

  // A command that is refused: no change, no entry, the one message.
  void expectRefused(const std::string& command, const std::string& message) {
    const std::string before = dump();
    const std::vector<std::string> history = host::theHost().undo.names();
    run(command);
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), history);
    EXPECT_EQ(dialogs(), std::vector<std::string>{message});
  }

  // A failure at each of the changes a run makes leaves the exact project,
  // no entry, no open group, no handle held, and shows one message; `load`
  // builds the scene afresh for every run. Returns the number of changes a
  // whole run makes (the first k whose fault never fires, minus one).
  template <class Load>
  int expectNoTraceAtEveryChange(Load load, const std::string& command) {
    for (int k = 1; k <= 5000; ++k) {
      nextCase();
      load();
      const std::string before = dump();
      const std::vector<std::string> history = host::theHost().undo.names();
      host::failChange(k, 77);
      run(command);
      if (!host::theHost().faults.back().fired) {
        EXPECT_FALSE(sameDump(dump(), before)) << command << ": a whole run changes the project";
        EXPECT_TRUE(dialogs().empty());
        return k - 1;
      }
      SCOPED_TRACE(command + ", change " + std::to_string(k));
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(host::theHost().undo.names(), history);
      EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No77"});
    }
    ADD_FAILURE() << "no run without failure";
    return -1;
  }

  // The same for failures of chosen calls on their nth use, reads among
  // them: each must really happen in a run and leaves no trace.
  struct tFault {
    const char* call;
    int nth;
  };
  template <class Load>
  void expectNoTraceAtCalls(Load load, const std::string& command, const std::vector<tFault>& faults) {
    for (const tFault& f : faults) {
      SCOPED_TRACE(command + ": " + f.call + " #" + std::to_string(f.nth));
      nextCase();
      load();
      const std::string before = dump();
      const std::vector<std::string> history = host::theHost().undo.names();
      host::failCall(f.call, f.nth, 55);
      run(command);
      EXPECT_TRUE(host::theHost().faults.back().fired) << "the run makes the call that often";
      EXPECT_TRUE(sameDump(dump(), before));
      EXPECT_EQ(host::theHost().undo.names(), history);
      EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No55"});
    }
  }
};

}  // namespace txtest
