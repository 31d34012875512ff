// Persistent Data Suite: the host's application preferences, sections of
// string keys holding text values.
#pragma once
#include "AE_Types.h"

typedef A_long AEGP_PersistentType;
enum : AEGP_PersistentType {
  AEGP_PersistentType_MACHINE_SPECIFIC = 0,
};

struct AEGP_PersistentDataSuite4 {
  static constexpr const char* kName = "AEGP Persistent Data Suite";
  static constexpr A_long kVersion = 4;

  // The blob lives as long as the host; it is never disposed by the plug-in.
  A_Err (*AEGP_GetApplicationBlob)(AEGP_PersistentType blob_type, AEGP_PersistentBlobH* blobPH);
  A_Err (*AEGP_DoesKeyExist)(AEGP_PersistentBlobH blobH, const A_char* section_keyZ,
                             const A_char* value_keyZ, A_Boolean* existsPB);
  // Copies at most buf_sizeLu - 1 bytes of the value (or of defaultZ0 when the
  // key is missing) into valueZ and ends it with a zero byte; the value's full
  // size including its zero byte goes to *actual_buf_sizeLu0.
  A_Err (*AEGP_GetString)(AEGP_PersistentBlobH blobH, const A_char* section_keyZ,
                          const A_char* value_keyZ, const A_char* defaultZ0, A_u_long buf_sizeLu,
                          A_char* valueZ, A_u_long* actual_buf_sizeLu0);
  // Values are limited to 255 bytes.
  A_Err (*AEGP_SetString)(AEGP_PersistentBlobH blobH, const A_char* section_keyZ,
                          const A_char* value_keyZ, const A_char* valueZ);
  A_Err (*AEGP_DeleteEntry)(AEGP_PersistentBlobH blobH, const A_char* section_keyZ,
                            const A_char* value_keyZ);
};
