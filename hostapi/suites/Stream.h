// "AEGP Stream Suite": stream references (the properties of a layer) and their
// values. Versions 10 and 11 offer the same calls.
#pragma once
#include "AE_Types.h"

// Times handed to a call are in the layer's own time or in composition time;
// the two differ by the layer's offset (start time).
enum AEGP_LTimeMode : A_long {
  AEGP_LTimeMode_LayerTime = 0,
  AEGP_LTimeMode_CompTime = 1,
};

// The layer's transform streams, reachable without walking the property tree.
// Every one of them reads without error on a 2D layer too.
enum AEGP_LayerStream : A_long {
  AEGP_LayerStream_ANCHORPOINT = 0,
  AEGP_LayerStream_POSITION = 1,
  AEGP_LayerStream_SCALE = 2,
  AEGP_LayerStream_ROTATION = 3,  // rotation about Z
  AEGP_LayerStream_OPACITY = 4,
  AEGP_LayerStream_ROTATE_X = 5,
  AEGP_LayerStream_ROTATE_Y = 6,
  AEGP_LayerStream_ORIENTATION = 7,
};

// What kind of value a stream carries.
enum AEGP_StreamType : A_long {
  AEGP_StreamType_NO_DATA = 0,  // a group
  AEGP_StreamType_OneD = 1,
  AEGP_StreamType_TwoD = 2,
  AEGP_StreamType_ThreeD = 3,
  AEGP_StreamType_COLOR = 4,
  AEGP_StreamType_MASK = 5,  // a path (mask or shape path)
  AEGP_StreamType_TEXT_DOCUMENT = 6,
};

typedef A_FpLong AEGP_OneDVal;
struct AEGP_TwoDVal {
  A_FpLong x, y;
};
// Components from 0 to 1.
struct AEGP_ColorVal {
  A_FpLong alphaF, redF, greenF, blueF;
};

// One value of a stream; which member is meaningful follows the stream's type.
// Dimensions lie in consecutive doubles, so a 3D value read as one_d is its x.
union AEGP_StreamVal2 {
  AEGP_OneDVal one_d;
  AEGP_TwoDVal two_d;
  AEGP_ThreeDVal three_d;
  A_FpLong four_d[4];
  AEGP_ColorVal color;
  AEGP_MaskOutlineValH mask;         // owned by the value: freed with it
  AEGP_TextDocumentH text_documentH;  // owned by the value: freed with it
};

// A value handed out by a get-new call. streamH identifies the value to the
// host; a value the caller builds itself leaves it null.
struct AEGP_StreamValue2 {
  AEGP_StreamRefH streamH;
  AEGP_StreamVal2 val;
};

template <A_long V>
struct AEGP_StreamSuiteT {
  static constexpr const char* kName = "AEGP Stream Suite";
  static constexpr A_long kVersion = V;

  // A new reference to one transform stream of the layer; dispose of it.
  A_Err (*AEGP_GetNewLayerStream)(AEGP_PluginID plugin_id, AEGP_LayerH layerH,
                                  AEGP_LayerStream which, AEGP_StreamRefH* streamPH);
  // Releases a reference. A reference to a deleted property is released too.
  A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH streamH);
  // The display name as a new memory handle holding zero-terminated UTF-16;
  // the caller frees it. forceEnglish asks for the match-name language.
  A_Err (*AEGP_GetStreamName)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH,
                              A_Boolean forceEnglish, AEGP_MemHandle* utf16NamePH);
  // The value at a time, after expressions unless preExpression; the value
  // owns its path or text document until AEGP_DisposeStreamValue.
  A_Err (*AEGP_GetNewStreamValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH,
                                  AEGP_LTimeMode timeMode, const A_Time* timeP,
                                  A_Boolean preExpression, AEGP_StreamValue2* valueP);
  // Releases what a get-new call handed out; harmless for a value already gone.
  A_Err (*AEGP_DisposeStreamValue)(AEGP_StreamValue2* valueP);
  // Sets the static value (the stream must hold no keyframes). The value is
  // copied; the caller keeps ownership of it.
  A_Err (*AEGP_SetStreamValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH,
                               AEGP_StreamValue2* valueP);
  // One transform stream's value at a time, written straight into *valueP; it
  // owns nothing. *typeP may be null.
  A_Err (*AEGP_GetLayerStreamValue)(AEGP_LayerH layerH, AEGP_LayerStream which,
                                    AEGP_LTimeMode timeMode, const A_Time* timeP,
                                    A_Boolean preExpression, AEGP_StreamVal2* valueP,
                                    AEGP_StreamType* typeP);
  // A second, independent reference to the same property; dispose of it.
  A_Err (*AEGP_DuplicateStreamRef)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH,
                                   AEGP_StreamRefH* dupPH);
  // Whether the stream's expression is switched on (false without one).
  A_Err (*AEGP_GetExpressionState)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH,
                                   A_Boolean* enabledP);
  // The expression as a new memory handle holding zero-terminated UTF-16
  // (empty without one); the caller frees it.
  A_Err (*AEGP_GetExpression)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH,
                              AEGP_MemHandle* utf16PH);
  // Sets and enables the expression; the empty text removes it.
  A_Err (*AEGP_SetExpression)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH,
                              const A_UTF16Char* expressionZ);
  // Switches the stream's expression on or off; the text stays. A stream
  // without an expression cannot be switched on.
  A_Err (*AEGP_SetExpressionState)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH, A_Boolean enabled);
  // The number of parameters of an effect, its input layer (parameter 0) counted.
  A_Err (*AEGP_GetEffectNumParamStreams)(AEGP_EffectRefH effectH, A_long* num_paramsPL);
  // A new reference to one parameter of the effect (1 = its first own
  // parameter); dispose of it.
  A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID plugin_id, AEGP_EffectRefH effectH, A_long param_index,
                                          AEGP_StreamRefH* streamPH);
};

using AEGP_StreamSuite10 = AEGP_StreamSuiteT<10>;
using AEGP_StreamSuite11 = AEGP_StreamSuiteT<11>;
