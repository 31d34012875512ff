// Debugging and timing helpers; no command relies on them.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

[[nodiscard]] A_Err fTestMakeNull(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, double x, double y, double z,
                    double scaleX, double scaleY, int label);
[[nodiscard]] A_Err fTestCoutCollection(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp);

struct tNow {
  std::chrono::system_clock::time_point time;
  const char* label;
};
std::vector<tNow> fooooooGetNows(const char* label);
void fooooooAddNow(std::vector<tNow>& nows, const char* label);
void fooooooCoutNows(std::vector<tNow>& nows);
void fooooooCoutArea(const std::string& text);
double fGetNow();
bool fGetIsDblTap(double& last);
// direction 0: frame count to "seconds:frames"; 1: back to a frame count.
[[nodiscard]] A_Err fConvertTcFrm(AEGP_SuiteHandler& suites, AEGP_CompH comp, const std::string& in, A_Boolean direction,
                    std::string& out);
