// Views, category rows and document rows of a data-document comparison.
#include "data/DIFFDatNodes.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "compare/nodes/ChildComparison.h"
#include "compare/nodes/DIFFItemNodeData.h"
#include "core/messages/MessageText.h"
#include "core/settings/CommaList.h"
#include "core/string/LmbcsText.h"
#include "design/walks/ViewTitles.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"

namespace {

constexpr KRVSTATUS MSG_CONFLICT_SUFFIX = 71239;  // "  (Replication or Save Conflict)"

// Reading rows: the parts of each, and the read sizes and navigation of the collection.
constexpr uint32_t ROW_READ_MASK =
    READ_MASK_NOTEID | READ_MASK_NOTEUNID | READ_MASK_INDEXCHILDREN | READ_MASK_INDEXPOSITION | READ_MASK_SUMMARYVALUES;
// An upper bound for one read; the loops go on while the platform signals that more is left.
constexpr uint32_t ROWS_PER_READ = 0xFFFF;
// Key values of top rows: a type word with one of these bits (text, number, time).
constexpr uint16_t TOP_KEY_TYPE_BITS = 0x0100 | 0x0400;
// Open flags of a compared document.
constexpr uint16_t DOCUMENT_OPEN_FLAGS = 10;
// The item that marks a replication or save conflict.
constexpr char CONFLICT_ITEM[] = "$Conflict";

// Low byte first and one byte at a time, so `at` needs no alignment: 0x34 0x12 gives 0x1234.
uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t Dword(const uint8_t* at) { return Word(at) | static_cast<uint32_t>(Word(at + 2)) << 16; }

// One row of a read buffer.
struct Row {
  NOTEID noteId = 0;
  bool isCategory = false;
  uint32_t children = 0;
  COLLECTIONPOSITION position{};
  // Points into the locked read buffer, so it is valid only until ReadRows unlocks that buffer.
  const uint8_t* values = nullptr;  // summary values: total, count, lengths, values
  uint16_t valuesLength = 0;
};

// Parses the row at `at`, moving past it; false when it runs past `end`.
bool ParseRow(const uint8_t*& at, const uint8_t* end, Row* row) {
  // The parts follow the order of ROW_READ_MASK: note id (4), UNID (16), child count (4),
  // position, and the first word of the summary values. Changing the mask means changing these
  // offsets.
  constexpr size_t fixed = 4 + 16 + 4 + sizeof(COLLECTIONPOSITION) + 2;
  if (static_cast<size_t>(end - at) < fixed) return false;
  row->noteId = Dword(at);
  // A category row is recognised by zeros in the first four bytes of its UNID.
  row->isCategory = Dword(at + 4) == 0;
  row->children = Dword(at + 20);
  std::memcpy(&row->position, at + 24, sizeof row->position);
  row->values = at + 24 + sizeof row->position;
  row->valuesLength = Word(row->values);
  // The total includes its own word and the count word, hence the minimum of 4. The second test
  // keeps the values inside the buffer.
  if (row->valuesLength < 4 || static_cast<size_t>(end - row->values) < row->valuesLength) return false;
  // Moved only on success; the caller stops at the first row that does not parse.
  at = row->values + row->valuesLength;
  return true;
}

// A text list's entries joined with ","; empty when the list is cut.
CKRVString JoinedTextList(const uint8_t* list, uint16_t length) {
  std::vector<CKRVString> entries;
  if (length < 2) return CKRVString();
  const uint16_t count = Word(list);
  // Texts start after the count word and one length word per entry. For "a" and "bc" that is 2 + 4
  // = 6, the entries lie at 6 and 7, and the list ends at 9.
  size_t text = 2 + 2u * count;
  if (text > length) return CKRVString();
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t entryLength = Word(list + 2 + 2 * i);
    if (text + entryLength > length) return CKRVString();
    entries.emplace_back(reinterpret_cast<const char*>(list + text), entryLength);
    text += entryLength;
  }
  CKRVString joined;
  JoinListWithCommas(&joined, entries);
  return joined;
}

// The first value that keys the row: top rows take text, number and time values, rows
// below a category text values only.
CKRVString RowKey(const Row& row, bool topOfView) {
  const uint16_t count = Word(row.values + 2);
  // Values start after the total, the count and one length word each: with two values, at offset
  // 8.
  size_t value = 4 + 2u * count;
  if (value > row.valuesLength) return CKRVString();
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t length = Word(row.values + 4 + 2 * i);
    if (value + length > row.valuesLength) break;
    const uint8_t* bytes = row.values + value;
    // Advanced before the tests below, so a skipped value still moves the offset on to the next
    // one.
    value += length;
    // An empty value, or one that is a type word with nothing behind it, cannot key the row.
    if (length == 0 || length == 2) continue;
    const uint16_t type = Word(bytes);
    if (topOfView ? !(type & TOP_KEY_TYPE_BITS) : type != TYPE_TEXT) continue;
    // Reached for top rows only, since below a category the test above lets nothing but TYPE_TEXT
    // through.
    if (type == TYPE_TEXT_LIST) return JoinedTextList(bytes + 2, static_cast<uint16_t>(length - 2));
    return CKRVString(reinterpret_cast<const char*>(bytes + 2), length - 2u);
  }
  return CKRVString();
}

// Reads the rows below `position` (the view's top rows from before the first entry, or
// the children of a row) into child node data.
void ReadRows(CDIFFNodeData* parent, HCOLLECTION collection, COLLECTIONPOSITION position, bool topOfView,
              const ProgressWindowRef& progress, NodeDataList& children) {
  // The first read differs by start: top rows begin at the given position with nothing skipped,
  // while the children of a row are reached by one step down from it.
  uint16_t skipNavigator = topOfView ? NAVIGATE_NEXT_PEER : NAVIGATE_CHILD;
  uint32_t skipCount = topOfView ? 0 : 1;
  // Starting with the signal set forces the first read; after that the platform's answer decides.
  for (uint16_t signals = SIGNAL_MORE_TO_DO; signals & SIGNAL_MORE_TO_DO;) {
    DHANDLE buffer = NULLHANDLE;
    uint32_t length = 0, returned = 0;
    // A failed read ends the list quietly, and rows added by earlier reads remain.
    if (CollectionRead(collection, &position, skipNavigator, skipCount, NAVIGATE_NEXT_PEER, ROWS_PER_READ,
                       ROW_READ_MASK, &buffer, &length, nullptr, &returned, &signals) != NOERROR ||
        !buffer)
      return;
    const auto* bytes = static_cast<const uint8_t*>(MemLock(buffer));
    const uint8_t* at = bytes;
    // The smaller of the reported length and the size of the memory block bounds the parsing. If
    // the lock failed, `at` is null and the loop below does not run.
    const uint8_t* end = bytes ? bytes + std::min<uint32_t>(length, MemSize(buffer)) : bytes;
    Row row;
    for (uint32_t i = 0; at && i < returned && ParseRow(at, end, &row); ++i) {
      const CKRVString key = RowKey(row, topOfView);
      DBHANDLE db = parent->GetDbHandle();
      if (row.isCategory)
        children.push_back(
            std::make_unique<CDIFFDatCatNode>(parent, db, collection, row.position, row.noteId, key, progress));
      else
        children.push_back(std::make_unique<CDIFFDatNoteNode>(parent, db, collection, row.position, row.noteId, key,
                                                              progress, row.children != 0));
    }
    MemUnlock(buffer);
    MemFree(buffer);
    // Later reads step one peer on from the position the last one reached, so its last row is not
    // delivered twice.
    skipNavigator = NAVIGATE_NEXT_PEER;
    skipCount = 1;
  }
}

// Steps with NAVIGATE_NEXT and not from peer to peer, so the total is not confined to the top
// rows. Only note ids are requested, as the rows are counted and not looked at. A failed read
// returns the total so far.
uint32_t CountEntries(HCOLLECTION collection) {
  COLLECTIONPOSITION position{};
  uint32_t total = 0;
  uint32_t skip = 0;
  for (uint16_t signals = SIGNAL_MORE_TO_DO; signals & SIGNAL_MORE_TO_DO;) {
    DHANDLE buffer = NULLHANDLE;
    uint32_t returned = 0;
    if (CollectionRead(collection, &position, NAVIGATE_NEXT, skip, NAVIGATE_NEXT, ROWS_PER_READ, READ_MASK_NOTEID,
                       &buffer, nullptr, nullptr, &returned, &signals) != NOERROR)
      break;
    if (buffer) MemFree(buffer);
    total += returned;
    skip = 1;
  }
  return total;
}

// A document's items by name (names compared as the platform does, case ignored).
struct ItemNameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return CompareText(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()), 3) < 0;
  }
};
using ItemMap = std::map<std::string, std::string, ItemNameLess>;  // name -> type word and value

STATUS CollectItem(uint16_t, const char* name, uint16_t nameLength, const void* value, uint32_t valueLength,
                   void* context) {
  // Both strings are built with explicit lengths because a value is binary and may contain zero
  // bytes.
  static_cast<ItemMap*>(context)->emplace(std::string(name, nameLength),
                                          std::string(static_cast<const char*>(value), valueLength));
  return NOERROR;
}

// The item scan of the other document against this one's map.
struct ItemScanState {
  // Shrinks during the scan: each matched item is erased, so what is left has no equal in the
  // other document.
  ItemMap* mine;
  int32_t* exact;
  int32_t* significant;
};

// Stops the scan once a difference that counts is found.
constexpr STATUS SCAN_STOPPED = 1;

STATUS MatchItem(uint16_t, const char* name, uint16_t nameLength, const void* value, uint32_t valueLength,
                 void* context) {
  auto* state = static_cast<ItemScanState*>(context);
  const std::string itemName(name, nameLength);
  const auto found = state->mine->find(itemName);
  // Sizes are compared first, so memcmp does not read past the shorter value.
  if (found != state->mine->end() && found->second.size() == valueLength &&
      std::memcmp(found->second.data(), value, valueLength) == 0) {
    state->mine->erase(found);
    return NOERROR;
  }
  *state->exact = COMPARE_STATE_DIFFERENT;
  // Any difference counts for `exact`, but only an item that passes the filters counts for
  // `significant`. If a filtered item is the only one that differs, the documents end up different
  // in the first and equal in the second.
  if (PassesItemFilters(CKRVString(itemName.c_str()))) *state->significant = COMPARE_STATE_DIFFERENT;
  // Once `significant` is set, `exact` is set too and neither can change any more; a difference in
  // a filtered item lets the scan go on.
  return *state->significant == COMPARE_STATE_DIFFERENT ? SCAN_STOPPED : NOERROR;
}

// Writes only differences, so the caller must preset both results to the same state.
void CompareItems(NOTEHANDLE mine, NOTEHANDLE theirs, int32_t* exact, int32_t* significant) {
  ItemMap items;
  ItemScan(mine, CollectItem, &items);
  ItemScanState state{&items, exact, significant};
  if (ItemScan(theirs, MatchItem, &state) == SCAN_STOPPED) return;
  // Left over are items the other document lacks or holds with another value. After a completed
  // scan this loop is what finds items present on this side alone.
  for (const auto& [name, value] : items) {
    *exact = COMPARE_STATE_DIFFERENT;
    if (PassesItemFilters(CKRVString(name.c_str()))) {
      *significant = COMPARE_STATE_DIFFERENT;
      return;
    }
  }
}

void Step(const ProgressWindowRef& progress) {
  // A zero window means no progress display. `progress` itself is dereferenced unchecked and has
  // to refer to something.
  if (*progress) SendHostUI(HUI_PROGRESS_STEP, *progress, 0);
}

}  // namespace

void ReleaseCollectionHandle(HCOLLECTION collection) { CollectionClose(collection); }

// The collection handle is borrowed: the view node opened it and owns it, so rows can read their
// children only while that view node lives.
CDIFFDatCatNode::CDIFFDatCatNode(CDIFFNodeData* parent, DBHANDLE db, HCOLLECTION collection,
                                 const COLLECTIONPOSITION& position, NOTEID noteId, const CKRVString& key,
                                 const ProgressWindowRef& progress)
    : CDIFFNodeData(parent), m_collection(collection), m_position(position), m_noteId(noteId), m_progress(progress) {
  m_db = db;
  m_key = key;
}

// Also serves document rows, whose children are their responses, as CDIFFDatNoteNode inherits it.
void CDIFFDatCatNode::BuildChildren(NodeDataList& children, int32_t) {
  ReadRows(this, m_collection, m_position, false, m_progress, children);
}

CDIFFDatNoteNode::CDIFFDatNoteNode(CDIFFNodeData* parent, DBHANDLE db, HCOLLECTION collection,
                                   const COLLECTIONPOSITION& position, NOTEID noteId, const CKRVString& key,
                                   const ProgressWindowRef& progress, bool hasResponses)
    : CDIFFDatCatNode(parent, db, collection, position, noteId, key, progress), m_hasResponses(hasResponses) {}

bool CDIFFDatNoteNode::Open(CINAPNoteHandle& note) {
  if (NoteOpenById(m_db, m_noteId, DOCUMENT_OPEN_FLAGS, &note.handle) != NOERROR) return false;
  // Set only after a successful open, so the handle object does not try to close a note that was
  // not opened.
  note.owns = true;
  // The flag matters because a document can be opened more than once; without it each open would
  // append the suffix to the key again.
  if (!m_conflictMarked && ItemInfo(note.handle, CONFLICT_ITEM, sizeof CONFLICT_ITEM - 1, nullptr, nullptr, nullptr, nullptr) == NOERROR) {
    m_designKind = DESIGN_KIND_DOCUMENT_CONFLICT;
    CKRVString suffix;
    LoadMessageString(MSG_CONFLICT_SUFFIX, &suffix);
    m_key.Append(suffix);
    m_conflictMarked = true;
  }
  return true;
}

void CDIFFDatNoteNode::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  *exact = *significant = COMPARE_STATE_SAME;
  // The caller must pair document rows with document rows, as the cast is unchecked.
  auto* theirs = static_cast<CDIFFDatNoteNode*>(other);
  // One step for each document of the pair, taken before the opens so that the bar advances even
  // if one fails.
  Step(m_progress);
  Step(m_progress);
  CINAPNoteHandle mine, their;
  // Both documents are opened before either result is tested, because Open also marks a conflict
  // in the row's key. Stopping at the first failure would leave the other row unmarked.
  const bool opened = Open(mine);
  if (!theirs->Open(their) || !opened) {
    *exact = *significant = COMPARE_STATE_DIFFERENT;
    return;
  }
  CompareItems(mine.handle, their.handle, exact, significant);
  if (!HasChildren() || !other->HasChildren()) return;
  NodeDataList myResponses, theirResponses;
  BuildChildren(myResponses, 0);
  other->BuildChildren(theirResponses, 0);
  int32_t responsesExact = 0, responsesSignificant = 0;
  CompareChildrenByPosition(myResponses, theirResponses, &responsesExact, &responsesSignificant);
  // Equal responses must not overwrite a difference already found in the items, so only a result
  // other than "same" is taken over.
  if (responsesExact != COMPARE_STATE_SAME) *exact = responsesExact;
  if (responsesSignificant != COMPARE_STATE_SAME) *significant = responsesSignificant;
}

CDIFFDatViewNode::CDIFFDatViewNode(DBHANDLE db, const CKRVString& viewName, const ProgressWindowRef& progress)
    : m_progress(progress) {
  m_db = db;
  m_key = viewName;
  // A view that is not found leaves the collection closed; the node keeps its name as key but
  // yields no children.
  m_viewId = FindViewByTitle(db, viewName.GetText());
  HCOLLECTION collection = 0;
  if (!m_viewId || CollectionOpen(db, db, m_viewId, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr,
                                  nullptr) != NOERROR)
    return;
  m_collection.handle = collection;
  m_collection.owns = true;
  m_entryCount = CountEntries(collection);
}

void CDIFFDatViewNode::BuildChildren(NodeDataList& children, int32_t) {
  if (!m_collection.handle) return;
  // The zeroed position stands before the first entry, which is where the top rows are read from.
  ReadRows(this, m_collection.handle, COLLECTIONPOSITION{}, true, m_progress, children);
}
