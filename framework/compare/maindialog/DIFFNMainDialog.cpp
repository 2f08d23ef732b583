// The main compare dialog: start-up, the display check boxes, the preferences, the report
// command and the layout.
#include "compare/maindialog/DIFFNMainDialog.h"

#include "compare/dialogs/DIFFFilterDialog.h"
#include "compare/dialogs/DIFFNPSheetReport.h"
#include "compare/dialogs/DialogMessages.h"
#include "compare/maindialog/DialogPlacement.h"
#include "compare/options/CompareOptions.h"
#include "compare/report/ReportWalk.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/string/WideText.h"
#include "rivov/db.h"

namespace {

// The display flag each check box stands for.
struct DisplayBox {
  UINT id;
  uint32_t flag;
  // A pointer to the member holding the check box state, which lets StoreDisplayFlags treat the
  // three boxes in one loop.
  int CDIFFNMainDialog::*value;
};

CKRVString Prefixed(const CKRVString& caption) {
  CKRVString text(" ");
  text.Append(caption);
  return text;
}

}  // namespace

// The session is read already in the initializers, so it must not be null. The captions are copied
// here; a later change in the session does not reach the dialog.
CDIFFNMainDialog::CDIFFNMainDialog(CDIFFParentTree* session, CWnd* parent)
    : CKRVHelpDialog(IDD_DIFF_MAIN, parent, HELP_TOPIC_USING),
      m_session(session),
      m_leftCaption(Prefixed(session->m_leftCaption)),
      m_rightCaption(Prefixed(session->m_rightCaption)) {}

BEGIN_MESSAGE_MAP(CDIFFNMainDialog, CKRVHelpDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_BN_CLICKED(IDC_DIFF_SHOW_SMART_FILTER, &CDIFFNMainDialog::OnDisplayFlag)
  ON_BN_CLICKED(IDC_DIFF_SHOW_HIDE_IDENTICAL, &CDIFFNMainDialog::OnDisplayFlag)
  ON_BN_CLICKED(IDC_DIFF_SHOW_HIDE_UNIQUE, &CDIFFNMainDialog::OnDisplayFlag)
  ON_COMMAND(ID_DIFF_ENABLE_TOOLTIPS, &CDIFFNMainDialog::OnEnableToolTips)
  ON_COMMAND(ID_DIFF_SMART_FILTER_OPTIONS, &CDIFFNMainDialog::OnSmartFilterOptions)
  ON_BN_CLICKED(IDC_DIFF_REPORT, &CDIFFNMainDialog::OnReport)
  ON_BN_CLICKED(ID_KRV_HELP_KEY, &CDIFFNMainDialog::OnHelp)
END_MESSAGE_MAP()

void CDIFFNMainDialog::DoDataExchange(CDataExchange* dx) {
  CKRVHelpDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_DIFF_LEFT_ITEM, &m_leftCaption);
  DDXTextString(dx, IDC_DIFF_RIGHT_ITEM, &m_rightCaption);
  DDX_Check(dx, IDC_DIFF_SHOW_SMART_FILTER, m_smartFilter);
  DDX_Check(dx, IDC_DIFF_SHOW_HIDE_IDENTICAL, m_hideIdentical);
  DDX_Check(dx, IDC_DIFF_SHOW_HIDE_UNIQUE, m_hideUnique);
}

BOOL CDIFFNMainDialog::OnInitDialog() {
  const CompareOptions& options = GetCompareOptions();
  // The members are set before the base class call because that call runs the data exchange that
  // carries them into the check boxes. Set later, the boxes would open unchecked whatever the
  // options say.
  m_smartFilter = (options.m_displayFlags & DISPLAY_SMART_FILTER) ? 1 : 0;
  m_hideIdentical = (options.m_displayFlags & DISPLAY_HIDE_IDENTICAL) ? 1 : 0;
  m_hideUnique = (options.m_displayFlags & DISPLAY_HIDE_UNIQUE_NOTES) ? 1 : 0;
  CKRVHelpDialog::OnInitDialog();
  if (CMenu* menu = GetMenu())
    menu->CheckMenuItem(ID_DIFF_ENABLE_TOOLTIPS, MF_BYCOMMAND | (options.m_toolTips ? MF_CHECKED : MF_UNCHECKED));
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_DIFF_TEXT_COMPARE)), TRUE);

  // Each tree is given the address of the other, so both members have to exist before either
  // window is created. If the left one fails, the right one is not tried and the dialog ends with
  // IDABORT.
  if (!m_leftTree.Create(this, IDC_DIFF_LEFT_TREE, m_session, &m_rightTree, true) ||
      !m_rightTree.Create(this, IDC_DIFF_RIGHT_TREE, m_session, &m_leftTree, false)) {
    EndDialog(IDABORT);
    return TRUE;
  }
  // The right tree directly after the left one in the tab order.
  m_rightTree.SetWindowPos(&m_leftTree, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  SizeToScreenShare(*this);
  CRect client;
  GetClientRect(&client);
  // The controls are placed once more by hand, so the layout is right even if the resizing before
  // it sent no size message.
  Layout(client.Width(), client.Height());
  return TRUE;
}

void CDIFFNMainDialog::OnOK() {
  // Just saving is left to do here: the check boxes and the tooltip command write into the options
  // at the moment they are clicked.
  GetCompareOptions().Save();
  EndDialog(IDOK);
}

void CDIFFNMainDialog::StoreDisplayFlags() {
  // The boxes' current state must be fetched into the members first, as the loop reads the
  // members. Bits of other flags survive: with 12 stored and all three boxes clear, 8 is removed
  // and 4 remains.
  UpdateData(TRUE);
  static constexpr DisplayBox boxes[] = {
      {IDC_DIFF_SHOW_SMART_FILTER, DISPLAY_SMART_FILTER, &CDIFFNMainDialog::m_smartFilter},
      {IDC_DIFF_SHOW_HIDE_IDENTICAL, DISPLAY_HIDE_IDENTICAL, &CDIFFNMainDialog::m_hideIdentical},
      {IDC_DIFF_SHOW_HIDE_UNIQUE, DISPLAY_HIDE_UNIQUE_NOTES, &CDIFFNMainDialog::m_hideUnique},
  };
  uint32_t& flags = GetCompareOptions().m_displayFlags;
  for (const DisplayBox& box : boxes) flags = (this->*box.value) ? flags | box.flag : flags & ~box.flag;
}

void CDIFFNMainDialog::CollapseTrees() {
  CollapseAndReset(m_leftTree, m_leftTree.GetRootItem());
  CollapseAndReset(m_rightTree, m_rightTree.GetRootItem());
}

void CDIFFNMainDialog::OnDisplayFlag() {
  // The flags have to be stored before the trees are closed, so that a branch opened afterwards is
  // filled by the new choice.
  StoreDisplayFlags();
  CollapseTrees();
}

void CDIFFNMainDialog::OnEnableToolTips() {
  bool& toolTips = GetCompareOptions().m_toolTips;
  toolTips = !toolTips;
  if (CMenu* menu = GetMenu())
    menu->CheckMenuItem(ID_DIFF_ENABLE_TOOLTIPS, MF_BYCOMMAND | (toolTips ? MF_CHECKED : MF_UNCHECKED));
  // ModifyStyle takes the style to remove first and the one to add second, so exactly one of the
  // two arguments is TVS_INFOTIP and the change reaches trees already on screen.
  for (CDIFFChildTree* tree : {&m_leftTree, &m_rightTree})
    tree->ModifyStyle(toolTips ? 0 : TVS_INFOTIP, toolTips ? TVS_INFOTIP : 0);
}

void CDIFFNMainDialog::OnSmartFilterOptions() {
  CDIFFFilterDialog dialog(this);
  if (dialog.DoModal() != IDOK) return;
  FilterSet& process = GetFilterSet();
  const FilterSet& edited = dialog.GetFilterSet();
  // The dialog edits a set of its own, which is copied into the shared one only after OK, so
  // Cancel changes nothing.
  process.AssignRecordFilters(edited);
  process.m_items.clear();
  // The items are cloned because the edited set belongs to the dialog and goes away with it when
  // this method returns. The old items are cleared first, otherwise each OK would append to them.
  for (const auto& entry : edited.m_items) process.m_items.push_back(entry->Clone());
  m_leftTree.RefreshItemFilters();
  CollapseTrees();
}

void CDIFFNMainDialog::OnReport() {
  CollapseTrees();
  StoreDisplayFlags();
  const bool dataDocuments = m_session->m_dataDocumentCompare != 0;
  // A comparison of data documents can go on without database handles; any other needs both. The
  // test comes after the trees are closed and the flags stored, so those two steps happen even
  // when no report can be made.
  if (!dataDocuments && (!m_session->m_leftDb || !m_session->m_rightDb)) return;

  CKRVString caption, description;
  LoadMessageString(MSG_REPORT_SHEET_CAPTION, &caption);
  FormatMessageString(MSG_REPORT_DESCRIPTION, &description, m_session->m_leftCaption.GetText(),
                      m_session->m_rightCaption.GetText());
  // Kept in a named variable because the sheet receives a bare pointer to its characters, which
  // must stay valid while the sheet is open.
  const std::u16string wideCaption = ToWideString(caption);
  CDIFFNPSheetReport sheet(wideCaption.c_str(), description, this);
  if (sheet.DoModal() == IDOK)
    WriteReport(sheet);
  CollapseTrees();
}

void CDIFFNMainDialog::WriteReport(const CDIFFNPSheetReport& sheet) {
  CompareOptions& options = GetCompareOptions();
  // The request is filled inside the callback because the handle of the report database is first
  // known there. The database handles may be null when data documents are compared, which OnReport
  // lets through.
  const KRVSTATUS status = WriteReportFromSheet(sheet, [&](DBHANDLE reportDb) {
    ReportRequest request;
    request.session = m_session;
    request.reportDatabase = reportDb;
    request.leftDatabase = m_session->m_leftDb;
    request.rightDatabase = m_session->m_rightDb;
    request.title = sheet.m_description;
    request.filterSet = &sheet.m_filterSet;
    return m_session->m_dataDocumentCompare ? WriteCategorizedReport(request, options)
                                            : WriteCompareReport(request, options, 0, nullptr);
  });
  // A path that could not be reached is not remembered. After any other outcome, a failed report
  // included, the path is saved for next time.
  if (status == MSG_REPORT_DATABASE_UNREACHABLE) return;
  options.m_reportDatabase.Copy(sheet.m_reportDatabase);
  options.Save();
}

void CDIFFNMainDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize.x = MAIN_DIALOG_MIN_WIDTH;
  info->ptMinTrackSize.y = MAIN_DIALOG_MIN_HEIGHT;
}

void CDIFFNMainDialog::OnSize(UINT type, int cx, int cy) {
  CKRVHelpDialog::OnSize(type, cx, cy);
  Layout(cx, cy);
}

// Captions on top, the trees side by side under them, the check boxes bottom left (above
// the buttons when the dialog is too narrow for both) and the buttons bottom right; sizes
// are measured from the template once.
void CDIFFNMainDialog::Layout(int cx, int cy) {
  CWnd* report = GetDlgItem(IDC_DIFF_REPORT);
  // Size messages can arrive while the dialog is still being created and has no controls yet;
  // there is nothing to place then.
  if (!report) return;
  // Sizes are taken before anything is moved and then kept, so later layouts do not depend on what
  // earlier ones did.
  if (m_firstLayout) {
    CRect rect;
    report->GetWindowRect(&rect);
    m_buttonWidth = rect.Width();
    m_buttonHeight = rect.Height();
    GetDlgItem(IDC_DIFF_SHOW_HIDE_IDENTICAL)->GetWindowRect(&rect);
    m_boxWidth = rect.Width();
    m_boxHeight = rect.Height();
    GetDlgItem(IDC_DIFF_SHOW_SMART_FILTER)->GetWindowRect(&rect);
    m_smartFilterWidth = rect.Width();
    GetDlgItem(IDC_DIFF_SHOW_HIDE_UNIQUE)->GetWindowRect(&rect);
    m_uniqueWidth = rect.Width();
    GetDlgItem(IDC_DIFF_LEFT_ITEM)->GetWindowRect(&rect);
    m_captionHeight = rect.Height();
    m_firstLayout = false;
  }
  const int bw = m_buttonWidth, bh = m_buttonHeight, ch = m_captionHeight;
  // Two columns with a small gap: at cx = 400 each is 198 wide, the left from 1 to 199 and the
  // right from 201 to 399.
  const int w = (cx - 4) / 2;
  const int buttonTop = cy - bh - 1;
  // The boxes stand five pixels apart: the second starts at m_boxWidth + 6, and this is its right
  // end plus 5.
  const int uniqueLeft = m_smartFilterWidth + m_boxWidth + 11;
  // The row's right end is compared with the left edge of the report button, the leftmost of the
  // three buttons. A row that does not fit takes its extra height from the trees through
  // boxes.above.
  const BoxRow boxes = PlaceBoxRow(uniqueLeft + m_uniqueWidth, cx - 3 * bw - 20, buttonTop, m_boxHeight, cy);
  // With cy = 400, bh = 23, ch = 14 and nothing above, the trees are 355 high from 17 to 372, four
  // pixels over the buttons at 376.
  const int treeHeight = cy - ch - bh - 8 - boxes.above, boxTop = boxes.top;
  const ControlPlace places[] = {
      {IDOK, cx - bw - 1, buttonTop, bw, bh},
      {ID_KRV_HELP_KEY, cx - 2 * bw - 6, buttonTop, bw, bh},
      {IDC_DIFF_REPORT, cx - 3 * bw - 20, buttonTop, bw, bh},
      {IDC_DIFF_SHOW_HIDE_IDENTICAL, 1, boxTop, m_boxWidth, m_boxHeight},
      {IDC_DIFF_SHOW_SMART_FILTER, m_boxWidth + 6, boxTop, m_smartFilterWidth, m_boxHeight},
      {IDC_DIFF_SHOW_HIDE_UNIQUE, uniqueLeft, boxTop, m_uniqueWidth, m_boxHeight},
      {IDC_DIFF_LEFT_ITEM, 1, 2, w, ch},
      {IDC_DIFF_LEFT_TREE, 1, ch + 3, w, treeHeight},
      {IDC_DIFF_RIGHT_ITEM, w + 3, 2, w, ch},
      {IDC_DIFF_RIGHT_TREE, w + 3, ch + 3, w, treeHeight},
  };
  PlaceControls(*this, places);
}
