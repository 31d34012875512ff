// Whether an expression can give another value on another layer.
#pragma once
#include <string>

// An expression whose value depends only on time, its own stream's value and
// keys, and numbers: two streams with the same such text and the same keys
// (or value) show the same at every time, whatever layer they are on. Only
// names, members and calls known to be pure pass; any other name, a
// subscript other than a number, or a call of anything but a known
// function may reach the layer or its neighbours.
bool fGetIsLayerFreeExpr(const std::u16string& text);
