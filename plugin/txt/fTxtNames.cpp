/*
 * Numbers duplicate names in place. Positions are sorted by name, with ties broken by position, so
 * equal names sit together in list order and each run of equal names is numbered from 1.
 */
#include "txt/fTxtNames.h"

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "kwLib/geo/kwLib_String1.h"

namespace {

// One character layer's naming record.
struct tDt {
  std::size_t k = 0;  // position in the list of layers
  bool numbered = false;
  std::u16string newName;
};

}  // namespace

void fTxtNumberNames(std::vector<std::u16string>& names) {
  std::vector<tDt> dts;
  for (std::size_t k = 0; k < names.size(); ++k) dts.push_back(tDt{k, false, {}});
  fSortSafe(dts, [&](const tDt& a, const tDt& b) {
    const std::u16string& na = names.at(a.k);
    const std::u16string& nb = names.at(b.k);
    return na != nb ? na < nb : a.k < b.k;
  });
  const auto numbered = [&](const tDt& d, long long r) { return names.at(d.k) + f8To16(" (" + fItoS(r) + ")"); };
  long long counter = 0;
  // Each pair of equal neighbours numbers both names. For three "A"s, i=1 gives (1) and (2) and
  // sets counter to 1; i=2 gives (2) again and (3). A different name resets counter.
  for (std::size_t i = 1; i < dts.size(); ++i) {
    if (names.at(dts.at(i - 1).k) == names.at(dts.at(i).k)) {
      dts.at(i - 1).newName = numbered(dts.at(i - 1), counter + 1);
      dts.at(i).newName = numbered(dts.at(i), counter + 2);
      dts.at(i - 1).numbered = dts.at(i).numbered = true;
      ++counter;
    } else {
      counter = 0;
    }
  }
  for (const tDt& d : dts) {
    if (d.numbered) names.at(d.k) = d.newName;
  }
}
