// Running numbers of character layers: the layers that share a character's
// name are told apart as "A (1)", "A (2)", ... in their order.
#pragma once
#include <string>
#include <vector>

// Every name that occurs more than once gets " (r)" appended, r counting
// from 1 for each distinct name in list order; names met once stay as they
// are. Names compare by UTF-16 unit, so "a" and "A" differ.
void fTxtNumberNames(std::vector<std::u16string>& names);
