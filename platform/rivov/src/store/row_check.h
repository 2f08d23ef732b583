// The checks a note or item row passes before its bytes are used: the kinds of value in
// its columns, its checksum, and what a checksum cannot show (a class no note has, a
// deletion stub that still has items, a value whose size does not fit its type). The
// storage layer and the store check read rows through here.
#pragma once
#include <cstdint>

#include "store/row_sum.h"
#include "store/sqlite_connection.h"

namespace rivov {

// What the rows of a file carry, by the file's age: nothing, checksums, or checksums with
// the item digests of note rows and checksums of header rows (the platform's own files).
enum class RowChecks { kNone, kSums, kFull };

// The note columns a checked read selects, in ReadNoteRow's order, with the row's sum and
// its item digest (`SUM`, `DIGEST`: the columns, or NULL in a file without them) and
// whether a stub still has items.
#define NOTE_ROW_SELECT(SUM, DIGEST)                                                                 \
  "SELECT notes.id, notes.unid, notes.oid, notes.class, notes.flags, notes.modified, notes.added, "  \
  "notes.deleted, notes.parent, " SUM ", " DIGEST ", (notes.deleted != 0 AND EXISTS(SELECT 1 FROM "  \
  "items WHERE items.note = notes.id))"
// The number of columns NOTE_ROW_SELECT selects.
constexpr int kNoteRowColumnCount = 12;

// A note row as read: its columns, its checksum when it has one, and for a deletion stub
// whether item rows are still stored for it.
struct NoteRowRead {
  NoteRowColumns columns;
  bool has_sum = false;
  int64_t sum = 0;
  bool stub_has_items = false;
};

// An item row as read (the columns `seq, name, flags, type, value, sum` from `first`).
struct ItemRowRead {
  ItemRowColumns columns;
  bool has_sum = false;
  int64_t sum = 0;
};

// Reads the columns of NOTE_ROW_SELECT from `first`; false when a column does not hold
// the kind of value the platform writes there. The kinds of a row with a sum are only
// looked at when `every_kind` asks: its sum is computed over the values as read, so a
// changed kind shows as a changed sum. The spans last until the next Step.
bool ReadNoteRow(const Query& query, int first, NoteRowRead* row, bool every_kind = false);
// Reads an item row of note `note` from `first`; false as ReadNoteRow.
bool ReadItemRow(const Query& query, int first, int64_t note, ItemRowRead* row, bool every_kind = false);

// Which note rows of a file must carry a sum and an item digest: none in a file made
// before rows had them; in one that has them, every row written after the time key at
// which the file got them.
struct SumRule {
  RowChecks checks = RowChecks::kNone;
  int64_t sums_after = INT64_MIN;
  int64_t digests_after = INT64_MIN;
  bool object_sums = false;  // every object carries a sum (a file gets them all at once)
  bool SumRequired(int64_t modified) const { return checks != RowChecks::kNone && modified > sums_after; }
  bool DigestRequired(int64_t modified) const { return checks == RowChecks::kFull && modified > digests_after; }
};

// What is wrong with a row that was read, or nullptr when nothing is. A note row must
// carry what `rule` requires of its time; an item row a checksum when `sum_required`
// (the items of a note row with a sum).
const char* NoteRowFault(const NoteRowRead& row, const SumRule& rule);
const char* ItemRowFault(const ItemRowRead& row, bool sum_required);

// What is wrong with the object row of object `id` (its columns `data, sum` from
// `first`), or nullptr when nothing is: its bytes are stored as bytes, and its checksum,
// which a file with object sums requires (`sum_required`), matches them.
const char* ObjectRowFault(const Query& query, int first, int64_t id, bool sum_required);

// What a note row adds to the file's note digest (the digests of all rows combined by
// exclusive or): its sum, computed for a row written without one.
int64_t NoteDigestPart(const NoteRowRead& row);

// Whether `note_class` is one a note can have: one class, optionally private or default.
bool IsNoteClass(int64_t note_class);
// Whether a value of `type` has its fixed size, or holds the bytes its counts say.
bool ValueSizeFits(int64_t type, std::span<const uint8_t> value);

}  // namespace rivov
