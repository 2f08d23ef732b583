// Filling a database's node with its design elements, the elements' actions, sorting the
// children and finding nodes.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "afxwin.h"
#include "core/hostui/Reporting.h"
#include "core/string/LmbcsText.h"
#include "engine/actions/ActionBarItem.h"
#include "engine/history/HolbHistory.h"
#include "engine/nodes/AUIActionNode.h"
#include "engine/nodes/AUIHeaderNode.h"
#include "engine/options/HolbrineOptions.h"
#include "holb/AHolbrineTree.h"
#include "rivov/rivov.h"

namespace {

// Kinds never listed, and the kinds whose elements list their actions.
constexpr DesignElementKind UNLISTED_KINDS[] = {DESIGN_KIND_DESIGN_NOTE, DESIGN_KIND_DOCUMENT};
constexpr DesignElementKind KINDS_WITH_ACTIONS[] = {DESIGN_KIND_FORM,   DESIGN_KIND_SUBFORM, DESIGN_KIND_VIEW,
                                                    DESIGN_KIND_FOLDER, DESIGN_KIND_PAGE,    DESIGN_KIND_SHARED_ACTIONS};
// Action types of system commands, listed only with the option.
constexpr uint16_t SYSTEM_ACTION_TYPES[] = {4, 5};
// The classes of the kinds above.
constexpr uint16_t ACTION_BAR_CLASSES = NOTE_CLASS_FORM | NOTE_CLASS_VIEW;

template <typename List, typename Value>
bool Contains(const List& list, Value value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// A child and what it sorts by, read once: its item kind, and the display text of an
// element or database, the number of an action or the kind of a header.
struct SortKey {
  ATreeNode* node;
  uint32_t itemKind;
  size_t number;
  CKRVString text;
};

SortKey SortKeyOf(ATreeNode* node, const AUINode& data) {
  SortKey key{node, data.GetItemKind(), 0, CKRVString()};
  if (data.IsAction()) key.number = static_cast<const AUIActionNode&>(data).GetNumber();
  else if (data.IsHeader()) key.number = static_cast<size_t>(data.GetKind());
  else if (key.itemKind == AUI_ITEM_ELEMENT) data.GetText(&key.text, AUI_TEXT_TITLE_ONLY);
  return key;
}

// Where a letter or digit sorts: digits first, then letters whatever their case; -1 for
// any other character.
int AlphanumericWeight(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = AsciiLower(c);
  return lower >= 'a' && lower <= 'z' ? 10 + (lower - 'a') : -1;
}

// Titles in collating order. Two titles of printable ASCII (most are) whose first
// difference is two letters or digits of different weight are ordered there, as the
// collation would order them, without the platform: what precedes is the same and weighs
// the same, and the first different weight decides. Any other pair goes to the platform.
int CompareTitles(const CKRVString& a, const CKRVString& b) {
  const auto lengthA = static_cast<uint32_t>(a.GetLength()), lengthB = static_cast<uint32_t>(b.GetLength());
  if (IsPrintableAscii(a.GetText(), lengthA) && IsPrintableAscii(b.GetText(), lengthB)) {
    const auto [atA, atB] = std::mismatch(a.GetText(), a.GetText() + lengthA, b.GetText(), b.GetText() + lengthB);
    if (atA != a.GetText() + lengthA && atB != b.GetText() + lengthB) {
      const int weightA = AlphanumericWeight(*atA), weightB = AlphanumericWeight(*atB);
      if (weightA >= 0 && weightB >= 0 && weightA != weightB) return weightA < weightB ? -1 : 1;
    }
  }
  return CompareText(a.GetText(), lengthA, b.GetText(), lengthB, 0);
}

// Nodes of different item kinds compare equal.
int CompareNodes(const SortKey& a, const SortKey& b) {
  if (a.itemKind != b.itemKind) return 0;
  if (a.itemKind == AUI_ITEM_ELEMENT) return CompareTitles(a.text, b.text);
  if (a.itemKind == AUI_ITEM_ACTION || a.itemKind == AUI_ITEM_HEADER) return a.number < b.number ? -1 : a.number > b.number;
  return 0;
}

// The notes holding an action bar, found by one search, which reads notes a chunk at a
// time, instead of one open of every element whose kind can hold one. False when the
// search failed.
bool FindActionBars(DBHANDLE database, std::unordered_set<NOTEID>* found) {
  const std::string selection =
      std::string("@IsAvailable(") + ACTION_BAR_ITEM + ") | @IsAvailable(" + ACTION_BAR_ITEM_V5 + ")";
  CINAPMemoryHandle formula;
  uint16_t length = 0;
  if (FormulaCompile(selection.c_str(), static_cast<uint16_t>(selection.size()), nullptr, 0, &formula.handle, &length,
                     nullptr, nullptr, nullptr) != NOERROR)
    return false;
  formula.owns = true;
  const auto take = [](void* out, const SEARCH_MATCH* match, const void*) -> STATUS {
    if (match->MatchFlags & SEARCH_MATCH_SELECTED) static_cast<std::unordered_set<NOTEID>*>(out)->insert(match->ID);
    return NOERROR;
  };
  return DbSearch(database, formula.handle, nullptr, 0, ACTION_BAR_CLASSES, nullptr, take, found, nullptr) == NOERROR;
}

}  // namespace

BOOL AHolbrineTree::OnItemExpanding(UINT action, TVITEMW* item) {
  auto* node = reinterpret_cast<ATreeNode*>(item->hItem);
  if ((action & 0xFF) == TVE_EXPAND && !(node->item.state & ATREE_STATE_CHILDREN_LOADED)) FillDatabaseNode(node);
  return FALSE;
}

void AHolbrineTree::FillDatabaseNode(ATreeNode* node) {
  CWaitCursor wait;
  CHOLBDatabase* database = DataOf(node)->GetDatabase();
  KRVSTATUS status = NOERROR;
  if (CKRVNoteSet* collection = database->GetCollection(&status)) {
    std::unordered_set<NOTEID> actionBars;
    if (FindActionBars(database->GetHandle(), &actionBars)) m_fillActionBars = &actionBars;
    for (CKRVNoteSetNode& entry : collection->GetEntries()) FillElementNode(database, &entry);
    m_fillActionBars = nullptr;
  } else {
    ReportStatus(HUI_LEVEL_ERROR, status);
  }
  node->item.state |= ATREE_STATE_CHILDREN_LOADED;
  SortDatabaseNode(node);
}

void AHolbrineTree::FillElementNode(CHOLBDatabase* database, CKRVNoteSetNode* entry) {
  if (!entry) {
    AddNode(nullptr, std::make_unique<AUINode>(database, AUI_ITEM_ELEMENT), 0);
    return;
  }
  const DesignElementKind kind = entry->entry->Kind;
  if (Contains(UNLISTED_KINDS, kind) || (entry->entry->SelectionBits & HOLB_ENTRY_DELETED)) return;
  if (kind == DESIGN_KIND_PROFILE_DOCUMENT && !m_showProfileDocuments) return;
  if (kind == DESIGN_KIND_DATABASE_ICON) {
    if (!m_mainPane) return;
    if (database->GroupObjectCount() > 0) FillGroupObjects(database, nullptr);
  }
  if (GetFilter() && !(entry->entry->SelectionBits & HOLB_ENTRY_MATCH)) return;
  ATreeNode* header = FindKindHeader(database, kind);
  if (!header) {
    if (kind == DESIGN_KIND_SHARED_ACTIONS && m_hideSharedActions) return;
    header = AddNode(FindDatabaseNode(database), std::make_unique<AUIHeaderNode>(database, kind),
                     ATREE_STATE_CHILDREN_LOADED);
  }
  ATreeNode* node = AddNode(header, std::make_unique<AUINode>(database, AUI_ITEM_ELEMENT, entry),
                            ATREE_STATE_CHILDREN_LOADED);
  if (ListsActions(kind)) AddActionNodes(node);
}

bool AHolbrineTree::ListsActions(DesignElementKind kind) { return Contains(KINDS_WITH_ACTIONS, kind); }

void AHolbrineTree::AddActionNodes(ATreeNode* node) {
  RemoveChildren(node);
  node->item.state |= ATREE_STATE_CHILDREN_LOADED;
  AUINode* element = DataOf(node);
  if (m_fillActionBars && !m_fillActionBars->count(element->GetElement()->entry->NoteId)) return;
  std::vector<std::unique_ptr<AUIActionNode>> actions;
  // An element without an action bar has no actions to list.
  if (AUIActionNode::List(element->GetDatabase(), element->GetElement(), &actions) != NOERROR) return;
  const bool showSystem = HolbrineOptions::Get().showSystemActions;
  for (auto& action : actions)
    if (showSystem || !Contains(SYSTEM_ACTION_TYPES, action->GetFields().type))
      AddNode(node, std::move(action), ATREE_STATE_CHILDREN_LOADED);
}

void AHolbrineTree::RemoveChildren(ATreeNode* node) {
  if (!node) node = Root();
  while (node->firstChild) DeleteNode(reinterpret_cast<HTREEITEM>(node->firstChild));
  if (node != Root()) node->item.state &= ~ATREE_STATE_CHILDREN_LOADED;
}

void AHolbrineTree::SortChildren(ATreeNode* node) {
  std::vector<SortKey> children;
  for (ATreeNode* child = node->firstChild; child; child = child->next) children.push_back(SortKeyOf(child, *DataOf(child)));
  if (children.size() < 2) return;
  std::stable_sort(children.begin(), children.end(),
                   [](const SortKey& a, const SortKey& b) { return CompareNodes(a, b) < 0; });
  ATreeNode* previous = nullptr;
  for (const SortKey& child : children) {
    child.node->previous = previous;
    child.node->next = nullptr;
    if (previous) previous->next = child.node;
    previous = child.node;
  }
  node->firstChild = children.front().node;
  node->lastChild = children.back().node;
}

void AHolbrineTree::SortDatabaseNode(ATreeNode* node) {
  SortChildren(node);
  for (ATreeNode* header = node->firstChild; header; header = header->next) SortChildren(header);
  RefreshNodeItems(nullptr);
}

ATreeNode* AHolbrineTree::FindDatabaseNode(const CHOLBDatabase* database) {
  for (ATreeNode* node = Root()->firstChild; node; node = node->next)
    if (DataOf(node)->GetDatabase() == database) return node;
  return nullptr;
}

ATreeNode* AHolbrineTree::FindKindHeader(const CHOLBDatabase* database, DesignElementKind kind) {
  ATreeNode* databaseNode = FindDatabaseNode(database);
  for (ATreeNode* node = databaseNode ? databaseNode->firstChild : nullptr; node; node = node->next)
    if (DataOf(node)->IsHeader() && DataOf(node)->GetKind() == kind) return node;
  return nullptr;
}

ATreeNode* AHolbrineTree::FindNodeByElement(const CKRVNoteSetNode* entry) {
  ATreeNode* found = nullptr;
  ForEachNode([&](ATreeNode* node) {
    if (!found && DataOf(node)->IsElement() && DataOf(node)->GetElement() == entry) found = node;
  });
  return found;
}

ATreeNode* AHolbrineTree::FindNodeByData(const AUINode* data) {
  ATreeNode* found = nullptr;
  ForEachNode([&](ATreeNode* node) {
    if (!found && DataOf(node) == data) found = node;
  });
  return found;
}

void AHolbrineTree::ExpandAncestors(ATreeNode* node) {
  std::vector<ATreeNode*> ancestors;
  for (ATreeNode* parent = node->parent; parent && parent != Root(); parent = parent->parent) ancestors.push_back(parent);
  for (auto at = ancestors.rbegin(); at != ancestors.rend(); ++at)
    if (!(*at)->IsExpanded()) SetNodeState(*at, TVE_EXPAND);
}

void AHolbrineTree::ExpandNode(ATreeNode* node) {
  if (!node->IsExpanded() && NodeHasChildren(node)) SetNodeState(node, TVE_EXPAND);
}

void AHolbrineTree::RebuildList() { RefreshNodeItems(nullptr); }

void AHolbrineTree::SetFilter(const void*) {}
