// String helpers on UTF-8 (and a few on UTF-16) text. Number text is read
// and written locale-free: a decimal point is always ".", whatever locale
// the host process runs under.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "AE_Types.h"

// Base-10 integer from the leading part of the text (leading white space,
// optional sign, digits); `def` when nothing converts or outside 32 bits.
A_long fStoI(const std::string& text, A_long def);
// Double from the leading part of the text (decimal or exponent notation,
// also inf, nan and 0x hex); `def` when nothing converts or out of range.
double fStoD(const std::string& text, double def);
// How a text reads as a whole number: `whole` when it is exactly decimal
// digits (optional sign, blanks around them; at most 18 digits), the value
// then set; `none` when it holds no number at all; `other` when it holds a
// number in any other form ("2.5", "1e5", "0x10", "12abc", "inf", "1e999",
// 19 digits or more).
enum class tWholeText { none, whole, other };
tWholeText fStoWhole(const std::string& text, long long& value);
// Plain decimal.
std::string fItoS(long long value);
// Fixed notation with exactly six decimals, no exponent.
std::string fDtoS(double value);

// Every separator ends a piece; the piece after the last one is always added.
std::vector<std::string> fSplit(const std::string& text, char separator);
std::string fJoin(const std::vector<A_long>& values, const std::string& separator);
std::string fJoin(const std::vector<double>& values, const std::string& separator);
std::string fJoin(const std::vector<std::string>& values, const std::string& separator);

// Flattens an expression template: "//" comments, the white space at the
// very start, then every line break and tab are removed.
void fDeleteExprComment(std::string& text);

// Line breaks (CR LF, LF, CR) made into LF.
std::string fGetBsNStr(const std::string& text);
bool fGetIsForwardMatch(const std::string& text, const std::string& start);
bool fGetIsForwardMatch(const std::u16string& text, const std::u16string& start);
bool fGetIsPartMatch(const std::string& text, const std::string& part);
bool fGetIsPartMatch(const std::u16string& text, const std::u16string& part);
// Erases [a, b) only when a <= b <= length.
void fEraseAbsl(std::string& text, std::size_t a, std::size_t b);
void fEraseAbsl(std::u16string& text, std::size_t a, std::size_t b);
// Position just after the last occurrence of `what`; npos when it does not occur.
std::size_t vRFind(const std::string& text, const std::string& what);
std::size_t vRFind(const std::u16string& text, const std::u16string& what);
