// Regular expressions that read alike in every host process; only their
// users pay for <regex>.
#pragma once
#include <regex>
#include <string>

// A regular expression (ECMAScript) that reads its pattern under the classic
// locale, so that \d, \s and \w mean the same in every host process.
std::regex fRegex(const std::string& pattern);
