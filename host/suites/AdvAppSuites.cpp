// "PF AE Adv App Suite" 2: the Info panel keeps the last text drawn.
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/AdvApp.h"

#include <array>
#include <string>

namespace host {

namespace {

// Null text pointers become empty lines. The two-line form always clears the third line, so
// nothing from an earlier three-line draw remains. The lines joined by "|" serve only as the
// hostCall detail text.
A_Err InfoDrawText(const A_char* line1Z, const A_char* line2Z) {
  const std::string line1 = line1Z ? line1Z : "";
  const std::string line2 = line2Z ? line2Z : "";
  return hostCall("PF_InfoDrawText", line1 + "|" + line2, [&]() -> A_Err {
    theHost().info = {line1, line2, std::string()};
    return A_Err_NONE;
  });
}

// Works like the two-line form but stores all three lines, so the Info panel keeps exactly what
// was drawn last.
A_Err InfoDrawText3(const A_char* line1Z, const A_char* line2Z, const A_char* line3Z) {
  std::array<std::string, 3> lines{line1Z ? line1Z : "", line2Z ? line2Z : "",
                                   line3Z ? line3Z : ""};
  return hostCall("PF_InfoDrawText3", lines[0] + "|" + lines[1] + "|" + lines[2],
                  [&]() -> A_Err {
                    theHost().info = lines;
                    return A_Err_NONE;
                  });
}

}  // namespace

void addAdvAppSuites(SuiteList& out) {
  static const PF_AdvAppSuite2 s{InfoDrawText, InfoDrawText3};
  out.push_back(suiteEntry(s));
}

}  // namespace host
