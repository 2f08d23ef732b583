// The main window itself: its parts made and laid out, the splitter, the smallest size,
// the placement kept between runs, the tool bar's tips, the panes' owner services, and
// what the window's end leaves behind (the copy-history log closes with the object).
#include "holb/CHOLBNMainDialog.h"

#include <cstdarg>

#include "afxpriv.h"
#include "core/controls/DialogUtilities.h"
#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "engine/copy/Clipboard.h"
#include "engine/dialogs/CHOLBNewDbDlg.h"
#include "engine/dialogs/CVerifyCopyDlg.h"
#include "engine/options/HolbrineOptions.h"
#include "holb/CHOLBNRecentFileList.h"
#include "holb/HolbrineHostUICallback.h"
#include "rivov/rivov.h"

namespace {

// The frames in the order they are made: the splitter's bound (drawn), the pane holders
// and the notebook's holder.
constexpr UINT FRAME_IDS[] = {IDC_HOLB_SPLIT_BOUND, IDC_HOLB_LIBRARY_FRAME, IDC_HOLB_DATABASE_FRAME,
                              IDC_HOLB_NOTEBOOK_FRAME};
// Indexes into both FRAME_IDS and m_frames, so the two enumerations must keep the same order.
enum { FRAME_BOUND, FRAME_LIBRARY, FRAME_DATABASE, FRAME_NOTEBOOK };

// The info view sits this far below the comment labels' top.
constexpr int INFO_VIEW_OFFSET = 7;

// Every note class, as the clipboard database is emptied.
constexpr WORD ALL_NOTE_CLASSES = 0x7FFF;

// The suite's settings file in the data directory: the application's profile, where the
// recent-file lists live.
std::u16string SuiteProfilePath() {
  char directory[DB_PATH_SIZE] = {};
  DataDirGet(directory, sizeof directory);
  std::string path = directory;
  // Adds a separator only where the directory lacks one; an empty directory gives the bare file
  // name, without a leading slash.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += SUITE_INI_FILE_NAME;
  return std::u16string(path.begin(), path.end());
}

// Either call failing ends the work silently, since this runs while the window is being destroyed.
void EmptyClipboardDatabase() {
  CINAPDbHandle clipboard;
  if (OpenClipboard(false, &clipboard) != NOERROR) return;
  std::vector<NOTEID> ids;
  if (ListClipboardNotes(clipboard.handle, &ids) != NOERROR) return;
  // The cast makes an id with its top bit set negative, and such ids are skipped: 0x00000A12 is
  // deleted, 0x80000A12 is not.
  for (NOTEID id : ids)
    if (static_cast<int32_t>(id) >= 0) NoteDelete(clipboard.handle, id, UPDATE_NOSTUB);
}

}  // namespace

// The update range spans 40001 to 40136, the first and last command ids, so a new command outside
// it would not reach OnUpdateCommand.
BEGIN_MESSAGE_MAP(CHOLBNMainDialog, CKRVHelpDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_DESTROY()
  ON_MESSAGE(SPLITTER_MOVED, &CHOLBNMainDialog::OnSplitterMoved)
  ON_MESSAGE(WM_KICKIDLE, &CHOLBNMainDialog::OnKickIdle)
  ON_UPDATE_COMMAND_UI_RANGE(HOLB_CMD_OPEN_LIBRARY, HOLB_CMD_CLEAR_LOG, &CHOLBNMainDialog::OnUpdateCommand)
END_MESSAGE_MAP()

CHOLBNMainDialog::CHOLBNMainDialog(const char* path, CWnd* parent)
    : CKRVHelpDialog(IDD_HOLB_MAIN, parent, HOLB_MAIN_HELP_TOPIC) {
  m_history.askTitle = AskHistoryTitleWithDialog;
  // A null or empty path skips the open. OnInitDialog later tests the handle against NULLHANDLE to
  // learn whether there is a start database.
  if (path && *path && DbOpenByPath(path, &m_start.handle) == NOERROR) m_start.owns = true;
}

CHOLBNMainDialog::~CHOLBNMainDialog() = default;

// The info view is passed on only while m_created is set, that is from the first layout in
// OnInitDialog until OnDestroy; outside that time the callback gets null.
HUIVALUE CHOLBNMainDialog::HostCallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* window) {
  auto* dialog = static_cast<CHOLBNMainDialog*>(window);
  return HolbrineHostUICallback(kind, a, b, dialog && dialog->m_created ? &dialog->m_info : nullptr);
}

// ---- Building ----

BOOL CHOLBNMainDialog::OnInitDialog() {
  CKRVHelpDialog::OnInitDialog();
  ModifyStyle(WS_MINIMIZEBOX, 0);
  // On failure m_created stays false, so LayOut does nothing and OnDestroy skips its saving and
  // closing.
  if (!CreateParts()) {
    EndDialog(-1);
    return TRUE;
  }
  SetWindowText(u"Korvane Stavel");
  SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_HOLB_MAIN)), TRUE);
  m_splitter.SetBound(&m_frames[FRAME_BOUND]);
  // Restoring the placement can resize the window, and LayOut ignores that while m_created is
  // false; the explicit call below then lays out the final size.
  RestoreWindowPlacement(m_hWnd, HOLB_SETTINGS_SECTION, 0, 0);
  m_created = true;
  LayOut();
  m_history.Open();
  if (m_start.handle != NULLHANDLE) m_database.AddDatabase(m_start.handle, true, true);
  m_database.LoadDatabaseList();
  // The state bit is set directly on the node, so the list is rebuilt afterwards to take it in. An
  // empty pane skips all of this.
  if (ATreeNode* first = m_database.NextNode(TVI_ROOT, ATREE_NEXT)) {
    m_database.ClearSelection();
    first->item.state |= ATREE_STATE_SELECTED;
    m_database.RebuildList();
    m_database.SetCaretIndex(0, TRUE);
  }
  m_library.SetFocus();
  // Gives FocusPane an answer before the focus has been looked up for the first time.
  m_focusPane = &m_library;
  // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the focus
  // to its own default control.
  return FALSE;
}

// The order matters: the info view and the profile name must be there before CreatePanes, which
// hands the view to the panes and reads the recent-file lists. The rectangles used here are
// provisional until LayOut.
bool CHOLBNMainDialog::CreateParts() {
  if (!m_toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
      !m_toolBar.LoadToolBar(IDR_HOLB_MAIN_TOOLBAR))
    return false;
  CRect client;
  GetClientRect(&client);
  client.DeflateRect(HOLB_LAYOUT_MARGIN, HOLB_LAYOUT_MARGIN);
  for (size_t at = 0; at < std::size(FRAME_IDS); ++at)
    if (!m_frames[at].Create(u"", WS_CHILD | (at == FRAME_BOUND ? SS_BLACKFRAME : 0), client, this, FRAME_IDS[at]))
      return false;
  if (!m_splitter.CreateBar(this, client, IDC_HOLB_SPLITTER) ||
      !m_info.CreateInfoView(this, client, IDC_HOLB_INFO_VIEW))
    return false;
  if (CWinApp* app = AfxGetApp()) {
    // The application keeps only the pointer, so the string is static and outlives this call.
    static std::u16string profile;
    profile = SuiteProfilePath();
    app->m_pszProfileName = profile.c_str();
  }
  HolbrineOptions::Get();
  CreatePanes();
  return true;
}

void CHOLBNMainDialog::CreatePanes() {
  struct Pane {
    AHolbrineTree* pane;
    UINT id;
    UINT firstRecent;
    LPCWSTR section;
  } panes[] = {{&m_database, IDC_HOLB_DATABASE_PANE, HOLB_CMD_RECENT_DATABASE, u"HolbrineRecentDatabases"},
               {&m_library, IDC_HOLB_LIBRARY_PANE, HOLB_CMD_RECENT_LIBRARY, u"HolbrineRecentLibraries"}};
  m_database.SetInfoView(&m_info);
  m_library.SetInfoView(&m_info);
  for (const Pane& pane : panes) {
    pane.pane->SetOwner(this);
    // The 10 by 10 rectangle is a placeholder; LayOut gives the pane its place inside its frame.
    pane.pane->CreatePane(CRect(0, 0, 10, 10), this, pane.id);
    pane.pane->ModifyStyleEx(0, WS_EX_STATICEDGE);
    auto recent = std::make_unique<CHOLBNRecentFileList>(pane.firstRecent, pane.section, u"file%d",
                                                         HOLB_RECENT_ENTRIES, HOLB_RECENT_DISPLAY_LENGTH);
    // The list is read before the move, because the local pointer is null after it.
    recent->ReadList();
    pane.pane->SetRecentFileList(std::move(recent));
  }
  m_library.SetOtherPane(&m_database);
  m_database.SetOtherPane(&m_library);
  m_library.m_dragAllowed = true;
  // Only the Library pane's list is loaded here; the Database pane's waits in OnInitDialog until
  // the start database has been added.
  m_library.LoadDatabaseList();
}

// ---- Layout ----

void CHOLBNMainDialog::LayOut() {
  if (!m_created) return;
  RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
  CRect client, free;
  GetClientRect(&client);
  // The first call moved the bars; this one, with reposQuery, moves nothing and only reports the
  // area they leave, whose top is where the panes' space begins.
  RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0, reposQuery, &free);
  const int w = client.Width(), h = client.Height(), t = free.top;
  const int m = HOLB_LAYOUT_MARGIN, s = HOLB_SPLITTER_THICKNESS, n = m_notebookHeight;
  // With w = 515 each pane gets (515 - 4 - 3) / 2 = 254: the library spans 2 to 256 and the
  // database starts at 259, leaving a gap of 3. An odd remainder widens the gap by one pixel.
  const int paneWidth = (w - 2 * (m + 1) - s) / 2;
  // With h = 600, t = 30 and n = 200 the panes are 363 high and end at 32 + 363 = 395, where the
  // splitter starts; the notebook follows at 398.
  const int paneHeight = h - 2 * (m + 1) - n - s - t;
  m_frames[FRAME_BOUND].MoveWindow(m, t + 1, w - 2 * m, h - m - t - 1);
  m_frames[FRAME_LIBRARY].MoveWindow(m + 1, t + m + 1, paneWidth, paneHeight);
  m_frames[FRAME_DATABASE].MoveWindow(w - paneWidth - (m + 1), t + m + 1, paneWidth, paneHeight);
  m_splitter.MoveWindow(m + 1, h - s - (m + 1) - n, w - 2 * (m + 1), s);
  m_frames[FRAME_NOTEBOOK].MoveWindow(m + 1, h - n - (m + 1), w - 2 * (m + 1), n);

  // Gives a frame's rectangle in client coordinates, one pixel in on each side so that the frame's
  // edge stays uncovered. It reads the frame's current place, so the frames must be moved first.
  auto inside = [this](int frame) {
    CRect rect;
    m_frames[frame].GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.DeflateRect(1, 1);
    return rect;
  };
  m_library.MoveWindow(inside(FRAME_LIBRARY));
  m_database.MoveWindow(inside(FRAME_DATABASE));
  const CRect notebook = inside(FRAME_NOTEBOOK);
  CWnd* label = GetDlgItem(IDC_HOLB_COMMENT_LABEL);
  CWnd* comment = GetDlgItem(IDC_HOLB_COMMENT_TEXT);
  CRect labelRect;
  label->GetWindowRect(&labelRect);
  const int labelHeight = labelRect.Height(), labelWidth = labelRect.Width();
  label->MoveWindow(notebook.left, notebook.top, labelWidth, labelHeight);
  // The comment takes the width the label leaves; the clamp keeps a narrow notebook from giving a
  // negative width, as the one below does for the info view's height.
  comment->MoveWindow(notebook.left + labelWidth, notebook.top, std::max(0, notebook.Width() - labelWidth),
                      labelHeight);
  const int infoTop = notebook.top + labelHeight + INFO_VIEW_OFFSET;
  m_info.MoveWindow(notebook.left, infoTop, notebook.Width(), std::max(0, notebook.bottom - infoTop));
  Invalidate();
}

void CHOLBNMainDialog::OnSize(UINT type, int width, int height) {
  CKRVHelpDialog::OnSize(type, width, height);
  LayOut();
}

void CHOLBNMainDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  // The smallest size is set only when the client area is not empty; otherwise the system's own
  // limits stand.
  if (!client.IsRectEmpty()) info->ptMinTrackSize = POINT{HOLB_MIN_WIDTH, HOLB_MIN_HEIGHT};
}

LRESULT CHOLBNMainDialog::OnSplitterMoved(WPARAM moved, LPARAM id) {
  if (static_cast<UINT>(id) != IDC_HOLB_SPLITTER) return 0;
  // The distance is signed although it travels in a WPARAM: the cast turns it back, so -20 takes a
  // notebook of 200 to 180 and the panes gain the 20 pixels.
  m_notebookHeight += static_cast<int>(moved);
  LayOut();
  // Paints at once instead of waiting for the message queue to empty, so the window keeps up with
  // the splitter.
  UpdateWindow();
  return 0;
}

// ---- The tool bar ----

LRESULT CHOLBNMainDialog::OnKickIdle(WPARAM, LPARAM) {
  // A modal dialog has no frame window to refresh its tool bar, so the modal loop's idle message
  // is passed on to the child windows, which then ask OnUpdateCommand for each button's state.
  // Returning 0 ends the idle round until another message arrives.
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  return 0;
}

// Tool-tips of both text forms: the part of the command's string after its newline.
BOOL CHOLBNMainDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->code != TTN_NEEDTEXTW && header->code != TTN_NEEDTEXTA)
    return CKRVHelpDialog::OnNotify(wParam, lParam, result);
  CString text;
  text.LoadString(static_cast<UINT>(header->idFrom));
  std::u16string tip(text.GetString());
  // Without a newline find gives npos, and npos + 1 wraps to 0, so the whole string becomes the
  // tip. An id without a string gives an empty tip.
  tip = tip.substr(tip.find(u'\n') + 1);
  if (header->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    // The text goes into the structure's own fixed buffer, so it is cut to leave room for the
    // terminator.
    tip.resize(std::min(tip.size(), std::size(info->szText) - 1));
    std::copy(tip.begin(), tip.end(), info->szText);
    info->szText[tip.size()] = u'\0';
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    const std::string narrow = WideToUtf8String(tip.c_str(), -1);
    const size_t length = std::min(narrow.size(), std::size(info->szText) - 1);
    std::copy_n(narrow.begin(), length, info->szText);
    info->szText[length] = '\0';
  }
  *result = 0;
  return TRUE;
}

// ---- The panes' owner ----

void CHOLBNMainDialog::BeginLogSection(const CKRVString& firstLine) {
  // The log is cleared before the new first line is written, and its page is brought to the front
  // so that the run can be followed.
  ClearLog();
  m_info.SelectTab(HOLB_PAGE_LOG);
  m_info.ShowLogLine(firstLine.GetText());
}

// The level is not used: lines of every level are shown alike.
void CHOLBNMainDialog::LogLine(int, const CKRVString& line) { m_info.ShowLogLine(line.GetText()); }

void CHOLBNMainDialog::ClearLog() { m_info.GetLog().ClearLog(); }

void CHOLBNMainDialog::PrepareCopyOptions(CopyOptions* options, uint16_t word) {
  ::PrepareCopyOptions(options, word, Libraries());
  // Set after the shared preparation, so that clashes are asked about with this window's dialog
  // whatever the preparation put there.
  options->askClash = AskClashWithDialog;
}

void CHOLBNMainDialog::SetDrop(AHolbrineTree* source, CWnd* target) {
  m_dragSource = source;
  m_dropTarget = target;
}

void CHOLBNMainDialog::ShowElementComment(const AUINode* element) {
  CKRVString comment;
  // A null element leaves the text empty, which clears the label.
  if (element) element->GetComment(&comment);
  SetDlgItemText(IDC_HOLB_COMMENT_TEXT, ToWideString(comment).c_str());
}

std::vector<CHOLBDatabase*> CHOLBNMainDialog::Libraries() const {
  std::vector<CHOLBDatabase*> libraries;
  CHOLBDatabase* record = nullptr;
  // NextDatabase advances the position itself, and any status other than NOERROR ends the walk, so
  // a pane without databases gives an empty list.
  for (size_t position = 0; m_library.NextDatabase(&position, &record) == NOERROR;) libraries.push_back(record);
  return libraries;
}

void CHOLBNMainDialog::LogMessage(int level, KRVSTATUS id, ...) {
  char line[MESSAGE_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, id);
  FormatMessageV(id, line, sizeof line, arguments);
  va_end(arguments);
  LogLine(level, CKRVString(line));
}

void CHOLBNMainDialog::BeginLogSection(KRVSTATUS id) {
  CKRVString line;
  LoadMessageString(id, &line);
  BeginLogSection(line);
}

// Climbs from the focused control through its parents, so a control inside the info view counts as
// the info view. When the focus is elsewhere, as on the tool bar, the pane found last is returned,
// which lets a command still act on it.
CWnd* CHOLBNMainDialog::FocusPane() {
  for (CWnd* focus = GetFocus(); focus && focus != this; focus = focus->GetParent())
    if (focus == &m_library || focus == &m_database || focus == &m_info) {
      m_focusPane = focus;
      break;
    }
  return m_focusPane;
}

// ---- The end ----

void CHOLBNMainDialog::OnDestroy() {
  if (m_created) {
    // Cleared first, so that a resize or a host callback arriving during the closing below no
    // longer touches the parts.
    m_created = false;
    HolbrineOptions::Get().Save();
    EmptyClipboardDatabase();
    m_library.CloseAllDatabases(true);
    m_database.CloseAllDatabases(true);
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the length filled in beforehand. The placement is read here while
    // the window still exists.
    placement.length = sizeof placement;
    if (GetWindowPlacement(&placement)) SaveWindowPlacement(placement, HOLB_SETTINGS_SECTION);
  }
  CKRVHelpDialog::OnDestroy();
}
