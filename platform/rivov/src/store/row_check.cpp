/*
 * Takes note, item and object rows from a query and tells what is wrong with them. Notes and items
 * pass in two steps: a Read function fills a struct with views into the current row, and a Fault
 * function then compares the sum and tests the content. Callers must stop when the first step
 * answers false, since the struct may be only partly filled. Objects are read and judged in one
 * call. The Fault functions answer with the first fault they find.
 */
#include "store/row_check.h"

#include <bit>
#include <initializer_list>

#include "bytes/little_endian.h"
#include "rivov/types.h"
#include "textlist/text_list.h"

namespace rivov {
namespace {

// Sizes of the stored forms: universal and originator ids, the count words of number and
// time lists, and one number or time.
constexpr size_t kUnidSize = sizeof(UNID);
constexpr size_t kOidSize = sizeof(ORIGINATORID);
constexpr size_t kRangeHeaderSize = 4;
constexpr size_t kElementSize = 8;

// The class bits a note has one of, and the bits that may come with it.
constexpr int64_t kClassBits = 0x0FFF;
constexpr int64_t kClassMarks = NOTE_CLASS_PRIVATE | NOTE_CLASS_DEFAULT;

bool IsInteger(const Query& query, int column) { return query.Type(column) == SQLITE_INTEGER; }

// Only NULL means that a row has no sum. Any other kind that is no integer answers false, so a sum
// changed to text is not mistaken for one never written.
bool ReadSum(const Query& query, int column, bool* has_sum, int64_t* sum) {
  *has_sum = IsInteger(query, column);
  *sum = *has_sum ? query.Int(column) : 0;
  return *has_sum || query.Type(column) == SQLITE_NULL;
}

// Number and time lists: u16 singles, u16 pairs, then the singles and the pairs.
bool RangeSizeFits(std::span<const uint8_t> value) {
  // The count words can only be read once the value is known to hold them.
  if (value.size() < kRangeHeaderSize) return false;
  const size_t singles = ReadU16(value.data()), pairs = ReadU16(value.data() + 2);
  // A pair takes two elements: 2 singles and 1 pair need 4 + (2 + 2) * 8 = 36 bytes. Bytes beyond
  // that are accepted. Two 16-bit counts are too small to overflow the product.
  return value.size() >= kRangeHeaderSize + (singles + 2 * pairs) * kElementSize;
}

// Whether the item columns from `first` hold the kinds of value the platform writes there.
bool ItemKindsFit(const Query& query, int first) {
  return IsInteger(query, first) && query.Type(first + 1) == SQLITE_TEXT && IsInteger(query, first + 2) &&
         IsInteger(query, first + 3) && query.Type(first + 4) == SQLITE_BLOB;
}

}  // namespace

bool ReadNoteRow(const Query& query, int first, NoteRowRead* row, bool every_kind) {
  // The sum is read before the other columns because whether their kinds are tested depends on it.
  if (!ReadSum(query, first + 9, &row->has_sum, &row->sum)) return false;
  NoteRowColumns& columns = row->columns;
  if (!ReadSum(query, first + 10, &columns.has_items_digest, &columns.items_digest)) return false;
  const int parent_type = query.Type(first + 8);
  if (every_kind || !row->has_sum) {
    for (int column : {0, 3, 4, 5, 6, 7})
      if (!IsInteger(query, first + column)) return false;
    if (query.Type(first + 1) != SQLITE_BLOB || query.Type(first + 2) != SQLITE_BLOB) return false;
    if (parent_type != SQLITE_BLOB && parent_type != SQLITE_NULL) return false;
  }
  columns.id = query.Int(first);
  columns.unid = query.BlobView(first + 1);
  columns.oid = query.BlobView(first + 2);
  columns.note_class = query.Int(first + 3);
  columns.flags = query.Int(first + 4);
  columns.modified = query.Int(first + 5);
  columns.added = query.Int(first + 6);
  columns.deleted = query.Int(first + 7);
  // Anything but NULL counts as a parent, even when the kinds were not tested; NoteRowFault then
  // looks at its size.
  columns.has_parent = parent_type != SQLITE_NULL;
  columns.parent = columns.has_parent ? query.BlobView(first + 8) : std::span<const uint8_t>();
  row->stub_has_items = query.Int(first + 11) != 0;
  return true;
}

bool ReadItemRow(const Query& query, int first, int64_t note, ItemRowRead* row, bool every_kind) {
  if (!ReadSum(query, first + 5, &row->has_sum, &row->sum)) return false;
  if ((every_kind || !row->has_sum) && !ItemKindsFit(query, first)) return false;
  ItemRowColumns& columns = row->columns;
  // The item columns do not include the note id, so the caller's is used.
  columns.note = note;
  columns.seq = query.Int(first);
  const std::span<const uint8_t> name = query.BlobView(first + 1);
  columns.name = std::string_view(reinterpret_cast<const char*>(name.data()), name.size());
  columns.flags = query.Int(first + 2);
  columns.type = query.Int(first + 3);
  columns.value = query.BlobView(first + 4);
  return true;
}

const char* NoteRowFault(const NoteRowRead& row, const SumRule& rule) {
  const NoteRowColumns& columns = row.columns;
  // A sum that is there is compared even when the rule does not ask for one.
  if (row.has_sum && row.sum != NoteRowSum(columns)) return "its checksum does not match its bytes";
  // The row's own modified time decides: with `sums_after` at 100, a row of time 100 may lack a
  // sum and one of 101 may not.
  if (!row.has_sum && rule.SumRequired(columns.modified)) return "it has no checksum";
  if (!columns.has_items_digest && rule.DigestRequired(columns.modified)) return "it has no digest of its items";
  if (columns.unid.size() != kUnidSize || columns.oid.size() != kOidSize) return "its ids have the wrong size";
  // An originator id starts with the universal id. std::equal takes no end for the second range
  // here, so it relies on the size test above.
  if (!std::equal(columns.unid.begin(), columns.unid.end(), columns.oid.begin()))
    return "its universal id differs from its originator id";
  if (columns.has_parent && columns.parent.size() != kUnidSize) return "its parent id has the wrong size";
  if (!IsNoteClass(columns.note_class)) return "its class is not a note class";
  if (columns.deleted != 0 && columns.deleted != 1) return "its deleted flag is neither set nor clear";
  if (row.stub_has_items) return "it is marked deleted but its items are still stored";
  return nullptr;
}

const char* ItemRowFault(const ItemRowRead& row, bool sum_required) {
  const ItemRowColumns& columns = row.columns;
  if (row.has_sum && row.sum != ItemRowSum(columns)) return "its checksum does not match its bytes";
  if (!row.has_sum && sum_required) return "it has no checksum";
  // The columns are read as 64-bit integers, so this catches a value such as 65536, which would
  // become 0 when cut to a word.
  if (columns.type < 0 || columns.type > UINT16_MAX || columns.flags < 0 || columns.flags > UINT16_MAX)
    return "its type or flags do not fit in a word";
  if (!ValueSizeFits(columns.type, columns.value)) return "its value's size does not fit its type";
  return nullptr;
}

// The id goes into the sum with the bytes, so the caller must pass the id the row is stored under.
const char* ObjectRowFault(const Query& query, int first, int64_t id, bool sum_required) {
  if (query.Type(first) != SQLITE_BLOB) return "its bytes are not stored as bytes";
  bool has_sum = false;
  int64_t sum = 0;
  if (!ReadSum(query, first + 1, &has_sum, &sum)) return "its checksum cannot be read";
  if (has_sum && sum != ObjectRowSum(id, query.BlobView(first))) return "its bytes do not match its checksum";
  if (!has_sum && sum_required) return "it has no checksum";
  return nullptr;
}

// Summing a row that has no sum lets the file's digest cover old rows too. The part must be the
// same each time it is computed, since exclusive or takes a row out by combining the same part
// again.
int64_t NoteDigestPart(const NoteRowRead& row) { return row.has_sum ? row.sum : NoteRowSum(row.columns); }

bool IsNoteClass(int64_t note_class) {
  if (note_class < 0 || (note_class & ~(kClassBits | kClassMarks)) != 0) return false;
  const int64_t plain = note_class & kClassBits;
  // Without a class bit only the private mark makes a class, so 0 or the default mark alone fails.
  // With class bits exactly one may be set: 0x0001 passes and 0x0003 does not.
  return plain == 0 ? (note_class & NOTE_CLASS_PRIVATE) != 0 : std::has_single_bit(static_cast<uint64_t>(plain));
}

// The value comes without a type word, so a single number or time is exactly 8 bytes.
bool ValueSizeFits(int64_t type, std::span<const uint8_t> value) {
  switch (type) {
    case TYPE_NUMBER:
    case TYPE_TIME:
      return value.size() == kElementSize;
    case TYPE_NUMBER_RANGE:
    case TYPE_TIME_RANGE:
      return RangeSizeFits(value);
    case TYPE_TEXT_LIST:
      return TextListFits(value.data(), value.size());
    default:
      return true;  // sized by the value itself
  }
}

}  // namespace rivov
