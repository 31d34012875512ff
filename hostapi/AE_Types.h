// The plug-in interface as Scriveline uses it: basic types and opaque handles.
// Only what the plug-in calls is declared here.
#pragma once
#include <cstdint>

typedef int32_t A_Err;          // 0 = success; any other value is a host error code
typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int16_t A_short;
typedef uint16_t A_u_short;
typedef char A_char;
typedef uint8_t A_Boolean;
typedef double A_FpLong;
typedef uint16_t A_UTF16Char;

enum : A_Err {
  A_Err_NONE = 0,
  A_Err_GENERIC = 1,
  A_Err_STRUCT = 2,
  A_Err_PARAMETER = 3,
  A_Err_ALLOC = 4,
  A_Err_MISSING_SUITE = 516,  // what AEGP_SuiteHandler throws when a suite cannot be had
};

// A rational time: value / scale seconds.
struct A_Time {
  A_long value;
  A_u_long scale;
};

struct A_Ratio {
  A_long num;
  A_u_long den;
};

struct A_FloatPoint {
  A_FpLong x, y;
};

struct A_FloatPoint3 {
  A_FpLong x, y, z;
};

// A 3D value of a stream (anchor, position, scale, orientation).
struct AEGP_ThreeDVal {
  A_FpLong x, y, z;
};

// One vertex of a mask or shape path: position, then the in and out tangents,
// both relative to the position.
struct PF_PathVertex {
  A_FpLong x, y;
  A_FpLong tan_in_x, tan_in_y;
  A_FpLong tan_out_x, tan_out_y;
};

// Row-vector convention: a point is (x, y, z, 1) multiplied from the left.
struct A_Matrix4 {
  A_FpLong mat[4][4];
};

typedef A_long AEGP_PluginID;
typedef A_long AEGP_Command;

// Opaque handles. Each names a host object; a handle to an object that no
// longer exists makes every call taking it return an error, never crash.
typedef struct _AEGP_ProjectH* AEGP_ProjectH;
typedef struct _AEGP_ItemH* AEGP_ItemH;
typedef struct _AEGP_CompH* AEGP_CompH;
typedef struct _AEGP_LayerH* AEGP_LayerH;
typedef struct _AEGP_StreamRefH* AEGP_StreamRefH;
typedef struct _AEGP_EffectRefH* AEGP_EffectRefH;
typedef struct _AEGP_MaskRefH* AEGP_MaskRefH;
typedef struct _AEGP_MaskOutlineValH* AEGP_MaskOutlineValH;
typedef struct _AEGP_Collection2H* AEGP_Collection2H;
typedef struct _AEGP_MemHandle* AEGP_MemHandle;
typedef struct _AEGP_TextDocumentH* AEGP_TextDocumentH;
typedef struct _AEGP_PersistentBlobH* AEGP_PersistentBlobH;
typedef struct _AEGP_GlobalRefcon* AEGP_GlobalRefcon;
