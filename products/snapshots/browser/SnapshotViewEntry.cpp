/*
 * Turns the buffers of a view by path into the tree's categories, notes and snapshots.
 * ReadViewEntries fetches the buffers and hands their entries to AddSnapshotViewEntry, which
 * decodes an entry, picks its category, finds or makes its note's item and adds the snapshot
 * below. An entry without a class or a readable universal id goes to the damaged category instead.
 * The context carries the last note from entry to entry, so a run of one note's snapshots needs
 * one lookup. m_seen holds the ids met in a pass; at its end, snapshots of the previous pass not
 * met again are deleted and repeated labels numbered.
 */
#include "browser/SnapshotViewEntry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "browser/RivovTree.h"
#include "browser/TolmekMessageIds.h"
#include "browser/UndoNodes.h"
#include "common/SnapshotDatabase.h"
#include "core/items/IdentifierText.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "rivov/collection.h"
#include "rivov/memory.h"
#include "rivov/names.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// Column positions of the view by path.
enum : uint16_t {
  // Zero-based places in the entry's table of lengths. Positions 0 and 7 are not decoded, but
  // their bytes are still stepped over.
  COLUMN_UNID = 1,
  COLUMN_CLASS = 2,
  COLUMN_FLAGS = 3,
  COLUMN_TITLE = 4,
  COLUMN_TIME = 5,
  COLUMN_UPDATED_BY = 6,
  COLUMN_DOCUMENT_TITLE = 8,
  COLUMN_FLAGS_EXT = 9,
};
// Entry layout: note id, then the summary's total length (itself included) and count.
constexpr size_t NOTE_ID_BYTES = 4;
constexpr size_t SUMMARY_HEADER_BYTES = 4;
constexpr size_t TYPE_WORD_BYTES = 2;
// What a title list is joined with; the note class of a data document.
constexpr char TITLE_LIST_SEPARATOR[] = " | ";
constexpr uint16_t DOCUMENT_CLASS = 1;
// Buffers of the time text and of a name's parse.
constexpr uint16_t TIME_TEXT_BUFFER = 256;

// Values are packed without padding, so a word can start at an odd address; copying avoids an
// unaligned read. The caller checks that both bytes are there.
uint16_t Word(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// A column's value with its type word split off. `bytes` points into the locked buffer, so a Value
// must not outlive the decoding of its entry.
struct Value {
  uint16_t type = 0;
  const uint8_t* bytes = nullptr;
  size_t length = 0;
};

CKRVString Text(const Value& value) {
  return value.type == TYPE_TEXT ? CKRVString(reinterpret_cast<const char*>(value.bytes), value.length)
                                 : CKRVString();
}

// A text list's entries joined; false when the list does not fit its value.
bool JoinTextList(const Value& value, CKRVString* joined) {
  // The value holds a count, that many lengths, then the texts back to back. For "A" and "BC" the
  // count is 2, the lengths are 1 and 2, the texts start at 2 + 2 * 2 = 6, and the result is "A |
  // BC".
  if (value.length < 2) return false;
  const uint16_t count = Word(value.bytes);
  size_t text = 2 + 2u * count;
  if (text > value.length) return false;
  std::string out;
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t length = Word(value.bytes + 2 + 2 * i);
    if (text + length > value.length) return false;
    if (i) out += TITLE_LIST_SEPARATOR;
    out.append(reinterpret_cast<const char*>(value.bytes + text), length);
    text += length;
  }
  *joined = CKRVString(out.data(), out.size());
  return true;
}

// False drops the whole entry, so it is kept for a value of the expected type whose size is wrong.
// A value of another type is tolerated and leaves the field empty or at its default.
bool Decode(uint16_t column, const Value& value, SnapshotViewEntry* entry) {
  switch (column) {
    case COLUMN_UNID: entry->unid = Text(value); break;
    case COLUMN_CLASS: {
      double number = 0;
      // Two cases in one return: another type gives true and leaves class 0, which later marks the
      // snapshot as damaged; a number of the wrong length gives false.
      if (value.type != TYPE_NUMBER || value.length != sizeof number) return value.type != TYPE_NUMBER;
      std::memcpy(&number, value.bytes, sizeof number);
      // Going through a signed integer keeps a class with the high bit set: -32768.0 becomes
      // -32768 and then 32768, while converting a negative double straight to an unsigned type is
      // undefined.
      entry->noteClass = static_cast<uint16_t>(static_cast<int32_t>(number));
      break;
    }
    case COLUMN_FLAGS: entry->flags = Text(value); break;
    case COLUMN_TITLE:
      if (value.type == TYPE_TEXT_LIST) return JoinTextList(value, &entry->title);
      entry->title = Text(value);
      break;
    case COLUMN_TIME:
      if (value.type != TYPE_TIME || value.length != sizeof entry->time) return value.type != TYPE_TIME;
      std::memcpy(&entry->time, value.bytes, sizeof entry->time);
      break;
    case COLUMN_UPDATED_BY: entry->updatedBy = Text(value); break;
    case COLUMN_DOCUMENT_TITLE: entry->documentTitle = Text(value); break;
    case COLUMN_FLAGS_EXT: entry->flagsExt = Text(value); break;
    default: break;
  }
  return true;
}

// Falls back to the full name when it is empty, does not parse or has no common part, so the label
// still shows who made the change.
CKRVString CommonName(const CKRVString& name) {
  NAMEPARTS parts{};
  if (name.IsEmpty() || NameParse(nullptr, 0, name, &parts, sizeof parts) != NOERROR || !parts.CommonName.Text)
    return name;
  return CKRVString(parts.CommonName.Text, parts.CommonName.Length);
}

CKRVString SnapshotLabel(const SnapshotViewEntry& entry) {
  // Zeroed, so that the label gets an empty time rather than stray bytes when the conversion
  // writes nothing.
  char time[TIME_TEXT_BUFFER] = {};
  uint16_t length = 0;
  TimeToText(nullptr, nullptr, &entry.time, time, sizeof time, &length);
  CKRVString label;
  FormatMessageString(MSG_TOLMEK_SNAPSHOT_LABEL, &label, time, CommonName(entry.updatedBy).GetText());
  return label;
}

// Snapshots of one note that show the same time and user (taken in one second) are
// numbered in the order they were taken: the first keeps its label, the next ones get
// "(2)", "(3)", ..., so that each label names one snapshot.
void NumberRepeatedLabels(CRivovTree& tree, HTREEITEM noteItem) {
  // Grouped by the plain label, not the shown one, so that snapshots numbered in an earlier pass
  // still fall into the same group.
  std::map<std::string, std::vector<std::pair<NOTEID, CUndoSourceNode*>>> byLabel;
  std::map<const CUndoSourceNode*, HTREEITEM> items;
  for (HTREEITEM child = tree.GetChildItem(noteItem); child; child = tree.GetNextSiblingItem(child)) {
    auto* source = reinterpret_cast<CUndoSourceNode*>(tree.GetItemData(child));
    if (!source) continue;
    byLabel[source->m_plainLabel.GetText()].emplace_back(source->m_snapshotId, source);
    items[source] = child;
  }
  for (auto& [plain, snapshots] : byLabel) {
    // The note id comes first in the pair and so decides the order. With ids 18, 22 and 30 in a
    // group, 18 stays plain, 22 gets "(2)" and 30 gets "(3)"; once 18 is dropped, the next pass
    // makes 22 plain and 30 "(2)".
    std::sort(snapshots.begin(), snapshots.end());
    for (size_t index = 0; index < snapshots.size(); ++index) {
      CUndoSourceNode& source = *snapshots[index].second;
      CKRVString label = source.m_plainLabel;
      if (index > 0)
        FormatMessageString(MSG_TOLMEK_SNAPSHOT_LABEL_NUMBERED, &label, source.m_plainLabel.TrimRight().GetText(),
                            static_cast<int>(index + 1));
      if (std::strcmp(label.GetText(), source.m_label.GetText()) == 0) continue;
      source.m_label = label;
      const std::u16string wide = TextToWideString(label);
      tree.SetItemText(items[&source], reinterpret_cast<LPCWSTR>(wide.c_str()));
    }
  }
}

// The category item of `kind`, after that of the largest smaller kind shown.
HTREEITEM CategoryItem(CRivovTree& tree, DesignElementKind kind) {
  const auto found = tree.m_categories.find(kind);
  if (found != tree.m_categories.end()) return found->second;
  // `kind` is not in the map, so this finds the next larger kind and the one before it is the
  // neighbour to follow. With kinds 2 and 7 shown, 5 goes after 2, and 1 goes first.
  const auto next = tree.m_categories.lower_bound(kind);
  const HTREEITEM after = next == tree.m_categories.begin() ? TVI_FIRST : std::prev(next)->second;
  CKRVString label;
  // The labels are numbered in the order of the kinds' values, so a change to one sequence needs
  // the same change in the other.
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &label);
  const HTREEITEM item = tree.InsertEntry(TVI_ROOT, after, label, kind, STATE_COLLAPSED, 0);
  tree.m_categories[kind] = item;
  return item;
}

// The note item of the entry's universal id; false when the note cannot be looked up.
bool FindNoteItem(const SnapshotViewEntry& entry, DesignElementKind kind, SnapshotViewReadContext& context) {
  CRivovTree& tree = *context.tree;
  UNID unid{};
  ParseUnidText(entry.unid, &unid);
  NOTEID noteId = 0;
  CKRVString title = entry.title;
  const STATUS status = NoteInfoByUnid(context.db, &unid, &noteId);
  // A note that is gone still gets an item, so its snapshots can be reached. Its id of 0 makes a
  // rollback create a new note instead of overwriting one.
  if (status == STATUS_NOT_FOUND || status == STATUS_NOTE_DELETED) {
    noteId = 0;
    CKRVString deleted;
    LoadMessageString(MSG_TOLMEK_DELETED, &deleted);
    title = CKRVString((std::string(title.GetText()) + deleted.GetText()).c_str());
  } else if (status != NOERROR) {
    return false;
  }
  context.noteId = noteId;
  const auto found = tree.m_noteItems.find(entry.unid);
  HTREEITEM item = nullptr;
  if (found == tree.m_noteItems.end()) {
    auto* target = new CUndoTargetNode(entry.unid, noteId);
    item = tree.InsertEntry(CategoryItem(tree, kind), TVI_SORT, title, kind, STATE_COLLAPSED,
                            reinterpret_cast<DWORD_PTR>(target));
    // The item takes over the target only once it is inserted; until then the target must be freed
    // here.
    if (!item) {
      delete target;
      return false;
    }
    tree.m_noteItems.emplace(entry.unid, item);
  } else {
    item = found->second;
    // The note may have been deleted or brought back since the item was made, and a rollback
    // chooses its way by this id. The title is set again below for the same reason.
    reinterpret_cast<CUndoTargetNode*>(tree.GetItemData(item))->m_noteId = noteId;
  }
  const std::u16string wide = TextToWideString(title);
  tree.SetItemText(item, reinterpret_cast<LPCWSTR>(wide.c_str()));
  // Set together and only on success. After a failure they still describe the earlier note, so the
  // next entry with this id is looked up again.
  context.previousUnid = entry.unid;
  context.noteItem = item;
  return true;
}

// The snapshot's item under `noteItem`, its label followed by `mark`.
void AddSnapshotItem(const SnapshotViewEntry& entry, DesignElementKind kind, HTREEITEM noteItem,
                     const CKRVString& mark, HTREEITEM insertAt, CRivovTree& tree) {
  // The source refers to this target, and a rollback reads and updates the note id through it, so
  // the note's data must stay alive as long as its snapshots' data.
  auto* target = reinterpret_cast<CUndoTargetNode*>(tree.GetItemData(noteItem));
  auto* source = new CUndoSourceNode(kind, entry.snapshotId, target, SnapshotLabel(entry));
  CKRVString text = source->m_label;
  text.Append(mark);
  const HTREEITEM item =
      tree.InsertEntry(noteItem, insertAt, text, kind, STATE_UNMARKED, reinterpret_cast<DWORD_PTR>(source));
  if (!item) {
    delete source;
    return;
  }
  // Lets later passes recognise the snapshot instead of adding it twice, and find its item when it
  // has to go.
  tree.m_snapshotItems[entry.snapshotId] = item;
}

// The snapshot item that the entry shows missing or unreadable, so that restore would refuse
// the snapshot (its class, or its note's universal id), or none.
const char* DamagedItem(const SnapshotViewEntry& entry) {
  UNID unid{};
  // Class 0 is also what an absent class column leaves. It is tested first, so an entry with both
  // faults names the class.
  if (entry.noteClass == 0) return SNAP_ITEM_NOTE_CLASS;
  if (!ParseUnidDigits(entry.unid.GetText(), &unid)) return SNAP_ITEM_UNID;
  return nullptr;
}

// Kept outside m_categories: CategoryItem places new kinds only by that map, so they land before
// this category and it stays last.
HTREEITEM DamagedCategoryItem(CRivovTree& tree) {
  if (tree.m_damagedCategory) return tree.m_damagedCategory;
  CKRVString label;
  LoadMessageString(MSG_TOLMEK_DAMAGED_CATEGORY, &label);
  tree.m_damagedCategory = tree.InsertEntry(TVI_ROOT, TVI_LAST, label, DESIGN_KIND_NONE, STATE_COLLAPSED, 0);
  return tree.m_damagedCategory;
}

// A damaged snapshot: under its title in the category of damaged snapshots, its label
// naming the item. Its kind and note are unknown: it compares with nothing, and its
// rollback fails with a box naming the item.
void AddDamagedSnapshot(const SnapshotViewEntry& entry, const char* item, CRivovTree& tree) {
  // Not entered in m_noteItems, so damaged snapshots get a note item apiece even when their id
  // texts are equal.
  auto* target = new CUndoTargetNode(entry.unid, 0);
  const HTREEITEM note = tree.InsertEntry(DamagedCategoryItem(tree), TVI_SORT, entry.title, DESIGN_KIND_NONE,
                                          STATE_COLLAPSED, reinterpret_cast<DWORD_PTR>(target));
  if (!note) {
    delete target;
    return;
  }
  CKRVString mark;
  FormatMessageString(MSG_TOLMEK_DAMAGED_MARK, &mark, item);
  AddSnapshotItem(entry, DESIGN_KIND_NONE, note, mark, TVI_LAST, tree);
}

}  // namespace

size_t DecodeSnapshotViewEntry(const uint8_t* bytes, size_t available, SnapshotViewEntry* entry, bool* complete) {
  *complete = false;
  if (available < NOTE_ID_BYTES + SUMMARY_HEADER_BYTES) return 0;
  std::memcpy(&entry->snapshotId, bytes, NOTE_ID_BYTES);
  const uint8_t* summary = bytes + NOTE_ID_BYTES;
  const size_t total = Word(summary);
  // The earlier test guarantees at least 8 bytes, so the subtraction cannot wrap. Without a
  // believable total the next entry cannot be found, hence 0.
  if (total < SUMMARY_HEADER_BYTES || total > available - NOTE_ID_BYTES) return 0;
  const size_t size = NOTE_ID_BYTES + total;
  const uint16_t count = Word(summary + 2);
  // Values start after the table of lengths. With three columns of lengths 0, 6 and 10 they start
  // at 4 + 2 * 3 = 10, the second column lies at 10, the third at 16, and the total is 26, which
  // makes the entry 30 bytes.
  size_t value = SUMMARY_HEADER_BYTES + 2u * count;
  if (value > total) return size;
  for (uint16_t column = 0; column < count; ++column) {
    const uint16_t length = Word(summary + SUMMARY_HEADER_BYTES + 2 * column);
    if (value + length > total) return size;
    // A shorter value has no data after its type word; its field keeps the default.
    if (length > TYPE_WORD_BYTES) {
      const Value decoded{Word(summary + value), summary + value + TYPE_WORD_BYTES, length - TYPE_WORD_BYTES};
      if (!Decode(column, decoded, entry)) return size;
    }
    value += length;
  }
  *complete = true;
  return size;
}

size_t AddSnapshotViewEntry(const uint8_t* bytes, size_t available, SnapshotViewReadContext& context) {
  SnapshotViewEntry entry;
  bool complete = false;
  const size_t size = DecodeSnapshotViewEntry(bytes, available, &entry, &complete);
  // The entry is stepped over without being noted as seen, so an item it had from an earlier pass
  // is removed at the end of this one.
  if (!complete) return size;
  if (entry.noteClass == DOCUMENT_CLASS && CompareText(entry.documentTitle, static_cast<uint32_t>(entry.documentTitle.GetLength()),
                                                       entry.title, static_cast<uint32_t>(entry.title.GetLength()),
                                                       COMPARE_TEXT_EXACT) != 0)
    entry.title = entry.documentTitle;
  CRivovTree& tree = *context.tree;
  // Handled before the kind test, which leaves entries out, and without touching the context, so a
  // run of one note's entries continues after it.
  if (const char* damaged = DamagedItem(entry)) {
    tree.m_seen.insert(entry.snapshotId);
    if (!tree.m_snapshotItems.count(entry.snapshotId)) AddDamagedSnapshot(entry, damaged, tree);
    return size;
  }
  DesignElementKind kind = DESIGN_KIND_NONE;
  ClassifyDesignFlags(entry.noteClass, entry.flags, static_cast<uint32_t>(entry.flags.GetLength()), entry.flagsExt,
                      static_cast<uint32_t>(entry.flagsExt.GetLength()), &kind);
  if (kind == DESIGN_KIND_NONE) return size;
  // Noted before the note is looked up: if the lookup fails, a snapshot already in the tree stays
  // there.
  tree.m_seen.insert(entry.snapshotId);
  CategoryItem(tree, kind);
  const bool sameNote = !context.previousUnid.IsEmpty() && context.noteItem != TVI_ROOT &&
                        CompareText(entry.unid, static_cast<uint32_t>(entry.unid.GetLength()), context.previousUnid,
                                    static_cast<uint32_t>(context.previousUnid.GetLength()), COMPARE_TEXT_NOCASE) == 0;
  if (!sameNote && !FindNoteItem(entry, kind, context)) return size;
  // An item already shown is left alone, and with it the user's mark.
  if (!tree.m_snapshotItems.count(entry.snapshotId))
    AddSnapshotItem(entry, kind, context.noteItem, CKRVString(), context.insertAt, tree);
  return size;
}

STATUS CRivovTree::ReadViewEntries(HCOLLECTION collection, COLLECTIONPOSITION* position, uint32_t count,
                                   SnapshotViewReadContext& context) {
  const std::set<NOTEID> previous = std::move(m_seen);
  // A moved-from set has no guaranteed content, so it is emptied explicitly.
  m_seen.clear();
  STATUS status = NOERROR;
  uint32_t skip = 0;
  // The first read starts at the given position. Later ones skip one entry, because the position
  // then stands on the last entry read.
  for (uint16_t signals = SIGNAL_MORE_TO_DO; count && (signals & SIGNAL_MORE_TO_DO); skip = 1) {
    DHANDLE buffer = NULLHANDLE;
    uint32_t length = 0, returned = 0;
    status = CollectionRead(collection, position, NAVIGATE_NEXT, skip, NAVIGATE_NEXT, count,
                            READ_MASK_NOTEID | READ_MASK_SUMMARYVALUES, &buffer, &length, nullptr, &returned, &signals);
    if (status != NOERROR || !buffer) break;
    const auto* bytes = static_cast<const uint8_t*>(MemLock(buffer));
    // Bounded by both the reported length and the block's real size; a failed lock gives 0 and the
    // loop does not run.
    const size_t available = bytes ? std::min<size_t>(length, MemSize(buffer)) : 0;
    size_t offset = 0;
    for (uint32_t i = 0; i < returned && offset < available; ++i) {
      const size_t size = AddSnapshotViewEntry(bytes + offset, available - offset, context);
      if (size == 0) break;
      offset += size;
    }
    MemUnlock(buffer);
    MemFree(buffer);
    // Guards against unsigned wrap-around. Of 500 wanted entries, 200 returned leave 300.
    count = returned < count ? count - returned : 0;
  }
  for (NOTEID id : previous) {
    if (m_seen.count(id)) continue;
    const auto found = m_snapshotItems.find(id);
    if (found == m_snapshotItems.end()) continue;
    // The iterator is used again afterwards, so DeleteSnapshotItem must not erase this map entry
    // itself.
    DeleteSnapshotItem(found->second);
    m_snapshotItems.erase(found);
  }
  // Damaged snapshots are not reached from m_noteItems, so numbering does not overwrite the mark
  // in their text.
  for (const auto& [unid, noteItem] : m_noteItems) NumberRepeatedLabels(*this, noteItem);
  return status;
}
