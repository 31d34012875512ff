// UTF-8 <-> UTF-16 for the stand-in's texts (scene files, dumps, names).
#pragma once
#include <string>

namespace host {

// An unpaired surrogate becomes U+FFFD, so the result is always valid UTF-8.
std::string toUtf8(const std::u16string& s);
// Invalid UTF-8 bytes become U+FFFD.
std::u16string toUtf16(const std::string& s);

}  // namespace host
