// Names of the write-on content. Later commands find the content again by
// these names only, so they are a stored format: never change one.
#pragma once

constexpr const char16_t* SV_NAME_SLD = u"SV_Value";
constexpr const char16_t* SV_NAME_SLDOUT = u"SV_Value_Out";
constexpr const char16_t* SV_NAME_OFST = u"SV_Offset";
constexpr const char16_t* SV_NAME_TIPSC = u"SV_Tip_Scale";
constexpr const char16_t* SV_NAME_TIPDSTT = u"SV_Tip_Decay_Start";
constexpr const char16_t* SV_NAME_TIPDEND = u"SV_Tip_Decay_End";
constexpr const char16_t* SV_NAME_STRK = u"SV_Stroke";
constexpr const char16_t* SV_NAME_TRIM = u"SV_Trim";
constexpr const char16_t* SV_NAME_TIPGP = u"SV_TipGp";
constexpr const char16_t* SV_NAME_TIP = u"SV_Tip";
constexpr const char16_t* SV_NAME_ADD = u"SV_MergeAdd";
constexpr const char16_t* SV_NAME_OGL = u"SV_Original";
constexpr const char16_t* SV_NAME_INTR = u"SV_MergeInt";
constexpr const char16_t* SV_NAME_BONEGP = u"SV_BoneGp";
constexpr const char16_t* SV_NAME_BONE = u"SV_Bone";
// The hidden copy of an outline kept by the separate command.
constexpr const char16_t* SV_NAME_INFO = u"SV_Information";

// Match names of what the content is made of.
constexpr const char* SV_MN_SLIDER = "ADBE Slider Control";
constexpr const char* SV_MN_SLIDER_VAL = "ADBE Slider Control-0001";
constexpr const char* SV_MN_TRIM = "ADBE Vector Filter - Trim";
constexpr const char* SV_MN_MERGE = "ADBE Vector Filter - Merge";
