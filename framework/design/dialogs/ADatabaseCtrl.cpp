// The design-note tree: filling, ticking and the translation to and from a selection.
#include "design/dialogs/ADatabaseCtrl.h"

#include <cstdio>
#include <cstring>

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "design/notesets/NoteSet.h"

namespace {

// The tree's design types by type index: category message and image. Indexes 0, 14 and 15
// get no type item; the root shows image 13.
struct DesignTreeType {
  KRVSTATUS message;
  int image;
};
// The position is the type: the same index selects the row, the type item's data and the flag in a
// selection. Rows must stay in order, and rows missing at the end would silently become zeros.
constexpr DesignTreeType kTreeTypes[DESIGN_TYPE_FLAG_COUNT] = {
    {67631, 22}, {67632, 2},  {67633, 4},  {67634, 5},  {67635, 3},  {67636, 6},  {67637, 1},  {67638, 0},
    {67639, 0},  {67640, 7},  {67641, 8},  {67642, 9},  {67643, 10}, {67644, 11}, {67654, 22}, {67646, 12},
    {67647, 15}, {67648, 16}, {67649, 17}, {67650, 18}, {67651, 19}, {67652, 20}, {67653, 21}, {67631, 22},
    {67631, 22}, {67655, 24}, {67631, 25}, {67656, 26}, {67631, 22}, {67631, 22}, {68006, 27}, {68007, 28},
    {68008, 29}, {68377, 33}, {68378, 34}, {68380, 35}, {68381, 36}, {68382, 37}, {68383, 38}, {68384, 39},
    {68385, 40}, {68386, 41}, {68379, 42}, {68432, 27}, {68433, 27}};

// The image strip: picture size and growth of the list.
constexpr int TREE_IMAGE_WIDTH = 14;
constexpr int TREE_IMAGE_HEIGHT = 13;
constexpr int TREE_IMAGES_GROW = 6;
constexpr int TICK_IMAGE_WIDTH = 13;
constexpr int ROOT_IMAGE = 13;
// The key that toggles the caret item's tick.
constexpr WORD SPACE_KEY = 32;
// The damaged notes' image (the unknowns') and the length of a note id's text.
constexpr int DAMAGED_IMAGE = 22;
// "NT", eight digits and the NUL take 11 bytes.
constexpr size_t NOTE_ID_TEXT = 16;

bool HasTypeItem(int type) { return (type >= 1 && type <= 13) || type >= 16; }

HTREEITEM InsertText(CTreeCtrl* tree, const CKRVString& text, int image, HTREEITEM parent, HTREEITEM after) {
  const std::u16string wide = ToWideString(text);
  return tree->InsertItem(reinterpret_cast<LPCWSTR>(wide.c_str()), image, image, parent, after);
}

CKRVString MessageText(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// The note-set node an item of a note carries; null for a node without an entry.
const CKRVDIEntry* EntryOf(DWORD_PTR data) {
  // Only for the data of items below a type item. Type items hold a small index, which must not be
  // read as a pointer.
  const auto* node = reinterpret_cast<const CKRVNoteSetNode*>(data);
  return node ? node->entry.get() : nullptr;
}

UNID UnidOf(const CKRVDIEntry& entry) {
  UNID unid;
  // The two id types are copied byte for byte, so they must be of equal size.
  static_assert(sizeof(unid) == sizeof(entry.UniversalId));
  std::memcpy(&unid, entry.UniversalId, sizeof(unid));
  return unid;
}

}  // namespace

IMPLEMENT_DYNCREATE(ADatabaseCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(ADatabaseCtrl, CTreeCtrl)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_NOTIFY_REFLECT(TVN_KEYDOWN, &ADatabaseCtrl::OnKeyDownNotify)
END_MESSAGE_MAP()

int ADatabaseCtrl::OnCreate(LPCREATESTRUCT createStruct) {
  // Only a failure of the base class stops the creation; without its bitmaps the tree still works,
  // just without pictures.
  if (CTreeCtrl::OnCreate(createStruct) == -1) return -1;
  if (m_images.Create(TREE_IMAGE_WIDTH, TREE_IMAGE_HEIGHT, ILC_COLOR32 | ILC_MASK, 0, TREE_IMAGES_GROW)) {
    CBitmap strip;
    if (strip.LoadBitmap(IDB_DESIGN_TREE_IMAGES)) m_images.Add(&strip, RGB(0, 0, 0));
    SetImageList(m_images, TVSIL_NORMAL);
  }
  if (m_ticks.Create(IDB_DESIGN_TREE_TICKS, TICK_IMAGE_WIDTH, 0, RGB(0, 0, 0))) SetImageList(m_ticks, TVSIL_STATE);
  return 0;
}

// Builds the type items first, hangs the notes below them, removes types left empty, ticks
// everything and adds the damaged notes last. Items keep the addresses of the set's nodes, so the
// set must outlive them and its nodes must not move while the tree shows them.
HTREEITEM ADatabaseCtrl::Fill(CKRVNoteSet* noteSet) {
  DeleteAllItems();
  m_noteSet = noteSet;
  m_noteCount = m_tickedCount = 0;
  m_root = InsertText(this, MessageText(kTreeTypes[DESIGN_TREE_ROOT_DATA].message), ROOT_IMAGE, TVI_ROOT, TVI_LAST);
  SetItemData(m_root, DESIGN_TREE_ROOT_DATA);
  // Types without an item stay null here, which is how their notes are recognised and left out
  // below.
  HTREEITEM typeItems[DESIGN_TYPE_FLAG_COUNT] = {};
  for (int type = 0; type < DESIGN_TYPE_FLAG_COUNT; ++type) {
    if (!HasTypeItem(type)) continue;
    typeItems[type] = InsertText(this, MessageText(kTreeTypes[type].message), kTreeTypes[type].image, m_root, TVI_LAST);
    SetItemData(typeItems[type], type);
  }
  if (noteSet) {
    for (CKRVNoteSetNode& node : noteSet->GetEntries()) {
      // A node without an entry counts as type 0, which has no item, so it is neither shown nor
      // counted.
      const int type = node.entry ? node.entry->Kind : 0;
      if (type < 0 || type >= DESIGN_TYPE_FLAG_COUNT || !typeItems[type]) continue;
      CKRVString label;
      GetEntryKindLabel(node, 0, &label);
      const HTREEITEM item = InsertText(this, label, kTreeTypes[type].image, typeItems[type], TVI_SORT);
      SetItemData(item, reinterpret_cast<DWORD_PTR>(&node));
      ++m_noteCount;
    }
  }
  // Walks the array and not the tree, so deleting an item cannot upset the loop.
  for (HTREEITEM item : typeItems) {
    if (item && !ItemHasChildren(item)) DeleteItem(item);
  }
  Expand(m_root, TVE_EXPAND);
  SetTick(m_root, true);
  m_damaged = nullptr;
  if (noteSet && !noteSet->GetDamagedNotes().empty()) AddDamagedNotes(*noteSet);
  return m_root;
}

void ADatabaseCtrl::AddDamagedNotes(const CKRVNoteSet& noteSet) {
  m_damaged = InsertText(this, MessageText(MSG_DAMAGED_NOTES_HEADING), DAMAGED_IMAGE, m_root, TVI_LAST);
  SetItemData(m_damaged, DESIGN_TREE_DAMAGED_DATA);
  for (const CKRVDamagedNote& damaged : noteSet.GetDamagedNotes()) {
    char id[NOTE_ID_TEXT];
    // Note id 0x1A2B reads "NT00001A2B".
    std::snprintf(id, sizeof id, "NT%08X", damaged.noteId);
    CKRVString label;
    FormatMessageString(MSG_DAMAGED_NOTE_LABEL, &label, id);
    // With data 0 EntryOf answers null, so reading or applying a selection passes over these
    // items.
    SetItemData(InsertText(this, label, DAMAGED_IMAGE, m_damaged, TVI_LAST), 0);
  }
  Expand(m_damaged, TVE_EXPAND);
}

bool ADatabaseCtrl::IsDamagedItem(HTREEITEM item) const {
  return item && m_damaged && (item == m_damaged || GetParentItem(item) == m_damaged);
}

// Ticks an item and everything below it, then brings the items above into line. Damaged notes are
// left alone.
void ADatabaseCtrl::SetTick(HTREEITEM item, bool ticked) {
  if (!item || IsDamagedItem(item)) return;
  if (IsNoteItem(item)) {
    // Compared before SetCheck, while the old state can still be read; setting a note to the state
    // it already has leaves the count as it is.
    if (static_cast<bool>(GetCheck(item)) != ticked) m_tickedCount += ticked ? 1 : -1;
    SetCheck(item, ticked);
    // Sent before the items above are updated: a handler sees the new count, but the type item and
    // the root may still show their old ticks.
    NotifyParent();
  }
  SetCheck(item, ticked);
  // Each child also updates its ancestors, so the item's tick may change on the way. With three
  // unticked notes it goes off after the first and comes back with the third.
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) SetTick(child, ticked);
  UpdateAncestors(item);
}

void ADatabaseCtrl::UpdateAncestors(HTREEITEM item) {
  for (HTREEITEM parent = GetParentItem(item); parent; parent = GetParentItem(parent))
    SetCheck(parent, AllChildrenTicked(parent));
}

// Tells notes by depth alone: the root has no parent and type items hang directly on the root.
// Damaged notes fit this too, so SetTick rules them out beforehand.
bool ADatabaseCtrl::IsNoteItem(HTREEITEM item) const {
  const HTREEITEM parent = GetParentItem(item);
  return parent && parent != m_root;
}

bool ADatabaseCtrl::AllChildrenTicked(HTREEITEM item) const {
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
    // Damaged items have no say, so the root can be ticked while they are present. An item without
    // children counts as fully ticked.
    if (!GetCheck(child) && !IsDamagedItem(child)) return false;
  }
  return true;
}

void ADatabaseCtrl::NotifyParent() {
  CWnd* parent = GetParent();
  if (!parent) return;
  NMHDR header = {};
  header.hwndFrom = GetSafeHwnd();
  header.idFrom = GetDlgCtrlID();
  header.code = DESIGN_TREE_NOTE_TICKED;
  // SendMessage returns only after the parent has handled the notification, so its handler runs in
  // the middle of SetTick.
  parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void ADatabaseCtrl::ApplySelection(const DesignTypeSelection& selection) {
  // Clearing everything first makes the result depend on the selection alone and not on earlier
  // ticks.
  SetTick(m_root, false);
  for (HTREEITEM typeItem = GetChildItem(m_root); typeItem; typeItem = GetNextSiblingItem(typeItem)) {
    const DWORD_PTR type = GetItemData(typeItem);
    // A set type flag ticks all notes of the type, without a look at the single ids.
    if (type < DESIGN_TYPE_FLAG_COUNT && selection.typeFlags[type]) {
      SetTick(typeItem, true);
      continue;
    }
    if (selection.selectedIds.size() == 0) continue;
    for (HTREEITEM note = GetChildItem(typeItem); note; note = GetNextSiblingItem(note)) {
      const CKRVDIEntry* entry = EntryOf(GetItemData(note));
      // If the ids cover every note of a type, SetTick ends up ticking the type item as well.
      if (entry && selection.selectedIds.Contains(UnidOf(*entry))) SetTick(note, true);
    }
  }
}

void ADatabaseCtrl::ReadSelection(DesignTypeSelection* selection) {
  selection->SetDefaults();
  // A ticked root means everything, which the defaults alone stand for. Otherwise types without an
  // item in the tree keep their default flag.
  if (!m_root || GetCheck(m_root)) return;
  for (HTREEITEM typeItem = GetChildItem(m_root); typeItem; typeItem = GetNextSiblingItem(typeItem)) {
    const DWORD_PTR type = GetItemData(typeItem);
    if (type >= DESIGN_TYPE_FLAG_COUNT) continue;
    const uint8_t flag = GetCheck(typeItem) ? 1 : 0;
    // Agents and V3 macros share one flag: the later item read sets both.
    if (type == DESIGN_KIND_AGENT || type == DESIGN_KIND_V3_MACRO)
      selection->typeFlags[DESIGN_KIND_AGENT] = selection->typeFlags[DESIGN_KIND_V3_MACRO] = flag;
    else
      selection->typeFlags[type] = flag;
    for (HTREEITEM note = GetChildItem(typeItem); note; note = GetNextSiblingItem(note)) {
      const CKRVDIEntry* entry = EntryOf(GetItemData(note));
      // Unticked notes are passed on too, with a false state.
      if (entry) selection->SelectUnid(UnidOf(*entry), GetCheck(note));
    }
  }
}

void ADatabaseCtrl::OnLButtonDown(UINT flags, CPoint point) {
  // Needed here because the tick branch returns without the base class, which would otherwise see
  // to the focus.
  SetFocus();
  UINT hit = 0;
  const HTREEITEM item = HitTest(point, &hit);
  if (item && (hit & TVHT_ONITEMSTATEICON)) {
    // The base class must not see this click, or it could handle the tick a second time.
    SetTick(item, !GetCheck(item));
    return;
  }
  CTreeCtrl::OnLButtonDown(flags, point);
}

void ADatabaseCtrl::OnRButtonDown(UINT, CPoint) { SetFocus(); }

// The space bar on a damaged note or its heading does nothing: the tree's own handling
// would give the item a check box.
void ADatabaseCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Returning here also keeps the tree from sending the key notification that OnKeyDownNotify
  // answers.
  if (key == SPACE_KEY && IsDamagedItem(GetSelectedItem())) return;
  CTreeCtrl::OnKeyDown(key, repeat, flags);
}

void ADatabaseCtrl::OnKeyDownNotify(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(header);
  const HTREEITEM item = GetSelectedItem();
  if (key->wVKey != SPACE_KEY || !item) return;
  // Suppose the item is unticked: SetTick ticks it with its children and corrects the count and
  // ancestors, the item alone is then set back to unticked, and the tree's own toggle ends at
  // ticked. Without the step back, the toggle would undo the item's tick and leave the others
  // changed.
  const bool ticked = GetCheck(item);
  SetTick(item, !ticked);
  // The tree's own space handling, which follows, turns the item's tick over.
  SetCheck(item, ticked);
}
