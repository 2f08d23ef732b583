// The selection of a pane: testing and counting it, the selection modes, dependencies and
// references, and the marks kept in the entries' flag words.
#include <algorithm>
#include <vector>

#include "afxwin.h"
#include "core/hostui/Reporting.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUIActionNode.h"
#include "engine/nodes/AUIGONode.h"
#include "holb/AHolbrineTree.h"
#include "rivov/rivov.h"

namespace {

// Whether a node decides a TestSelection, and its answer.
struct Decision {
  // False means the node has no say and the test goes on to the next one; answer counts only when
  // this is true.
  bool decides = false;
  bool answer = false;
};

// The checks run in order and the first that fits the node settles it. With HOLB_TEST_ELEMENT and
// HOLB_TEST_INHERITED, an element that is not inherited gives {true, false}, which ends the whole
// test with no, even if an inherited one follows.
Decision Decide(uint32_t flags, const AUINode& data) {
  const bool inherited = (flags & HOLB_TEST_INHERITED) != 0;
  if ((flags & HOLB_TEST_ELEMENT) && data.IsElement()) return {true, !inherited || data.IsInherited()};
  if ((flags & HOLB_TEST_HEADER) && data.IsHeader()) return {true, true};
  if ((flags & HOLB_TEST_ELEMENT_OR_DATABASE) && (data.IsElement() || data.IsDatabase()))
    return {true, !inherited || data.IsInherited()};
  if ((flags & HOLB_TEST_GROUP_OBJECT) && data.IsGroupObject()) return {true, true};
  if ((flags & HOLB_TEST_ACTION) && data.IsAction()) {
    const auto& action = static_cast<const AUIActionNode&>(data);
    // With neither flag set, every action passes; with both set, meeting one of them is enough. An
    // action that fails stays undecided and does not answer no.
    const uint32_t only = flags & (HOLB_TEST_LINKED_ACTION | HOLB_TEST_SHARED_ACTIONS_ACTION);
    const bool passes = !only || ((flags & HOLB_TEST_LINKED_ACTION) && action.IsLinked()) ||
                        ((flags & HOLB_TEST_SHARED_ACTIONS_ACTION) && action.InSharedActions());
    if (passes) return {true, true};
  }
  return {};
}

}  // namespace

// The result is a snapshot, so callers may change the selection while they loop over it; its
// pointers last only as long as the nodes do.
std::vector<ATreeNode*> AHolbrineTree::SelectedNodes() {
  std::vector<ATreeNode*> nodes;
  for (ATreeNode* node = NextNode(TVI_ROOT, ATREE_NEXT_SELECTED); node;
       node = NextNode(reinterpret_cast<HTREEITEM>(node), ATREE_NEXT_SELECTED))
    nodes.push_back(node);
  return nodes;
}

// A given node is tested alone, selected or not; null tests the selection. An empty selection
// gives false.
bool AHolbrineTree::TestSelection(uint32_t flags, ATreeNode* node) {
  const std::vector<ATreeNode*> nodes = node ? std::vector<ATreeNode*>{node} : SelectedNodes();
  const ATreeNode* last = nullptr;
  for (const ATreeNode* tested : nodes) {
    last = tested;
    const Decision decision = Decide(flags, *DataOf(tested));
    if (decision.decides) return decision.answer;
    // Reached when the first node decided nothing: several nodes count as a yes, while a single
    // one is left to the database test below.
    if (flags & HOLB_TEST_FIRST_ONLY) {
      if (nodes.size() > 1) return true;
      break;
    }
  }
  return (flags & HOLB_TEST_LAST_IS_DATABASE) && last && DataOf(last)->IsDatabase();
}

void AHolbrineTree::CountSelection(AUINodeCounts* counts, bool all) {
  *counts = AUINodeCounts();
  for (const ATreeNode* node : SelectedNodes()) DataOf(node)->CountInto(counts, all);
}

// On false the three outputs are left untouched, so a caller must check the result before using
// them.
bool AHolbrineTree::GetCaretSelection(CHOLBDatabase** database, CKRVNoteSet** collection, uint32_t* itemKind) {
  const int caret = CaretEntry();
  const AUINode* data = caret >= 0 ? DataOf(NodeAt(caret)) : nullptr;
  if (!data) return false;
  *database = data->GetDatabase();
  *collection = data->GetDatabase()->GetCollection();
  *itemKind = data->GetItemKind();
  return true;
}

// Only the select-all mode reaches the RebuildList at the end; dependencies and references leave
// through MarkByFlags, which rebuilds the list itself.
void AHolbrineTree::Select(int mode) {
  switch (mode) {
    case HOLB_SELECT_NONE:
      ClearSelection();
      return;
    case HOLB_SELECT_ALL: {
      CWaitCursor wait;
      // Pre-order from each node after its expansion, so the children it filled are reached.
      for (ATreeNode* node = NextNode(TVI_ROOT, ATREE_NEXT); node;
           node = NextNode(reinterpret_cast<HTREEITEM>(node), ATREE_NEXT)) {
        ExpandNode(node);
        node->item.state |= ATREE_STATE_SELECTED;
      }
      break;
    }
    case HOLB_SELECT_DEPENDENCIES:
      if (m_mainPane) {
        // The selection is written to the entries as marks, each collection extends the marks, and
        // the last MarkByFlags turns them back into a selection.
        MarkByFlags(true, false, HOLB_ENTRY_MARKED);
        for (const auto& database : m_databases) {
          CKRVNoteSet* collection = database->GetCollection();
          if (!collection) continue;
          if (KRVSTATUS status = collection->SelectReferencedEntries()) {
            ReportStatus(HUI_LEVEL_ERROR, status);
            // This leaves the database loop, not the switch, so marks set before the failure still
            // become the selection.
            break;
          }
        }
      } else {
        SelectEditorDependencies();
        MarkByFlags(false, true, HOLB_ENTRY_DEPENDENCY);
      }
      MarkByFlags(false, true, HOLB_ENTRY_MARKED);
      return;
    case HOLB_SELECT_REFERENCES:
      if (m_mainPane) {
        MarkByFlags(true, false, HOLB_ENTRY_MARKED);
        for (const auto& database : m_databases) MarkReferencingElements(*database);
      }
      MarkByFlags(false, true, HOLB_ENTRY_MARKED);
      return;
    default:
      return;
  }
  RebuildList();
}

// Starts from the caret's node instead of the selection and stays within that node's database. The
// result is left in HOLB_ENTRY_DEPENDENCY, while HOLB_ENTRY_MARKED ends as it was.
void AHolbrineTree::SelectEditorDependencies() {
  const int caret = CaretEntry();
  const AUINode* data = caret >= 0 ? DataOf(NodeAt(caret)) : nullptr;
  CKRVNoteSet* collection = data ? data->GetDatabase()->GetCollection() : nullptr;
  if (!collection) return;
  // The walk runs on its own selection bit: the members' marks are kept aside meanwhile.
  std::vector<bool> members;
  for (CKRVNoteSetNode& entry : collection->GetEntries()) {
    uint32_t& bits = entry.entry->SelectionBits;
    members.push_back(bits & HOLB_ENTRY_MARKED);
    // Both bits go: old marks would add starting points to the walk, and old dependency bits would
    // mix with the new result.
    bits &= ~(HOLB_ENTRY_MARKED | HOLB_ENTRY_DEPENDENCY);
  }
  // When the caret is on something other than an element, the walk starts with nothing marked.
  if (data->IsElement()) data->GetElement()->entry->SelectionBits |= HOLB_ENTRY_MARKED;
  if (KRVSTATUS status = collection->SelectReferencedEntries()) ReportStatus(HUI_LEVEL_ERROR, status);
  // Saved marks are matched to entries by position, so both loops must see the same entries in the
  // same order. This runs after a failed walk too, since the marks must be put back.
  auto member = members.begin();
  for (CKRVNoteSetNode& entry : collection->GetEntries()) {
    uint32_t& bits = entry.entry->SelectionBits;
    // The walk's mark has to be copied before the next line overwrites it. An entry reached but
    // not marked before ends with the dependency bit alone; one marked before but not reached ends
    // with its mark alone.
    if (bits & HOLB_ENTRY_MARKED) bits |= HOLB_ENTRY_DEPENDENCY;
    bits = (bits & ~HOLB_ENTRY_MARKED) | (*member++ ? HOLB_ENTRY_MARKED : 0);
  }
}

// Ids are gathered in one pass and marked in a second, so entries marked here are not followed in
// turn. If X is marked, Y refers to X and Z refers to Y, only Y is added; marking during the first
// pass would make Z depend on the entry order.
void AHolbrineTree::MarkReferencingElements(CHOLBDatabase& database) {
  CKRVNoteSet* collection = database.GetCollection();
  if (!collection) return;
  std::vector<NOTEID> referring;
  for (const CKRVNoteSetNode& entry : collection->GetEntries()) {
    if (!(entry.entry->SelectionBits & HOLB_ENTRY_MARKED)) continue;
    std::vector<NOTEID> ids;
    if (KRVSTATUS status = database.CollectReferencingIds(entry, &ids)) ReportStatus(HUI_LEVEL_ERROR, status);
    referring.insert(referring.end(), ids.begin(), ids.end());
  }
  // Repeated ids do no harm, as the bit is just set again, and ids not found in the collection are
  // passed over.
  for (NOTEID id : referring)
    if (CKRVNoteSetNode* entry = collection->FindById(id)) entry->entry->SelectionBits |= HOLB_ENTRY_MARKED;
}

// Selected elements take precedence: group objects are looked at only when no element was counted.
void AHolbrineTree::SelectDependencies() {
  AUINodeCounts counts;
  CountSelection(&counts, false);
  if (counts.elements) {
    CWaitCursor wait;
    BeginLogSection(MSG_HOLB_SELECTING_DEPENDENCIES);
    Select(HOLB_SELECT_DEPENDENCIES);
    LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
    return;
  }
  if (!counts.groupObjects) return;
  std::vector<CKRVString> missing;
  MarkSelectedGroupObjects(HOLB_ENTRY_MARKED, &missing);
  if (!missing.empty()) {
    CKRVString list;
    // Each missing member gives two strings, its id text and its label, so it takes two lines in
    // the message.
    for (const CKRVString& text : missing) {
      list.Append(text);
      list.Append(CKRVString("\r\n"));
    }
    LogMessage(HUI_LEVEL_ERROR, MSG_HOLB_MEMBERS_NOT_FOUND, list.GetText());
  }
  // Only elements are selected from marks, so the group objects themselves drop out of the
  // selection.
  MarkByFlags(false, true, HOLB_ENTRY_MARKED);
}

void AHolbrineTree::SelectReferences() {
  // Taken before Select replaces the selection, so front() below is still the node the user had
  // selected first.
  const std::vector<ATreeNode*> selected = SelectedNodes();
  if (selected.empty()) return;
  CWaitCursor wait;
  BeginLogSection(MSG_HOLB_SELECTING_REFERENCES);
  AUINodeCounts counts;
  CountSelection(&counts, false);
  if (counts.elements) Select(HOLB_SELECT_REFERENCES);
  auto* first = static_cast<AUIActionNode*>(DataOf(selected.front()));
  // Only the first selected node is followed, and IsAction is asked before InSharedActions.
  if (counts.actions && first->IsAction() && first->InSharedActions()) SelectActionReferrers(*first);
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
}

// If the referrers cannot be read, the selection stays as it was. Otherwise it becomes the linked
// actions of the same database that carry the same shareId and whose element is among the
// referrers.
void AHolbrineTree::SelectActionReferrers(AUIActionNode& shared) {
  std::vector<NOTEID> referrers;
  if (shared.GetReferrers(&referrers) != NOERROR) return;
  const uint32_t shareId = shared.GetFields().shareId;
  CHOLBDatabase* database = shared.GetDatabase();
  ClearSelection();
  // Nodes are collected first, which keeps the expanding of ancestors out of the ForEachNode walk.
  std::vector<ATreeNode*> found;
  ForEachNode([&](ATreeNode* node) {
    const AUINode* data = DataOf(node);
    if (!data->IsAction() || data->GetDatabase() != database) return;
    const auto* action = static_cast<const AUIActionNode*>(data);
    if (action->IsLinked() && action->GetFields().shareId == shareId &&
        std::find(referrers.begin(), referrers.end(), action->GetElement()->entry->NoteId) != referrers.end())
      found.push_back(node);
  });
  for (ATreeNode* node : found) {
    node->item.state |= ATREE_STATE_SELECTED;
    ExpandAncestors(node);
  }
  RebuildList();
}

// Adds the caret's node and everything below it to the selection without clearing what was
// selected before.
void AHolbrineTree::SelectCaretSubtree() {
  const int caret = CaretEntry();
  ATreeNode* top = caret >= 0 ? NodeAt(caret) : nullptr;
  if (!top) return;
  // Expansion can fill in children, so it has to come before firstChild is read.
  ExpandNode(top);
  top->item.state |= ATREE_STATE_SELECTED;
  // The walk starts at the first child because it follows next pointers; starting at top would run
  // on into its siblings.
  std::vector<ATreeNode*> pending{top->firstChild};
  while (!pending.empty()) {
    ATreeNode* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    ExpandNode(node);
    node->item.state |= ATREE_STATE_SELECTED;
    // The sibling is pushed before the child, so the child is popped first and the order is
    // pre-order. Null pointers are pushed as well and skipped above.
    pending.push_back(node->next);
    pending.push_back(node->firstChild);
  }
  RebuildList();
}

// Each database is listed once, in the order of its first selected node.
void AHolbrineTree::CollectSelectedDatabases(std::vector<CHOLBDatabase*>* databases, bool mark) {
  databases->clear();
  // Old marks are cleared in all the pane's databases, not just the selected ones, so the marks
  // set below match the selection.
  if (mark) ClearEntryFlags(HOLB_ENTRY_MARKED);
  for (const ATreeNode* node : SelectedNodes()) {
    AUINode* data = DataOf(node);
    if (std::find(databases->begin(), databases->end(), data->GetDatabase()) == databases->end())
      databases->push_back(data->GetDatabase());
    if (mark) data->SetEntryFlags(HOLB_ENTRY_MARKED, HOLB_ENTRY_MARKED);
  }
}

// Works in two directions: the selection into entry flags, or entry flags into the selection.
// onlyElements matters only for the first; the second takes elements alone whatever it says.
void AHolbrineTree::MarkByFlags(bool toEntries, bool onlyElements, uint32_t bits) {
  if (toEntries) {
    for (const auto& database : m_databases)
      if (CKRVNoteSet* collection = database->GetCollection())
        for (CKRVNoteSetNode& entry : collection->GetEntries()) entry.entry->SelectionBits &= ~bits;
    for (const ATreeNode* node : SelectedNodes())
      if (!onlyElements || DataOf(node)->IsElement()) DataOf(node)->SetEntryFlags(bits, bits);
  } else {
    ClearSelection();
    std::vector<ATreeNode*> marked;
    ForEachNode([&](ATreeNode* node) {
      // All the bits asked for must be set: with two bits given, an entry holding one of them is
      // not selected.
      if (DataOf(node)->IsElement() && (DataOf(node)->GetEntryFlags() & bits) == bits) marked.push_back(node);
    });
    for (ATreeNode* node : marked) {
      node->item.state |= ATREE_STATE_SELECTED;
      ExpandAncestors(node);
    }
  }
  RebuildList();
}

// HOLB_ENTRY_COPIED is cleared along with whatever bits the caller names.
void AHolbrineTree::ClearEntryFlags(uint32_t bits) {
  for (const auto& database : m_databases)
    if (CKRVNoteSet* collection = database->GetCollection())
      for (CKRVNoteSetNode& entry : collection->GetEntries())
        entry.entry->SelectionBits &= ~(bits | HOLB_ENTRY_COPIED);
}
