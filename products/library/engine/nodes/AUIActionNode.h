// AUIActionNode: the node of one action of a design element's action bar (its number among
// the action records, the fields of its record, its title and its link state), with the
// library manager's action operations: delete, move, rename, copy, share and unshare.
// Every change goes through both action-bar items and saves the element as a whole.
#pragma once
#include <memory>
#include <vector>

#include "engine/actions/ActionBarItem.h"
#include "engine/nodes/AUINode.h"

// The answer word of one ShareSelectedActions run over the selected actions.
enum : uint32_t {
  SHARE_YES_TO_ALL = 0x1,
  SHARE_NO_TO_ALL = 0x2,
  SHARE_CANCEL = 0x4,    // the run stops
  SHARE_SEVERAL = 0x10,  // set by the pane when more than one action is selected
};

class AUIActionNode : public AUINode {
 public:
  // Action `number` of the element's action bar with its link checked; MSG_ENTRY_NOT_FOUND
  // when there is no such action. List: every action of the element.
  static KRVSTATUS Create(CHOLBDatabase* database, CKRVNoteSetNode* element, size_t number,
                          std::unique_ptr<AUIActionNode>* out);
  static KRVSTATUS List(CHOLBDatabase* database, CKRVNoteSetNode* element,
                        std::vector<std::unique_ptr<AUIActionNode>>* out);

  bool IsCopyable() const override { return true; }
  void CountInto(AUINodeCounts* counts, bool all) const override;
  void GetText(CKRVString* text, uint32_t flags) const override;
  // Renames the action.
  KRVSTATUS SetTitle(const CKRVString& text) override;
  // Deletes the action; a shared action other elements still link to is refused with
  // MSG_HOLB_SHARED_ACTION_LINKED.
  KRVSTATUS Delete() override;
  // Appends the action to the target element, or to the shared-actions element (made when
  // missing) of a target database or header; MSG_HOLB_ACTION_TARGET_INVALID for other
  // targets. A linked action is copied from its shared action when that still exists.
  KRVSTATUS CopyTo(AUINode& target, CopyOptions& options) override;
  // Only for an action of the shared-actions element: the element's referrers; else
  // MSG_HOLB_NOT_SHARED_ACTION.
  KRVSTATUS GetReferrers(std::vector<NOTEID>* ids) override;

  // Makes the action the action `to`; nothing for the shared-actions element or below 0.
  KRVSTATUS Move(int32_t to);
  // Links the action to a shared action (`share`) or makes a linked action local again;
  // `answers` is the run's answer word.
  KRVSTATUS ShareSelectedActions(bool share, uint32_t* answers);

  size_t GetNumber() const { return m_number; }
  // Renumbers the node after an action before it left the bar.
  void SetNumber(size_t number) { m_number = number; }
  const ActionFields& GetFields() const { return m_fields; }
  // 0 when local or its shared action exists, MSG_ENTRY_NOT_FOUND when that is missing, else
  // the status of the check.
  KRVSTATUS GetLinkState() const { return m_linkState; }
  // Shared, in an element other than the shared-actions element.
  bool IsLinked() const;
  bool InSharedActions() const { return GetKind() == DESIGN_KIND_SHARED_ACTIONS; }

 private:
  AUIActionNode(CHOLBDatabase* database, CKRVNoteSetNode* element, size_t number)
      : AUINode(database, AUI_ITEM_ACTION, element), m_number(number) {}
  // Reads the fields again and checks the link.
  KRVSTATUS Refresh();
  KRVSTATUS CheckLink() const;
  // The number of the shared action this action links to in the shared-actions element;
  // -1 when there is none.
  int32_t FindSharedAction(const CKRVNoteSetNode& shared) const;
  KRVSTATUS LinkedFromElsewhere(bool* linked) const;
  KRVSTATUS Share(uint32_t* answers);
  KRVSTATUS Unshare();

  size_t m_number;
  ActionFields m_fields;
  KRVSTATUS m_linkState = 0;
};
