// UTF-8 <-> UTF-16 through lists of code points. Decoding stops at the first
// malformed sequence and drops the rest; every decoded list ends with one 0.
// Encoding stops at the first 0 and skips values that cannot be encoded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::vector<std::int32_t> f8ToInts(const std::string& text);
std::vector<std::int32_t> f16ToInts(const std::u16string& text);
std::string fIntsTo8(const std::vector<std::int32_t>& codePoints);
std::u16string fIntsTo16(const std::vector<std::int32_t>& codePoints);

std::u16string f8To16(const std::string& text);
std::string f16To8(const std::u16string& text);
