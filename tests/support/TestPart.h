// An entry that would take minutes runs as parts, each a ctest entry and a
// process of its own with SV_TEST_PART=k/n set (the parts are listed in
// CMakeLists.txt, SV_TEST_PARTS). The tests of such an entry deal out their
// cases: counted in the order the process meets them, across its tests, the
// i-th case runs in part i % n + 1 only. Every case still runs, in exactly
// one part; without the variable (or with one it cannot read) every case
// runs here.
#pragma once
#include <cstdio>
#include <cstdlib>

namespace svtest {

// Counts one case; true when it is this process's to run.
inline bool inPart() {
  struct tPart {
    long k = 1, n = 1;
  };
  static const tPart part = [] {
    tPart p;
    const char* s = std::getenv("SV_TEST_PART");
    long k = 0, n = 0;
    char rest = 0;
    if (s && std::sscanf(s, "%ld/%ld%c", &k, &n, &rest) == 2 && n > 0 && k >= 1 && k <= n) {
      p.k = k;
      p.n = n;
    }
    return p;
  }();
  static long next = 0;
  return next++ % part.n == part.k - 1;
}

}  // namespace svtest
