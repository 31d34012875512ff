// A survey of unify on the ways a user reaches it (divide then unify; text
// to characters, split, unify; write-on then repair), on still, keyed,
// parented, separated and expression-driven layers, and painted glyphs
// (divide then unify, a piece repainted or not): for each case, how many
// layers are left, what was said, and how far anything moved at 0, 0.7,
// 1.3, 2.9 and 4.2 s. Skipped unless SV_SURVEY=1; SV_SURVEY_OUT names a
// file for the lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "host/scene/Svg.h"
#include "support/PictureMarks.h"
#include "support/SeenAtTimes.h"
#include "txt/TxtFixture.h"

namespace {

// Adds keying helpers and a sampling of what shows at five fixed times. `moved` compares the
// present picture against a sample that `seen` took before the commands ran.
class UnifySurvey : public txtest::TxtFixture {
 protected:
  // Keys `prop` at each given time. Each key starts from the property's value at 0 s, and only the
  // first v.size() dimensions are overwritten: keying Rotate Z with {90} touches num[0] alone, and
  // the rest keep their 0 s value.
  void key(host::Id prop, const std::vector<std::pair<double, std::vector<double>>>& keys) {
    for (const auto& [seconds, v] : keys) {
      // Times are kept in tenths and truncated, not rounded: 0.7 s becomes 7/10, but 2.95 s would
      // become 29/10.
      const int k = host::insertKey(project(), prop, host::Time{static_cast<long long>(seconds * 10), 10});
      ASSERT_GE(k, 0);
      host::Value value = *host::valueAt(project(), prop, host::Time{0, 1});
      for (std::size_t i = 0; i < v.size(); ++i) value.num[i] = v[i];
      ASSERT_TRUE(host::setKeyValue(project(), prop, k, value));
    }
  }
  // The last fill of a shape group.
  host::Id lastFill(host::Id group) {
    // Stays kNoId when the group holds no fill. When there are several fills, the loop keeps
    // overwriting, so the last one in child order wins.
    host::Id fill = host::kNoId;
    for (host::Id child : host::findProp(project(), groupContents(group))->children) {
      if (host::findProp(project(), child)->matchName == "ADBE Vector Graphic - Fill") fill = child;
    }
    return fill;
  }
  // Keys the fill's colour. Each key's value is default-constructed with only `color` set, unlike
  // `key`, which starts from the existing value.
  void keyColour(host::Id fill, const std::vector<std::pair<double, host::Color>>& keys) {
    const host::Id colour = host::childByMatchName(project(), fill, "ADBE Vector Fill Color");
    for (const auto& [seconds, c] : keys) {
      const int k = host::insertKey(project(), colour, host::Time{static_cast<long long>(seconds * 10), 10});
      ASSERT_GE(k, 0);
      host::Value value;
      value.color = c;
      ASSERT_TRUE(host::setKeyValue(project(), colour, k, value));
    }
  }
  // The greatest distance between what shows now and `before`, over the
  // survey's times; -1 when the outlines differ in number.
  double moved(const std::vector<std::vector<svtest::tSeenOutline>>& before) {
    // Compares outline by outline and point by point at the same indices, so an outline whose
    // points come back in another order counts as moved. For example, a point that went from (10,
    // 0) to (13, 4) gives hypot(3, 4) = 5.
    double most = 0;
    const std::vector<std::vector<svtest::tSeenOutline>> now = seen();
    for (std::size_t t = 0; t < now.size(); ++t) {
      // Both samples come from `seen`, so they have the same number of times. A different number
      // of outlines or points at any time ends the comparison with -1.
      if (now[t].size() != before[t].size()) return -1;
      for (std::size_t i = 0; i < now[t].size(); ++i) {
        if (now[t][i].size() != before[t][i].size()) return -1;
        for (std::size_t j = 0; j < now[t][i].size(); ++j) {
          most = std::max(most, std::hypot(now[t][i][j].first - before[t][i][j].first,
                                           now[t][i][j].second - before[t][i][j].second));
        }
      }
    }
    return most;
  }
  // Samples at 0, 0.7, 1.3, 2.9 and 4.2 s, which are the survey's five times, given in tenths.
  std::vector<std::vector<svtest::tSeenOutline>> seen() {
    std::vector<std::vector<svtest::tSeenOutline>> out;
    for (long long tenth : {0, 7, 13, 29, 42}) out.push_back(svtest::seenAt(project(), comp, host::Time{tenth, 10}));
    return out;
  }
};

// One transform set-up of the survey. `name` goes into the report line, and `apply` changes the
// new layer before it is selected and sampled.
struct tVariant {
  const char* name;
  std::function<void(host::Id)> apply;
};

TEST_F(UnifySurvey, WaysToUnify) {
  // Only tests whether the variable exists, so SV_SURVEY=0 runs the survey too.
  if (!std::getenv("SV_SURVEY")) GTEST_SKIP() << "set SV_SURVEY=1";
  std::ostringstream lines;
  // Each variant is applied to a fresh layer for every glyph or text, so they never stack on one
  // layer.
  const tVariant variants[] = {
      {"still, turned and scaled",
       [this](host::Id l) {
         setNum(lyrTfm(l, "ADBE Scale"), 130, 80, 100);
         setNum(lyrTfm(l, "ADBE Rotate Z"), 25);
       }},
      {"keyed Position", [this](host::Id l) { svtest::keyMoving(project(), l, {100, 300}, {400, 200}); }},
      {"keyed Rotation and Scale",
       [this](host::Id l) {
         // Rotation goes from 0 to 90 degrees over 4 s, while Scale moves independently in x and
         // y. The samples at 0.7 to 4.2 s therefore each see a different non-uniform transform.
         key(lyrTfm(l, "ADBE Rotate Z"), {{0, {0}}, {4, {90}}});
         key(lyrTfm(l, "ADBE Scale"), {{0, {100, 100, 100}}, {4, {60, 140, 100}}});
       }},
      {"keyed Anchor Point",
       [this](host::Id l) { key(lyrTfm(l, "ADBE Anchor Point"), {{0, {0, 0, 0}}, {4, {40, -30, 0}}}); }},
      {"under a turning parent",
       [this](host::Id l) {
         // The null is keyed before the layer is parented to it, so the piece's outlines turn
         // about (300, 300) rather than about their own position.
         const host::Id p = host::addNullLayer(project(), comp, u"P");
         setNum(lyrTfm(p, "ADBE Position"), 300, 300, 0);
         key(lyrTfm(p, "ADBE Rotate Z"), {{0, {0}}, {4, {120}}});
         ASSERT_TRUE(host::setLayerParent(project(), l, p));
       }},
      {"separated keyed Position",
       [this](host::Id l) {
         // Position must be separated before the _0 and _1 properties can be keyed. x is keyed at
         // 0 and 4 s and y at 1 and 3 s, so the two dimensions have different key times.
         ASSERT_TRUE(host::setDimensionsSeparated(project(), lyrTfm(l, "ADBE Position"), true));
         key(lyrTfm(l, "ADBE Position_0"), {{0, {100}}, {4, {400}}});
         key(lyrTfm(l, "ADBE Position_1"), {{1, {300}}, {3, {150}}});
       }},
      {"Rotation by expression",
       [this](host::Id l) {
         ASSERT_TRUE(host::setExpression(project(), lyrTfm(l, "ADBE Rotate Z"), u"time * 20"));
       }},
      {"Position by expression", [this](host::Id l) {
         ASSERT_TRUE(host::setExpression(project(), lyrTfm(l, "ADBE Position"), u"value + [time * 10, 0]"));
       }},
  };
  // One line per case: flow, subject, variant, the layer count before and after, the distance
  // moved, and each dialog. A distance of 0.02 or less prints as "no", and -1 prints as "(outlines
  // differ)".
  auto report = [&](const std::string& flow, const std::string& what, const char* variant, std::size_t before,
                    double off) {
    std::ostringstream line;
    line << flow << " | " << what << " | " << variant << " | " << before << " -> " << layers().size() << " layers";
    line << " | moved " << (off < 0 ? std::string("(outlines differ)") : (off > 0.02 ? std::to_string(off) : "no"));
    for (const std::string& d : dialogs()) line << " | " << d;
    lines << line.str() << "\n";
  };
  // A glyph layer with a variant, divided, then `finish` run on the pieces.
  auto fromGlyphs = [&](const std::string& flow, const std::vector<std::u16string>& glyphs,
                        const std::vector<std::string>& finish) {
    // For every glyph and every variant, the case is built from scratch with nextCase, so the
    // cases do not influence one another.
    for (const std::u16string& glyph : glyphs) {
      for (const tVariant& v : variants) {
        nextCase();
        const host::Id layer = addGlyph(glyph);
        setNum(lyrTfm(layer, "ADBE Position"), 200, 300, 0);
        v.apply(layer);
        select({layer});
        // The sample is taken before the divide, so `moved` measures the whole flow, not just the
        // last command.
        const auto was = seen();
        const std::size_t n = layers().size();
        run("La_Divide");
        for (const std::string& command : finish) {
          // Dialogs are cleared only before the last command. The report then lists only what that
          // command said, not what the divide or an earlier finishing command said.
          if (command == finish.back()) host::theHost().dialogs.clear();
          run(command);
        }
        // The glyph text is narrowed char by char into a std::string, which keeps its letters only
        // because every glyph here is ASCII.
        report(flow, std::string(glyph.begin(), glyph.end()), v.name, n, moved(was));
      }
    }
  };
  // Divide then unify: glyphs of several outlines, and words with a group per glyph.
  fromGlyphs("divide, unify", {u"i", u"%", u"B", u":", u"lI", u"Hi"}, {"La_Unify"});
  // Text to characters, split each, unify.
  for (const std::u16string& text : {std::u16string(u"ll"), std::u16string(u"oo"), std::u16string(u"lil")}) {
    for (const tVariant& v : variants) {
      nextCase();
      // Each text gets every variant in turn, starting from a new scene each time.
      const host::Id t = addText(text, 100, 300, 100, text);
      v.apply(t);
      select({t});
      const auto was = seen();
      const std::size_t n = layers().size();
      // The loop below reads the layers this command left selected.
      run("Te_TexttoCharacters");
      std::vector<host::Id> shapes;
      // selectedLayers returns a copy, so selecting a single character inside the loop does not
      // disturb the iteration.
      for (host::Id ch : selectedLayers()) {
        select({ch});
        run("Te_Split");
        // The layers the split made are read from the selection it leaves behind and gathered for
        // one unify over all the pieces.
        for (host::Id made : selectedLayers()) shapes.push_back(made);
      }
      select(shapes);
      host::theHost().dialogs.clear();
      run("La_Unify");
      report("text to characters, split, unify", std::string(text.begin(), text.end()), v.name, n, moved(was));
    }
  }
  // Write-on then repair.
  fromGlyphs("divide, write-on, repair", {u"i", u":", u"%"}, {"An_Make", "Gl_Repair"});
  // Painted glyphs (a fill in each glyph's group), divided then unified: as
  // they were, with a stroke and the fill's colour keyed, turning, or one
  // piece repainted after the divide.
  auto groupsOf = [&](host::Id layer) { return host::findProp(project(), contentsOf(layer))->children; };
  // Each painter is called once on the glyph layer with divided == false before the divide, then
  // once on every layer with divided == true after it. The parameter decides which of those calls
  // act.
  const std::pair<const char*, std::function<void(host::Id layer, bool divided)>> paints[] = {
      {"a fill per glyph", [](host::Id, bool) {}},
      {"a fill and a stroke, the fill colour keyed",
       [&](host::Id layer, bool divided) {
         if (divided) return;
         for (host::Id g : groupsOf(layer)) {
           host::addProperty(project(), groupContents(g), "ADBE Vector Graphic - Stroke");
           // Each glyph group gets a stroke and a keyed colour on its last fill, changing from 0
           // to 4 s.
           keyColour(lastFill(g), {{0, {1, 1, 0, 0}}, {4, {1, 0, 0, 1}}});
         }
       }},
      {"a fill per glyph, turning",
       [&](host::Id layer, bool divided) {
         if (!divided) key(lyrTfm(layer, "ADBE Rotate Z"), {{0, {0}}, {4, {90}}});
       }},
      {"one piece's fills recoloured after the divide",
       [&](host::Id layer, bool divided) {
         // After the divide, only the last layer in the composition's list is changed. The unify
         // then meets pieces whose paints differ.
         if (!divided || layer != layers().back()) return;
         for (host::Id g : groupsOf(layer)) {
           host::Value blue;
           blue.color = host::Color{1, 0, 0, 1};
           ASSERT_TRUE(host::setValue(project(), host::childByMatchName(project(), lastFill(g), "ADBE Vector Fill Color"),
                                      blue));
         }
       }},
      {"a stroke added to one piece after the divide",
       [&](host::Id layer, bool divided) {
         if (!divided || layer != layers().back()) return;
         for (host::Id g : groupsOf(layer)) host::addProperty(project(), groupContents(g), "ADBE Vector Graphic - Stroke");
       }},
  };
  for (const std::u16string& glyph : {std::u16string(u"i"), std::u16string(u"%"), std::u16string(u"lI"),
                                      std::u16string(u"Hi")}) {
    for (const auto& [name, paint] : paints) {
      nextCase();
      // The sample is taken after painting and before the divide, so a changed colour shows up
      // only as dialogs or layer counts, not as movement.
      const host::Id layer = addGlyphLayerOf(glyph, glyph, "", 100, true);
      setNum(lyrTfm(layer, "ADBE Position"), 200, 300, 0);
      paint(layer, false);
      select({layer});
      const auto was = seen();
      const std::size_t n = layers().size();
      run("La_Divide");
      // layers() is read once as a copy, so painting cannot change which pieces are visited.
      for (host::Id piece : layers()) paint(piece, true);
      host::theHost().dialogs.clear();
      run("La_Unify");
      report("painted, divide, unify", std::string(glyph.begin(), glyph.end()), name, n, moved(was));
    }
  }
  // The lines always go to stdout. When SV_SURVEY_OUT is set, they are also written to that file
  // through a temporary stream, which replaces the file's contents.
  std::cout << lines.str();
  if (const char* out = std::getenv("SV_SURVEY_OUT")) std::ofstream(out) << lines.str();
}

// What joins, extracts and centres make of a layer whose group holds two
// boxes beside other things a user draws with (a rectangle, still or keyed;
// a gradient, still or with a keyed start point; a stroke; a translucent
// fill; Merge Paths; Trim Paths; a mask on the layer): unify of two such
// layers side by side and at one place, divide then unify, extract with the
// layer and a box chosen and with the box alone. For each case: layers
// before and after, how far any outline moved at 0, 0.7, 1.3, 2.9 and 4.2 s,
// whether the ramps, masks and number of outlines the picture draws at 0,
// 1 and 2.5 s stayed, and what was said.
TEST_F(UnifySurvey, ItemsBesideThePaths) {
  if (!std::getenv("SV_SURVEY")) GTEST_SKIP() << "set SV_SURVEY=1";
  std::ostringstream lines;
  // Four corners with no set handles, in the order top-left, top-right, bottom-right, bottom-left.
  // For example, box(-60, -40, 50, 80) spans x -60 to -10 and y -40 to 40.
  auto box = [](double x, double y, double w, double h) {
    host::PathShape s;
    for (const auto& [px, py] : {std::make_pair(x, y), std::make_pair(x + w, y), std::make_pair(x + w, y + h),
                                 std::make_pair(x, y + h)}) {
      host::Vertex v;
      v.x = px, v.y = py;
      s.vertices.push_back(v);
    }
    return s;
  };
  using tItems = std::function<void(host::Id layer, host::Id contents)>;
  auto add = [&](host::Id contents, const char* mn) { return host::addProperty(project(), contents, mn); };
  // Each item receives the layer and the contents of its group, so it can add to the group or,
  // like the mask, to the layer itself.
  const std::pair<const char*, tItems> items[] = {
      {"a rectangle", [&](host::Id, host::Id c) {
         const host::Id r = add(c, "ADBE Vector Shape - Rect");
         setNum(host::childByMatchName(project(), r, "ADBE Vector Rect Position"), 0, 60);
         add(c, "ADBE Vector Graphic - Fill");
       }},
      {"a keyed rectangle", [&](host::Id, host::Id c) {
         const host::Id r = add(c, "ADBE Vector Shape - Rect");
         // Size is keyed from 0 to 3 s and Position from 0 to 4 s, so the rectangle's outline
         // changes differently across the sample times.
         key(host::childByMatchName(project(), r, "ADBE Vector Rect Size"), {{0, {40, 20}}, {3, {90, 60}}});
         key(host::childByMatchName(project(), r, "ADBE Vector Rect Position"), {{0, {0, 60}}, {4, {30, 80}}});
         add(c, "ADBE Vector Graphic - Fill");
       }},
      {"a gradient", [&](host::Id, host::Id c) { add(c, "ADBE Vector Graphic - G-Fill"); }},
      {"a gradient, its start keyed", [&](host::Id, host::Id c) {
         const host::Id g = add(c, "ADBE Vector Graphic - G-Fill");
         key(host::childByMatchName(project(), g, "ADBE Vector Grad Start Pt"), {{0, {-60, 0}}, {3, {20, 10}}});
       }},
      {"a stroke", [&](host::Id, host::Id c) {
         const host::Id st = add(c, "ADBE Vector Graphic - Stroke");
         setNum(host::childByMatchName(project(), st, "ADBE Vector Stroke Width"), 6);
         setNum(host::childByMatchName(project(), st, "ADBE Vector Stroke Line Join"), 2);
         add(c, "ADBE Vector Graphic - Fill");
       }},
      {"a 50 % fill", [&](host::Id, host::Id c) {
         const host::Id f = add(c, "ADBE Vector Graphic - Fill");
         setNum(host::childByMatchName(project(), f, "ADBE Vector Fill Opacity"), 50);
       }},
      {"Merge Paths", [&](host::Id, host::Id c) {
         add(c, "ADBE Vector Filter - Merge");
         add(c, "ADBE Vector Graphic - Fill");
       }},
      {"Trim Paths", [&](host::Id, host::Id c) {
         setNum(host::childByMatchName(project(), add(c, "ADBE Vector Filter - Trim"), "ADBE Vector Trim End"), 60);
         add(c, "ADBE Vector Graphic - Stroke");
       }},
      {"a mask", [&](host::Id l, host::Id c) {
         add(c, "ADBE Vector Graphic - Fill");
         // The mask goes on the layer's Mask Parade, not in the group. Spanning x -80 to 120 and y
         // -60 to 60, it encloses both boxes, which span x -60 to 60 and y -40 to 40.
         const host::Id m = host::addProperty(
             project(), host::childByMatchName(project(), host::findLayer(project(), l)->root, "ADBE Mask Parade"),
             "ADBE Mask Atom");
         host::Value v;
         v.path = box(-80, -60, 200, 120);
         host::setValue(project(), host::childByMatchName(project(), m, "ADBE Mask Shape"), v);
       }},
  };
  // A layer "S" at (x, 300) whose group holds two boxes, then the items.
  auto layerOf = [&](double x, const tItems& more) {
    const host::Id l = host::addShapeLayer(project(), comp, u"S");
    // Moving the new layer to index size - 1 puts it at the end of the layer list. A second call
    // therefore places layer b after layer a.
    host::reorderLayer(project(), l, static_cast<int>(layers().size()) - 1);
    const host::Id g = addGroup(contentsOf(l), u"G");
    // The left box spans x -60 to -10 and the right box 10 to 60, leaving a 20 px gap around the
    // group's origin.
    addPath(groupContents(g), box(-60, -40, 50, 80), u"left");
    addPath(groupContents(g), box(10, -40, 50, 80), u"right");
    more(l, groupContents(g));
    setNum(lyrTfm(l, "ADBE Position"), x, 300, 0);
    return l;
  };
  // Times of 0, 1 and 5/2 = 2.5 s, given as rationals.
  const std::vector<host::Time> times{host::Time{0, 1}, host::Time{1, 1}, host::Time{5, 2}};
  auto picture = [&] {
    std::vector<std::string> out;
    for (const host::Time& t : times) {
      // Renders a copy of the project with its time changed, so the real composition's current
      // time is never moved by the check.
      host::Project at = project();
      host::findComp(at, comp)->currentTime = t;
      const std::string svg = host::renderSvg(at);
      const svtest::tPictureMarks marks = svtest::pictureMarks(svg);
      std::ostringstream one;
      for (const std::string& g : marks.gradients) one << g << ";";
      for (const std::string& m : marks.masks) one << m << ";";
      one << svtest::drawnOutlines(svg);
      out.push_back(one.str());
    }
    return out;
  };
  auto report = [&](const std::string& flow, const char* what, std::size_t before, double off,
                    const std::vector<std::string>& pictureWas) {
    std::ostringstream line;
    line << flow << " | " << what << " | " << before << " -> " << layers().size() << " layers";
    line << " | moved " << (off < 0 ? std::string("(outlines differ)") : (off > 0.02 ? std::to_string(off) : "no"));
    // Compares the gradient and mask marks and the drawn outlines at every time, not just the
    // count of layers.
    line << " | picture " << (picture() == pictureWas ? "same" : "differs");
    for (const std::string& d : dialogs()) line << " | " << d;
    lines << line.str() << "\n";
  };
  for (const auto& [what, more] : items) {
    // At x 420, layer a's boxes span 240 to 360 and b's span 360 to 480, so they touch at x 360.
    // At x 300, the two layers lie exactly on top of each other.
    for (const double lowerX : {420.0, 300.0}) {
      nextCase();
      const host::Id a = layerOf(300, more), b = layerOf(lowerX, more);
      select({a, b});
      const auto was = seen();
      const auto pictureWas = picture();
      run("La_Unify");
      report(lowerX == 300.0 ? "unify, one place" : "unify, side by side", what, 2, moved(was), pictureWas);
    }
    nextCase();
    // A single layer is divided, and then every layer in the composition is unified, without
    // picking out the pieces.
    select({layerOf(300, more)});
    auto was = seen();
    auto pictureWas = picture();
    run("La_Divide");
    host::theHost().dialogs.clear();
    select(layers());
    run("La_Unify");
    report("divide, unify", what, 1, moved(was), pictureWas);
    for (const bool withLayer : {true, false}) {
      nextCase();
      const host::Id l = layerOf(300, more);
      // Child 0 of the layer's contents is group G, and child 0 of G's contents is the path
      // "left", because it was added first.
      const host::Id left = host::childAt(project(), groupContents(host::childAt(project(), contentsOf(l), 0)), 0);
      std::vector<host::SelectionEntry> entries;
      if (withLayer) entries.push_back(host::SelectionEntry{l, host::kNoId, {}});
      entries.push_back(host::SelectionEntry{host::kNoId, left, {}});
      // When the layer is chosen, it is listed before the path, in the order the host lists a
      // selection.
      ASSERT_TRUE(host::setSelection(project(), comp, entries));
      was = seen();
      pictureWas = picture();
      run("La_Extract");
      report(withLayer ? "extract, layer and box chosen" : "extract, box alone chosen", what, 1, moved(was),
             pictureWas);
    }
  }
  std::cout << lines.str();
  if (const char* out = std::getenv("SV_SURVEY_OUT")) std::ofstream(out) << lines.str();
}

// How long unify takes on the pieces of a line of glyphs (a group per glyph)
// whose Rotation is keyed, in compositions of 10 s and 60 s at 30 fps: the
// carry is checked at every frame the layers show.
TEST_F(UnifySurvey, Timing) {
  // Unify is timed against the number of frames and pieces. There are two lengths and two line
  // lengths, with 10 and 20 glyphs.
  if (!std::getenv("SV_SURVEY")) GTEST_SKIP() << "set SV_SURVEY=1";
  for (long long seconds : {10, 60}) {
    for (const std::u16string& text : {std::u16string(u"lIlIlIlIlI"), std::u16string(u"lIlIlIlIlIlIlIlIlIlI")}) {
      nextCase();
      // Durations are in frames at 30 fps, for example 60 s as 1800/30.
      host::findComp(project(), comp)->duration = host::Time{seconds * 30, 30};
      const host::Id layer = addGlyphLayer(text, u"line");
      setNum(lyrTfm(layer, "ADBE Position"), 200, 300, 0);
      key(lyrTfm(layer, "ADBE Rotate Z"), {{0, {0}}, {4, {90}}});
      select({layer});
      run("La_Divide");
      const std::size_t pieces = layers().size();
      // Host calls are counted from here, so the printed number covers only the unify, not the
      // build or the divide.
      const std::size_t callsBefore = host::theHost().calls.size();
      // Only the unify run is inside the timed span. steady_clock keeps that span unaffected by
      // changes to the wall clock.
      const auto start = std::chrono::steady_clock::now();
      run("La_Unify");
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::cout << seconds << " s, " << pieces << " pieces -> " << layers().size() << " layers: " << ms << " ms, "
                << host::theHost().calls.size() - callsBefore << " host calls\n";
    }
  }
}

}  // namespace
