// For effects working on pixel buffers: pixel addresses, 3x3 matrices and
// whole-pixel rectangles. No command of the plug-in uses them.
#pragma once
#include <vector>

#include "AE_Types.h"
#include "kwLib/geo/kwLib_Pt1.h"
#include "suites/Effect.h"

// ---- pixel addresses. Only computed: a pixel outside the buffer is the
// caller's to avoid before reading it.

// Pixel a * c + b of a packed buffer (row a of rows c wide, column b).
PF_Pixel* fGetPixP(PF_Pixel* base, int a, int b, int c);
PF_Pixel16* fGetPixP(PF_Pixel16* base, int a, int b, int c);
PF_PixelFloat* fGetPixP(PF_PixelFloat* base, int a, int b, int c);
// Byte address of column a, with b bytes per pixel, in row y of the world.
unsigned char* fGetPixP(PF_LayerDef& world, int a, int b, int y);
unsigned char* fGetPixP(void* base, unsigned rowbytes, int a, int b, int y);

// The eight neighbour offsets, row by row from the top left.
std::vector<tIntPt> fGet8NghbrDifs();
// Byte addresses of the pixels at (x, y) plus each of the first eight
// offsets; fewer than eight offsets is std::out_of_range.
std::vector<unsigned char*> fGet8PixP(PF_LayerDef& world, int bytesPerPixel, int x, int y,
                                      const std::vector<tIntPt>& offsets);

// ---- 3x3 matrices for row vectors (x, y, 1)
PF_FloatMatrix fGetIdtMtx3();
PF_FloatMatrix fGetPosMtx3(const tPt& offset);
PF_FloatMatrix fGetPosMtx3(const tIntPt& offset);
// Rotation by rad radians: clockwise on screen for a positive angle.
PF_FloatMatrix fGetRdMtx3(double rad);
PF_FloatMatrix fGetScMtx3(const tPt& scale);
// B * A: B acts first.
PF_FloatMatrix fGetMulMtx3(const PF_FloatMatrix& a, const PF_FloatMatrix& b);

// ---- whole-pixel rectangles (right and bottom exclusive). Coordinates past
// the 32-bit range are held at its ends.

// The pixels that a box of doubles can touch, with a margin for filtering:
// {floor(l) - 1, floor(t) - 1, ceil(r) + 2, ceil(b) + 2}.
PF_LRect fGetRect(double l, double t, double r, double b);
// The union and the intersection of two rectangles.
PF_LRect fGetMaxRect(const PF_LRect& a, const PF_LRect& b);
PF_LRect fGetLimRect(const PF_LRect& a, const PF_LRect& b);
// The rectangles share a pixel; touching edges do not count.
bool fGetIsCrsRect(const PF_LRect& a, const PF_LRect& b);
PF_LRect fGetMoveRect(const PF_LRect& rect, const tIntPt& d);
// Shifted by a fractional offset, widened as fGetRect widens.
PF_LRect fGetMoveRect(const PF_LRect& rect, const tPt& d);
bool fGetIsIntPtWithinRect(const PF_LRect& rect, const tIntPt& p);
bool fGetIsIntPtWithinRect(const PF_LRect& rect, int x, int y);
bool fGetIsIntPtWithinRect(const PF_LRect& rect, double x, double y);

// Adds d to every point, in place.
void fAddVecPts(std::vector<tPt>& pts, const tPt& d);
