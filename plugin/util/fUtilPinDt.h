// Pin records shared by the make pipeline: the pin types with their group
// names and colours, and the pins of one outline as ring indices.
//
// Pins are stored in the project as vertex indices and held here as indices
// of the working ring, where vertex k sits at 2k.
#pragma once
#include <cstdint>
#include <vector>

#include "util/fUtilSvNames.h"

enum tPinType : int32_t {
  SV_PIN_GP = 0,  // the pins root group
  SV_PIN_STT = 1,
  SV_PIN_END = 2,
  SV_PIN_LOCK = 3,
  SV_PIN_MUTE = 4,
};

// Group names (UTF-16, as the host takes names), indexed by tPinType.
constexpr const char16_t* SV_NAME_PIN_GP = u"SV_Pins";
constexpr const char16_t* SV_NAME_PIN_STT = u"Start";
constexpr const char16_t* SV_NAME_PIN_END = u"End";
constexpr const char16_t* SV_NAME_PIN_LOCK = u"Lock";
constexpr const char16_t* SV_NAME_PIN_MUTE = u"Mute";
constexpr const char16_t* SV_PINNAME[5] = {SV_NAME_PIN_GP, SV_NAME_PIN_STT, SV_NAME_PIN_END, SV_NAME_PIN_LOCK,
                                           SV_NAME_PIN_MUTE};

// A host colour: alpha, red, green, blue, each 0..1.
struct tPinColor {
  double alpha, red, green, blue;
};

// Each channel is the 8-bit value / 255 at single precision, widened, as the
// host keeps colours.
constexpr double fPinChannel(int v) { return static_cast<double>(static_cast<float>(v / 255.0)); }

constexpr tPinColor COL_STT = {1.0, fPinChannel(61), fPinChannel(162), fPinChannel(165)};
constexpr tPinColor COL_END = {1.0, fPinChannel(232), fPinChannel(146), fPinChannel(13)};
constexpr tPinColor COL_LOCK = {1.0, fPinChannel(103), fPinChannel(125), fPinChannel(224)};
constexpr tPinColor COL_MUTE = {1.0, fPinChannel(181), fPinChannel(56), fPinChannel(56)};

// The pins of one outline as the make command uses them.
struct tPinDt {
  uint8_t valid = 0;               // Start and End are usable
  std::vector<int32_t> start;      // one ring index, or two ascending; wrap pair as [2(n-1), 0]
  std::vector<int32_t> end;        // same rules
  std::vector<int32_t> mute;       // every Mute pin inside the ring, in group order
  std::vector<std::vector<int32_t>> lockPairs;  // Lock pins two by two
};
