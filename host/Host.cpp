/*
 * Keeps one process-wide Host, reached through theHost(), and the frame that every suite call runs
 * in. beginCall logs a CallRecord and, for the outermost call only, starts the clock and the
 * journal's call. injectedFault checks the armed Faults against that use. endCall stores the
 * result, adds the elapsed time, and files any error as quiet or shown. markChange fires the
 * faults armed for any change before the undo history records the change.
 */
#include "host/Host.h"

#include <filesystem>
#include <stdexcept>

#include "host/Driver.h"
#include "host/Loader.h"
#include "host/scripts/Scripts.h"
#include "host/suites/HandleTables.h"

namespace host {

// Totals the counts of every suite name; this is zero once each acquire has been matched by a
// release.
long Host::suitesStillHeld() const {
  long n = 0;
  for (const auto& s : suitesHeld) n += s.second;
  return n;
}

long Host::handlesStillHeld() const {
  long n = 0;
  for (const auto& h : held) n += h.second;
  return n;
}

std::string programFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return "/";
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

Host::Host() { undo.journal.attach(project); }

Host& theHost() {
  // Constructed on first use and kept for the rest of the process.
  static Host host;
  return host;
}

void resetHost() {
  // Replaces the whole state, then resets the handle tables, the scripts, the loaded module and
  // the host commands.
  theHost() = Host{};
  resetHandleTables();
  resetScripts();
  unloadPlugin();
  resetHostCommands();
}

void failCall(const std::string& call, int nth, A_Err code, const std::string& detail) {
  Fault f;
  f.call = call;
  f.detail = detail;
  f.nth = nth;
  f.code = code;
  theHost().faults.push_back(f);
}

void raiseAtCall(const std::string& call, int nth) {
  failCall(call, nth, A_Err_GENERIC);
  // Marks the fault that failCall just appended, which is always the last one in the list.
  theHost().faults.back().raise = true;
}

void failChange(int nth, A_Err code) {
  Fault f;
  f.anyChange = true;
  f.nth = nth;
  f.code = code;
  theHost().faults.push_back(f);
}

int countCalls(const std::string& call) {
  int n = 0;
  // Counts every logged use of the name, whatever that use returned.
  for (const CallRecord& c : theHost().calls) n += c.name == call;
  return n;
}

void holdHandle(const std::string& kind) { ++theHost().held[kind]; }

void releaseHandle(const std::string& kind) { --theHost().held[kind]; }

std::size_t beginCall(const char* callName, const std::string& detail) {
  Host& h = theHost();
  // Nested suite calls share the outer call's start time and journal call. Going from depth 0 to 1
  // starts both; going from 1 to 2 does nothing.
  if (h.callDepth++ == 0) {
    h.callStart = std::chrono::steady_clock::now();
    h.undo.journal.beginCall();
  }
  h.calls.push_back(CallRecord{callName ? callName : "", detail, A_Err_NONE});
  // Returns an index rather than a reference, because nested calls push onto calls and can
  // reallocate it.
  return h.calls.size() - 1;
}

static A_Err fire(Fault& f) {
  if (f.fired) return A_Err_NONE;
  // Counts only until the fault fires. With nth 2, the first use returns NONE, the second returns
  // the code, and every later use returns NONE.
  if (++f.seen != f.nth) return A_Err_NONE;
  f.fired = true;
  return f.code;
}

A_Err injectedFault(const char* callName, const std::string& detail) {
  for (Fault& f : theHost().faults) {
    if (f.anyChange || f.call != callName) continue;
    // A fault with a detail counts only uses whose detail matches exactly.
    if (!f.detail.empty() && f.detail != detail) continue;
    // The first fault that fires ends the loop, so later faults in the list do not count this use.
    if (A_Err err = fire(f)) {
      if (f.raise) throw std::runtime_error(kRaisedText);
      return err;
    }
  }
  return A_Err_NONE;
}

A_Err endCall(std::size_t record, A_Err err) {
  Host& h = theHost();
  if (--h.callDepth == 0) {
    h.callSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h.callStart).count();
  }
  CallRecord& rec = h.calls.at(record);
  rec.result = err;
  if (err != A_Err_NONE) {
    HostError e{rec.name, err};
    // While quietDepth is above zero, errors are collected apart from the host's own dialogs.
    if (h.quietDepth > 0) {
      h.quietErrors.push_back(e);
    } else {
      h.hostErrors.push_back(e);
    }
  }
  return err;
}

A_Err markChange(const char* callName) {
  Host& h = theHost();
  for (Fault& f : h.faults) {
    if (!f.anyChange) continue;
    // A fired fault returns before recording, so the failed change leaves no undo entry.
    if (A_Err err = fire(f)) return err;
  }
  h.undo.recordChange(callName ? callName : "", h.project);
  return A_Err_NONE;
}

}  // namespace host
