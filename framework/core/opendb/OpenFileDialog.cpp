// The open-database dialog: server choice, directory listing, the path check of "Open"
// (a directory is entered, a database ends the dialog) and the layout on resizing.
#include "core/opendb/OpenFileDialog.h"

#include <cstring>

#include "afxdlgs.h"

#include "core/controls/WaitCursor.h"
#include "core/databases/DbPaths.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/opendb/OpenFileChooser.h"
#include "core/opendb/ServerDialog.h"
#include "core/servers/KnownServers.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"

BEGIN_MESSAGE_MAP(CMyEditControl, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CINAPNOpenFileDialog, CDialog)
  ON_CBN_SELCHANGE(IDC_KRV_OPEN_SERVER, &CINAPNOpenFileDialog::OnServerSelChange)
  ON_LBN_SELCHANGE(IDC_KRV_OPEN_DATABASES, &CINAPNOpenFileDialog::OnDatabaseSelChange)
  ON_LBN_DBLCLK(IDC_KRV_OPEN_DATABASES, &CINAPNOpenFileDialog::OnOK)
  ON_EN_CHANGE(IDC_KRV_OPEN_FILE_NAME, &CINAPNOpenFileDialog::OnFileNameChange)
  ON_BN_CLICKED(IDC_KRV_OPEN_BROWSE, &CINAPNOpenFileDialog::OnBrowse)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The server name that stands for this machine, and the longest file name kept when a
// typed local path is put back.
constexpr char LOCAL_SERVER[] = "Local";
constexpr int MAX_TYPED_PATH = 259;
// Dialog margins of the layout (pixels).
constexpr int MARGIN = 8;

// An exact, case-sensitive match: "local" would be taken as the name of a server.
bool IsLocalName(const CKRVString& server) { return server.IsEmpty() || strcmp(server, LOCAL_SERVER) == 0; }

// A path with a drive, or from the root of the current drive.
bool IsLocalPath(const CString& path) {
  // `C:\db` matches by its colon, `\db` by its first character; so does a network share path such
  // as `\\host\share`. The lengths are tested before the characters are read.
  return (path.GetLength() >= 2 && path[1] == u':') || (!path.IsEmpty() && path[0] == u'\\');
}

// The entry to select after "dir\.." is listed: the last component before "\..".
CString NameBeforeParent(const CString& path) {
  // The path must end in `\..`, which OnOK checks. For `mail\old\..` the cut leaves `mail\old`,
  // the last backslash is at 4 and the result is `old`.
  const CString before = path.Left(path.GetLength() - 3);
  const int slash = before.ReverseFind(u'\\');
  return slash < 0 ? before : before.Mid(slash + 1);
}

int SystemFontHeight() {
  CDC dc;
  // The 0 returned here makes SetLook keep the list's own item height.
  if (!dc.CreateCompatibleDC(nullptr)) return 0;
  CGdiObject* previous = dc.SelectObject(CGdiObject::FromHandle(GetStockObject(SYSTEM_FONT)));
  TEXTMETRICW metrics{};
  dc.GetTextMetrics(&metrics);
  // The earlier font goes back in before the device context is destroyed; the stock font needs no
  // deletion.
  dc.SelectObject(previous);
  return metrics.tmHeight;
}

}  // namespace

// ---- The server field's edit ----

void CMyEditControl::OnChar(UINT, UINT, UINT) {
  // The listing goes before the character arrives. Default then hands the edit control the message
  // being handled, with its original parameters, which is why none are named here.
  m_dialog->ForgetListing();
  Default();
}

// ---- Setting up ----

CINAPNOpenFileDialog::CINAPNOpenFileDialog(CINAPOpenFileDialog* chooser, const std::u16string& caption, CWnd* parent)
    : CDialog(IDD_KRV_OPEN_DATABASE, parent),
      m_chooser(chooser),
      m_caption(caption),
      m_serverEdit(this),
      m_entryHeight(SystemFontHeight()) {}

BOOL CINAPNOpenFileDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Makes the next OnSize measure the controls before it moves them.
  m_firstLayout = true;
  SetWindowText(m_caption.c_str());
  m_servers.SubclassDlgItem(IDC_KRV_OPEN_SERVER, this);
  // The edit is a child window of the combo box; keystrokes go to it, not to the combo box, so it
  // needs a subclass of its own.
  if (CWnd* edit = m_servers.GetWindow(GW_CHILD)) m_serverEdit.SubclassWindow(edit->GetSafeHwnd());
  m_kindImages.Create(IDB_KRV_ENTRY_KINDS, ENTRY_KIND_IMAGE_WIDTH, 0, ENTRY_KIND_IMAGE_MASK);
  // Must come before the first entry is added: the compare, draw and delete messages reach the
  // overrides of m_databases only once the control is attached to it.
  m_databases.SubclassDlgItem(IDC_KRV_OPEN_DATABASES, this);
  m_databases.SetLook(&m_kindImages, m_entryHeight);
  std::vector<CKRVString> servers;
  ListKnownServers(&servers, false);
  FillServerCombo(servers);
  SelectServer(CKRVString(LOCAL_SERVER));
  return FALSE;  // the focus is on the database list
}

void CINAPNOpenFileDialog::DoDataExchange(CDataExchange* dx) {
  DDXComboString(dx, IDC_KRV_OPEN_SERVER, &m_server);
  // Runs after the combo exchange, which may have stored "Local", so that a saved m_server is ""
  // for this machine.
  if (dx->m_bSaveAndValidate && strcmp(m_server, LOCAL_SERVER) == 0) m_server = CKRVString();
  DDXTextString(dx, IDC_KRV_OPEN_FILE_NAME, &m_fileName);
}

void CINAPNOpenFileDialog::OnDestroy() {
  // Emptied while the list box is still attached, so that DeleteItem frees the entries.
  m_databases.ResetContent();
  CDialog::OnDestroy();
}

// ---- Servers ----

void CINAPNOpenFileDialog::FillServerCombo(const std::vector<CKRVString>& servers) {
  m_servers.ResetContent();
  for (const CKRVString& server : servers) m_servers.AddString(ToWideString(server).c_str());
  CString other;
  other.LoadString(IDS_KRV_OTHER_SERVER);
  m_servers.AddString(other);
  // Selecting from code sends no CBN_SELCHANGE, so this lists nothing; callers follow it with
  // SelectServer.
  m_servers.SetCurSel(0);
}

void CINAPNOpenFileDialog::SelectServer(const CKRVString& name) {
  // Reads the controls first, because the exchange also overwrites m_server; after the assignment
  // below it would undo the choice.
  UpdateData(TRUE);
  m_server = name;
  m_currentDirectory = CKRVString();
  ListDatabases(CKRVString());
}

void CINAPNOpenFileDialog::ChooseOtherServer(CKRVString* name) {
  std::vector<CKRVString> servers;
  // The combo box is refilled from the same names the dialog offers, so the chosen one can be
  // found in it. The vector outlives the modal dialog, which keeps a pointer to it.
  ListKnownServers(&servers, true);
  FillServerCombo(servers);
  CINAPNServerDialog chooser(&servers, this);
  if (chooser.DoModal() == IDOK) {
    m_servers.SetCurSel(m_servers.FindStringExact(0, chooser.m_chosenName));
    *name = FromWideString(chooser.m_chosenName.str());
  } else {
    // Cancelling goes to the first entry and to this machine, not back to the server shown before.
    m_servers.SetCurSel(0);
    *name = CKRVString(LOCAL_SERVER);
  }
}

void CINAPNOpenFileDialog::OnServerSelChange() {
  CString selected, other;
  const int index = m_servers.GetCurSel();
  // The list entry is read, not the window text, because the edit part still shows the previous
  // text while CBN_SELCHANGE is handled.
  if (index >= 0) m_servers.GetLBText(index, selected);
  other.LoadString(IDS_KRV_OTHER_SERVER);
  CKRVString name = FromWideString(selected.str());
  if (selected == other) ChooseOtherServer(&name);
  SelectServer(name);
}

void CINAPNOpenFileDialog::ForgetListing() {
  m_databases.ResetContent();
  // Clearing the name raises EN_CHANGE, and OnFileNameChange then disables "Open". It is enabled
  // again afterwards, since "Open" with an empty name is how OnOK takes a typed server.
  SetDlgItemText(IDC_KRV_OPEN_FILE_NAME, u"");
  GetDlgItem(IDOK)->EnableWindow(TRUE);
}

// ---- Listing ----

CKRVString CINAPNOpenFileDialog::ListedServer() const { return IsLocalName(m_server) ? CKRVString() : m_server; }

void CINAPNOpenFileDialog::ReportStatus(KRVSTATUS status) {
  CKRVString text;
  LoadMessageString(status, &text);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
}

void CINAPNOpenFileDialog::ReportOpenFailure(KRVSTATUS status, const CKRVString& name) {
  CKRVString reason, text;
  LoadMessageString(status, &reason);
  FormatMessageString(MSG_DATABASE_OPEN_ERROR, &text, reason.GetText(), name.GetText());
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
}

bool CINAPNOpenFileDialog::ListDatabases(const CKRVString& nameToSelect) {
  DbDirectoryList entries;
  KRVSTATUS status;
  {
    // The inner block ends the wait cursor before a failure is reported in a box.
    CICPLWindowsWaitCursor waitCursor;
    status = ListDbDirectory(&entries, ListedServer(), m_currentDirectory, DB_LIST_ALL);
  }
  if (status != NOERROR) {
    // Returns before the list is emptied, so the entries listed earlier stay.
    ReportStatus(status);
    return false;
  }
  m_databases.SetRedraw(FALSE);
  m_databases.ResetContent();
  // Entries the chooser hides are not moved and are freed with `entries`.
  for (auto& entry : entries)
    if (m_chooser->ShowEntry(*entry)) m_databases.AddEntry(std::move(entry));
  int select = 0;
  // Searched after the filling because sorting decides the positions. When no name matches,
  // `select` stays 0.
  for (int index = 0; !nameToSelect.IsEmpty() && index < m_databases.GetCount(); ++index) {
    const CKRVString& name = m_databases.Entry(index)->Name;
    if (CompareText(name, static_cast<uint32_t>(name.GetLength()), nameToSelect,
                    static_cast<uint32_t>(nameToSelect.GetLength()), COMPARE_TEXT_NOCASE) == 0) {
      select = index;
      break;
    }
  }
  m_databases.SetCurSel(select);
  m_databases.SetFocus();
  m_databases.SetRedraw(TRUE);
  m_databases.Invalidate();
  // SetCurSel sends no notification, so the file name is updated by a direct call. In an empty
  // list there is no selection, and the field is cleared.
  OnDatabaseSelChange();
  return true;
}

void CINAPNOpenFileDialog::OnDatabaseSelChange() {
  const DbDirectoryEntry* entry = m_databases.Entry(m_databases.GetCurSel());
  if (!entry) {
    SetDlgItemText(IDC_KRV_OPEN_FILE_NAME, u"");
    return;
  }
  // With the current directory `mail\`, the entry `a.nsf` gives `mail\a.nsf` and the parent entry
  // gives `mail\..`, the form OnOK recognizes.
  const std::u16string name = entry->Kind == DB_ENTRY_PARENT ? u".." : ToWideString(entry->Name);
  SetDlgItemText(IDC_KRV_OPEN_FILE_NAME, (ToWideString(m_currentDirectory) + name).c_str());
}

void CINAPNOpenFileDialog::OnFileNameChange() {
  GetDlgItem(IDOK)->EnableWindow(GetDlgItem(IDC_KRV_OPEN_FILE_NAME)->GetWindowTextLength() > 0);
}

// "B&rowse...": the system's file dialog, starting from the typed name; a chosen file is
// a local path.
void CINAPNOpenFileDialog::OnBrowse() {
  CString fileName, title, filter;
  GetDlgItemText(IDC_KRV_OPEN_FILE_NAME, fileName);
  title.LoadString(IDS_KRV_BROWSE_TITLE);
  filter.LoadString(IDS_KRV_BROWSE_FILTER);
  CFileDialog browse(TRUE, u"NSF", fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
  browse.m_ofn.lpstrTitle = title;
  if (browse.DoModal() != IDOK) return;
  // Only the shown server changes here; OnOK sees the local path and does the switch of m_server
  // and the listing.
  m_servers.SetCurSel(0);
  SetDlgItemText(IDC_KRV_OPEN_FILE_NAME, browse.GetPathName());
}

// ---- Open ----

void CINAPNOpenFileDialog::OnOK() {
  CString fileName, serverText;
  GetDlgItemText(IDC_KRV_OPEN_FILE_NAME, fileName);
  m_servers.GetWindowText(serverText);
  // An empty name means that a server was typed or confirmed: its top directory is listed and the
  // dialog stays open.
  if (fileName.IsEmpty()) {
    SelectServer(FromWideString(serverText.str()));
    m_databases.SetFocus();
    return;
  }
  if (IsLocalPath(fileName)) {
    m_servers.SetCurSel(0);
    // Listing selects an entry and so overwrites the file name field; the typed path, read above,
    // is put back afterwards.
    SelectServer(CKRVString(LOCAL_SERVER));
    fileName = fileName.Left(MAX_TYPED_PATH);
    SetDlgItemText(IDC_KRV_OPEN_FILE_NAME, fileName);
  }
  // Going up from `mail\..` lists the parent and selects `mail`, the directory just left.
  const bool toParent = fileName.GetLength() >= 3 && fileName.Right(3) == u"\\..";
  const CKRVString nameToSelect = toParent ? FromWideString(NameBeforeParent(fileName).str()) : CKRVString();

  bool isDirectory = false;
  CKRVString path;
  const CKRVString typed = FromWideString(fileName.str());
  KRVSTATUS status = GetDbServerAndFileByPath(ListedServer(), typed, &isDirectory, &path, nullptr);
  if (status != NOERROR) {
    ReportOpenFailure(status, typed);
    return;
  }
  if (!isDirectory) {
    // CDialog::OnOK exchanges the data once more and reads m_fileName from this field, so the
    // resolved path must be in it first.
    SetDlgItemText(IDC_KRV_OPEN_FILE_NAME, ToWideString(path).c_str());
    CDialog::OnOK();
    return;
  }
  m_currentDirectory = path;
  // Keeps the directory ready for a name to be appended: `mail` becomes `mail\`, while "" for the
  // top stays empty.
  if (!path.IsEmpty() && !path.EndsWith(CKRVString("\\"))) m_currentDirectory.Append(CKRVString("\\"));
  ListDatabases(nameToSelect);
}

// ---- Layout ----

void CINAPNOpenFileDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CWnd* open = GetDlgItem(IDOK);
  // A resize can arrive before the controls exist.
  if (!open) return;
  CWnd* browse = GetDlgItem(IDC_KRV_OPEN_BROWSE);
  CWnd* fileEdit = GetDlgItem(IDC_KRV_OPEN_FILE_NAME);
  // Measured once, from the sizes of the dialog template, as later resizes change the controls
  // themselves.
  if (m_firstLayout) {
    RECT rect{};
    browse->GetClientRect(&rect);
    m_browseWidth = rect.right - rect.left;
    m_browseHeight = rect.bottom - rect.top;
    fileEdit->GetClientRect(&rect);
    m_fileEditHeight = rect.bottom - rect.top;
    GetDlgItem(IDC_KRV_OPEN_SERVER_LABEL)->GetClientRect(&rect);
    m_serverLabelHeight = rect.bottom - rect.top;
    m_firstLayout = false;
  }
  const int W = cx, H = cy, B = m_browseWidth, E = m_fileEditHeight, L = m_serverLabelHeight, e = E + 4;
  // For W = 400 and B = 75 the buttons start at 317 and the fields are 299 wide, from 8 to 307, a
  // gap of 10.
  const int buttonX = W - B - MARGIN, fieldWidth = W - B - 26;
  constexpr UINT MOVE = SWP_NOZORDER | SWP_NOACTIVATE;
  // Room for the seven moves below. Each call may return a different handle, so the result must
  // replace `batch`.
  HDWP batch = BeginDeferWindowPos(7);
  batch = DeferWindowPos(batch, *fileEdit, nullptr, MARGIN, H - e - MARGIN, fieldWidth, E, MOVE);
  batch = DeferWindowPos(batch, *browse, nullptr, buttonX, H - e - MARGIN, 0, 0, MOVE | SWP_NOSIZE);
  batch = DeferWindowPos(batch, *GetDlgItem(IDC_KRV_OPEN_FILE_LABEL), nullptr, MARGIN, H - 2 * e, 0, 0, MOVE | SWP_NOSIZE);
  batch = DeferWindowPos(batch, *open, nullptr, buttonX, MARGIN, 0, 0, MOVE | SWP_NOSIZE);
  batch = DeferWindowPos(batch, *GetDlgItem(IDCANCEL), nullptr, buttonX, m_browseHeight + 13, 0, 0, MOVE | SWP_NOSIZE);
  // With H = 300, E = 20 and L = 13 the list starts at 68 and is 179 high; it ends at 247, above
  // the file label at 252.
  batch = DeferWindowPos(batch, *GetDlgItem(IDC_KRV_OPEN_DATABASES), nullptr, MARGIN, 2 * L + e + 18, fieldWidth,
                         H - 2 * E - 3 * L - 42, MOVE);
  batch = DeferWindowPos(batch, *GetDlgItem(IDC_KRV_OPEN_SERVER), nullptr, MARGIN, L + 10, fieldWidth, E, MOVE);
  EndDeferWindowPos(batch);
}
