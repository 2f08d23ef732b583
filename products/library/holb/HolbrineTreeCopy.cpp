// Copying a pane's selection into another pane, bringing the nodes back in line with the
// databases, and unlinking inheritance.
#include <algorithm>
#include <vector>

#include "core/hostui/Reporting.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageText.h"
#include "engine/groups/GroupObjectMember.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUIGONode.h"
#include "holb/AHolbrineTree.h"
#include "holb/HolbPaneOwner.h"
#include "rivov/rivov.h"

namespace {

// The elements a selection places into one target: elements, and the members of group
// objects.
size_t ElementsPlaced(const std::vector<ATreeNode*>& selected) {
  size_t count = 0;
  for (const ATreeNode* node : selected) {
    const AUINode* data = AHolbrineTree::DataOf(node);
    if (data->IsElement()) {
      ++count;
    } else if (data->IsGroupObject()) {
      // The list opens with GROUP_OBJECT_FIRST_MEMBER entries that are not members, and each
      // member then takes GROUP_OBJECT_MEMBER_ENTRIES entries, so the division turns entries into
      // members.
      const size_t entries = static_cast<const AUIGONode*>(data)->GetList().size();
      count += (entries - GROUP_OBJECT_FIRST_MEMBER) / GROUP_OBJECT_MEMBER_ENTRIES;
    }
  }
  return count;
}

}  // namespace

// Copies each selected node into each target, with one options record for the whole run, so that
// an answer given to one clash still holds for later pairs. A failed copy is logged and the run
// goes on; only a cancel ends it early.
void AHolbrineTree::CopyElementsTo(AHolbrineTree& target, bool inherit, bool withDependencies) {
  if (!m_owner) return;
  CopyOptions options;
  m_owner->PrepareCopyOptions(&options, static_cast<uint16_t>(COPY_REPORT | (withDependencies ? COPY_DEPENDENCIES : 0) |
                                                              (inherit ? COPY_INHERIT : 0)));
  options.clashChoice = 0;
  std::vector<AUINode*> targets;
  // A drop target takes precedence over the target pane's selection, which counts only when
  // nothing was dropped on a node.
  if (target.m_dropTarget) {
    target.m_dropTarget->item.state |= ATREE_STATE_SELECTED;
    targets.push_back(DataOf(target.m_dropTarget));
  } else {
    for (const ATreeNode* node : target.SelectedNodes())
      if (std::find(targets.begin(), targets.end(), DataOf(node)) == targets.end()) targets.push_back(DataOf(node));
  }
  // The same list is counted and then copied. One element into one target gives 1 and leaves
  // severalElements false; one element into two targets, or a group object of two members into
  // one, gives 2 and sets it.
  const std::vector<ATreeNode*> selected = SelectedNodes();
  // A clash can then be skipped, or its answer applied to the rest.
  options.severalElements = ElementsPlaced(selected) * targets.size() > 1;
  BeginLogSection(MSG_HOLB_COPYING);
  for (const ATreeNode* node : selected) {
    AUINode* source = DataOf(node);
    for (AUINode* into : targets) {
      // A cancel chosen during one copy is seen here before the next target, and again after this
      // loop to leave the outer one.
      if (options.clashChoice & CLASH_CANCEL) break;
      LogMessage(HUI_LEVEL_INFO, MSG_HOLB_COPY_TO, into->GetDatabase()->GetTitle().GetText());
      if (KRVSTATUS status = source->CopyTo(*into, options)) {
        CKRVString text;
        LoadMessageString(status, &text);
        // A status with the reported bit has already been shown to the user, so it is not logged
        // twice.
        if (!(status & STATUS_REPORTED_BIT)) m_owner->LogLine(HUI_LEVEL_ERROR, text);
      } else {
        // Recorded straight after the copy, while the copied bits still speak of this target
        // alone.
        RecordCopies(*source, options, *into->GetDatabase());
      }
      // Dependencies copied along are copied again into the next target.
      ClearEntryFlags(0);
    }
    if (options.clashChoice & CLASH_CANCEL) break;
  }
  ClearEntryFlags(HOLB_ENTRY_MARKED);
  // The drop target serves one run; left set, it would override the selection in the next one.
  target.m_dropTarget = nullptr;
  // Resync can delete nodes and their data, so it has to wait until the loops are done with the
  // pointers in the two lists.
  if (KRVSTATUS status = target.Resync()) ReportStatus(HUI_LEVEL_ERROR, status);
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
}

// Writes a history document for each copied entry: the members of a group object under their group
// names, or the single element under an empty name. Other nodes record nothing. It needs m_owner,
// which CopyElementsTo has checked.
void AHolbrineTree::RecordCopies(const AUINode& source, const CopyOptions& options, CHOLBDatabase& target) {
  // Only what was copied is recorded: a skipped or cancelled element has no copied bit.
  auto record = [&](CKRVNoteSetNode* entry, const CKRVString& groupName) {
    if (!(entry->entry->SelectionBits & HOLB_ENTRY_COPIED)) return;
    m_owner->GetHistory().WriteCopyDocument({source.GetDatabase(), entry, groupName, false}, target);
    // Cleared once written, so that the same copy is not recorded again for a later target.
    entry->entry->SelectionBits &= ~HOLB_ENTRY_COPIED;
  };
  if (source.IsGroupObject()) {
    for (const auto& [member, name] : options.groupNames) record(const_cast<CKRVNoteSetNode*>(member), name);
  } else if (source.IsElement()) {
    record(source.GetElement(), CKRVString());
  }
}

// Reads an element again and rebuilds its action nodes; other nodes are left alone with NOERROR.
// The bits in mask are set to value only when the reload succeeded, which is how Resync learns
// which entries have a live node.
KRVSTATUS AHolbrineTree::ReloadNode(ATreeNode* node, uint32_t value, uint32_t mask) {
  AUINode* data = DataOf(node);
  if (!data->IsElement()) return NOERROR;
  if (KRVSTATUS status = data->Reload()) {
    // The status is compared without its flag bits. A deleted note is no error to report: its
    // entry is marked, and Resync removes the node later.
    if ((status & STATUS_CODE_BITS) == STATUS_NOTE_DELETED) {
      data->GetElement()->entry->SelectionBits |= HOLB_ENTRY_DELETED;
      return STATUS_NOTE_DELETED;
    }
    ReportStatus(HUI_LEVEL_ERROR, status);
    return status;
  }
  if (mask) data->SetEntryFlags(value, mask);
  if (node->IsExpanded()) RemoveChildren(node);
  // RemoveChildren clears this bit. Without it the next expansion would make OnItemExpanding treat
  // the element as an unfilled database.
  node->item.state |= ATREE_STATE_CHILDREN_LOADED;
  if (ListsActions(data->GetKind())) AddActionNodes(node);
  return NOERROR;
}

namespace {

// Classes of the design notes a collection lists.
constexpr uint16_t DESIGN_NOTE_CLASSES = NOTE_CLASS_FORM | NOTE_CLASS_VIEW | NOTE_CLASS_ICON | NOTE_CLASS_DESIGN |
                                         NOTE_CLASS_HELP | NOTE_CLASS_FILTER | NOTE_CLASS_FIELD |
                                         NOTE_CLASS_REPLFORMULA;
// Search matches of deleted notes carry this bit in their id.
constexpr NOTEID DELETED_MATCH = 0x80000000u;

}  // namespace

// Adds the design notes that the collection does not know yet. The search passes no start time, so
// it covers the whole database, and the callback only gathers ids; notes are opened after the
// search has ended.
void AHolbrineTree::AddNewElements(CHOLBDatabase& database) {
  CKRVNoteSet* collection = database.GetCollection();
  if (!collection) return;
  std::vector<NOTEID> found;
  DbSearch(
      database.GetHandle(), NULLHANDLE, nullptr, 0, DESIGN_NOTE_CLASSES, nullptr,
      [](void* out, const SEARCH_MATCH* match, const void*) -> STATUS {
        // An id such as 0x80000123 has the top bit set and is passed over, while 0x00000123 is
        // kept.
        if (!(match->ID & DELETED_MATCH)) static_cast<std::vector<NOTEID>*>(out)->push_back(match->ID);
        return NOERROR;
      },
      &found, nullptr);
  for (NOTEID id : found) {
    if (collection->FindById(id)) continue;
    CINAPNoteHandle note(NULLHANDLE, false);
    if (NoteOpenById(database.GetHandle(), id, 0, &note.handle) != NOERROR) continue;
    // Ownership is claimed only after the open succeeded, so a failed open leaves nothing to
    // close.
    note.owns = true;
    collection->AddNote(note.handle);
  }
}

// Works by marking. All listed bits are cleared, each element node that reloads sets its entry's
// bit, and the walk over the collections then adds nodes for entries without the bit and removes
// those of deleted ones. Reload errors are reported in ReloadNode, so the result is always
// NOERROR.
KRVSTATUS AHolbrineTree::Resync() {
  auto clearListed = [this] {
    for (const auto& database : m_databases)
      if (CKRVNoteSet* collection = database->GetCollection())
        for (CKRVNoteSetNode& entry : collection->GetEntries()) entry.entry->SelectionBits &= ~HOLB_ENTRY_LISTED;
  };
  clearListed();
  // Collected first, because ReloadNode removes and adds nodes, which must not happen during the
  // walk.
  std::vector<ATreeNode*> elements;
  ForEachNode([&](ATreeNode* node) {
    if (DataOf(node)->IsElement()) elements.push_back(node);
  });
  for (ATreeNode* node : elements) ReloadNode(node, HOLB_ENTRY_LISTED, HOLB_ENTRY_LISTED);
  // The first visible row is remembered by its data, since row numbers shift when nodes come, go
  // and are sorted.
  const AUINode* top = DataOf(NextNode(TVI_ROOT, ATREE_TOP));
  for (const auto& database : m_databases) {
    ATreeNode* databaseNode = FindDatabaseNode(database.get());
    CKRVNoteSet* collection = database->GetCollection();
    // A database not yet filled is left to its first expansion. That adds a node for every entry
    // without looking at the listed bit, so nodes added now would then appear twice.
    if (!databaseNode || !collection || !(databaseNode->item.state & ATREE_STATE_CHILDREN_LOADED)) continue;
    // Elements another program added since the collection was read join it first.
    AddNewElements(*database);
    for (CKRVNoteSetNode& entry : collection->GetEntries()) {
      const uint32_t bits = entry.entry->SelectionBits;
      // A deleted entry stays in the collection, which other walks skip, so that nothing
      // still pointing at it is left dangling; only its node goes.
      if (bits & HOLB_ENTRY_DELETED) {
        if (ATreeNode* node = FindNodeByElement(&entry)) {
          // Both pointers are let go before the node is deleted, so neither is used afterwards.
          if (node == m_dropTarget) m_dropTarget = nullptr;
          if (top == DataOf(node)) top = nullptr;
          DeleteNode(reinterpret_cast<HTREEITEM>(node));
        }
      } else if (!(bits & HOLB_ENTRY_LISTED)) {
        // FillElementNode applies its own rules, so an entry of an unlisted kind or outside the
        // filter still gets no node.
        FillElementNode(database.get(), &entry);
      }
    }
    SortDatabaseNode(databaseNode);
  }
  RebuildList();
  if (ATreeNode* node = top ? FindNodeByData(top) : nullptr)
    if (m_hWnd && FindEntry(node) >= 0) SetTopIndex(FindEntry(node));
  clearListed();
  return NOERROR;
}

// Clears the design class of each database and the inheritance of its elements. It walks the
// collection, not the tree, so elements without a node are unlinked too.
void AHolbrineTree::UnlinkSelectedDatabases() {
  std::vector<CHOLBDatabase*> databases;
  CollectSelectedDatabases(&databases, false);
  for (CHOLBDatabase* database : databases) {
    database->SetInfoField(INFOFIELD_DESIGN_CLASS, CKRVString());
    CKRVNoteSet* collection = database->GetCollection();
    if (!collection) continue;
    for (CKRVNoteSetNode& entry : collection->GetEntries()) {
      // A temporary node lends the entry the inheritance methods without joining the tree.
      AUINode element(database, AUI_ITEM_ELEMENT, &entry);
      if (element.IsInherited())
        if (KRVSTATUS status = element.SetInheritedFrom(CKRVString())) ReportStatus(HUI_LEVEL_ERROR, status);
    }
  }
  Resync();
}

void AHolbrineTree::UnlinkSelectedElements() {
  for (const ATreeNode* node : SelectedNodes())
    if (DataOf(node)->IsElement())
      if (KRVSTATUS status = DataOf(node)->SetInheritedFrom(CKRVString())) ReportStatus(HUI_LEVEL_ERROR, status);
  // Left until after the loop, because it can delete nodes of the selection being walked.
  Resync();
}
