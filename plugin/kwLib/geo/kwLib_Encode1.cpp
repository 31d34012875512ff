/*
 * Converts text between UTF-8 byte strings and UTF-16 strings by way of a list of 32-bit code
 * points. A decoder reads lead bytes or surrogate pairs, writes one value per character and
 * appends a terminating 0. An encoder walks such a list up to its first 0. f8To16 and f16To8 chain
 * the decoder of one side into the encoder of the other, so anything a decoder dropped never
 * reaches the output.
 */
#include "kwLib/geo/kwLib_Encode1.h"

#include <cstddef>

std::vector<std::int32_t> f8ToInts(const std::string& text) {
  std::vector<std::int32_t> out;
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Reads byte k as 0..255; the cast through unsigned char keeps bytes 0x80 and above from going
  // negative where char is signed.
  auto b = [&](std::size_t k) { return static_cast<std::int32_t>(static_cast<unsigned char>(text[k])); };
  while (i < n) {
    const std::int32_t b0 = b(i);
    if (b0 < 0x80) {
      out.push_back(b0);
      i += 1;
    } else if (b0 < 0xC0) {
      break;  // a continuation byte where a lead byte belongs
    } else if (b0 < 0xE0) {
      // A two-byte lead needs one more byte; when the string ends first the loop stops and the
      // partial sequence is lost.
      if (i + 1 >= n) break;
      // E.g. bytes C3 A9: (0xC3 & 0x1F) << 6 = 0xC0, | (0xA9 & 0x3F = 0x29) gives 0xE9.
      out.push_back((b0 & 0x1F) << 6 | (b(i + 1) & 0x3F));
      i += 2;
    } else if (b0 < 0xF0) {
      if (i + 2 >= n) break;
      out.push_back((b0 & 0x0F) << 12 | (b(i + 1) & 0x3F) << 6 | (b(i + 2) & 0x3F));
      i += 3;
    } else {
      // Every lead from 0xF0 up takes this path; masking with 0x07 keeps only its low three bits.
      if (i + 3 >= n) break;
      out.push_back((b0 & 0x07) << 18 | (b(i + 1) & 0x3F) << 12 | (b(i + 2) & 0x3F) << 6 |
                    (b(i + 3) & 0x3F));
      i += 4;
    }
  }
  // Appended after a break and for empty input too, so an empty string decodes to {0}.
  out.push_back(0);
  return out;
}

std::vector<std::int32_t> f16ToInts(const std::u16string& text) {
  std::vector<std::int32_t> out;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const std::int32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= n) break;
      const std::int32_t low = text[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) break;
      // E.g. D83D DE00: 0x10000 + (0x3D << 10 = 0xF400) + 0x200 gives 0x1F600.
      out.push_back(0x10000 + ((u & 0x3FF) << 10) + (low & 0x3FF));
      i += 2;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      break;  // a low surrogate without its high one
    } else {
      out.push_back(u);
      i += 1;
    }
  }
  out.push_back(0);
  return out;
}

// Surrogate values are skipped as in UTF-16: written as three bytes they
// would make malformed UTF-8.
static bool fIsEncodable(std::int32_t c) { return c > 0 && (c < 0xD800 || c > 0xDFFF) && c <= 0x10FFFF; }

std::string fIntsTo8(const std::vector<std::int32_t>& codePoints) {
  std::string out;
  for (const std::int32_t c : codePoints) {
    // An embedded 0 ends the text here as well, so a string holding a NUL character is cut at that
    // point.
    if (c == 0) break;
    // Negative values, surrogates and values above 0x10FFFF are skipped without ending the loop.
    if (!fIsEncodable(c)) continue;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // E.g. 0xE9: 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string fIntsTo16(const std::vector<std::int32_t>& codePoints) {
  std::u16string out;
  for (const std::int32_t c : codePoints) {
    if (c == 0) break;
    if (!fIsEncodable(c)) continue;
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // E.g. 0x1F600: (0xF600 >> 10) = 0x3D gives 0xD83D; the low unit uses c & 0x3FF directly,
      // since subtracting 0x10000 leaves the low ten bits unchanged, giving 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
  }
  return out;
}

std::u16string f8To16(const std::string& text) { return fIntsTo16(f8ToInts(text)); }

std::string f16To8(const std::u16string& text) { return fIntsTo8(f16ToInts(text)); }
