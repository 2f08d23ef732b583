// Group objects in a pane: their header and nodes, marking their members, deleting them
// and saving the selection as a new one.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "engine/copy/ElementLabels.h"
#include "engine/groups/GroupObjectMember.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUIGONode.h"
#include "engine/nodes/AUIHeaderNode.h"
#include "holb/AHolbrineTree.h"
#include "rivov/rivov.h"

namespace {

// Kinds a group object cannot hold.
constexpr DesignElementKind REFUSED_MEMBER_KINDS[] = {
    DESIGN_KIND_DATABASE_ICON,  DESIGN_KIND_HELP_ABOUT,     DESIGN_KIND_HELP_USING,
    DESIGN_KIND_DESIGN_NOTE,    DESIGN_KIND_DOCUMENT,       DESIGN_KIND_SHARED_ACTIONS,
    DESIGN_KIND_REPLICATION_FORMULA, DESIGN_KIND_PROFILE_DOCUMENT};

}  // namespace

// An error is returned only when the icon note does not open; by then the header has been emptied
// or newly added, and it stays without children.
KRVSTATUS AHolbrineTree::FillGroupObjects(CHOLBDatabase* database, ATreeNode* header) {
  // A database has one header: the one it already has is refilled.
  if (!header) header = FindKindHeader(database, DESIGN_KIND_GROUP_OBJECT);
  // Each round reads firstChild afresh, so no pointer to a deleted node is followed.
  if (header) {
    while (header->firstChild) DeleteNode(reinterpret_cast<HTREEITEM>(header->firstChild));
  } else {
    header = AddNode(FindDatabaseNode(database), std::make_unique<AUIHeaderNode>(database, DESIGN_KIND_GROUP_OBJECT),
                     ATREE_STATE_CHILDREN_LOADED);
  }
  // The open serves as a check only: the handle is closed at once and nothing is read through it.
  NOTEHANDLE icon = NULLHANDLE;
  if (KRVSTATUS status = NoteOpenById(database->GetHandle(), NOTEID_ICON, 0, &icon)) return status;
  NoteClose(icon);
  std::vector<CKRVString> list;
  // The first index that gives an error ends the loop, which is how the end of the list is met.
  // The index is stored in the node beside its list.
  for (int32_t index = 0; database->ReadGroupObject(index, &list) == NOERROR; ++index)
    AddNode(header, std::make_unique<AUIGONode>(database, index, list), ATREE_STATE_CHILDREN_LOADED);
  return NOERROR;
}

// Brings the header in line with the database's count: none left removes it, otherwise
// FillGroupObjects refills it or adds it.
KRVSTATUS AHolbrineTree::RefreshGroupObjects(CHOLBDatabase* database) {
  ATreeNode* header = FindKindHeader(database, DESIGN_KIND_GROUP_OBJECT);
  // Read before the refill, while the header's earlier state can still be told.
  const bool expanded = header && header->IsExpanded();
  KRVSTATUS status = NOERROR;
  if (database->GroupObjectCount() == 0) {
    if (header) DeleteNode(reinterpret_cast<HTREEITEM>(header));
  } else {
    status = FillGroupObjects(database, header);
    // Looked up again because FillGroupObjects gets the pointer by value, so a header it adds is
    // not seen here.
    header = FindKindHeader(database, DESIGN_KIND_GROUP_OBJECT);
    if (expanded) header->item.state |= ATREE_STATE_EXPANDED;
    SortChildren(FindDatabaseNode(database));
  }
  RebuildList();
  return status;
}

// Returns the status of the last deletion tried, or MSG_ENTRY_NOT_FOUND when no group object is
// selected.
KRVSTATUS AHolbrineTree::DeleteSelectedGroupObjects() {
  KRVSTATUS status = MSG_ENTRY_NOT_FOUND;
  std::vector<CHOLBDatabase*> databases;
  // A database's group objects are renumbered by each deletion: the highest goes first.
  std::vector<ATreeNode*> selected = SelectedNodes();
  // With objects 1 and 3 selected, deleting 3 first leaves 1 valid; the other way round, 3 would
  // have become 2.
  std::reverse(selected.begin(), selected.end());
  for (ATreeNode* node : selected) {
    if (!DataOf(node)->IsGroupObject()) continue;
    status = DataOf(node)->Delete();
    databases.push_back(DataOf(node)->GetDatabase());
  }
  // std::unique drops neighbouring repeats only, so this relies on one database's nodes standing
  // together in the selection.
  databases.erase(std::unique(databases.begin(), databases.end()), databases.end());
  // Refreshing waits until the loop is over, because it deletes nodes that selected still points
  // to.
  for (CHOLBDatabase* database : databases) RefreshGroupObjects(database);
  if (!databases.empty()) ShowInPreview(nullptr);
  return status;
}

// Builds the list in the caller's vector: the name first, then two strings for each member.
KRVSTATUS AHolbrineTree::SaveGroupObject(CHOLBDatabase* database, std::vector<CKRVString>* members,
                                         const CKRVString& name, int32_t index) {
  // Members the caller keeps (the editor's missing ones) stay ahead of the selection's.
  for (const ATreeNode* node : SelectedNodes()) {
    const AUINode* data = DataOf(node);
    if (!data->IsElement()) continue;
    const DesignElementKind kind = data->GetKind();
    if (std::find(std::begin(REFUSED_MEMBER_KINDS), std::end(REFUSED_MEMBER_KINDS), kind) !=
        std::end(REFUSED_MEMBER_KINDS)) {
      LogMessage(HUI_LEVEL_WARNING, MSG_HOLB_CANNOT_INCLUDE, KindLabelOf(kind).GetText());
      continue;
    }
    CKRVString text;
    data->GetText(&text, AUI_TEXT_WITH_KIND);
    // The id text comes first and the label second, the order in which MarkGroupObjectMembers
    // reads a pair and returns a missing one.
    members->push_back(EntryUnidText(*data->GetElement()->entry));
    members->push_back(text);
  }
  // Tested before the name goes in, after which the list could not be empty.
  if (members->empty()) return MSG_HOLB_GROUP_NOT_SAVED;
  members->insert(members->begin(), name);
  return database->WriteGroupObject(index, *members);
}

void AHolbrineTree::MarkGroupObjectMembers(uint32_t bits, const AUIGONode& group, std::vector<CKRVString>* missing) {
  const std::vector<CKRVString>& list = group.GetList();
  // The bound keeps list[at + 1] in range, so an unpaired last entry is passed over.
  for (size_t at = GROUP_OBJECT_FIRST_MEMBER; at + 1 < list.size(); at += GROUP_OBJECT_MEMBER_ENTRIES) {
    if (CKRVNoteSetNode* member = group.FindMember(list[at])) {
      // Bits are added to those already set, so the members of several groups add up.
      member->entry->SelectionBits |= bits;
      continue;
    }
    missing->push_back(list[at]);
    missing->push_back(list[at + 1]);
  }
}

void AHolbrineTree::MarkSelectedGroupObjects(uint32_t bits, std::vector<CKRVString>* missing) {
  for (const ATreeNode* node : SelectedNodes())
    if (DataOf(node)->IsGroupObject()) MarkGroupObjectMembers(bits, *static_cast<const AUIGONode*>(DataOf(node)), missing);
}
