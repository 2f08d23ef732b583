// AUIGONode: the node of one group object of a database: its number (the item
// "$GroupObject_%d" of the icon note), its name and its member list, which it owns.
#pragma once
#include <vector>

#include "engine/nodes/AUINode.h"

class AUIGONode : public AUINode {
 public:
  // `list`: the group object's name, then id and display text of each member.
  AUIGONode(CHOLBDatabase* database, int32_t index, std::vector<CKRVString> list);

  DesignElementKind GetKind() const override { return DESIGN_KIND_GROUP_OBJECT; }
  void GetText(CKRVString* text, uint32_t flags) const override;
  void CountInto(AUINodeCounts* counts, bool all) const override;
  // Deletes the group object from the icon note; the others are renumbered.
  KRVSTATUS Delete() override;
  // Copies every member still in the database, each with the group object's name recorded
  // for the history; members not found are skipped, the first failure ends the walk.
  KRVSTATUS CopyTo(AUINode& target, CopyOptions& options) override;
  void SetName(const CKRVString& name);

  // The member an id text names, among the entries not deleted; null when none.
  CKRVNoteSetNode* FindMember(const CKRVString& unidText) const;

  int32_t GetIndex() const { return m_index; }
  const std::vector<CKRVString>& GetList() const { return m_list; }

 private:
  int32_t m_index;
  std::vector<CKRVString> m_list;
};
