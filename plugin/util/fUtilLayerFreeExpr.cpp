#include "util/fUtilLayerFreeExpr.h"

#include <cstddef>
#include <vector>

namespace {

// What the operand just read is, which decides what may follow it.
enum class tOperand {
  None,  // no operand: one may begin
  Value,  // a number, an array, a pure result: operators, `[digits]`, `.length`
  Key,  // a key of the stream: `.value`, `.time`, `.index`, `[digits]`
  Text,  // a string: only operators
  Math,  // the Math object: only one of its members
  Property,  // thisProperty: only one of its pure members
  Call,  // a pure function: only its call
};

struct tName {
  const char* name;
  tOperand is;
  tOperand gives = tOperand::Value;  // what a call of it gives
};

// Statement words: an operand may follow.
constexpr const char* SV_KEYWORDS[] = {"var", "let", "const", "if", "else", "return"};

// Names an expression may read anywhere besides its stream's own members
// (which stand for thisProperty's): time and arithmetic. Everything else
// (index, name, other layers, effects, random numbers seeded per layer) may
// differ from layer to layer.
constexpr tName SV_GLOBALS[] = {
    {"time", tOperand::Value},
    {"true", tOperand::Value},
    {"false", tOperand::Value},
    {"Math", tOperand::Math},
    {"thisProperty", tOperand::Property},
    {"linear", tOperand::Call},
    {"ease", tOperand::Call},
    {"easeIn", tOperand::Call},
    {"easeOut", tOperand::Call},
    {"clamp", tOperand::Call},
    {"add", tOperand::Call},
    {"sub", tOperand::Call},
    {"mul", tOperand::Call},
    {"div", tOperand::Call},
    {"length", tOperand::Call},
    {"normalize", tOperand::Call},
    {"dot", tOperand::Call},
    {"cross", tOperand::Call},
    {"degreesToRadians", tOperand::Call},
    {"radiansToDegrees", tOperand::Call},
    {"posterizeTime", tOperand::Call},
};

// Math.random is left out: it differs at every call.
constexpr tName SV_MATH_MEMBERS[] = {
    {"PI", tOperand::Value},    {"E", tOperand::Value},      {"LN2", tOperand::Value},   {"LN10", tOperand::Value},
    {"LOG2E", tOperand::Value}, {"LOG10E", tOperand::Value}, {"SQRT2", tOperand::Value}, {"SQRT1_2", tOperand::Value},
    {"sin", tOperand::Call},    {"cos", tOperand::Call},     {"tan", tOperand::Call},    {"asin", tOperand::Call},
    {"acos", tOperand::Call},   {"atan", tOperand::Call},    {"atan2", tOperand::Call},  {"abs", tOperand::Call},
    {"floor", tOperand::Call},  {"ceil", tOperand::Call},    {"round", tOperand::Call},  {"min", tOperand::Call},
    {"max", tOperand::Call},    {"pow", tOperand::Call},     {"sqrt", tOperand::Call},   {"exp", tOperand::Call},
    {"log", tOperand::Call},    {"sign", tOperand::Call},    {"trunc", tOperand::Call},  {"hypot", tOperand::Call},
    {"cbrt", tOperand::Call},   {"log2", tOperand::Call},    {"log10", tOperand::Call},
};

// The stream's own value and keys; its group, name and place are not here:
// through them an expression reaches the layer.
constexpr tName SV_PROPERTY_MEMBERS[] = {
    {"value", tOperand::Value},
    {"numKeys", tOperand::Value},
    {"velocity", tOperand::Value},
    {"speed", tOperand::Value},
    {"key", tOperand::Call, tOperand::Key},
    {"nearestKey", tOperand::Call, tOperand::Key},
    {"valueAtTime", tOperand::Call},
    {"velocityAtTime", tOperand::Call},
    {"speedAtTime", tOperand::Call},
    {"loopIn", tOperand::Call},
    {"loopOut", tOperand::Call},
    {"loopInDuration", tOperand::Call},
    {"loopOutDuration", tOperand::Call},
};

constexpr tName SV_KEY_MEMBERS[] = {{"value", tOperand::Value}, {"time", tOperand::Value}, {"index", tOperand::Value}};

constexpr tName SV_VALUE_MEMBERS[] = {{"length", tOperand::Value}};

template <std::size_t N>
const tName* fFind(const tName (&names)[N], const std::u16string& word) {
  for (const tName& n : names) {
    std::size_t k = 0;
    while (n.name[k] && k < word.size() && static_cast<char16_t>(n.name[k]) == word[k]) ++k;
    if (!n.name[k] && k == word.size()) return &n;
  }
  return nullptr;
}

bool fGetIsKeyword(const std::u16string& word) {
  for (const char* w : SV_KEYWORDS) {
    if (std::u16string(w, w + std::char_traits<char>::length(w)) == word) return true;
  }
  return false;
}

// A word of a comment: one the expression itself might use on its own.
bool fGetIsKnownWord(const std::u16string& word) {
  return fGetIsKeyword(word) || fFind(SV_GLOBALS, word) || fFind(SV_PROPERTY_MEMBERS, word) ||
         fFind(SV_MATH_MEMBERS, word);
}

bool fGetIsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$'; }
bool fGetIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool fGetIsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v'; }

// One bracket still open: what its end gives.
struct tOpen {
  char16_t close;
  tOperand gives;
};

// Reads the checked text token by token; each step returns false at the
// first thing that is not known to be pure.
struct tReader {
  explicit tReader(const std::u16string& t) : text(t) {}
  const std::u16string& text;
  std::size_t i = 0;
  tOperand last = tOperand::None;
  tOperand gives = tOperand::Value;  // of the call whose name was just read
  std::vector<tOpen> open;

  char16_t fAt(std::size_t k) const { return k < text.size() ? text[k] : u'\0'; }

  std::u16string fWord() {
    const std::size_t from = i;
    while (i < text.size() && (fGetIsLetter(text[i]) || fGetIsDigit(text[i]))) ++i;
    return text.substr(from, i - from);
  }

  void fSkipSpace() {
    while (i < text.size() && fGetIsSpace(text[i])) ++i;
  }

  // A comment changes nothing, but a word in it that the checker does not
  // know keeps the expression apart: better apart than wrong.
  bool fComment() {
    const bool line = fAt(i + 1) == u'/';
    i += 2;
    while (i < text.size()) {
      const char16_t c = text[i];
      if (line && (c == u'\n' || c == u'\r')) return true;
      if (!line && c == u'*' && fAt(i + 1) == u'/') {
        i += 2;
        return true;
      }
      if (c > 0x7f) return false;
      if (fGetIsLetter(c)) {
        if (!fGetIsKnownWord(fWord())) return false;
        continue;
      }
      ++i;
    }
    return line;  // an unclosed block comment is no expression
  }

  bool fString() {
    const char16_t quote = text[i];
    for (++i; i < text.size() && text[i] != quote; ++i) {
      if (text[i] == u'\\') ++i;
    }
    if (i >= text.size()) return false;
    ++i;
    last = tOperand::Text;
    return true;
  }

  // Digits, a fraction and an exponent ("1e5"); a letter right after one
  // starts a name, which is then checked (so "0x10" and "1n" fail).
  void fNumber() {
    while (fGetIsDigit(fAt(i))) ++i;
    if (fAt(i) == u'.') {
      ++i;
      while (fGetIsDigit(fAt(i))) ++i;
    }
    const char16_t e = fAt(i);
    const std::size_t sign = (fAt(i + 1) == u'+' || fAt(i + 1) == u'-') ? 1 : 0;
    if ((e == u'e' || e == u'E') && fGetIsDigit(fAt(i + 1 + sign))) {
      i += 1 + sign;
      while (fGetIsDigit(fAt(i))) ++i;
    }
    last = tOperand::Value;
  }

  bool fName() {
    const std::u16string word = fWord();
    if (fGetIsKeyword(word)) {
      last = tOperand::None;
      return true;
    }
    const tName* n = fFind(SV_GLOBALS, word);
    if (!n) n = fFind(SV_PROPERTY_MEMBERS, word);
    if (!n) return false;
    last = n->is;
    gives = n->gives;
    return true;
  }

  bool fMember() {
    ++i;
    fSkipSpace();
    if (!fGetIsLetter(fAt(i))) return false;
    const std::u16string word = fWord();
    const tName* n = nullptr;
    switch (last) {
      case tOperand::Math:
        n = fFind(SV_MATH_MEMBERS, word);
        break;
      case tOperand::Property:
        n = fFind(SV_PROPERTY_MEMBERS, word);
        break;
      case tOperand::Key:
        n = fFind(SV_KEY_MEMBERS, word);
        break;
      case tOperand::Value:
        n = fFind(SV_VALUE_MEMBERS, word);
        break;
      default:
        break;
    }
    if (!n) return false;
    last = n->is;
    gives = n->gives;
    return true;
  }

  // After an operand, only a whole number picks an element: a computed or
  // named subscript may name anything.
  bool fSubscript() {
    ++i;
    fSkipSpace();
    if (!fGetIsDigit(fAt(i))) return false;
    while (fGetIsDigit(fAt(i))) ++i;
    fSkipSpace();
    if (fAt(i) != u']') return false;
    ++i;
    last = tOperand::Value;
    return true;
  }

  bool fOpen(char16_t c) {
    if (c == u'(') {
      if (last != tOperand::Call && last != tOperand::None) return false;  // only known functions are called
      open.push_back(tOpen{u')', last == tOperand::Call ? gives : tOperand::Value});
    } else {
      if (last == tOperand::Value || last == tOperand::Key) return fSubscript();
      if (last != tOperand::None) return false;
      open.push_back(tOpen{u']', tOperand::Value});  // an array
    }
    ++i;
    last = tOperand::None;
    return true;
  }

  bool fClose(char16_t c) {
    if (open.empty() || open.back().close != c) return false;
    last = open.back().gives;
    open.pop_back();
    ++i;
    return true;
  }

  bool fStep() {
    const char16_t c = text[i];
    if (fGetIsSpace(c)) {
      ++i;
      return true;
    }
    if (c == u'/' && (fAt(i + 1) == u'/' || fAt(i + 1) == u'*')) return fComment();
    // Math and thisProperty only through a known member; a function only called.
    if ((last == tOperand::Math || last == tOperand::Property) && c != u'.') return false;
    if (last == tOperand::Call && c != u'(') return false;
    if (c == u'"' || c == u'\'') return fString();
    if (fGetIsDigit(c) || (c == u'.' && fGetIsDigit(fAt(i + 1)) && last == tOperand::None)) {
      fNumber();
      return true;
    }
    if (fGetIsLetter(c)) return fName();
    if (c == u'.') return fMember();
    if (c == u'(' || c == u'[') return fOpen(c);
    if (c == u')' || c == u']') return fClose(c);
    // Operators, separators and blocks; a template string, an escape, a
    // private name or any other letter is not known.
    static const std::u16string punctuation = u"+-*/%<>=!&|^~?:,;{}";
    if (punctuation.find(c) == std::u16string::npos) return false;
    ++i;
    last = tOperand::None;
    return true;
  }
};

}  // namespace

bool fGetIsLayerFreeExpr(const std::u16string& text) {
  tReader r(text);
  while (r.i < text.size()) {
    if (!r.fStep()) return false;
  }
  return r.open.empty() && r.last != tOperand::Math && r.last != tOperand::Property && r.last != tOperand::Call;
}
