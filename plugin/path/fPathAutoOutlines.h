// The automatic cut's view of a layer's outlines: which are fills and which
// are holes, which fill holds which hole, how large each is; the grouping of
// a fill with its holes and the rewrite of the layer's path groups in that
// order.
//
// Records name outlines by their position in the per-layer lists (path
// groups, vertex lists, tPathDt list), never by pointer: the lists may be
// grown or moved while the records live.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/geo/kwLib_Path1.h"

// One outline's classification.
struct tPathDt {
  uint8_t isCcw = 0;    // counter-clockwise on screen (y down), from the vertex points
  double area = 0.0;    // absolute shoelace area of the vertex points (handles ignored)
  uint8_t isFill = 1;   // runs the way of the layer's largest outline
  int fillIdx = -1;     // a fill: itself; a hole: its enclosing fill; -1 none found
  double size = 0.0;    // larger side of the vertex box; scales the cut-line limits
  uint8_t isOpen = 1;   // the following three are read only when path groups are given
  int direction = 1;
  std::u16string name;
};

// One outline as the automatic cut handles it: positions in the per-layer lists.
struct tPdv {
  int st = -1;      // its path group (-1: none, outlines the cut built itself)
  int pathDt = -1;  // its tPathDt
  int vios = -1;    // its vertex list
  uint8_t isValid = 1;  // 0 only for a hole that no fill encloses
};

// One tPathDt per vertex list, same order. ccwMain: the orientation of fills.
std::vector<tPathDt> fGetPathDts(const std::vector<std::vector<tVio>>& vioss, bool ccwMain);
// The same; with path groups (one per list) their open flag, direction and name are
// read at the time too; host errors are thrown as integers.
void fGetPathDts(AEGP_SuiteHandler& suites, AEGP_PluginID id, const std::vector<std::vector<tVio>>& vioss,
                 const A_Time& time, bool ccwMain, std::vector<tSt>* paths, std::vector<tPathDt>& dts);
// One tPdv per outline, in order (path group k, record k, list k); without
// path groups `st` stays -1.
std::vector<tPdv> fGetPdvs(std::size_t count, bool withPaths);
// Groups of a fill followed by its holes, in the order of the fills; holes
// that no fill encloses are marked invalid and form one group at the end.
std::vector<std::vector<tPdv>> fGetFHPdvss(const std::vector<tPdv>& pdvs, const std::vector<tPathDt>& dts);
// Puts the layer's path groups in group order: the path groups the tPdv
// entries name (`st`) trade places among themselves, so that they stand, in
// the places they held between them, in group order; each tPdv is pointed at
// its new place. Anything else in the group stays where it stands, and every
// path group keeps its own keys, expressions, name and direction. asRead
// (optional, one flag per vertex list): 0 for a list the merge changed, which
// is then written into its path group unless that path has keys. Host errors
// are thrown as integers. Returns how many changes were made.
int fReorderTL(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<std::vector<tPdv>>& groups,
                std::vector<tSt>& paths, const std::vector<std::vector<tVio>>& vioss,
                const std::vector<tPathDt>& dts, const std::vector<uint8_t>* asRead, AEGP_CompH comp,
                const A_Time& time);
