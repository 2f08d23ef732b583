// The collection calls of the C API: collections over shared view indexes, positions,
// navigation, finding by name or key, and entry buffers built from the read mask.
#include <cstring>
#include <vector>

#include "api/out_parameter.h"
#include "formula/formula_layout.h"
#include "handles/handle_table.h"
#include "memory/memory_blocks.h"
#include "rivov/collection.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "status/status_registry.h"
#include "store/stored_note.h"
#include "view/view_cache.h"

namespace {

using rivov::SetIf;
using rivov::view::ViewEntry;
using rivov::view::ViewIndex;

constexpr rivov::StatusText kViewStatuses[] = {
    {STATUS_COLLECTION_INVALID_HANDLE, "Invalid collection handle"},
    {STATUS_VIEW_DAMAGED, "The view's design cannot be read"},
    {STATUS_COLLECTION_KEY_INVALID, "Invalid collection key"},
    {STATUS_COLLECTION_NOT_A_VIEW, "The note is not a view"},
};
RIVOV_STATUS_TABLE(kViewStatuses);

// One open collection. The databases and view id are kept after opening because CollectionUpdate
// needs them to acquire a fresh index.
struct Collection {
  DBHANDLE view_db = NULLHANDLE;
  DBHANDLE data_db = NULLHANDLE;
  NOTEID view_id = 0;
  // Never changed in place. CollectionUpdate swaps in a new pointer with atomic_store, and the
  // reading calls take one atomic_load and use that snapshot to their end, so entry numbers stay
  // valid within a call. After the collection is published, plain access to this field would race
  // with an update.
  std::shared_ptr<const ViewIndex> index;
};

// Collections under 16-bit handles.
rivov::HandleTable<Collection>& Collections() {
  // Built on first use, which the language makes safe between threads.
  static rivov::HandleTable<Collection> table(rivov::HandleKind::kCollection, rivov::HandleWidth::k16);
  return table;
}

// Entry numbers: -1 stands before the first entry, kEnd past the last.
constexpr int64_t kBeforeFirst = -1;
// Both markers are negative, so `at >= 0` is the test for a real entry.
constexpr int64_t kEnd = -2;

// A negative parent marks a top-level entry. The list includes the entry itself.
const std::vector<int32_t>& Siblings(const ViewIndex& index, const ViewEntry& entry) {
  return entry.parent < 0 ? index.top : index.entries[static_cast<size_t>(entry.parent)].children;
}

// Walks down from the top level, one tumbler per level, each counting from 1. Level 1 with
// tumblers 2, 3 means the third child of the second top-level entry. A position that names no
// entry gives kEnd, which CollectionRead turns into an empty result rather than an error.
int64_t EntryAt(const ViewIndex& index, const COLLECTIONPOSITION& position) {
  if (position.Tumbler[0] == 0) return kBeforeFirst;
  const std::vector<int32_t>* list = &index.top;
  int64_t entry = kEnd;
  // Level comes from the caller, so the second test keeps the reads inside the tumbler array.
  for (uint32_t level = 0; level <= position.Level && level < COLLECTION_MAX_LEVELS; ++level) {
    const uint32_t t = position.Tumbler[level];
    if (t == 0 || t > list->size()) return kEnd;
    entry = (*list)[t - 1];
    list = &index.entries[static_cast<size_t>(entry)].children;
  }
  return entry;
}

// The reverse of EntryAt; `at` must be a real entry number, not one of the markers.
COLLECTIONPOSITION PositionOf(const ViewIndex& index, int64_t at) {
  COLLECTIONPOSITION position{};
  const ViewEntry& entry = index.entries[static_cast<size_t>(at)];
  position.Level = entry.level;
  position.MaxLevel = static_cast<uint8_t>(entry.level);
  // Climbs from the entry to its top-level ancestor, each step filling the slot of its own level.
  // IndexInParent counts from 0 and tumblers from 1, hence the added one. Slots below the entry's
  // level stay 0.
  for (int64_t e = at; e >= 0; e = index.entries[static_cast<size_t>(e)].parent) {
    const ViewEntry& step = index.entries[static_cast<size_t>(e)];
    position.Tumbler[step.level] = rivov::view::IndexInParent(index, static_cast<size_t>(e)) + 1;
  }
  return position;
}

// Takes one step and answers the new entry number, or kEnd when there is nowhere to go. NEXT and
// PREV move by entry number and so cross levels; the parent, child and peer moves follow the tree
// links.
int64_t Navigate(const ViewIndex& index, int64_t at, uint16_t navigator) {
  const auto size = static_cast<int64_t>(index.entries.size());
  // From before the first entry, each forward navigator lands on the first top-level entry, and
  // CURRENT stays put.
  if (at == kBeforeFirst) {
    const bool forward = navigator == NAVIGATE_NEXT || navigator == NAVIGATE_NEXT_PEER || navigator == NAVIGATE_CHILD;
    if (navigator == NAVIGATE_CURRENT) return kBeforeFirst;
    return forward && !index.top.empty() ? index.top.front() : kEnd;
  }
  // Keeps kEnd final: further steps from it answer kEnd again.
  if (at < 0 || at >= size) return kEnd;
  const ViewEntry& entry = index.entries[static_cast<size_t>(at)];
  switch (navigator) {
    case NAVIGATE_CURRENT: return at;
    case NAVIGATE_NEXT: return at + 1 < size ? at + 1 : kEnd;
    case NAVIGATE_PREV: return at > 0 ? at - 1 : kEnd;
    case NAVIGATE_PARENT: return entry.parent >= 0 ? entry.parent : kEnd;
    case NAVIGATE_CHILD: return entry.children.empty() ? kEnd : entry.children.front();
    case NAVIGATE_NEXT_PEER: {
      const auto& siblings = Siblings(index, entry);
      const uint32_t next = rivov::view::IndexInParent(index, static_cast<size_t>(at)) + 1;
      return next < siblings.size() ? siblings[next] : kEnd;
    }
    // Navigators without a case here end the walk instead of failing the call.
    default: return kEnd;
  }
}

// Low half first: 0x00012345 is appended as 0x2345, then 0x0001.
void Put32(std::vector<uint8_t>* out, uint32_t value) {
  rivov::AppendU16(out, static_cast<uint16_t>(value));
  rivov::AppendU16(out, static_cast<uint16_t>(value >> 16));
}

// Column values without names: u16 total, u16 count, the lengths, then the values.
void PutSummaryValues(std::vector<uint8_t>* out, const ViewEntry& entry) {
  const size_t start = out->size();
  // A placeholder for the total, filled in once the values have been appended.
  rivov::AppendU16(out, 0);
  rivov::AppendU16(out, static_cast<uint16_t>(entry.columns.size()));
  for (const auto& value : entry.columns) rivov::AppendU16(out, static_cast<uint16_t>(value.size()));
  for (const auto& value : entry.columns) out->insert(out->end(), value.begin(), value.end());
  // The total counts its own header: two values of 3 and 5 bytes give 4 + 2 * 2 + 8 = 16. The cap
  // stops a larger total from wrapping to a small number.
  rivov::PutU16(out, start, static_cast<uint16_t>(std::min<size_t>(out->size() - start, 0xFFFF)));
}

// Appends the fields the mask asks for, packed without tags or padding. Whoever reads the buffer
// must walk it with the same mask in this same order, so moving or resizing a field changes the
// format for callers.
void PutEntry(std::vector<uint8_t>* out, const ViewIndex& index, int64_t at, uint32_t mask) {
  const ViewEntry& entry = index.entries[static_cast<size_t>(at)];
  if (mask & READ_MASK_NOTEID) Put32(out, entry.id);
  if (mask & READ_MASK_NOTEUNID) {
    const auto* unid = reinterpret_cast<const uint8_t*>(&entry.unid);
    out->insert(out->end(), unid, unid + sizeof entry.unid);
  }
  if (mask & READ_MASK_NOTECLASS) rivov::AppendU16(out, entry.note_class);
  if (mask & READ_MASK_INDEXSIBLINGS) Put32(out, static_cast<uint32_t>(Siblings(index, entry).size()));
  if (mask & READ_MASK_INDEXCHILDREN) Put32(out, static_cast<uint32_t>(entry.children.size()));
  if (mask & READ_MASK_INDEXDESCENDANTS) Put32(out, entry.descendants);
  // Always 0, but the word must be there to keep the later fields at their expected offsets.
  if (mask & READ_MASK_INDEXANYUNREAD) rivov::AppendU16(out, 0);
  if (mask & READ_MASK_INDENTLEVELS) rivov::AppendU16(out, entry.level);
  if (mask & READ_MASK_INDEXPOSITION) {
    const COLLECTIONPOSITION position = PositionOf(index, at);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&position);
    out->insert(out->end(), bytes, bytes + sizeof position);
  }
  if (mask & READ_MASK_SUMMARYVALUES) PutSummaryValues(out, entry);
  if (mask & READ_MASK_SUMMARY) out->insert(out->end(), entry.summary.begin(), entry.summary.end());
}

// The first entry (view order) matching `match`, and how many consecutive entries do.
// A match needs the first sorted column to equal `first_key`, so an index ordered by it
// is tried only where that holds; where `match` asks nothing more, that range is the answer.
template <class Match>
STATUS FindFirst(const ViewIndex& index, std::string_view first_key, bool first_key_only, Match match,
                 COLLECTIONPOSITION* position, uint32_t* count) {
  size_t begin = 0, end = index.entries.size();
  const bool ranged = rivov::view::FirstTextRange(index, first_key, &begin, &end);
  if (!ranged) end = index.entries.size();
  // A single key needs no call to `match`: the range is the whole answer. An empty range falls
  // through to the not-found answer, since the loop has nothing to visit.
  if (ranged && first_key_only && begin < end) {
    SetIf(position, PositionOf(index, static_cast<int64_t>(begin)));
    SetIf(count, static_cast<uint32_t>(end - begin));
    return NOERROR;
  }
  // Reached for several keys or when no range could be had; each entry is then tested with the
  // full `match`.
  for (size_t e = begin; e < end; ++e) {
    if (!match(index.entries[e])) continue;
    // Counts only the unbroken run: matches at entries 4, 5 and 9 give the position of 4 and a
    // count of 2.
    uint32_t matches = 1;
    while (e + matches < index.entries.size() && match(index.entries[e + matches])) ++matches;
    SetIf(position, PositionOf(index, static_cast<int64_t>(e)));
    SetIf(count, matches);
    return NOERROR;
  }
  // The count is cleared, but the caller's position stays as it was.
  SetIf<uint32_t>(count, 0);
  return STATUS_NOT_FOUND;
}

// The keys of a key record; false when it does not fit its own length.
bool ParseKeys(const uint8_t* record, std::vector<std::string>* keys) {
  // The record holds a u16 total, a u16 key count, four bytes per key with the length in the
  // second word, then the keys, each a type word and its text. One key "ab" has length 4 and makes
  // a total of 4 + 4 + 4 = 12.
  const uint16_t total = rivov::ReadU16(record);
  if (total < 4 || total > COLLECTION_KEY_MAX) return false;
  const uint16_t count = rivov::ReadU16(record + 2);
  size_t at = 4 + 4u * count;
  // The per-key headers must fit in the total before any of them is read.
  if (at > total) return false;
  for (uint16_t k = 0; k < count; ++k) {
    const uint16_t length = rivov::ReadU16(record + 4 + 4 * k + 2);
    // The order matters: the length and bounds tests come before the type word is read, and a
    // length of at least 2 keeps `length - 2` from going negative. Only text keys are taken.
    if (length < 2 || at + length > total || rivov::ReadU16(record + at) != TYPE_TEXT) return false;
    keys->emplace_back(reinterpret_cast<const char*>(record + at + 2), length - 2);
    at += length;
  }
  return true;
}

}  // namespace

// The unnamed handle is ignored, and `view_note`, `collapsed` and `selected` always come back as
// NULLHANDLE.
RIVOV_API STATUS CollectionOpen(DBHANDLE view_db, DBHANDLE data_db, NOTEID view_id, uint16_t open_flags,
                                DHANDLE, HCOLLECTION* collection, NOTEHANDLE* view_note, UNID* view_unid,
                                DHANDLE* collapsed, DHANDLE* selected) {
  SetIf<HCOLLECTION>(collection, 0);
  SetIf(view_note, NULLHANDLE);
  SetIf(collapsed, NULLHANDLE);
  SetIf(selected, NULLHANDLE);
  if (collection == nullptr) return STATUS_ARGUMENT_INVALID;
  // Still private to this call, so the index can be written without atomics. The collection enters
  // the table only once it has an index, which is why the other calls never test that pointer for
  // null.
  auto held = std::make_shared<Collection>(Collection{view_db, data_db, view_id, nullptr});
  STATUS status = rivov::view::AcquireIndex(view_db, data_db, view_id, open_flags & OPEN_REBUILD_INDEX, &held->index);
  if (status != NOERROR) return status;
  if (view_unid != nullptr) {
    // The unid is a convenience: for the design collection, or when the note lookup fails, it
    // stays zero and the open still succeeds.
    std::memset(view_unid, 0, sizeof *view_unid);
    ORIGINATORID oid{};
    if (view_id != NOTEID_DESIGN_COLLECTION && NoteInfoById(view_db, view_id, &oid, nullptr, nullptr) == NOERROR)
      *view_unid = rivov::UnidOf(oid);
  }
  *collection = static_cast<HCOLLECTION>(Collections().Add(std::move(held)));
  return *collection ? NOERROR : STATUS_OUT_OF_MEMORY;
}

RIVOV_API STATUS CollectionClose(HCOLLECTION collection) {
  return Collections().Remove(collection) != nullptr ? NOERROR : STATUS_COLLECTION_INVALID_HANDLE;
}

// The caller keeps the same handle. Positions are not adjusted, so one saved earlier may name
// another entry in the new index.
RIVOV_API STATUS CollectionUpdate(HCOLLECTION collection) {
  const auto held = Collections().Get(collection);
  if (!held) return STATUS_COLLECTION_INVALID_HANDLE;
  std::shared_ptr<const ViewIndex> index;
  // Acquired into a local first, so a failure leaves the collection on its old index. Unlike
  // opening, this never asks for a rebuild.
  const STATUS status = rivov::view::AcquireIndex(held->view_db, held->data_db, held->view_id, false, &index);
  if (status == NOERROR) std::atomic_store(&held->index, index);
  return status;
}

RIVOV_API STATUS CollectionDataGet(HCOLLECTION collection, DHANDLE* data) {
  SetIf(data, NULLHANDLE);
  const auto held = Collections().Get(collection);
  if (!held) return STATUS_COLLECTION_INVALID_HANDLE;
  if (data == nullptr) return STATUS_ARGUMENT_INVALID;
  const auto index = std::atomic_load(&held->index);
  // Documents, all entries, top-level entries, and a last field that is always 0.
  COLLECTIONDATA statistics{index->documents, static_cast<uint32_t>(index->entries.size()),
                            static_cast<uint32_t>(index->top.size()), 0};
  const auto* bytes = reinterpret_cast<const uint8_t*>(&statistics);
  *data = rivov::AdoptBlock(std::vector<uint8_t>(bytes, bytes + sizeof statistics));
  return *data ? NOERROR : STATUS_OUT_OF_MEMORY;
}

// Searches the first sorted column only; the unnamed flags word is ignored.
RIVOV_API STATUS CollectionFindByName(HCOLLECTION collection, const char* name, uint16_t,
                                      COLLECTIONPOSITION* position, uint32_t* match_count) {
  const auto held = Collections().Get(collection);
  if (!held) return STATUS_COLLECTION_INVALID_HANDLE;
  if (name == nullptr) return STATUS_ARGUMENT_INVALID;
  const auto index = std::atomic_load(&held->index);
  // Without a sorted column there is nothing to search, and front() on an empty list would be
  // undefined.
  if (index->sorted_columns.empty()) return STATUS_NOT_FOUND;
  const auto column = static_cast<size_t>(index->sorted_columns.front());
  return FindFirst(
      *index, name, true, [&](const ViewEntry& entry) { return rivov::view::ColumnEquals(entry, column, name); },
      position, match_count);
}

// Keys pair up with the sorted columns in order and may be fewer than them: one key in a view
// sorted on two columns matches whatever the second holds.
RIVOV_API STATUS CollectionFindByKey(HCOLLECTION collection, const void* key_record, uint16_t,
                                     COLLECTIONPOSITION* position, uint32_t* match_count) {
  const auto held = Collections().Get(collection);
  if (!held) return STATUS_COLLECTION_INVALID_HANDLE;
  std::vector<std::string> keys;
  if (key_record == nullptr || !ParseKeys(static_cast<const uint8_t*>(key_record), &keys))
    return STATUS_COLLECTION_KEY_INVALID;
  const auto index = std::atomic_load(&held->index);
  // Also keeps `sorted_columns[k]` in the matcher within bounds. A well-formed record without keys
  // is not found, rather than invalid.
  if (keys.empty() || keys.size() > index->sorted_columns.size()) return STATUS_NOT_FOUND;
  return FindFirst(
      *index, keys.front(), keys.size() == 1,
      [&](const ViewEntry& entry) {
        for (size_t k = 0; k < keys.size(); ++k)
          if (!rivov::view::ColumnEquals(entry, static_cast<size_t>(index->sorted_columns[k]), keys[k])) return false;
        return true;
      },
      position, match_count);
}

// Resolves the position to an entry, takes the skip steps, then collects entries with the return
// navigator until the limit or the end. Everything runs on one index snapshot.
RIVOV_API STATUS CollectionRead(HCOLLECTION collection, COLLECTIONPOSITION* position, uint16_t skip_navigator,
                                uint32_t skip_count, uint16_t return_navigator, uint32_t count, uint32_t read_mask,
                                DHANDLE* buffer, uint32_t* buffer_length, uint32_t* entries_skipped,
                                uint32_t* entries_returned, uint16_t* signal_flags) {
  SetIf(buffer, NULLHANDLE);
  SetIf<uint32_t>(buffer_length, 0);
  SetIf<uint32_t>(entries_skipped, 0);
  SetIf<uint32_t>(entries_returned, 0);
  SetIf<uint16_t>(signal_flags, 0);
  const auto held = Collections().Get(collection);
  if (!held) return STATUS_COLLECTION_INVALID_HANDLE;
  if (position == nullptr) return STATUS_ARGUMENT_INVALID;
  const auto index = std::atomic_load(&held->index);
  int64_t at = EntryAt(*index, *position);
  uint32_t skipped = 0;
  // The step that runs off the end is counted too: skipping 3 with NEXT from the last entry
  // reports 1.
  for (; skipped < skip_count && at != kEnd; ++skipped) at = Navigate(*index, at, skip_navigator);
  // A zero position that was not skipped forward still needs one step onto a real entry, or the
  // loop below would not start. Skipping 0 or 1 with NEXT from there therefore both begin at the
  // first entry.
  if (at == kBeforeFirst) at = Navigate(*index, at, return_navigator);
  // 0xFFFF, the largest 16-bit count, is taken as a request for everything.
  const uint32_t limit = count == 0xFFFF ? COLLECTION_ALL : count;
  std::vector<uint8_t> bytes;
  uint32_t returned = 0;
  int64_t last = kEnd;
  while (at >= 0 && returned < limit) {
    PutEntry(&bytes, *index, at, read_mask);
    last = at;
    ++returned;
    // CURRENT would answer the same entry until the limit, so it ends after one.
    at = return_navigator == NAVIGATE_CURRENT ? kEnd : Navigate(*index, at, return_navigator);
  }
  // Moves to the last entry returned, not the one after it, so a caller continuing with NEXT skips
  // 1 to avoid reading it twice. With nothing returned the position is unchanged, even if entries
  // were skipped.
  if (last >= 0) *position = PositionOf(*index, last);
  SetIf(entries_skipped, skipped);
  SetIf(entries_returned, returned);
  // `at` already names the next entry. If the limit falls exactly on the last one, `at` is kEnd
  // and no signal is given.
  if (at >= 0 && returned == limit) SetIf<uint16_t>(signal_flags, SIGNAL_MORE_TO_DO);
  // An empty result is a success without a buffer. A caller passing no buffer still gets the
  // counts and the moved position, with a length of 0.
  if (returned == 0 || buffer == nullptr) return NOERROR;
  SetIf(buffer_length, static_cast<uint32_t>(bytes.size()));
  *buffer = rivov::AdoptBlock(std::move(bytes));
  return *buffer ? NOERROR : STATUS_OUT_OF_MEMORY;
}
