/*
 * Collects a server and a set of switches into `m_choices`. One table ties each check box to the
 * flag it edits, and both the enabling in OnInitDialog and the exchange walk that table, so a
 * switch added there is covered by both.
 */
#include "engine/dialogs/CHOLBSyncDlg.h"

#include "core/opendb/DataExchange.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "engine/dialogs/HolbServerList.h"
#include "engine/dialogs/RequiredText.h"

namespace {

// Each switch's check box.
struct SyncSwitch {
  // Exactly one of the two member pointers is set in each row, because the flags live in two
  // structures: the choices and the settings nested in them.
  int id;
  bool HolbSyncChoices::*choice;
  bool HolbSyncSettings::*setting;
};
constexpr SyncSwitch SYNC_SWITCHES[] = {
    {IDC_HOLB_SYNC_OPTIONS, nullptr, &HolbSyncSettings::databaseOptions},
    {IDC_HOLB_SYNC_ACL, nullptr, &HolbSyncSettings::acl},
    {IDC_HOLB_SYNC_ROLES, nullptr, &HolbSyncSettings::rolesOnly},
    {IDC_HOLB_SYNC_REPLICATION, nullptr, &HolbSyncSettings::replicationSettings},
    {IDC_HOLB_SYNC_FORMULA, &HolbSyncChoices::replicationFormula, nullptr},
};

// Returns a reference, so the exchange reads and writes the flag through the same call. A row with
// both pointers null would be dereferenced here.
bool& SwitchOf(HolbSyncChoices& choices, const SyncSwitch& box) {
  return box.choice ? choices.*box.choice : choices.settings.*box.setting;
}

}  // namespace

CHOLBSyncDlg::CHOLBSyncDlg(bool hasTemplates, CWnd* parent)
    : CDialog(IDD_HOLB_SYNC_OPTIONS, parent), m_hasTemplates(hasTemplates) {}

BEGIN_MESSAGE_MAP(CHOLBSyncDlg, CDialog)
  ON_BN_CLICKED(IDC_HOLB_SYNC_ACL, &CHOLBSyncDlg::OnAcl)
  ON_BN_CLICKED(IDC_HOLB_SYNC_ROLES, &CHOLBSyncDlg::OnRolesOnly)
END_MESSAGE_MAP()

BOOL CHOLBSyncDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_servers.SubclassDlgItem(IDC_HOLB_SYNC_SERVER, this);
  FillHolbServerCombo(m_servers);
  for (const SyncSwitch& box : SYNC_SWITCHES) GetDlgItem(box.id)->EnableWindow(m_hasTemplates);
  return TRUE;
}

void CHOLBSyncDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_HOLB_SYNC_SERVER, &m_choices.server);
  for (const SyncSwitch& box : SYNC_SWITCHES) {
    // DDX_Check needs an int, so the bool passes through a local. On opening, the write-back
    // stores the same value again.
    int checked = SwitchOf(m_choices, box) ? 1 : 0;
    DDX_Check(dx, box.id, checked);
    SwitchOf(m_choices, box) = checked != 0;
  }
  RequireText(dx, IDC_HOLB_SYNC_SERVER, m_choices.server);
}

// The new state of the clicked box decides: ticking ACL disables the roles box, and clearing it
// enables that box again. OnRolesOnly does the reverse.
void CHOLBSyncDlg::OnAcl() { GetDlgItem(IDC_HOLB_SYNC_ROLES)->EnableWindow(!IsDlgButtonChecked(IDC_HOLB_SYNC_ACL)); }

void CHOLBSyncDlg::OnRolesOnly() {
  GetDlgItem(IDC_HOLB_SYNC_ACL)->EnableWindow(!IsDlgButtonChecked(IDC_HOLB_SYNC_ROLES));
}
