// The stand-in host's whole state and the frame every suite call runs in.
//
// Every suite function body runs inside hostCall(), which logs the call,
// applies injected faults and turns escaping C++ exceptions into error codes.
// Every call that changes the project calls markChange() before changing it.
#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "AE_Types.h"
#include "SPBasic.h"
#include "suites/Register.h"
#include "host/UndoHistory.h"
#include "host/commands/EditCommands.h"
#include "host/model/Project.h"

namespace host {

// The id the stand-in gives the plug-in it loads.
constexpr AEGP_PluginID kPluginId = 7;

// Sections of string keys holding values of at most kMaxPrefValue bytes.
using Preferences = std::map<std::string, std::map<std::string, std::string>>;
constexpr std::size_t kMaxPrefValue = 255;

struct CallRecord {
  std::string name;
  std::string detail;  // arguments worth seeing, as text
  A_Err result = A_Err_NONE;
};

// "Fail call X on its k-th use with code c" (k counts from when the fault is
// armed), or, with anyChange, "fail the k-th changing call of any kind".
struct Fault {
  std::string call;
  std::string detail;  // empty: any use of the call
  bool anyChange = false;
  int nth = 1;
  A_Err code = A_Err_GENERIC;
  bool raise = false;  // throw a standard exception out of the call instead
  int seen = 0;
  bool fired = false;
};

struct Dialog {
  AEGP_PluginID plugin = 0;
  std::string text;
};

struct HostError {
  std::string call;
  A_Err code = A_Err_NONE;
};

struct MenuItem {
  AEGP_Command command = 0;
  std::string name;
  A_long menu = 0;
  A_long position = 0;
  bool enabled = true;
};

struct Hooks {
  AEGP_PluginID plugin = 0;
  AEGP_GlobalRefcon globalRefcon = nullptr;
  AEGP_CommandHook command = nullptr;
  AEGP_CommandRefcon commandRefcon = nullptr;
  AEGP_HookPriority commandPriority = 0;
  AEGP_Command commandFilter = 0;  // 0: every command
  AEGP_UpdateMenuHook updateMenu = nullptr;
  AEGP_UpdateMenuRefcon updateMenuRefcon = nullptr;
  AEGP_IdleHook idle = nullptr;
  AEGP_IdleRefcon idleRefcon = nullptr;
};

// The folder holding the running program, ending in "/" ("/" when unknown).
std::string programFolder();

struct Host {
  Host();  // the project attached to the undo history's journal

  Project project;
  Preferences preferences;
  UndoHistory undo;

  std::vector<CallRecord> calls;
  std::vector<Fault> faults;

  std::vector<Dialog> dialogs;         // what AEGP_ReportInfo showed
  std::vector<HostError> hostErrors;   // the host's own error dialogs
  std::vector<HostError> quietErrors;  // collected while errors are quiet
  int quietDepth = 0;

  std::vector<MenuItem> menu;
  AEGP_Command nextCommand = 10000;  // set to 0 to have no command id to give
  Hooks hooks;

  // Suites: acquires and releases by "name/version", and what is still held.
  long suiteAcquires = 0;
  long suiteReleases = 0;
  std::map<std::string, long> suitesHeld;

  // Handles given to the plug-in that it must dispose of, by kind ("stream
  // ref", "stream value", "memory handle", "collection").
  std::map<std::string, long> held;

  // Hooks that returned with a suite or handle still held, or let an exception out.
  int hookLeaks = 0;
  int hookEscapes = 0;
  int hookDepth = 0;

  std::array<std::string, 3> info;  // the Info panel's last text

  // Where the application is installed (UTF-8, ending in "/"): by default the
  // folder of the running program, as a host's own folder is its program's.
  std::string appFolder = programFolder();

  Clipboard clipboard;  // what the host's Copy took, for Paste

  // Time spent inside suite calls (outermost calls only), for the benchmarks.
  double callSeconds = 0.0;
  int callDepth = 0;
  std::chrono::steady_clock::time_point callStart{};

  long suitesStillHeld() const;
  long handlesStillHeld() const;
};

Host& theHost();
// A fresh host: empty project and preferences, no plug-in loaded.
void resetHost();

// ---- testing aids
void failCall(const std::string& call, int nth, A_Err code, const std::string& detail = "");
void failChange(int nth, A_Err code);
// The k-th use of the named call throws std::runtime_error(kRaisedText) out
// of the suite function into its caller, as an allocation failure or any
// other standard error would reach the plug-in in the middle of a step.
void raiseAtCall(const std::string& call, int nth);
constexpr const char* kRaisedText = "host stand-in: raised at an injected call";
int countCalls(const std::string& call);
void holdHandle(const std::string& kind);
void releaseHandle(const std::string& kind);

// ---- the frame of a suite call
std::size_t beginCall(const char* callName, const std::string& detail);
A_Err injectedFault(const char* callName, const std::string& detail);
A_Err endCall(std::size_t record, A_Err err);

template <class F>
A_Err hostCall(const char* callName, const std::string& detail, F&& body) {
  const std::size_t record = beginCall(callName, detail);
  A_Err err = injectedFault(callName, detail);
  if (err == A_Err_NONE) {
    try {
      err = body();
    } catch (A_Err code) {
      err = code != A_Err_NONE ? code : A_Err_GENERIC;
    } catch (const std::bad_alloc&) {
      err = A_Err_ALLOC;
    } catch (...) {
      err = A_Err_GENERIC;
    }
  }
  return endCall(record, err);
}

template <class F>
A_Err hostCall(const char* callName, F&& body) {
  return hostCall(callName, std::string(), std::forward<F>(body));
}

// To be called by every changing call before it changes the project.
A_Err markChange(const char* callName);

}  // namespace host
