// The in-house host helper library: owning stream and value records, property
// tree navigation and index paths, compositions, layers, items, time,
// selection, values, keyframes, effects and the script bridge.
//
// Helpers take the suite handler first and, almost always, the plug-in id
// second. They return the host's error code (0 = success), make no further
// host call after the first failure and release what they opened; callers
// above kwLib throw a non-zero code at once with fThrowIf. Only the tStVal
// readers throw the host code themselves (helpers that use them hand it back
// as a result, through fCodeOf). A suite the host cannot give makes the suite
// handler throw 516. The whole convention: README.md, "How the plug-in
// reports failure".
//
// One header per concern (kwLib_AEGP1_<Concern>.h); this one gathers them
// all, for callers that use several.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "suites/Collection.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Item.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Memory.h"
#include "suites/Stream.h"
#include "suites/TextDocument.h"

#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Lyr.h"
#include "kwLib/host/kwLib_AEGP1_Item.h"
#include "kwLib/host/kwLib_AEGP1_Sel.h"
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "kwLib/host/kwLib_AEGP1_Fx.h"
#include "kwLib/host/kwLib_AEGP1_Script.h"
#include "kwLib/host/kwLib_AEGP1_Dbg.h"
