/*
 * Builds ECMAScript regexes whose character classes follow the classic locale.
 */
#include "kwLib/geo/kwLib_Regex1.h"

#include <locale>

std::regex fRegex(const std::string& pattern) {
  std::regex re;
  re.imbue(std::locale::classic());
  re.assign(pattern, std::regex::ECMAScript);
  return re;
}
