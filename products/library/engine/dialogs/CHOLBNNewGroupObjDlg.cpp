/*
 * Asks for one name and closes with IDOK only when it is not empty; the caller then reads it from
 * `m_name`.
 */
#include "engine/dialogs/CHOLBNNewGroupObjDlg.h"

#include "compare/dialogs/DialogMessages.h"
#include "core/opendb/DataExchange.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "engine/messages/HolbMessageIds.h"

CHOLBNNewGroupObjDlg::CHOLBNNewGroupObjDlg(CWnd* parent) : CDialog(IDD_HOLB_NEW_GROUP_OBJECT, parent) {}

void CHOLBNNewGroupObjDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_HOLB_GROUP_OBJECT_NAME, &m_name);
}

void CHOLBNNewGroupObjDlg::OnOK() {
  UpdateData(TRUE);
  // Returning without EndDialog keeps the dialog open, with the focus back in the field to fill.
  if (m_name.IsEmpty()) {
    ShowMessageText(MSG_HOLB_GROUP_NAME_EMPTY);
    GetDlgItem(IDC_HOLB_GROUP_OBJECT_NAME)->SetFocus();
    return;
  }
  EndDialog(IDOK);
}
