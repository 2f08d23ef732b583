// The main window's group-object commands: a new group object from the Database pane's
// selection, and the editor for the selected one.
#include "core/hostui/HostUICallback.h"
#include "core/hostui/Reporting.h"
#include "engine/dialogs/CHOLBNNewGroupObjDlg.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/messages/HolbQuestions.h"
#include "engine/nodes/AUIGONode.h"
#include "holb/CHOLBNEditGrpObjDlg.h"
#include "holb/CHOLBNMainDialog.h"

// Refused before the name is asked: elements of two databases, a group object inside.
void CHOLBNMainDialog::OnCreateGroupObject() {
  const std::vector<ATreeNode*> selected = m_database.SelectedNodes();
  CHOLBDatabase* database = selected.empty() ? nullptr : AHolbrineTree::DataOf(selected.front())->GetDatabase();
  int elements = 0;
  for (const ATreeNode* node : selected) {
    const AUINode* data = AHolbrineTree::DataOf(node);
    if (data->IsElement() && data->GetDatabase() != database) {
      ShowHolbMessage(MSG_HOLB_GROUP_MANY_DATABASES);
      return;
    }
    if (data->IsGroupObject()) {
      ShowHolbMessage(MSG_HOLB_GROUP_IN_GROUP);
      return;
    }
    if (data->IsElement()) ++elements;
  }
  if (elements == 0) {
    ShowHolbMessage(MSG_HOLB_SELECT_MEMBERS);
    return;
  }
  CHOLBNNewGroupObjDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  ClearLog();
  std::vector<CKRVString> members;
  if (KRVSTATUS status = m_database.SaveGroupObject(database, &members, dialog.m_name, -1)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  m_history.RecordGroupObject(*database, members, dialog.m_name, false);
  m_info.SelectTab(HOLB_PAGE_LOG);
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_GROUP_CREATED, dialog.m_name.GetText());
  m_database.RefreshGroupObjects(database);
}

void CHOLBNMainDialog::OnEditGroupObject() {
  AUINodeCounts counts;
  m_database.CountSelection(&counts, false);
  AUIGONode* group = nullptr;
  for (const ATreeNode* node : m_database.SelectedNodes())
    if (!group && AHolbrineTree::DataOf(node)->IsGroupObject()) group = static_cast<AUIGONode*>(AHolbrineTree::DataOf(node));
  if (counts.groupObjects != 1 || !group) {
    ShowHolbMessage(MSG_HOLB_SELECT_ONE_GROUP);
    return;
  }
  CHOLBNEditGrpObjDlg dialog(*group, m_history, this, this);
  if (dialog.DoModal() != IDOK) return;
  if (dialog.m_saveStatus != NOERROR) {
    ReportStatus(HUI_LEVEL_ERROR, dialog.m_saveStatus);
    return;
  }
  // The nodes are made again from the icon note, so the members shown are the saved ones.
  CHOLBDatabase* database = group->GetDatabase();
  m_database.RefreshGroupObjects(database);
  m_database.ShowInPreview(nullptr);
}
