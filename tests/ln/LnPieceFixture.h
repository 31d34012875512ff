// Glyph pieces as the make meets them: a glyph layer of a DejaVu face cut
// automatically ("Pa_Cut") and divided ("La_Divide") through the stand-in,
// each piece's outline, rectangle and options read as the make reads them.
#pragma once
#include <string>
#include <vector>

#include "LnMakeFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "ln/fLnMake.h"
#include "util/fUtilGetGpSrcRect.h"
#include "util/fUtilMerge.h"

namespace lnpiece {

struct tPiece {
  host::Id layer = host::kNoId;  // the piece's layer
  std::vector<tVioEx> outline;  // merged and counter-clockwise, as the make leaves it
  tRect rect;                   // the layer's rectangle in the outline group's space
  A_Matrix4 fromGp{};
  tAnCond options;              // the panel's, the direction resolved for this piece
};

struct LnPieceFixture : lnmake::LnMakeFixture {
  // The pieces of one character of `font` (a DejaVu file name), each divided
  // onto a layer of its own, in the order the divide selects them (the
  // layers stay selected). A fresh project each time.
  std::vector<tPiece> cutPieces(const std::u16string& ch, const std::string& font, double size = 100) {
    nextCase();
    const host::Id layer = addGlyphLayerOf(ch, ch, font, size, true);
    select({layer});
    run("Pa_Cut");
    run("La_Divide");
    return selectedPieces();
  }

  // The character's layer as it is, uncut, as the make reads it (nothing
  // when it holds more than one outline).
  std::vector<tPiece> wholePiece(const std::u16string& ch, const std::string& font, double size = 150) {
    nextCase();
    const host::Id layer = addGlyphLayerOf(ch, ch, font, size, true);
    select({layer});
    return selectedPieces();
  }

  // The selected layers of one outline each, as the make reads them.
  std::vector<tPiece> selectedPieces() {
    std::vector<tPiece> out;
    // A handler of its own, given back before the next command runs.
    AEGP_SuiteHandler reader(host::basicSuite());
    AEGP_CompH c = nullptr;
    EXPECT_EQ(fGetActCmp(reader, c), A_Err_NONE);
    tAnCond options;
    fGetAnCond(reader, pluginId(), options);
    A_Time time{0, 1};
    EXPECT_EQ(fGetTime(reader, c, time), A_Err_NONE);
    for (const host::SelectionEntry& e : host::findComp(project(), comp)->selection) {
      if (e.layer == host::kNoId) continue;
      AEGP_LayerH l = nullptr;
      EXPECT_EQ(reader.Get<AEGP_LayerSuite15>()->AEGP_GetCompLayerByIndex(
                    c, host::layerIndex(project(), e.layer), &l),
                A_Err_NONE);
      std::vector<tSt> paths;
      EXPECT_EQ(fGetPathProps(reader, pluginId(), l, paths), A_Err_NONE);
      if (paths.size() != 1) continue;
      std::vector<tVio> vios;
      EXPECT_EQ(fGetVios(reader, pluginId(), paths.at(0), time, vios), A_Err_NONE);
      if (vios.size() < 2) continue;
      fUtilMergeByDist(vios, fGetVtxs(vios), 0.0001, false);
      tGpSrcRectDt rectDt;
      fGetGpSrcRectDt(reader, pluginId(), paths.at(0), l, time, c, rectDt);
      double area = 0.0;
      bool isCcw = true;
      fGetAreaAndIsCcw(fGetVioPts(vios), area, isCcw);
      if (!isCcw) fRevVios(vios);
      tPiece p;
      p.layer = e.layer;
      fGetVioExsFromMvs(fViosToMvs(vios), p.outline);
      p.rect = rectDt.rect;
      p.fromGp = rectDt.fromGp;
      p.options = options;
      if (p.options.direction.automatic) p.options.direction.horizontal = fRectIsWide(p.rect);
      out.push_back(p);
    }
    return out;
  }
};

}  // namespace lnpiece
