// The About box. Libraries are read by absolute path from the folder of the library that
// shows the box (the suite's library folder), never through a search path, so that a
// library of the same name elsewhere cannot be loaded in their place.
#include "core/about/KRVNDialogsAbout.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/about/DesignSystemInfo.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/controls/WaitCursor.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/WideMessage.h"
#include "core/string/WideText.h"
#include "libloaderapi.h"
#include "objbase.h"
#include "win/module.h"

namespace {

// The 32-bit stdcall decoration of an export: a leading underscore and, after the @, the 4 bytes
// of its one pointer argument.
constexpr char GET_FILE_VERSION_DECORATED[] = "_GetFileVersion@4";
constexpr char GET_FILE_VERSION_PLAIN[] = "GetFileVersion";

// The folder of the module this code is linked into.
std::u16string SuiteLibraryFolder() {
  const std::string file = win::ModuleFilePath(win::ThisModule());
  return TextToWideString(std::filesystem::path(file).parent_path().string().c_str());
}

// The version record of the suite library `fileName`; false when it is not installed or
// offers no GetFileVersion.
bool ReadLibraryVersion(const char16_t* fileName, FileVersionRecord* record) {
  // Loads the library just long enough to call its export. `record` is written only when the
  // answer is true, so a caller must not read it after false.
  const std::u16string folder = SuiteLibraryFolder();
  // With an empty folder the path would become "/" and the file name, which points at the root of
  // the drive instead of the suite's folder.
  if (folder.empty()) return false;
  const std::u16string path = folder + u"/" + fileName;
  HMODULE library = LoadLibraryW(path.c_str());
  if (!library) return false;
  FARPROC entry = GetProcAddress(library, GET_FILE_VERSION_DECORATED);
  if (!entry) entry = GetProcAddress(library, GET_FILE_VERSION_PLAIN);
  if (entry) {
    // Cleared before the call, so a field the library leaves alone reads as zero or as an empty
    // text.
    std::memset(record, 0, sizeof *record);
    reinterpret_cast<GetFileVersionProc>(entry)(record);
  }
  // The record lies in the caller's memory and outlives the library. After this line `entry` is
  // only compared with null, never called.
  FreeLibrary(library);
  return entry != nullptr;
}

// A text field of a record another library filled: at most its 80 bytes.
std::u16string FieldText(const char (&field)[80]) {
  // strnlen stops at 80, so a field filled to its last byte without a NUL is not read beyond its
  // end.
  return TextToWideString(field, static_cast<int32_t>(strnlen(field, sizeof field)));
}

// Sends the default request, HOOK_REQUEST_PING, which leaves the hook's suspend state alone. An
// entry without a marker, a ping without an answer and any reply other than HOOK_REPLY_DONE all
// read as not loaded.
std::u16string HookLoadState(const ProductCatalogueEntry& entry) {
  const bool loaded = entry.hookMarker && PingHook(entry.hookMarker) == HOOK_REPLY_DONE;
  return loaded ? u" (loaded)" : u" (not loaded)";
}

// Gathers the lines for both SystemInfoText and FillSystemInfo, so the two cannot differ.
// Libraries that cannot be read are left out without a message.
std::vector<std::u16string> SystemInfoLines(bool advanced) {
  std::vector<std::u16string> lines;
  for (const ProductCatalogueEntry& entry : CDesignSystemInfo::ListingOrder()) {
    FileVersionRecord record;
    if (!ReadLibraryVersion(entry.fileName, &record)) continue;
    // The plain view shows only entries flagged PRODUCT_LISTED; the advanced view shows every
    // library that could be read.
    if (!advanced && !(entry.flags & PRODUCT_LISTED)) continue;
    std::u16string line = FieldText(record.product) + u" " + FieldText(record.editionText);
    if (entry.flags & PRODUCT_DATABASE_HOOK) line += HookLoadState(entry);
    // The suffixes follow a fixed order: a hook's debug build in the advanced view reads "product
    // edition (loaded) Debug".
    if (advanced && record.debugBuild != 0) line += u" Debug";
    lines.push_back(line + u"\r\n");
  }
  if (advanced) {
    PlatformVersionRecord version;
    // `version` has no initial value, so its release text is read only when `known` is true.
    const bool known = CDesignSystemInfo::Get().GetPlatformVersion(&version);
    const std::u16string release = known ? FieldText(version.release) : u"<unavailable>";
    lines.push_back(u"\r\nRivov Version: " + release + u"\r\n");
  }
  return lines;
}

}  // namespace

// The negative heights ask for a character height of 16 and 10 units without internal leading; the
// notice starts at 18, just below the name.
void CKRVAboutTitleArea::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC& dc = *CDC::FromHandle(drawItem->hDC);
  CFont nameFont, noticeFont;
  nameFont.CreateFont(-16, 0, 0, 0, FW_HEAVY, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_CHARACTER_PRECIS,
                      PROOF_QUALITY, FF_SWISS, u"Arial");
  noticeFont.CreateFont(-10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                        CLIP_CHARACTER_PRECIS, PROOF_QUALITY, FF_SWISS, u"Arial");
  dc.SetBkMode(TRANSPARENT);
  CFont* previous = dc.SelectObject(&nameFont);
  const std::u16string name = LoadMessageWide(MSG_SUITE_NAME);
  dc.TextOut(0, 0, name.c_str(), static_cast<int>(name.size()));
  dc.SelectObject(&noticeFont);
  const std::u16string notice = TextToWideString(SUITE_LEGAL_NOTICE);
  dc.TextOut(0, 18, notice.c_str(), static_cast<int>(notice.size()));
  // The fonts are destroyed when this method returns, and GDI cannot properly delete a font still
  // selected into a device context, so the earlier one goes back first.
  dc.SelectObject(previous);
}

BEGIN_MESSAGE_MAP(CKRVNDialogsAbout, CDialog)
  ON_BN_CLICKED(IDC_KRV_ABOUT_ADVANCED, &CKRVNDialogsAbout::OnAdvanced)
END_MESSAGE_MAP()

CKRVNDialogsAbout::CKRVNDialogsAbout(CWnd* parent) : CDialog(IDD_KRV_ABOUT, parent) {}

// Ties the check box to m_advanced in both directions: CDialog::OnInitDialog shows the member's
// value, and UpdateData(TRUE) in OnAdvanced fetches the user's choice.
void CKRVNDialogsAbout::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_KRV_ABOUT_ADVANCED, m_advanced);
}

BOOL CKRVNDialogsAbout::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_KRV_ABOUT)), TRUE);
  m_titleArea.SubclassDlgItem(IDC_KRV_ABOUT_TITLE_AREA, this);
  m_website.SubclassDlgItem(IDC_KRV_ABOUT_WEBSITE, this);
  // Must come after SubclassDlgItem, which sets the target to the control's own text and would
  // overwrite an address given earlier.
  m_website.SetTarget(LoadMessageWide(MSG_WEBSITE_ADDRESS));
  m_support.SubclassDlgItem(IDC_KRV_ABOUT_SUPPORT, this);
  m_support.SetTarget(LoadMessageWide(MSG_SUPPORT_ADDRESS));
  FillSystemInfo();
  return TRUE;
}

void CKRVNDialogsAbout::OnAdvanced() {
  // Fetches the new state of the check box first; otherwise the list would be rebuilt for the
  // previous view.
  UpdateData(TRUE);
  FillSystemInfo();
}

std::u16string CKRVNDialogsAbout::SystemInfoText(bool advanced) {
  std::u16string text;
  for (const std::u16string& line : SystemInfoLines(advanced)) text += line;
  return text;
}

void CKRVNDialogsAbout::FillSystemInfo() {
  const CICPLWindowsWaitCursor wait;
  CEdit* info = static_cast<CEdit*>(GetDlgItem(IDC_KRV_ABOUT_SYSTEM_INFO));
  if (!info) return;
  // Painting is off while the lines go in one by one, which avoids flicker.
  info->SetRedraw(FALSE);
  info->SetSel(0, -1);  // the first line replaces the old text
  // ReplaceSel leaves the caret behind the inserted text, so each later line is appended.
  for (const std::u16string& line : SystemInfoLines(m_advanced != FALSE)) info->ReplaceSel(line.c_str());
  info->SetSel(0, 0);
  // The insertions leave the view at the end of the text; with the caret at 0 this scrolls back to
  // the first line.
  info->SendMessage(EM_SCROLLCARET, 0, 0);
  info->SetRedraw(TRUE);
  info->Invalidate();
}

void ShowAboutBox(CWnd* parent) {
  // Makes MFC look up the dialog template and icon in this module instead of the calling program,
  // until the function returns.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const HRESULT ole = OleInitialize(nullptr);
  CKRVNDialogsAbout box(parent);
  box.DoModal();
  // S_FALSE, meaning OLE was already initialized on this thread, counts as success and also needs
  // its matching OleUninitialize; a failed call must not be balanced.
  if (SUCCEEDED(ole)) OleUninitialize();
}
