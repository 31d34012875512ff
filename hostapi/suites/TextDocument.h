// "AEGP Text Document Suite" 1: the text of a text layer's Source Text value.
#pragma once
#include "AE_Types.h"

struct AEGP_TextDocumentSuite1 {
  static constexpr const char* kName = "AEGP Text Document Suite";
  static constexpr A_long kVersion = 1;

  // The document's text as a new memory handle of zero-terminated UTF-16;
  // the caller frees it.
  A_Err (*AEGP_GetNewText)(AEGP_PluginID plugin_id, AEGP_TextDocumentH textDocH,
                           AEGP_MemHandle* utf16PH);
  // Replaces the document's text by lengthL UTF-16 units; the styles of the
  // units kept stay, added units take the last style.
  A_Err (*AEGP_SetText)(AEGP_TextDocumentH textDocH, const A_u_short* unicodePS, A_long lengthL);
};
