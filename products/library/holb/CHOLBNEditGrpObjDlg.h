// CHOLBNEditGrpObjDlg: "Edit Group Objects", one group object's name and members. The
// member tree shows the group object's database with the members checked; members no
// longer in the database are dropped or kept as the user answers; Save rewrites the group
// object in place and records the edit in the copy history.
#pragma once
#include <vector>

#include "afxwin.h"
#include "core/string/KRVString.h"
#include "holb/AEditGrpObjView.h"

class AUIGONode;
class CHolbHistory;
class HolbPaneOwner;

// The dialog's template and controls.
enum : UINT { IDD_HOLB_EDIT_GROUP_OBJECT = 109, IDC_HOLB_MEMBER_TREE = 1048, IDC_HOLB_GROUP_NAME = 1049 };

class CHOLBNEditGrpObjDlg : public CDialog {
 public:
  // `owner` (may be null) gets the member tree's log lines.
  CHOLBNEditGrpObjDlg(AUIGONode& group, CHolbHistory& history, HolbPaneOwner* owner, CWnd* parent = nullptr);

  // After Save: the status of writing the group object.
  KRVSTATUS m_saveStatus = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnRevert();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // The members found get the marked bit; the others go to `missing` (id, text).
  void MarkMembers(std::vector<CKRVString>* missing);
  void AskAboutMissing();

  AUIGONode& m_group;
  CHolbHistory& m_history;
  HolbPaneOwner* m_owner;
  std::vector<CKRVString> m_list;     // the group object's list as it was
  std::vector<CKRVString> m_missing;  // kept members the database lacks
  CHOLBDatabase* m_database = nullptr;  // the member tree's record of the database
  AEditGrpObjView m_tree;
};
