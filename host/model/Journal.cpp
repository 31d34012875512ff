/*
 * Records, for undo, each item, layer and property as it was before its first change after a mark,
 * plus the project header at each mark. mark attaches the journal to one project's three tables
 * and starts a span. After that, keep, reached through the tables, copies an object once per span.
 * revert walks the log backwards to restore a span, and takeBack first saves the current objects
 * so that replay can redo them. beginCall resets the list of objects touched during one call.
 */
#include "host/model/Journal.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>

namespace host {

namespace {

template <class T>
constexpr std::uint64_t kKind = 0;
template <>
constexpr std::uint64_t kKind<Item> = 1;
template <>
constexpr std::uint64_t kKind<Layer> = 2;
template <>
constexpr std::uint64_t kKind<Property> = 3;

// The table kind goes in the high 32 bits and the id in the low ones. Layer 7 gives (2 << 32) | 7,
// and firstSinceMark and keepAgain split it the same way.
template <class T>
std::uint64_t keyOf(Id id) {
  return kKind<T> << 32 | id;
}

// Clearing a hash set costs its bucket count, which stays at its largest;
// a set grown large once (a big command) would make every later call pay for it.
void empty(std::unordered_set<std::uint64_t>& set) {
  // The set is replaced only when it has over four buckets per element plus 64 spare. A small set
  // is cleared in place, which keeps its buckets for reuse.
  if (set.bucket_count() > 4 * set.size() + 64) {
    std::unordered_set<std::uint64_t>().swap(set);
  } else {
    set.clear();
  }
}

const Journal::Header& headerOf(const Project& p) { return p; }

void setHeader(Project& p, const Journal::Header& h) { static_cast<ProjectHeader&>(p) = h; }

Table<Item>& tableOf(Project& p, const Journal::Kept<Item>&) { return p.items; }
Table<Layer>& tableOf(Project& p, const Journal::Kept<Layer>&) { return p.layers; }
Table<Property>& tableOf(Project& p, const Journal::Kept<Property>&) { return p.props; }

}  // namespace

void journalKeep(Journal& j, Table<Item>& t, Id id) { j.keep(t, id); }
void journalKeep(Journal& j, Table<Layer>& t, Id id) { j.keep(t, id); }
void journalKeep(Journal& j, Table<Property>& t, Id id) { j.keep(t, id); }
void journalForget(Journal& j, const void* table) { j.forget(table); }

// Copies the log and the kept state but not the table attachment or the touched list. A copy
// records nothing until its own mark attaches it.
Journal::Journal(const Journal& o)
    : copySeconds(o.copySeconds), log_(o.log_), kept_(o.kept_), newFrom_(o.newFrom_), keptNew_(o.keptNew_) {}

Journal& Journal::operator=(const Journal& o) {
  if (this != &o) {
    log_ = o.log_;
    kept_ = o.kept_;
    newFrom_ = o.newFrom_;
    keptNew_ = o.keptNew_;
    copySeconds = o.copySeconds;
  }
  return *this;
}

// Unhooks the tables, so none keeps pointing at a destroyed journal.
Journal::~Journal() { detach(); }

void Journal::detach() {
  if (items_) items_->journal_ = nullptr;
  if (layers_) layers_->journal_ = nullptr;
  if (props_) props_->journal_ = nullptr;
  items_ = nullptr;
  layers_ = nullptr;
  props_ = nullptr;
}

void Journal::attach(Project& p) {
  // Calling it again on the same project keeps the touched list. Switching projects unhooks the
  // old tables, and any other journal already on these tables, since each table reports to one
  // journal.
  if (items_ == &p.items && layers_ == &p.layers && props_ == &p.props) return;
  detach();
  for (Journal* other : {p.items.journal_, p.layers.journal_, p.props.journal_}) {
    if (other && other != this) other->detach();
  }
  items_ = &p.items;
  layers_ = &p.layers;
  props_ = &p.props;
  items_->journal_ = layers_->journal_ = props_->journal_ = this;
  touched_.clear();
}

// Drops repeated keys, keeping the first of each in order.
void dedupe(std::vector<std::uint64_t>& keys) {
  std::unordered_set<std::uint64_t> seen;
  keys.erase(std::remove_if(keys.begin(), keys.end(), [&](std::uint64_t k) { return !seen.insert(k).second; }),
             keys.end());
}

// Ids from newFrom_ onward belong to objects created since the mark and take one byte each, with
// one bit per kind. With newFrom_ 100, layer 105 is byte 5, bit 1 << 2.
bool Journal::firstSinceMark(std::uint64_t key) {
  const Id id = static_cast<Id>(key & 0xffffffffu);
  constexpr Id kDenseSpan = 1u << 24;  // an id far beyond the next one is hashed
  if (id < newFrom_ || id - newFrom_ >= kDenseSpan) return kept_.insert(key).second;
  const std::size_t at = id - newFrom_;
  if (at >= keptNew_.size()) keptNew_.resize(at + 1, 0);
  const auto bit = static_cast<std::uint8_t>(1u << (key >> 32));
  if (keptNew_[at] & bit) return false;
  keptNew_[at] = static_cast<std::uint8_t>(keptNew_[at] | bit);
  return true;
}

void Journal::forgetKept() {
  empty(kept_);
  keptNew_.clear();
}

void Journal::forget(const void* table) {
  if (items_ == table) items_ = nullptr;
  if (layers_ == table) layers_ = nullptr;
  if (props_ == table) props_ = nullptr;
}

template <class T>
void Journal::keep(Table<T>& t, Id id) {
  const std::uint64_t key = keyOf<T>(id);
  // A key is listed even when no mark is open, so mark can copy it again later.
  touched_.push_back(key);
  // Drops repeats once the list reaches its cap, then doubles the cap from what is left, keeping
  // it at least 1024.
  if (touched_.size() >= touchedCap_) {
    dedupe(touched_);
    touchedCap_ = std::max<std::size_t>(1024, 2 * touched_.size());
  }
  // Nothing is saved before the first mark or after clear, because the log stays empty until then.
  if (log_.empty() || !firstSinceMark(key)) return;
  const auto start = std::chrono::steady_clock::now();
  auto it = t.map_.find(id);
  // A missing object is saved as null, so revert erases the object the span created.
  log_.emplace_back(Kept<T>{id, it == t.map_.end() ? nullptr : std::make_shared<const T>(it->second)});
  copySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Journal::keepAgain(std::uint64_t key) {
  const Id id = static_cast<Id>(key & 0xffffffffu);
  switch (key >> 32) {
    case kKind<Item>: if (items_) keep(*items_, id); break;
    case kKind<Layer>: if (layers_) keep(*layers_, id); break;
    case kKind<Property>: if (props_) keep(*props_, id); break;
    default: break;
  }
}

std::size_t Journal::mark(Project& p) {
  attach(p);
  const std::size_t at = log_.size();
  // The header record sits at the returned index, so revert(p, at) also removes it and restores
  // this header.
  log_.emplace_back(headerOf(p));
  forgetKept();
  newFrom_ = p.nextId;
  std::vector<std::uint64_t> touched;
  // Objects touched earlier in the call are copied again right away. The new span then holds their
  // state at the mark, even if later writes to them do not pass through keep again.
  touched.swap(touched_);
  dedupe(touched);
  for (std::uint64_t key : touched) keepAgain(key);
  return at;
}

void Journal::revert(Project& p, std::size_t at) {
  // Goes newest first, so the earliest copy of an object, its state at the mark, is the last one
  // written back.
  for (std::size_t i = log_.size(); i > at; --i) {
    std::visit(
        [&](const auto& r) {
          using R = std::decay_t<decltype(r)>;
          if constexpr (std::is_same_v<R, Header>) {
            setHeader(p, r);
          } else {
            auto& map = tableOf(p, r).map_;
            if (r.state) {
              map.insert_or_assign(r.id, *r.state);
            } else {
              map.erase(r.id);
            }
          }
        },
        log_.at(i - 1));
  }
  if (at < log_.size()) log_.erase(log_.begin() + static_cast<std::ptrdiff_t>(at), log_.end());
  forgetKept();
}

Journal::Redo Journal::takeBack(Project& p, std::size_t at) {
  Redo redo;
  redo.header = headerOf(p);
  // Each object is saved once, with its current state; null means the span deleted it.
  std::set<std::uint64_t> seen;
  for (std::size_t i = at; i < log_.size(); ++i) {
    std::visit(
        [&](const auto& r) {
          using R = std::decay_t<decltype(r)>;
          if constexpr (!std::is_same_v<R, Header>) {
            using T = std::remove_const_t<typename decltype(r.state)::element_type>;
            if (!seen.insert(keyOf<T>(r.id)).second) return;
            const T* now = std::as_const(tableOf(p, r)).get(r.id);
            redo.objects.emplace_back(Kept<T>{r.id, now ? std::make_shared<const T>(*now) : nullptr});
          }
        },
        log_.at(i));
  }
  // Reverting after the save gives undo, and Redo keeps what replay needs to go forward again.
  revert(p, at);
  return redo;
}

void Journal::replay(Project& p, const Redo& redo) {
  for (const Record& record : redo.objects) {
    std::visit(
        [&](const auto& r) {
          using R = std::decay_t<decltype(r)>;
          if constexpr (!std::is_same_v<R, Header>) {
            auto& table = tableOf(p, r);
            if (r.state) {
              table[r.id] = *r.state;
            } else {
              table.erase(r.id);
            }
          }
        },
        record);
  }
  // The header goes last, after the objects, as mark saved it first.
  setHeader(p, redo.header);
}

void Journal::clear() {
  log_.clear();
  forgetKept();
}

// Resets the cap along with the list, so one large call does not keep its raised cap for the next.
void Journal::beginCall() {
  touched_.clear();
  touchedCap_ = 1024;
}

}  // namespace host
