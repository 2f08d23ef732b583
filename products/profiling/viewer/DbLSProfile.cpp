// The option boxes follow one rule set: lines need procedures, entry points exclude both.
#include "viewer/DbLSProfile.h"

#include "common/SamrelMessageIds.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/databases/DbDisplayPath.h"
#include "core/databases/DbPaths.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "rivov/db.h"
#include "viewer/SamrelDialogIds.h"
#include "viewer/SnapshotFileChooser.h"

namespace {

// The dialog's caption and help topic.
constexpr char16_t kCaption[] = u"Korvane Samrel";
constexpr char kHelpTopic[] = "samrel/running";

// Which option box shows which mode flag.
struct OptionBox {
  UINT id;
  uint8_t flag;
};
// OnInitDialog sets the boxes from this table, but OnOptionClicked names each box itself; a new
// option has to be added in both places and in the message map.
constexpr OptionBox kOptionBoxes[] = {
    {IDC_SAMREL_FUNCTION_PROFILING, PROFILE_MODE_FUNCTIONS},
    {IDC_SAMREL_LINE_PROFILING, PROFILE_MODE_LINES},
    {IDC_SAMREL_ENTRY_POINTS, PROFILE_MODE_ENTRY_POINTS},
};

}  // namespace

BEGIN_MESSAGE_MAP(CDbLSProfile, CKRVHelpDialog)
  ON_BN_CLICKED(IDC_SAMREL_FUNCTION_PROFILING, &CDbLSProfile::OnOptionClicked)
  ON_BN_CLICKED(IDC_SAMREL_LINE_PROFILING, &CDbLSProfile::OnOptionClicked)
  ON_BN_CLICKED(IDC_SAMREL_ENTRY_POINTS, &CDbLSProfile::OnOptionClicked)
  ON_BN_CLICKED(IDC_SAMREL_HELP, &CDbLSProfile::OnHelp)
  ON_COMMAND(ID_SAMREL_HELP_TOPICS, &CDbLSProfile::OnHelp)
  ON_COMMAND(ID_SAMREL_ABOUT, &CDbLSProfile::OnAbout)
  ON_COMMAND(ID_SAMREL_OPEN, &CDbLSProfile::OnOpenSnapshot)
END_MESSAGE_MAP()

CDbLSProfile::CDbLSProfile(DBHANDLE db, CKRVString* reportPath, CWnd* parent)
    : CKRVHelpDialog(IDD_SAMREL_START, parent, kHelpTopic), m_db(db), m_reportPath(reportPath) {}

BOOL CDbLSProfile::OnInitDialog() {
  CKRVHelpDialog::OnInitDialog();
  SetWindowText(kCaption);
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_SAMREL)), TRUE);
  ShowDatabase();
  CheckDesignVisible();
  // Runs once, from the initial mode: the default 0x01 | 0x02 checks procedures and lines and
  // leaves entry points clear.
  for (const OptionBox& box : kOptionBoxes)
    CheckDlgButton(box.id, (m_mode & box.flag) ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CDbLSProfile::ShowDatabase() {
  CKRVString name;
  // When the path cannot be read, the field keeps the text it has from the dialog template.
  if (GetDbDisplayPath(m_db, 0, &name) == 0) SetDlgItemText(IDC_SAMREL_DATABASE, ToWideString(name).c_str());
}

void CDbLSProfile::CheckDesignVisible() {
  DBREPLICAINFO info{};
  // A failed query counts as a hidden design, so Begin stays available only when the flag was read
  // and found clear. Opening a snapshot remains possible either way, as only IDOK is disabled.
  if (DbReplicationInfoGet(m_db, &info) == NOERROR && !(info.Flags & REPLFLG_HIDDEN_DESIGN)) return;
  CKRVString text;
  LoadMessageString(MSG_SAMREL_DESIGN_HIDDEN, &text);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
  Enable(IDOK, false);
}

void CDbLSProfile::Enable(UINT id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

// Shared by the three option boxes. It works from the state of the boxes, not from which one was
// clicked, and brings m_mode into line with them.
void CDbLSProfile::OnOptionClicked() {
  if (IsDlgButtonChecked(IDC_SAMREL_FUNCTION_PROFILING)) {
    Enable(IDC_SAMREL_LINE_PROFILING, true);
    m_mode |= PROFILE_MODE_FUNCTIONS;
  } else {
    // Clearing the box is enough here; the lines flag follows when the box is read at the end.
    CheckDlgButton(IDC_SAMREL_LINE_PROFILING, BST_UNCHECKED);
    Enable(IDC_SAMREL_LINE_PROFILING, false);
    m_mode &= static_cast<uint8_t>(~PROFILE_MODE_FUNCTIONS);
  }
  const bool entryPoints = IsDlgButtonChecked(IDC_SAMREL_ENTRY_POINTS) == BST_CHECKED;
  if (entryPoints) CheckDlgButton(IDC_SAMREL_LINE_PROFILING, BST_UNCHECKED);
  Enable(IDC_SAMREL_FUNCTION_PROFILING, !entryPoints);
  Enable(IDC_SAMREL_LINE_PROFILING, !entryPoints);
  m_mode = entryPoints ? m_mode | PROFILE_MODE_ENTRY_POINTS : m_mode & static_cast<uint8_t>(~PROFILE_MODE_ENTRY_POINTS);
  // Read last, because either rule above may have cleared the box. Example: from the default 0x03,
  // unchecking procedures first leaves 0x02, and the cleared lines box then brings the mode to
  // 0x00.
  const bool lines = IsDlgButtonChecked(IDC_SAMREL_LINE_PROFILING) == BST_CHECKED;
  m_mode = lines ? m_mode | PROFILE_MODE_LINES : m_mode & static_cast<uint8_t>(~PROFILE_MODE_LINES);
}

void CDbLSProfile::OnOK() {
  // The filter has to be set before the dialog ends, since the caller reads it through GetFilter
  // once DoModal has returned.
  if (GetDbCanonicalPath(m_db, &m_filter) != 0) m_filter = CKRVString();
  EndDialog(IDOK);
}

void CDbLSProfile::OnOpenSnapshot() {
  const CKRVString path = ChooseSnapshotFile(true, this);
  // An empty path means no file was chosen; the start dialog stays open.
  if (path.IsEmpty()) return;
  *m_reportPath = path;
  // A result other than IDOK lets StartRun tell the two endings apart: it shows the snapshot now
  // named in the caller's string and sends the hook nothing.
  EndDialog(IDR_SAMREL_SNAPSHOT_CHOSEN);
}

void CDbLSProfile::OnAbout() { ShowAboutBox(this); }
