// The undo history's record of a project's changes. Once attached, the
// journal keeps a copy of an object (or the fact that it did not exist) the
// first time it is reached for writing after each mark, and the project's
// scalars at every mark. Going back to a mark replays those copies newest
// first, which gives back exactly the project as it was there, while a mark
// costs only what is touched after it (never a copy of the whole project).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_set>
#include <variant>
#include <vector>

#include "host/model/Project.h"

namespace host {

class Journal {
 public:
  using Header = ProjectHeader;
  template <class T>
  struct Kept {
    Id id = kNoId;
    // Null: the object did not exist. Shared and never written, so a record
    // of a new object costs no copy and copies of the journal share states.
    std::shared_ptr<const T> state;
  };
  using Record = std::variant<Header, Kept<Item>, Kept<Layer>, Kept<Property>>;
  // The state of everything touched since a mark, to be made again.
  struct Redo {
    Header header;
    std::vector<Record> objects;
  };

  Journal() = default;
  Journal(const Journal& o);             // the record, not the attachment
  Journal& operator=(const Journal& o);  // keeps its own attachment
  ~Journal();

  // From now on the project's objects are kept before they are written (one
  // project at a time; the project's end detaches it).
  void attach(Project& p);
  bool recording() const { return !log_.empty(); }
  std::size_t logSize() const { return log_.size(); }  // records, marks included

  // A mark where the project stands now; reverting to it gives this state back.
  std::size_t mark(Project& p);
  // Puts back the project as it was at the mark `at` and forgets what the
  // journal kept after it.
  void revert(Project& p, std::size_t at);
  // revert, handing out what it took back.
  Redo takeBack(Project& p, std::size_t at);
  // Makes the taken-back state again, each write kept like any other.
  void replay(Project& p, const Redo& redo);
  // Nothing is left to go back to: keeps nothing until the next mark.
  void clear();
  // A new outermost host call. A call may take an object for writing before
  // a mark and write it after, so what the call has reached is kept again at
  // every mark it makes.
  void beginCall();

  double copySeconds = 0.0;  // time spent keeping objects, for the benchmarks

  // What the tables call (Project.h).
  template <class T>
  void keep(Table<T>& t, Id id);
  void forget(const void* table);

 private:
  void detach();
  void keepAgain(std::uint64_t key);
  // Whether the key is kept for the first time since the last mark.
  bool firstSinceMark(std::uint64_t key);
  void forgetKept();

  std::deque<Record> log_;  // a deque: kept objects never move
  std::unordered_set<std::uint64_t> kept_;  // kind and id kept since the last mark
  // The same for the ids from the project's next id at the last mark on (the
  // objects a command makes), one bit per kind: a copied layer's thousands of
  // new properties cost no hashing.
  Id newFrom_ = 0;
  std::vector<std::uint8_t> keptNew_;
  // Reached for writing in the current call; duplicates are dropped when the
  // list doubles and at a mark.
  std::vector<std::uint64_t> touched_;
  std::size_t touchedCap_ = 1024;
  Table<Item>* items_ = nullptr;
  Table<Layer>* layers_ = nullptr;
  Table<Property>* props_ = nullptr;
};

}  // namespace host
