// The group-object editor: the member tree made over the dialog, the members checked,
// missing members asked about, Revert, and Save.
#include "holb/CHOLBNEditGrpObjDlg.h"

#include <string>

#include "core/string/WideText.h"
#include "engine/groups/GroupObjectMember.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/messages/HolbQuestions.h"
#include "engine/nodes/AUIGONode.h"

namespace {

// Where the member tree sits inside the client area: in pixels at the sides and bottom,
// and from the top in dialog units, below the instructions (which end at 54).
constexpr int TREE_INSET_SIDES = 8;
constexpr int TREE_TOP_DIALOG_UNITS = 57;
constexpr int TREE_INSET_BOTTOM = 40;

}  // namespace

BEGIN_MESSAGE_MAP(CHOLBNEditGrpObjDlg, CDialog)
  ON_BN_CLICKED(IDC_HOLB_GROUP_REVERT, &CHOLBNEditGrpObjDlg::OnRevert)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CHOLBNEditGrpObjDlg::CHOLBNEditGrpObjDlg(AUIGONode& group, CHolbHistory& history, HolbPaneOwner* owner, CWnd* parent)
    : CDialog(IDD_HOLB_EDIT_GROUP_OBJECT, parent),
      m_group(group),
      m_history(history),
      m_owner(owner),
      m_list(group.GetList()) {}

BOOL CHOLBNEditGrpObjDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect area;
  GetClientRect(&area);
  CRect top(0, 0, 0, TREE_TOP_DIALOG_UNITS);
  MapDialogRect(&top);
  area.DeflateRect(TREE_INSET_SIDES, top.bottom, TREE_INSET_SIDES, TREE_INSET_BOTTOM);
  m_tree.SetOwner(m_owner);
  m_tree.CreatePane(area, this, IDC_HOLB_MEMBER_TREE);
  m_tree.ModifyStyleEx(0, WS_EX_STATICEDGE);
  // The tree keeps a record of its own, so its marks never reach the main panes.
  m_tree.AddDatabase(m_group.GetDatabase()->GetHandle(), true, false);
  size_t position = 0;
  m_tree.NextDatabase(&position, &m_database);

  CKRVString name;
  m_group.GetText(&name, 0);
  SetDlgItemText(IDC_HOLB_GROUP_NAME, ToWideString(m_list.empty() ? name : m_list.front()).c_str());
  GetDlgItem(IDC_HOLB_GROUP_REVERT)->EnableWindow(FALSE);
  m_tree.ClearEntryFlags(HOLB_ENTRY_MARKED);
  MarkMembers(&m_missing);
  AskAboutMissing();
  m_tree.MarkByFlags(false, true, HOLB_ENTRY_MARKED);
  return TRUE;
}

void CHOLBNEditGrpObjDlg::MarkMembers(std::vector<CKRVString>* missing) {
  if (!m_database) return;
  const AUIGONode members(m_database, m_group.GetIndex(), m_list);
  m_tree.MarkGroupObjectMembers(HOLB_ENTRY_MARKED, members, missing);
}

// Yes drops the missing members at the next save; No keeps them in the group object.
void CHOLBNEditGrpObjDlg::AskAboutMissing() {
  if (m_missing.empty()) return;
  std::string lines;
  for (const CKRVString& text : m_missing) lines.append(text.GetText(), text.GetLength()).append("\n");
  if (AskHolbYesNo(MSG_HOLB_ASK_DROP_MISSING, lines.c_str())) m_missing.clear();
}

void CHOLBNEditGrpObjDlg::OnRevert() {
  m_tree.ClearEntryFlags(HOLB_ENTRY_DEPENDENCY | HOLB_ENTRY_MARKED);
  std::vector<CKRVString> missing;
  MarkMembers(&missing);
  m_tree.MarkByFlags(false, true, HOLB_ENTRY_MARKED);
  GetDlgItem(IDC_HOLB_GROUP_REVERT)->EnableWindow(FALSE);
  m_tree.SetFocus();
  m_tree.ForgetDependencies();
}

// The dialog stays open without a checked element or a name; otherwise it ends with OK
// whatever the save gave, which the owner reports.
void CHOLBNEditGrpObjDlg::OnOK() {
  AUINodeCounts counts;
  m_tree.CountSelection(&counts, false);
  if (counts.elements == 0) {
    ShowHolbMessage(MSG_HOLB_SELECT_MEMBERS);
    return;
  }
  CString text;
  GetDlgItemText(IDC_HOLB_GROUP_NAME, text);
  const CKRVString name = FromWideText(text.GetString());
  if (name.IsEmpty()) {
    ShowHolbMessage(MSG_HOLB_GROUP_NAME_EMPTY);
    GotoDlgCtrl(GetDlgItem(IDC_HOLB_GROUP_NAME));
    return;
  }
  std::vector<CKRVString> members = m_missing;
  m_saveStatus = m_tree.SaveGroupObject(m_database, &members, name, m_group.GetIndex());
  if (m_saveStatus == NOERROR) {
    m_group.SetName(name);
    m_history.RecordGroupObject(*m_database, members, name, true);
  }
  EndDialog(IDOK);
}

void CHOLBNEditGrpObjDlg::OnDestroy() {
  m_tree.ClearEntryFlags(HOLB_ENTRY_DEPENDENCY);
  CDialog::OnDestroy();
}
