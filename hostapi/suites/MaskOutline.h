// "AEGP Mask Outline Suite": the vertices of a path value (a mask's or a
// shape path's) that the Stream Suite handed out. The calls change only that
// value; writing it back to the stream changes the project.
#pragma once
#include "AE_Types.h"

typedef A_long AEGP_VertexIndex;

struct AEGP_MaskOutlineSuite5 {
  static constexpr const char* kName = "AEGP Mask Outline Suite";
  static constexpr A_long kVersion = 5;

  // Number of segments: the vertex count for a closed outline, one less for
  // an open one (never below 0).
  A_Err (*AEGP_GetMaskOutlineNumSegments)(AEGP_MaskOutlineValH mask_outlineH, A_long* num_segmentsPL);
  // Vertex `which_pointL` (from 0); an index outside the list is an error.
  A_Err (*AEGP_GetMaskOutlineVertexInfo)(AEGP_MaskOutlineValH mask_outlineH, AEGP_VertexIndex which_pointL,
                                         PF_PathVertex* vertexP);
  A_Err (*AEGP_SetMaskOutlineVertexInfo)(AEGP_MaskOutlineValH mask_outlineH, AEGP_VertexIndex which_pointL,
                                         const PF_PathVertex* vertexP);
  // Inserts a vertex at (0, 0) without tangents before index `insert_position`
  // (0 to the count; the count appends).
  A_Err (*AEGP_CreateVertex)(AEGP_MaskOutlineValH mask_outlineH, AEGP_VertexIndex insert_position);
  A_Err (*AEGP_DeleteVertex)(AEGP_MaskOutlineValH mask_outlineH, AEGP_VertexIndex index);
  A_Err (*AEGP_IsMaskOutlineOpen)(AEGP_MaskOutlineValH mask_outlineH, A_Boolean* openPB);
  A_Err (*AEGP_SetMaskOutlineOpen)(AEGP_MaskOutlineValH mask_outlineH, A_Boolean openB);
};
