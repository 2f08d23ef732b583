// The twin trees: items inserted as pairs are shown, expansion and scrolling mirrored in the
// twin, and the way down to an item kept across rebuilds.
#include "compare/trees/DIFFChildTree.h"

#include "compare/filters/FilterSet.h"
#include "compare/nodes/DIFFItemNodeData.h"
#include "compare/options/CompareOptions.h"
#include "compare/trees/TreeImages.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"

namespace {

bool IsMissing(const CDIFFNodeData& side) { return side.GetKind() == NODE_KIND_MISSING; }
// A pair whose two sides are both missing is not one-sided; it is handled like a pair with two
// payloads.
bool IsOneSided(const CDIFFNode& pair) { return IsMissing(*pair.m_left) != IsMissing(*pair.m_right); }
const CDIFFNodeData& PresentSide(const CDIFFNode& pair) { return IsMissing(*pair.m_left) ? *pair.m_right : *pair.m_left; }

// State image 0 shows nothing (a blank cell, all mask colour); 1 to 6 come from the state
// bitmap, black being the mask colour.
bool CreateStateImages(CImageList& images) {
  constexpr COLORREF mask = RGB(0, 0, 0);
  if (!images.Create(STATE_IMAGE_SIZE, STATE_IMAGE_SIZE, ILC_COLOR32 | ILC_MASK, STATE_IMAGE_COUNT, 0)) return false;
  // All-zero pixels are black, which is the mask colour, so the whole cell is transparent. It has
  // to be added before the state bitmap, because the order of adding fixes the image indexes. The
  // list keeps its own copies, so both bitmaps may go at return.
  const std::vector<uint32_t> blankPixels(STATE_IMAGE_SIZE * STATE_IMAGE_SIZE, 0);
  CBitmap blank, states;
  if (!blank.CreateBitmap(STATE_IMAGE_SIZE, STATE_IMAGE_SIZE, 1, 32, blankPixels.data()) || images.Add(&blank, mask) < 0)
    return false;
  return states.LoadBitmap(IDB_DIFF_STATE_IMAGES) && images.Add(&states, mask) >= 0;
}

// The payload whose filter key the Smart Filter takes: the left one unless it is missing.
CDIFFNodeData& FilterKeySide(const CDIFFNode& pair) { return IsMissing(*pair.m_left) ? *pair.m_right : *pair.m_left; }

// The longest item name the Smart Filter takes.
constexpr size_t FILTER_NAME_BYTES = 1024;

// One-sided with the present payload answering, or both payloads answering.
template <typename Ask>
bool PresentSidesAnswer(const CDIFFNode& pair, Ask ask) {
  // For a two-sided pair the right payload is asked only when the left one has agreed.
  return IsOneSided(pair) ? ask(PresentSide(pair)) : ask(*pair.m_left) && ask(*pair.m_right);
}

}  // namespace

// Empties an item so that the next expansion handled by OnItemExpanding finds no child and inserts
// them afresh from the pair tree. The first child is fetched anew on each round because deleting
// it ends its handle. A null item, as an empty tree gives for its root, is ignored.
void CollapseAndReset(CTreeCtrl& tree, HTREEITEM item) {
  if (!item) return;
  while (HTREEITEM child = tree.GetChildItem(item)) tree.DeleteItem(child);
  tree.Expand(item, TVE_COLLAPSE);
  tree.SetItemState(item, 0, TVIS_EXPANDED);
}

// Notifications are reflected, so each tree answers its own instead of leaving them to the parent
// window. Both merge commands share one handler, since the direction follows from which tree
// receives the command.
BEGIN_MESSAGE_MAP(CDIFFChildTree, CTreeCtrl)
  ON_NOTIFY_REFLECT(TVN_GETDISPINFOW, &CDIFFChildTree::OnGetDispInfo)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, &CDIFFChildTree::OnItemExpanding)
  ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, &CDIFFChildTree::OnSelChanged)
  ON_NOTIFY_REFLECT(TVN_GETINFOTIPW, &CDIFFChildTree::OnGetInfoTip)
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_VSCROLL, &CDIFFChildTree::OnVScrollMessage)
  ON_WM_RBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_GETDLGCODE, &CDIFFChildTree::OnGetDlgCode)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(ID_DIFF_DIFFERENCES, &CDIFFChildTree::OnDifferences)
  ON_COMMAND(ID_DIFF_COMPARE, &CDIFFChildTree::OnCompare)
  ON_COMMAND(ID_DIFF_MATCH, &CDIFFChildTree::OnMatch)
  ON_COMMAND(ID_DIFF_MERGE_TO_RIGHT, &CDIFFChildTree::OnMergeCaret)
  ON_COMMAND(ID_DIFF_MERGE_TO_LEFT, &CDIFFChildTree::OnMergeCaret)
  ON_COMMAND(ID_DIFF_ADD_TO_SMART_FILTER, &CDIFFChildTree::OnAddToSmartFilter)
  ON_COMMAND(ID_DIFF_WHATS_THIS, &CDIFFChildTree::OnWhatsThis)
END_MESSAGE_MAP()

CDIFFChildTree::CDIFFChildTree() : m_options(&GetCompareOptions()) {}

CDIFFChildTree::~CDIFFChildTree() = default;

// The session, twin and side are stored before the window exists, because filling the tree and the
// handlers of its notifications depend on them. A failed image list costs only the images;
// creation fails only when the control itself cannot be made.
BOOL CDIFFChildTree::Create(CWnd* parent, UINT id, CDIFFParentTree* session, CDIFFChildTree* twin, bool leftSide) {
  m_session = session;
  m_twin = twin;
  m_leftSide = leftSide;
  constexpr DWORD styles = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                           TVS_SHOWSELALWAYS;
  if (!CTreeCtrl::Create(WS_CHILD | styles, RECT{}, parent, id)) return FALSE;
  ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  if (m_kindImages.Create(IDB_DIFF_KIND_IMAGES, KIND_IMAGE_WIDTH, 0, RGB(0, 0, 0)))
    SetImageList(m_kindImages, TVSIL_NORMAL);
  if (CreateStateImages(m_stateImages)) SetImageList(m_stateImages, TVSIL_STATE);
  InsertChildren(TVI_ROOT);
  // Without this style the control does not ask for tip text, so OnGetInfoTip is not reached.
  if (m_session->m_helpOpenStatus == 0 && m_options->m_toolTips) ModifyStyle(0, TVS_INFOTIP);
  return TRUE;
}

// Relies on the item data of this tree being a pair pointer. A null item gives null, so callers
// can pass the result of a hit test or the selection straight in.
CDIFFNode* CDIFFChildTree::PairOf(HTREEITEM item) const {
  return item ? reinterpret_cast<CDIFFNode*>(GetItemData(item)) : nullptr;
}

// Walks the direct children of one node. Null and TVI_ROOT both mean the top level, whose pairs
// are inserted without asking whether the options show them; further down, a pair that is not
// shown gets no item.
void CDIFFChildTree::InsertChildren(HTREEITEM parent) {
  const bool atRoot = !parent || parent == TVI_ROOT;
  ATreeNode* node = atRoot ? m_session->Root() : PairOf(parent)->m_treeNode;
  for (ATreeNode* child = node->firstChild; child; child = child->next) {
    CDIFFNode* pair = PairOfNode(child);
    if (atRoot || pair->IsShown(*m_options)) pair->InsertSideItem(this, m_leftSide, atRoot ? TVI_ROOT : parent);
  }
}

void CDIFFChildTree::RefreshItemFilters() {
  // Pre-order over the whole pair tree.
  std::vector<ATreeNode*> pending{m_session->Root()->firstChild};
  // The sibling is pushed before the child, so the child comes off the stack first: A with child B
  // and sibling C is visited as A, B, C. Null links are pushed too and dropped when popped.
  // Payloads that are not items fail the cast and are skipped.
  while (!pending.empty()) {
    ATreeNode* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    pending.push_back(node->next);
    pending.push_back(node->firstChild);
    const CDIFFNode* pair = PairOfNode(node);
    for (CDIFFNodeData* side : {pair->m_left.get(), pair->m_right.get()})
      if (auto* item = dynamic_cast<CDIFFItemNodeData*>(side)) item->UpdateFilterFlag();
  }
}

// Tells the control whether to draw an expand button. The twin's side counts as well, so an item
// whose own side has no children can still be opened alongside its twin. Payloads that expand on
// insertion are judged by the nodes already built, others by what they report themselves.
void CDIFFChildTree::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
  *result = 0;
  if (!(info->item.mask & TVIF_CHILDREN)) return;
  const CDIFFNode* pair = reinterpret_cast<CDIFFNode*>(info->item.lParam);
  if (!pair) pair = PairOf(info->item.hItem);
  auto expandable = [pair](const CDIFFNodeData& side) {
    if (IsMissing(side)) return false;
    return side.ExpandsOnInsert() ? pair->m_treeNode->firstChild != nullptr : side.HasChildren();
  };
  info->item.cChildren = pair && (expandable(OwnSide(pair)) || expandable(pair->Side(!m_leftSide))) ? 1 : 0;
}

// Expands or collapses the twin along with this item, inserting children the first time they are
// needed. The expanded state doubles as the guard against endless mirroring: it is set ahead of
// the call to the twin, so a twin handler that runs finds this side already done and does not call
// back.
void CDIFFChildTree::OnItemExpanding(NMHDR* header, LRESULT* result) {
  const auto* notice = reinterpret_cast<NMTREEVIEWW*>(header);
  const HTREEITEM item = notice->itemNew.hItem;
  CDIFFNode* pair = PairOf(item);
  *result = 0;
  if (!pair) return;
  const HTREEITEM twinItem = pair->SideItem(!m_leftSide);
  auto twinExpanded = [&] { return twinItem && (m_twin->GetItemState(twinItem, TVIS_EXPANDED) & TVIS_EXPANDED); };
  if (notice->action & TVE_EXPAND) {
    // Here the handler does the expansion itself: it marks the item, inserts the children and
    // returns 1 to stop the control from expanding it again.
    if (!GetChildItem(item)) {
      SetItemState(item, TVIS_EXPANDED, TVIS_EXPANDED);
      m_session->SetNodeState(pair->m_treeNode, TVE_EXPAND);
      InsertChildren(item);
      *result = 1;
    }
    if (!twinExpanded()) {
      SetItemState(item, TVIS_EXPANDED, TVIS_EXPANDED);
      if (twinItem) m_twin->Expand(twinItem, TVE_EXPAND);
      // The mark was only for the twin to see. When the control is still to expand the item, it is
      // taken off again so that the control finds the item collapsed and does its work.
      if (*result == 0) SetItemState(item, 0, TVIS_EXPANDED);
    }
  } else if ((notice->action & TVE_COLLAPSE) && twinExpanded()) {
    // The same guard in reverse: the item looks collapsed while the twin collapses, then gets its
    // state back so that the control can carry out the real collapse.
    SetItemState(item, 0, TVIS_EXPANDED);
    m_twin->Expand(twinItem, TVE_COLLAPSE);
    SetItemState(item, TVIS_EXPANDED, TVIS_EXPANDED);
  }
  ScrollTwin();
}

void CDIFFChildTree::OnSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  ScrollTwin();
}

// Brings the twin's partner of the topmost visible item to the top of the twin. TVGN_FIRSTVISIBLE
// scrolls without moving the selection. If that item has no partner, the twin stays where it is.
void CDIFFChildTree::ScrollTwin() {
  const HTREEITEM first = GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
  const CDIFFNode* pair = PairOf(first);
  if (!pair || !m_twin) return;
  if (const HTREEITEM twinItem = pair->SideItem(!m_leftSide)) m_twin->Select(twinItem, TVGN_FIRSTVISIBLE);
}

BOOL CDIFFChildTree::OnMouseWheel(UINT, short, CPoint) {
  // The control must scroll first; otherwise ScrollTwin would read the old topmost item and the
  // twin would lag one step behind.
  Default();
  ScrollTwin();
  return TRUE;
}

LRESULT CDIFFChildTree::OnVScrollMessage(WPARAM, LPARAM) {
  const LRESULT result = Default();
  ScrollTwin();
  return result;
}

void CDIFFChildTree::OnRButtonDown(UINT, CPoint point) {
  const HTREEITEM item = HitTest(point);
  // A right click on the item already selected leaves the twin's selection alone. Match and
  // Compare need this, as they work on two independently chosen carets; a click on another item
  // moves both carets to the same pair.
  if (!item || GetSelectedItem() == item) return;
  SelectItem(item);
  const HTREEITEM twinItem = PairOf(item)->SideItem(!m_leftSide);
  if (twinItem && m_twin->GetSelectedItem() != twinItem) m_twin->SelectItem(twinItem);
  Invalidate();
}

// The control's default handling is not called, so a double click opens the pair without also
// toggling its expansion.
void CDIFFChildTree::OnLButtonDblClk(UINT, CPoint) { Activate(); }

void CDIFFChildTree::OnKeyDown(UINT ch, UINT, UINT) {
  if (ch == VK_RETURN)
    Activate();
  else
    Default();
}

// Enter opens the caret pair rather than pressing the dialog's default button.
LRESULT CDIFFChildTree::OnGetDlgCode(WPARAM virtualKey, LPARAM) {
  return Default() | (virtualKey == VK_RETURN ? DLGC_WANTALLKEYS : 0);
}

// Opening a note comparison takes precedence over showing details. A one-sided pair is judged by
// its present payload, while a two-sided pair needs the consent of both.
void CDIFFChildTree::Activate() {
  CDIFFNode* pair = PairOf(GetSelectedItem());
  if (!pair) return;
  if (PresentSidesAnswer(*pair, [](const CDIFFNodeData& side) { return side.OpensNoteCompare(); })) {
    pair->OpenNoteCompare(m_session);
    return;
  }
  if (PresentSidesAnswer(*pair, [](const CDIFFNodeData& side) { return side.HasDetails(); })) pair->OpenDetails(m_session);
}

// Must stay in step with MergePair, which picks the place for the merge. A one-sided note needs no
// parent check; other one-sided pairs need a parent with two sides of one kind. A record below an
// item that exists on one side only is refused, since the parent's kinds differ.
bool CDIFFChildTree::CanMergeCaret() const {
  const CDIFFNode* pair = PairOf(GetSelectedItem());
  if (!pair) return false;
  const uint32_t forbidden = m_leftSide ? SESSION_FLAG_NO_MERGE_RIGHT : SESSION_FLAG_NO_MERGE_LEFT;
  if (m_session->m_sessionFlags & forbidden) return false;
  if (!IsOneSided(*pair)) return OwnSide(pair).CanMerge();
  if (pair->m_left->GetKind() == NODE_KIND_NOTE || pair->m_right->GetKind() == NODE_KIND_NOTE) return true;
  const CDIFFNode* parent = pair->GetParentPair();
  if (!parent || parent->m_left->GetKind() != parent->m_right->GetKind()) return false;
  return pair->m_left->CanMerge() || pair->m_right->CanMerge();
}

// Tests the two pairs that OnMatch would create by swapping the right sides. With (item, missing)
// here and (missing, item) in the twin, the result would be (item, item) and (missing, missing),
// which is allowed. Two missing left sides, or two missing right sides, leave nothing to match on
// that side.
bool CDIFFChildTree::CanMatchCarets() const {
  const CDIFFNode* own = PairOf(GetSelectedItem());
  const CDIFFNode* other = m_twin ? m_twin->PairOf(m_twin->GetSelectedItem()) : nullptr;
  if (!own || !other) return false;
  // Neither pair may contain the other, since a swap would then tie a payload to its own ancestor
  // or descendant.
  if (IsAtOrBelow(other, own) || IsAtOrBelow(own, other)) return false;
  if (IsMissing(*own->m_left) && IsMissing(*other->m_left)) return false;
  if (IsMissing(*own->m_right) && IsMissing(*other->m_right)) return false;
  auto kindsAgree = [](const CDIFFNodeData& a, const CDIFFNodeData& b) {
    return IsMissing(a) || IsMissing(b) || a.GetKind() == b.GetKind();
  };
  if (!kindsAgree(*own->m_left, *other->m_right) || !kindsAgree(*other->m_left, *own->m_right)) return false;
  return own->m_left->CanMatch() && own->m_right->CanMatch() && other->m_left->CanMatch() &&
         other->m_right->CanMatch();
}

bool CDIFFChildTree::CanCompareCarets() const {
  const CDIFFNode* own = PairOf(GetSelectedItem());
  const CDIFFNode* other = m_twin ? m_twin->PairOf(m_twin->GetSelectedItem()) : nullptr;
  return own && other && OwnSide(own).HasDetails() && m_twin->OwnSide(other).HasDetails();
}

// Items and note information filter by name; records by their data type and signature,
// only for the data types whose records the filter set lists.
bool CDIFFChildTree::CanFilterCaret() const {
  const CDIFFNode* caret = PairOf(GetSelectedItem());
  if (!caret) return false;
  switch (OwnSide(caret).GetKind()) {
    case NODE_KIND_ITEM:
    case NODE_KIND_NOTE_INFO: return true;
    case NODE_KIND_RECORD: {
      // A record payload without `m_recordFilter` passes here because OnAddToSmartFilter filters
      // it by name instead.
      const CDIFFNodeData& key = FilterKeySide(*caret);
      return !key.m_recordFilter || GetFilterSet().RecordListFor(key.m_dataType) != nullptr;
    }
    default: return false;
  }
}

// Merging goes from this tree to its twin, so the command for the opposite direction is removed
// rather than greyed. Merge depends on the caret alone; the other commands also need an item under
// the pointer.
void CDIFFChildTree::PreparePairMenu(CMenu& popup, const CDIFFNode* clicked) const {
  auto enable = [&popup](UINT command, bool enabled) {
    popup.EnableMenuItem(command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  };
  CKRVString typePath;
  if (clicked) OwnSide(clicked).GetTypePath(typePath);
  enable(ID_DIFF_DIFFERENCES,
         clicked && PresentSidesAnswer(*clicked, [](const CDIFFNodeData& side) { return side.HasDetails(); }));
  enable(ID_DIFF_MATCH, clicked && CanMatchCarets());
  enable(ID_DIFF_COMPARE, clicked && CanCompareCarets());
  enable(ID_DIFF_ADD_TO_SMART_FILTER, clicked && CanFilterCaret());
  popup.DeleteMenu(m_leftSide ? ID_DIFF_MERGE_TO_LEFT : ID_DIFF_MERGE_TO_RIGHT, MF_BYCOMMAND);
  enable(m_leftSide ? ID_DIFF_MERGE_TO_RIGHT : ID_DIFF_MERGE_TO_LEFT, CanMergeCaret());
  enable(ID_DIFF_WHATS_THIS, clicked && typePath.GetLength() > 0);
}

void CDIFFChildTree::OnContextMenu(CWnd*, CPoint point) {
  // The hit test wants client coordinates and the popup wants screen coordinates, so both are
  // kept.
  CPoint client = point;
  ScreenToClient(&client);
  const CDIFFNode* clicked = PairOf(HitTest(client));
  CMenu menu;
  if (!menu.LoadMenu(IDM_DIFF_PAIR_CONTEXT)) return;
  CMenu* popup = menu.GetSubMenu(0);
  PreparePairMenu(*popup, clicked);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// Records the way from below the root to the item as sibling positions and keys, deepest step
// first. For the third child of the root's second child it stores position 2, then 1. Without an
// item it falls back to the selection, then to the root, which gives an empty path.
void CDIFFChildTree::SavePath(HTREEITEM item) {
  m_savedPath.clear();
  if (!item) item = GetSelectedItem();
  if (!item) item = GetRootItem();
  for (HTREEITEM parent = item ? GetParentItem(item) : nullptr; parent; item = parent, parent = GetParentItem(item)) {
    int32_t position = 0;
    for (HTREEITEM sibling = GetChildItem(parent); sibling && sibling != item; sibling = GetNextSiblingItem(sibling))
      ++position;
    CKRVString key;
    key.Copy(OwnSide(PairOf(item)).GetKey());
    m_savedPath.push_back({position, std::move(key)});
  }
}

void CDIFFChildTree::RestorePath() {
  HTREEITEM current = GetRootItem();
  if (!current) return;
  for (auto step = m_savedPath.rbegin(); step != m_savedPath.rend(); ++step) {
    // Expanding comes before asking for children, because they may not be inserted until then.
    // OnItemExpanding carries the expansion over to the twin as well.
    Expand(current, TVE_EXPAND);
    HTREEITEM child = GetChildItem(current);
    for (int32_t i = 0; child && i < step->position; ++i) child = GetNextSiblingItem(child);
    if (!child) continue;  // fewer children now: the next step starts from the same item
    const CKRVString& key = OwnSide(PairOf(child)).GetKey();
    // The position finds the child and the key confirms it. On a mismatch the walk stops, and the
    // last confirmed item gets the selection.
    if (CompareText(key.GetText(), key.GetLength(), step->key.GetText(), step->key.GetLength(), 3) != 0) break;
    Expand(child, TVE_EXPAND);
    current = child;
  }
  Expand(current, TVE_EXPAND);
  SelectItem(current);
}

void CDIFFChildTree::CollapseBothRoots() {
  CollapseAndReset(*this, GetRootItem());
  CollapseAndReset(*m_twin, m_twin->GetRootItem());
}

// The search begins with the caret itself and looks at this tree's side only, so an item whose own
// side is missing does not match that kind. Null is an accepted result: SavePath then uses the
// selection.
HTREEITEM CDIFFChildTree::CaretAncestorOfKind(std::initializer_list<int32_t> kinds) const {
  for (HTREEITEM item = GetSelectedItem(); item; item = GetParentItem(item)) {
    const int32_t kind = OwnSide(PairOf(item)).GetKind();
    for (int32_t wanted : kinds)
      if (kind == wanted) return item;
  }
  return nullptr;
}

// The order matters. The path is read while the old items and payloads still exist, the pairs are
// refreshed next, and the old items are then dropped so that restoring the path inserts new ones
// from the refreshed pairs.
void CDIFFChildTree::RebuildAround(CDIFFNode* pair, HTREEITEM anchor) {
  SavePath(anchor);
  m_session->RefreshPairs(pair, pair, LeftTree(), RightTree(), true);
  CollapseBothRoots();
  RestorePath();
}

void CDIFFChildTree::OnDifferences() {
  if (CDIFFNode* pair = PairOf(GetSelectedItem())) pair->OpenDetails(m_session);
}

void CDIFFChildTree::OnCompare() {
  // The left payload comes from the left tree's caret and the right one from the right tree's,
  // whichever tree received the command.
  CDIFFNode* left = LeftTree()->PairOf(LeftTree()->GetSelectedItem());
  CDIFFNode* right = RightTree()->PairOf(RightTree()->GetSelectedItem());
  if (left && right) m_session->OpenNotePairCompare(left, left->m_left.get(), right, right->m_right.get());
}

void CDIFFChildTree::OnMatch() {
  const HTREEITEM ownItem = GetSelectedItem();
  const HTREEITEM twinItem = m_twin->GetSelectedItem();
  CDIFFNode* own = PairOf(ownItem);
  CDIFFNode* other = m_twin->PairOf(twinItem);
  if (!own || !other) return;
  // Expanded items are emptied before the swap, because their children show the old pairing.
  if (GetItemState(ownItem, TVIS_EXPANDED) & TVIS_EXPANDED) CollapseAndReset(*this, ownItem);
  if (m_twin->GetItemState(twinItem, TVIS_EXPANDED) & TVIS_EXPANDED) CollapseAndReset(*m_twin, twinItem);
  std::swap(own->m_right, other->m_right);
  m_session->RefreshPairs(own, other, LeftTree(), RightTree(), false);
}

void CDIFFChildTree::OnMergeCaret() {
  CDIFFNode* pair = PairOf(GetSelectedItem());
  if (!pair) return;
  // A refused merge, MSG_NOTHING_MERGED included, is reported like any other failure and leaves
  // both trees and the session's merged mark unchanged.
  if (const KRVSTATUS status = MergePair(pair)) {
    char text[MESSAGE_TEXT_BUFFER] = {};
    LoadMessageText(status, text, sizeof(text));
    ReportMessage(HUI_LEVEL_ERROR, MSG_MERGE_FAILED, text);
    return;
  }
  RebuildAround(pair, CaretAncestorOfKind({NODE_KIND_DATABASE, NODE_KIND_NOTE, NODE_KIND_ITEM, NODE_KIND_RECORD_GROUP}));
  m_session->m_merged = 1;
}

void CDIFFChildTree::OnAddToSmartFilter() {
  CDIFFNode* pair = PairOf(GetSelectedItem());
  if (!pair) return;
  CDIFFNodeData& key = FilterKeySide(*pair);
  if (key.m_recordFilter) {
    ExcludeRecordFilter(GetFilterSet(), key.m_dataType, key.m_signature);
  } else {
    // The buffer starts zeroed, so a payload that supplies no name leaves it empty and no filter
    // is added.
    char name[FILTER_NAME_BYTES] = {};
    key.CopyName(name, sizeof name);
    if (name[0]) {
      GetFilterSet().SetItemFilter(CKRVString(name), true);
      for (CDIFFNodeData* side : {pair->m_left.get(), pair->m_right.get()})
        if (auto* item = dynamic_cast<CDIFFItemNodeData*>(side)) item->UpdateFilterFlag();
    }
  }
  // Filter flags are brought up to date before the rebuild, which inserts items again and asks for
  // each pair below the top level whether it is shown.
  RefreshItemFilters();
  RebuildAround(pair, CaretAncestorOfKind({NODE_KIND_NOTE, NODE_KIND_ITEM, NODE_KIND_RECORD_GROUP}));
}

namespace {

// The pair before `pair` (previous siblings, then the parent, then the first top-level pair)
// whose payload of `side` is present; null when there is none.
CDIFFNode* PreviousPresent(const CDIFFNode* pair, bool side) {
  for (const ATreeNode* node = pair->m_treeNode; node;) {
    // Having climbed to a parent, the search goes on through that parent's earlier siblings, so
    // the result may be an ancestor or one of its siblings. Callers that need a certain kind must
    // check it.
    const ATreeNode* previous = node->previous ? node->previous : node->parent;
    CDIFFNode* candidate = PairOfNode(previous);
    if (!candidate) break;
    if (!IsMissing(candidate->Side(side))) return candidate;
    node = previous;
  }
  return nullptr;
}

// Unlike PreviousPresent, this looks at later siblings only and does not climb.
CDIFFNode* NextPresent(const CDIFFNode* pair, bool side) {
  for (const ATreeNode* node = pair->m_treeNode->next; node; node = node->next)
    if (CDIFFNode* candidate = PairOfNode(node); !IsMissing(candidate->Side(side))) return candidate;
  return nullptr;
}

// Positions of a one-sided merge: below the target, after it, or before it.
enum : uint8_t { MERGE_BELOW = 0, MERGE_AFTER = 1, MERGE_BEFORE = 2 };

}  // namespace

KRVSTATUS CDIFFChildTree::MergePair(CDIFFNode* pair) {
  CDIFFNodeData& source = OwnSide(pair);
  CDIFFNodeData& target = pair->Side(!m_leftSide);
  const bool targetSide = !m_leftSide;
  // When this side is missing, merging means making the other side missing too, so the target is
  // deleted and the position is ignored. Otherwise the source is inserted at the given place.
  auto apply = [&](CDIFFNodeData* to, uint8_t position) {
    return IsMissing(source) ? target.DeleteOnThisSide(0) : source.MergeToOther(to, position);
  };
  if (!IsOneSided(*pair)) return source.MergeToOther(&target, MERGE_BELOW);
  // The kind is taken from the present side because the source may be the missing one.
  const int32_t kind = PresentSide(*pair).GetKind();
  if (kind == NODE_KIND_NOTE) return apply(&target, MERGE_BELOW);
  CDIFFNode* parent = pair->GetParentPair();
  if (kind == NODE_KIND_VIEW_COLUMN) {
    // Keeps the column order. If the target has A and C and the source's B lies between them, B
    // goes after A. For a first column the search climbs to something that is not a column, so the
    // next column is tried instead and the new one goes before it.
    if (CDIFFNode* before = PreviousPresent(pair, targetSide);
        before && before->Side(targetSide).GetKind() == NODE_KIND_VIEW_COLUMN)
      return apply(&before->Side(targetSide), MERGE_AFTER);
    if (CDIFFNode* after = NextPresent(pair, targetSide);
        after && after->Side(targetSide).GetKind() == NODE_KIND_VIEW_COLUMN)
      return apply(&after->Side(targetSide), MERGE_BEFORE);
    return apply(parent ? &parent->Side(targetSide) : &target, MERGE_BELOW);
  }
  // Anything else goes below a parent whose two sides are of one kind; else nothing is merged.
  if (!parent || IsMissing(*parent->m_left) || IsMissing(*parent->m_right) ||
      parent->m_left->GetKind() != parent->m_right->GetKind())
    return MSG_NOTHING_MERGED;
  if (kind == NODE_KIND_RECORD || kind == NODE_KIND_RECORD_GROUP) {
    // Records keep their sequence by following the nearest earlier pair present on the target
    // side. When no earlier sibling is present there, the search reaches the parent.
    CDIFFNode* before = PreviousPresent(pair, targetSide);
    return apply(before ? &before->Side(targetSide) : &parent->Side(targetSide), before ? MERGE_AFTER : MERGE_BELOW);
  }
  return apply(&parent->Side(targetSide), MERGE_BELOW);
}
