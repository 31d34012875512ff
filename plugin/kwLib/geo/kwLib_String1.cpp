/*
 * Reads and writes number text by hand scanning and std::from_chars/to_chars, which ignore the
 * host's locale, and adds split, join, comment-stripping, line-break and search helpers. fStoD and
 * fStoWhole both go through fReadD, so a change to its sign or hex handling changes both. The
 * three fJoin overloads share one loop and differ only in how a value becomes text. The u16string
 * overloads run the same templates as their std::string twins.
 */
#include "kwLib/geo/kwLib_String1.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <regex>

#include "kwLib/geo/kwLib_Regex1.h"

namespace {

// White space as the C locale knows it.
bool fIsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool fIsDigit(char c) { return c >= '0' && c <= '9'; }

template <class S>
std::size_t fRFindAfter(const S& text, const S& what) {
  // An empty `what` counts as found at the very end, so the result is text.size(), not npos.
  if (what.empty()) return text.size();
  const std::size_t at = text.rfind(what);
  // Adds the length to land just after the match: "a.b.c" and "." give 4.
  return at == S::npos ? S::npos : at + what.size();
}

template <class S>
void fEraseRange(S& text, std::size_t a, std::size_t b) {
  // Any other range is ignored rather than clamped, so the text stays unchanged.
  if (a <= b && b <= text.size()) text.erase(a, b - a);
}

}  // namespace

// Skips leading blanks and one sign, then accumulates digits in 64 bits; text after the first
// non-digit is ignored, so "12px" gives 12.
A_long fStoI(const std::string& text, A_long def) {
  std::size_t i = 0;
  while (i < text.size() && fIsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // No digit right after the optional sign gives def: "", "-" and "+ 5" all return it.
  if (i >= text.size() || !fIsDigit(text[i])) return def;
  std::int64_t value = 0;
  for (; i < text.size() && fIsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping past max + 1 keeps the 64-bit sum from overflowing on long digit runs, yet lets the
    // most negative value through: with a 32-bit A_long, "-2147483648" reaches 2147483648, is
    // negated and fits, while "2147483648" fails the range test below.
    if (value > std::int64_t(std::numeric_limits<A_long>::max()) + 1) return def;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<A_long>::min() || value > std::numeric_limits<A_long>::max()) {
    return def;
  }
  return static_cast<A_long>(value);
}

namespace {

// fStoD's reading; the error tells nothing converted (invalid_argument) from
// a number out of range.
std::errc fReadD(const std::string& text, double& out) {
  std::size_t i = 0;
  while (i < text.size() && fIsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  double value = 0.0;
  std::from_chars_result r{first, std::errc::invalid_argument};
  // from_chars does not take the 0x prefix, so it is skipped here; the length test asks for at
  // least one character after it.
  if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
    r = std::from_chars(first + 2, last, value, std::chars_format::hex);
    if (r.ec == std::errc::invalid_argument) {  // "0x" alone reads as the 0 before it
      // E.g. "0xg": the hex read finds no digit, so only the "0" is read and the result is 0.
      r = std::from_chars(first, first + 1, value);
    }
  } else if (first < last && (*first == '+' || *first == '-')) {
    // from_chars would accept a minus of its own, so "--5" or "+-5" is refused here instead of
    // read as negative.
    return std::errc::invalid_argument;  // a second sign
  } else {
    // Decimal, exponent, inf and nan, read as far as they go; too large a value gives
    // result_out_of_range.
    r = std::from_chars(first, last, value);
  }
  // out is written only on success; the sign read above is applied afterwards, since from_chars
  // never saw it.
  if (r.ec == std::errc()) out = negative ? -value : value;
  return r.ec;
}

}  // namespace

double fStoD(const std::string& text, double def) {
  double value = def;
  return fReadD(text, value) == std::errc() ? value : def;
}

tWholeText fStoWhole(const std::string& text, long long& value) {
  value = 0;
  std::size_t begin = 0, end = text.size();
  while (begin < end && fIsBlank(text[begin])) ++begin;
  while (end > begin && fIsBlank(text[end - 1])) --end;
  std::size_t digits = begin;
  if (digits < end && (text[digits] == '+' || text[digits] == '-')) ++digits;
  // At most 18 digits, so the value fits in long long (18 nines is below its maximum of about
  // 9.22e18) and the read below cannot fail.
  bool whole = digits < end && end - digits <= 18;
  for (std::size_t i = digits; whole && i < end; ++i) whole = fIsDigit(text[i]);
  if (whole) {
    std::from_chars(text.data() + digits, text.data() + end, value);
    // from_chars began after the sign, so a minus is applied here; a plus needs nothing.
    if (text[begin] == '-') value = -value;
    return tWholeText::whole;
  }
  double ignored = 0.0;
  // Only text with nothing convertible is none; a leading number with trailing text ("12abc"), an
  // out-of-range one ("1e999") or a 19-digit one is other.
  return fReadD(text, ignored) == std::errc::invalid_argument ? tWholeText::none : tWholeText::other;
}

std::string fItoS(long long value) {
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string fDtoS(double value) {
  // Large enough for the longest double in fixed notation with six decimals.
  char buffer[std::numeric_limits<double>::max_exponent10 + 32];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, r.ptr);
}

std::vector<std::string> fSplit(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last piece is pushed unconditionally, so "" gives one empty piece and "a,,b" gives "a", ""
  // and "b".
  pieces.push_back(text.substr(start));
  return pieces;
}

template <class T, class F>
static std::string fJoinWith(const std::vector<T>& values, const std::string& separator, F toText) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Separator only between values; an empty vector gives an empty string.
    if (i > 0) out += separator;
    out += toText(values[i]);
  }
  return out;
}

std::string fJoin(const std::vector<A_long>& values, const std::string& separator) {
  return fJoinWith(values, separator, [](A_long v) { return fItoS(v); });
}

std::string fJoin(const std::vector<double>& values, const std::string& separator) {
  return fJoinWith(values, separator, [](double v) { return fDtoS(v); });
}

std::string fJoin(const std::vector<std::string>& values, const std::string& separator) {
  return fJoinWith(values, separator, [](const std::string& v) { return v; });
}

void fDeleteExprComment(std::string& text) {
  // One pass by hand: the make command flattens several long expressions per
  // layer. A comment is "//" and at least one character more on its line.
  auto fBreak = [](char c) { return c == '\n' || c == '\r'; };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // "//" counts only with a non-break character after it, so "//" at the end of the text or of a
    // line stays; the skip stops before the break, which the second pass drops. E.g. "x = 1; //
    // one", a line break, then "y" ends as "x = 1; y".
    if (text[i] == '/' && i + 2 < text.size() && text[i + 1] == '/' && !fBreak(text[i + 2])) {
      while (i < text.size() && !fBreak(text[i])) ++i;
      continue;
    }
    out += text[i++];
  }
  // The white space that leads the whole text, then every line break and tab.
  std::size_t lead = 0;
  while (lead < out.size() && fIsBlank(out[lead])) ++lead;
  // Spaces inside the text stay; only the leading blanks, line breaks and tabs go.
  text.clear();
  for (std::size_t i = lead; i < out.size(); ++i) {
    if (!fBreak(out[i]) && out[i] != '\t') text += out[i];
  }
}

std::string fGetBsNStr(const std::string& text) {
  // CR LF is tried first in the alternation, so the pair becomes one LF rather than two.
  return std::regex_replace(text, fRegex("\r\n|\n|\r"), "\n");
}

bool fGetIsForwardMatch(const std::string& text, const std::string& start) {
  // A text shorter than start compares unequal; an empty start always matches.
  return text.compare(0, start.size(), start) == 0;
}

bool fGetIsForwardMatch(const std::u16string& text, const std::u16string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool fGetIsPartMatch(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool fGetIsPartMatch(const std::u16string& text, const std::u16string& part) {
  return text.find(part) != std::u16string::npos;
}

void fEraseAbsl(std::string& text, std::size_t a, std::size_t b) { fEraseRange(text, a, b); }

void fEraseAbsl(std::u16string& text, std::size_t a, std::size_t b) { fEraseRange(text, a, b); }

std::size_t vRFind(const std::string& text, const std::string& what) {
  return fRFindAfter(text, what);
}

std::size_t vRFind(const std::u16string& text, const std::u16string& what) {
  return fRFindAfter(text, what);
}
