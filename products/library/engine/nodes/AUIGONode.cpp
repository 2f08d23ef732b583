/*
 * Keeps one group object as a flat list of strings and carries out pane operations on it. Copying
 * walks the member ids in that list, looks each up in the database's collection and hands it to
 * the element copy of AUINode.
 */
#include "engine/nodes/AUIGONode.h"

#include <cstring>
#include <utility>

#include "engine/copy/HOLBDatabase.h"
#include "engine/groups/GroupObjectMember.h"
#include "engine/history/HolbHistory.h"

AUIGONode::AUIGONode(CHOLBDatabase* database, int32_t index, std::vector<CKRVString> list)
    : AUINode(database, AUI_ITEM_GROUP_OBJECT), m_index(index), m_list(std::move(list)) {
  // Guarantees the name entry, which GetText, SetName and CopyTo index without a check.
  if (m_list.empty()) m_list.emplace_back();
}

void AUIGONode::GetText(CKRVString* text, uint32_t) const { *text = m_list[GROUP_OBJECT_NAME_ENTRY]; }

void AUIGONode::CountInto(AUINodeCounts* counts, bool) const { ++counts->groupObjects; }

// Changes only the list in memory; nothing is written to the database here.
void AUIGONode::SetName(const CKRVString& name) { m_list[GROUP_OBJECT_NAME_ENTRY] = name; }

KRVSTATUS AUIGONode::Delete() { return m_database->DeleteGroupObject(m_index); }

CKRVNoteSetNode* AUIGONode::FindMember(const CKRVString& unidText) const {
  UNID unid;
  CKRVNoteSet* collection = m_database->GetCollection();
  if (!collection || !ParseMemberUnid(unidText, &unid)) return nullptr;
  // Deleted entries stay in the collection with a mark, so they must be passed over.
  for (CKRVNoteSetNode& node : collection->GetEntries())
    if (!(node.entry->SelectionBits & HOLB_ENTRY_DELETED) &&
        std::memcmp(node.entry->UniversalId, &unid, sizeof unid) == 0)
      return &node;
  return nullptr;
}

KRVSTATUS AUIGONode::CopyTo(AUINode& target, CopyOptions& options) {
  // In a list of name, id, text, id, text, only the two ids are visited.
  for (size_t at = GROUP_OBJECT_FIRST_MEMBER; at < m_list.size(); at += GROUP_OBJECT_MEMBER_ENTRIES) {
    CKRVNoteSetNode* member = FindMember(m_list[at]);
    if (!member) continue;
    member->entry->SelectionBits |= HOLB_ENTRY_GROUP_MEMBER;
    options.groupNames[member] = m_list[GROUP_OBJECT_NAME_ENTRY];
    // A temporary element node brings in the base copy with its clash handling. Once the user
    // cancels, the choice stays in the options and the remaining members return without copying.
    AUINode element(m_database, AUI_ITEM_ELEMENT, member);
    if (KRVSTATUS status = element.CopyTo(target, options)) return status;
  }
  return NOERROR;
}
