// The make's options as one record, handed to the end finder and the content
// writer; read by fGetAnCond (ln/fLnMake.h).
#pragma once
#include <cstdint>

#include "util/fUtilOrderOfPriority.h"

struct tAnCond {
  uint8_t twoPointEnds = 0;     // an automatic stroke end is two adjacent vertices
  tDirCond direction;           // reading order telling the start end from the finish end
  uint8_t hideRoundedTips = 0;  // the tip group is switched off
  uint8_t keyAtIndicator = 0;   // SV_Value keys begin at the current time, else at the in point
  double durationFrames = 0.0;  // frames from the 0 key to the 100 key of SV_Value
  uint8_t easeOut = 0;          // the SV_Value keys are eased
};
