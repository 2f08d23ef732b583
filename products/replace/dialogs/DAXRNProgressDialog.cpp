// The progress window: start, what the run shows, the end of the run, Copy Log, Next
// Database and the layout.
#include "dialogs/DAXRNProgressDialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "afxmodal.h"
#include "commctrl.h"
#include "core/string/WideText.h"
#include "dialogs/ProgressWindowLayout.h"
#include "messages/DaxrMessageIds.h"
#include "run/HostQuestion.h"
#include "run/SearchRun.h"
#include "winbase.h"
#include "winclipboard.h"

namespace {

// The window of the run in progress.
CDAXRNProgressDialog* g_current = nullptr;

// The caption of a run over several databases: the caption, then this, the number, the
// word and the count.
constexpr char16_t kDatabaseOf[] = u" (Database ";
// With database 2 of 5 these pieces add " (Database 2 of 5)" to the template's caption.
constexpr char16_t kOf[] = u" of ";
constexpr char16_t kClose[] = u")";
// Each log line ends with CR LF on the clipboard.
constexpr char16_t kLineEnd[] = u"\r\n";
// The bar's range is a 16-bit maximum.
constexpr int kMaxRange = 0xFFFF;

// The digits and the minus sign are ASCII, so each char widens to one UTF-16 unit without a
// conversion table.
std::u16string Number(int value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

// Hands the text (with its NUL) to the clipboard as UTF-16; false when the clipboard
// cannot be opened, the block not made or the clipboard refuses it.
bool PutOnClipboard(HWND owner, const std::u16string& text) {
  if (!OpenClipboard(owner)) return false;
  // Emptying comes after the open and before the hand-over: it makes the window that opened the
  // clipboard its owner, which SetClipboardData relies on.
  EmptyClipboard();
  // The size is in bytes and counts the NUL: ten UTF-16 units need (10 + 1) * 2 = 22 bytes.
  const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
  void* data = block ? GlobalLock(block) : nullptr;
  if (data) {
    std::memcpy(data, text.c_str(), bytes);
    GlobalUnlock(block);
  }
  // Once SetClipboardData succeeds the system owns the block, so it may be freed here only when
  // the hand-over did not happen. The block is already unlocked at this point, as the clipboard
  // requires.
  const bool handed = data && SetClipboardData(CF_UNICODETEXT, block);
  if (block && !handed) GlobalFree(block);
  CloseClipboard();
  return handed;
}

// DeferWindowPos may return a different handle from the one it was given, so the caller's handle
// is replaced after each move and the next move must use the new one. A control that does not
// exist is skipped and the rest still move.
void MoveTo(HDWP* batch, CWnd* window, const LayoutBox& box, UINT flags = 0) {
  if (window) *batch = DeferWindowPos(*batch, window->GetSafeHwnd(), nullptr, box.x, box.y, box.width, box.height,
                                      SWP_NOZORDER | flags);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDAXRNProgressDialog, CDialog)
  ON_BN_CLICKED(IDC_DAXR_COPY_LOG, &CDAXRNProgressDialog::OnCopyLog)
  ON_BN_CLICKED(IDC_DAXR_NEXT_DATABASE, &CDAXRNProgressDialog::OnNextDatabase)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDAXRNProgressDialog::CDAXRNProgressDialog(SearchRun* run) : CDialog(IDD_DAXR_PROGRESS, nullptr), m_run(run) {}

CDAXRNProgressDialog::~CDAXRNProgressDialog() {
  // The run's requests find the window through this pointer, so it is cleared before the object
  // goes. The comparison keeps the pointer when another window has become current since.
  if (g_current == this) g_current = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

CDAXRNProgressDialog* CDAXRNProgressDialog::Current() { return g_current; }

CDAXRNProgressDialog* CDAXRNProgressDialog::Open(SearchRun* run) {
  auto* window = new CDAXRNProgressDialog(run);
  // A window that fails to be created is deleted here and does not become current, so the previous
  // value of g_current stays as it was.
  if (!window->Create(IDD_DAXR_PROGRESS)) {
    delete window;
    return nullptr;
  }
  window->ShowWindow(SW_SHOW);
  // Set only after creation has succeeded; while OnInitDialog runs, Current() does not yet give
  // this window.
  g_current = window;
  return window;
}

BOOL CDAXRNProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Only a run over two or more databases gets the numbered caption; for one database, or without
  // a run, the Next Database button is hidden instead.
  if (m_run && m_run->databaseCount > 1) {
    CString caption;
    GetWindowText(caption);
    const std::u16string text = caption.str() + kDatabaseOf + Number(m_run->databaseNumber) + kOf +
                                Number(m_run->databaseCount) + kClose;
    SetWindowText(reinterpret_cast<LPCWSTR>(text.c_str()));
  } else if (CWnd* next = GetDlgItem(IDC_DAXR_NEXT_DATABASE)) {
    next->ShowWindow(SW_HIDE);
  }
  // This opens the layout: until now both m_firstLayout and m_buttonWidth are 0, so OnSize leaves
  // the controls alone. PlaceControls then measures the controls once and clears the flag.
  m_firstLayout = 1;
  PlaceControls();
  CenterWindow();
  return TRUE;
}

void CDAXRNProgressDialog::AddLogLine(const char* text) {
  // A null text is replaced before the conversion, so the request still adds a line.
  const std::u16string wide = TextToWideString(text ? text : "");
  const LRESULT index = SendDlgItemMessage(IDC_DAXR_PROGRESS_LOG, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  // LB_ADDSTRING answers the new line's index, or a negative number when the line could not be
  // added; in that case the selection stays where it was.
  if (index >= 0) SendDlgItemMessage(IDC_DAXR_PROGRESS_LOG, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CDAXRNProgressDialog::SetMessage(const char* text) {
  SetDlgItemText(IDC_DAXR_PROGRESS_MESSAGE, TextToWideString(text ? text : "").c_str());
}

void CDAXRNProgressDialog::SetRange(int maximum) {
  // MAKELPARAM packs both ends into 16 bits each, so a larger maximum would lose its high bits:
  // 70000 would become 4464. The clamp makes it 65535, and a negative maximum becomes 0.
  SendDlgItemMessage(IDC_DAXR_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, std::clamp(maximum, 0, kMaxRange)));
}

void CDAXRNProgressDialog::SetPosition(int position) {
  SendDlgItemMessage(IDC_DAXR_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void CDAXRNProgressDialog::Step() { SendDlgItemMessage(IDC_DAXR_PROGRESS_BAR, PBM_DELTAPOS, 1, 0); }

// Ends the object's life: the caller must not touch the window pointer after this returns.
void CDAXRNProgressDialog::FinishAndWait() {
  for (int id : {static_cast<int>(IDCANCEL), static_cast<int>(IDC_DAXR_COPY_LOG)})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(TRUE);
  CWnd* next = GetDlgItem(IDC_DAXR_NEXT_DATABASE);
  // Next Database is enabled only while databases remain: on number 2 of 5 it is, on number 5 of 5
  // it is not.
  if (next && m_run && m_run->databaseNumber != m_run->databaseCount) next->EnableWindow(TRUE);
  // Control stays here while the user reads the log, so the run that asked for the close waits
  // too.
  AfxRunModalLoop(this);
  ShowWindow(SW_HIDE);
  DestroyWindow();
  // The window was destroyed just before, so the destructor has only g_current left to clear.
  // Nothing may use a member after this line, and the object must come from new, as in Open.
  delete this;
}

std::u16string CDAXRNProgressDialog::LogText() const {
  std::u16string text;
  const int count = static_cast<int>(SendDlgItemMessage(IDC_DAXR_PROGRESS_LOG, LB_GETCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    const LRESULT length = SendDlgItemMessage(IDC_DAXR_PROGRESS_LOG, LB_GETTEXTLEN, index, 0);
    // LB_GETTEXT writes a NUL after the text, so the buffer has one unit more than the length: 12
    // units of text need 13. An error length of -1 counts as 0 and gives a blank line.
    std::u16string line(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
    if (length > 0) SendDlgItemMessage(IDC_DAXR_PROGRESS_LOG, LB_GETTEXT, index, reinterpret_cast<LPARAM>(line.data()));
    // Drops the unit kept for the NUL, which would otherwise end the clipboard text at the first
    // line.
    line.resize(line.size() - 1);
    text += line;
    text += kLineEnd;
  }
  return text;
}

void CDAXRNProgressDialog::OnCopyLog() {
  const bool copied = PutOnClipboard(GetSafeHwnd(), LogText());
  AskHost(copied ? MSG_DAXR_LOG_COPIED : MSG_DAXR_LOG_NOT_COPIED, HUI_BOX_OK);
}

void CDAXRNProgressDialog::OnNextDatabase() {
  // The request is stored before the window closes, because closing ends the wait in FinishAndWait
  // and the run goes on from there.
  if (m_run) m_run->nextDatabaseRequested = 1;
  OnCancel();
}

// Controls are placed again only when the message control exists and sizes are known or about to
// be measured. A nonzero m_buttonWidth tells that the first layout has been done.
void CDAXRNProgressDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Sizes before the start come from the template.
  if (GetDlgItem(IDC_DAXR_PROGRESS_MESSAGE) && (m_firstLayout || m_buttonWidth)) PlaceControls();
}

// Takes the sizes the template gave, so it has to run before the first move. Both controls are
// used without a check and must be in the template.
void CDAXRNProgressDialog::MeasureControls() {
  CRect button, label;
  GetDlgItem(IDC_DAXR_COPY_LOG)->GetClientRect(&button);
  GetDlgItem(IDC_DAXR_PROGRESS_MESSAGE)->GetClientRect(&label);
  m_buttonWidth = button.Width();
  m_buttonHeight = button.Height();
  m_labelHeight = label.Height();
}

void CDAXRNProgressDialog::PlaceControls() {
  if (m_firstLayout) {
    MeasureControls();
    m_firstLayout = 0;
  }
  CRect client;
  GetClientRect(&client);
  // With a client area of 400 by 300 and buttons of 75 by 23, the buttons' top is 300 - 23 - 3 =
  // 274 and their left edges are 153, 242 and 322. The log runs from 45 for 220 pixels, to 265,
  // and so ends above them.
  const ProgressLayout layout = ComputeProgressLayout(
      {client.left, client.top, client.right, client.bottom, m_buttonWidth, m_buttonHeight, m_labelHeight});
  // Six is the number of moves below. They are collected and applied together by
  // EndDeferWindowPos, which saves repainting between the single moves.
  HDWP batch = BeginDeferWindowPos(6);
  MoveTo(&batch, GetDlgItem(IDC_DAXR_PROGRESS_MESSAGE), layout.message);
  MoveTo(&batch, GetDlgItem(IDC_DAXR_PROGRESS_BAR), layout.bar);
  MoveTo(&batch, GetDlgItem(IDC_DAXR_PROGRESS_LOG), layout.log);
  // SWP_NOSIZE makes the call ignore the box's width and height, so the three buttons are moved
  // but keep their template size.
  MoveTo(&batch, GetDlgItem(IDC_DAXR_NEXT_DATABASE), layout.nextDatabase, SWP_NOSIZE);
  MoveTo(&batch, GetDlgItem(IDC_DAXR_COPY_LOG), layout.copyLog, SWP_NOSIZE);
  MoveTo(&batch, GetDlgItem(IDCANCEL), layout.close, SWP_NOSIZE);
  EndDeferWindowPos(batch);
}
