// "PF AE Adv App Suite" 2: the host's Info panel.
#pragma once
#include "AE_Types.h"

struct PF_AdvAppSuite2 {
  static constexpr const char* kName = "PF AE Adv App Suite";
  static constexpr A_long kVersion = 2;

  // Shows two lines of text (UTF-8, either may be empty) in the Info panel,
  // replacing what it showed.
  A_Err (*PF_InfoDrawText)(const A_char* line1Z, const A_char* line2Z);

  // Shows three lines of text (UTF-8, any may be null or empty) in the Info
  // panel, replacing what it showed.
  A_Err (*PF_InfoDrawText3)(const A_char* line1Z, const A_char* line2Z, const A_char* line3Z);
};
