// "AEGP Memory Suite" 1.
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/Memory.h"

namespace host {

namespace {

// Implements Memory Suite 1 on MemBlock records looked up by handle, and block() turns an unknown
// handle into kBadArg through need. Lock hands out the block's byte buffer and counts locks, and
// Unlock requires an earlier lock. Free and the size query go through the same lookup.
MemBlock& block(AEGP_MemHandle memH) {
  MemBlock* b = findMem(memH);
  need(b != nullptr, kBadArg);
  return *b;
}

A_Err LockMemHandle(AEGP_MemHandle memH, void** ptrP) {
  return hostCall("AEGP_LockMemHandle", idText(memH), [&]() -> A_Err {
    *out(ptrP) = nullptr;
    // ptrP is cleared before the lookup, so a bad handle leaves the caller with null rather than a
    // stale pointer.
    MemBlock& b = block(memH);
    // Locks nest: each lock needs its own unlock before the count is back at zero.
    ++b.locks;
    *ptrP = b.bytes.data();
    return A_Err_NONE;
  });
}

A_Err UnlockMemHandle(AEGP_MemHandle memH) {
  return hostCall("AEGP_UnlockMemHandle", idText(memH), [&]() -> A_Err {
    MemBlock& b = block(memH);
    need(b.locks > 0, kBadArg);
    --b.locks;
    return A_Err_NONE;
  });
}

A_Err FreeMemHandle(AEGP_MemHandle memH) {
  return hostCall("AEGP_FreeMemHandle", idText(memH),
                  [&]() -> A_Err { return freeMem(memH) ? A_Err_NONE : kBadArg; });
}

A_Err GetMemHandleSize(AEGP_MemHandle memH, A_u_long* sizeP) {
  return hostCall("AEGP_GetMemHandleSize", idText(memH), [&]() -> A_Err {
    *out(sizeP) = 0;
    *sizeP = static_cast<A_u_long>(block(memH).bytes.size());
    return A_Err_NONE;
  });
}

}  // namespace

void addMemorySuites(SuiteList& out) {
  static const AEGP_MemorySuite1 s{LockMemHandle, UnlockMemHandle, FreeMemHandle, GetMemHandleSize};
  out.push_back(suiteEntry(s));
}

}  // namespace host
