// "AEGP Keyframe Suite": the keyframes of a stream. Versions 4 and 5 offer the
// same calls. Keyframe indices run from 0 in time order.
#pragma once
#include "AE_Types.h"
#include "suites/Stream.h"

typedef A_long AEGP_KeyframeIndex;

enum AEGP_KeyframeInterpolationType : A_long {
  AEGP_KeyInterp_LINEAR = 1,
  AEGP_KeyInterp_BEZIER = 2,
  AEGP_KeyInterp_HOLD = 3,
};

// The temporal ease of one dimension on one side of a keyframe.
struct AEGP_KeyframeEase {
  A_FpLong speedF;
  A_FpLong influenceF;  // percent
};

template <A_long V>
struct AEGP_KeyframeSuiteT {
  static constexpr const char* kName = "AEGP Keyframe Suite";
  static constexpr A_long kVersion = V;

  // Number of keyframes; -1 for a stream that cannot hold any (a group).
  A_Err (*AEGP_GetStreamNumKFs)(AEGP_StreamRefH streamH, A_long* numP);
  A_Err (*AEGP_GetKeyframeTime)(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index,
                                AEGP_LTimeMode timeMode, A_Time* timeP);
  // Adds a keyframe holding the value at that time (or returns the one already
  // there) and gives its index.
  A_Err (*AEGP_InsertKeyframe)(AEGP_StreamRefH streamH, AEGP_LTimeMode timeMode,
                               const A_Time* timeP, AEGP_KeyframeIndex* indexP);
  A_Err (*AEGP_DeleteKeyframe)(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index);
  // A new copy of the keyframe's value, to be released with the Stream Suite's
  // AEGP_DisposeStreamValue.
  A_Err (*AEGP_GetNewKeyframeValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH,
                                    AEGP_KeyframeIndex index, AEGP_StreamValue2* valueP);
  // Copies the value into the keyframe; the caller keeps its value.
  A_Err (*AEGP_SetKeyframeValue)(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index,
                                 const AEGP_StreamValue2* valueP);
  // Number of dimensions of the stream's value: 1 to 3 for numbers, 4 for a
  // colour, 0 for paths, text documents and groups.
  A_Err (*AEGP_GetStreamValueDimensionality)(AEGP_StreamRefH streamH, A_short* dimP);
  A_Err (*AEGP_GetKeyframeTemporalEase)(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index,
                                        A_long dimension, AEGP_KeyframeEase* inP,
                                        AEGP_KeyframeEase* outP);
  A_Err (*AEGP_SetKeyframeTemporalEase)(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index,
                                        A_long dimension, const AEGP_KeyframeEase* inP,
                                        const AEGP_KeyframeEase* outP);
  // How the value travels into and out of the keyframe.
  A_Err (*AEGP_SetKeyframeInterpolation)(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index,
                                         AEGP_KeyframeInterpolationType inInterp,
                                         AEGP_KeyframeInterpolationType outInterp);
  // How the value travels into and out of the keyframe; either pointer may be null.
  A_Err (*AEGP_GetKeyframeInterpolation)(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index,
                                         AEGP_KeyframeInterpolationType* inInterpP,
                                         AEGP_KeyframeInterpolationType* outInterpP);
  // Number of temporal eases each keyframe of the stream carries (the
  // dimensions of the temporal ease calls): one per dimension of a value
  // that is not spatial, 1 for a spatial or one-dimensional value, 0 for a group.
  A_Err (*AEGP_GetStreamTemporalDimensionality)(AEGP_StreamRefH streamH, A_short* temporal_dimP);
};

using AEGP_KeyframeSuite4 = AEGP_KeyframeSuiteT<4>;
using AEGP_KeyframeSuite5 = AEGP_KeyframeSuiteT<5>;
