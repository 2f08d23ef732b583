// The General page: the report options are stored in the compare options whenever the
// page's values are stored; the report database is checked, or made, when the sheet is
// confirmed.
#include "compare/dialogs/DIFFPPageGeneral.h"

#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/DIFFNewDbDialog.h"
#include "compare/dialogs/DIFFOpenReportDialog.h"
#include "compare/dialogs/DialogMessages.h"
#include "compare/options/CompareOptions.h"
#include "core/about/DesignSystemInfo.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "rivov/db.h"
#include "rivov/names.h"
#include "rivov/status.h"

// Collects the report's description, database and options, and makes sure the database can be used
// before the sheet closes. The constructor and the chooser fill the server and path fields, and
// DoDataExchange moves them between page and members. OnApply then builds the network path, opens
// the database as a test, and offers to create it if it is not found. Success leaves the result in
// m_networkPath and m_created; a refusal shows a message and keeps the sheet open.
IMPLEMENT_DYNCREATE(CDIFFPPageGeneral, CPropertyPage)

namespace {

// The report options' check boxes.
struct OptionBox {
  UINT id;
  uint32_t flag;
};
constexpr OptionBox OPTION_BOXES[] = {
    {IDC_DIFF_REPORT_SMART_FILTER, REPORT_SMART_FILTER},
    {IDC_DIFF_REPORT_HIDE_IDENTICAL, REPORT_HIDE_IDENTICAL},
    {IDC_DIFF_REPORT_HIDE_IDENTICAL_PROPERTIES, REPORT_HIDE_IDENTICAL_PROPERTIES},
    {IDC_DIFF_REPORT_HIDE_UNIQUE, REPORT_HIDE_UNIQUE_NOTES},
    {IDC_DIFF_REPORT_HIDE_PROPERTIES, REPORT_HIDE_PROPERTIES},
    {IDC_DIFF_REPORT_ONE_DOCUMENT, REPORT_ONE_DOCUMENT_PER_ELEMENT},
};

// Paths the platform takes are at most this long, NUL included.
constexpr uint32_t NETWORK_PATH_SIZE = 260;

uint16_t RunningPlatformMajor() {
  PlatformVersionRecord version{};
  CDesignSystemInfo::Get().GetPlatformVersion(&version);
  return version.major;
}

}  // namespace

CDIFFPPageGeneral::CDIFFPPageGeneral(const CKRVString& description)
    : CPropertyPage(IDD_DIFF_PAGE_GENERAL), m_platformMajor(RunningPlatformMajor()), m_description(description) {
  m_psp.dwFlags |= PSP_HASHELP;
  const CKRVString& last = GetCompareOptions().m_reportDatabase;
  if (last.GetLength() == 0) return;
  char server[NETWORK_PATH_SIZE] = {}, file[NETWORK_PATH_SIZE] = {};
  // If the stored path cannot be split, the server and path fields simply start empty.
  if (PathSplitNetwork(last.GetText(), nullptr, 0, server, sizeof server, file, sizeof file) != NOERROR) return;
  m_server.SetCString(server);
  m_path.SetCString(file);
}

BEGIN_MESSAGE_MAP(CDIFFPPageGeneral, CPropertyPage)
  ON_BN_CLICKED(IDC_DIFF_SELECT_DATABASE, &CDIFFPPageGeneral::OnSelectDatabase)
END_MESSAGE_MAP()

void CDIFFPPageGeneral::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDXTextString(dx, IDC_DIFF_DESCRIPTION, &m_description);
  DDXTextString(dx, IDC_DIFF_SERVER, &m_server);
  DDXTextString(dx, IDC_DIFF_PATH, &m_path);
  uint32_t& flags = GetCompareOptions().m_reportOptions;
  if (dx->m_bSaveAndValidate) flags |= REPORT_CD_RECORD_FILTER | REPORT_USER_FONTS;
  // One loop serves both directions: when the page is loaded, `checked` comes back unchanged and
  // the flag keeps its value; when it is saved, `checked` comes back from the box and sets or
  // clears the flag.
  for (const OptionBox& box : OPTION_BOXES) {
    int checked = (flags & box.flag) ? 1 : 0;
    DDX_Check(dx, static_cast<int>(box.id), checked);
    flags = checked ? flags | box.flag : flags & ~box.flag;
  }
  if (dx->m_bSaveAndValidate) GetCompareOptions().m_reportDatabase = m_path;
}

void CDIFFPPageGeneral::OnSelectDatabase() {
  // Saves what has been typed so far, so that the UpdateData(FALSE) below does not overwrite an
  // edited description with the old one.
  UpdateData(TRUE);
  CDIFFOpenReportDialog chooser;
  LoadMessageString(MSG_SELECT_REPORT_DATABASE, &chooser.Title);
  if (!chooser.DoModal()) return;
  m_server = chooser.Server;
  m_path = chooser.File;
  UpdateData(FALSE);
}

// Returns FALSE so that OnApply can show the message and refuse in one statement; FALSE from
// OnApply keeps the sheet open.
BOOL CDIFFPPageGeneral::Refuse(KRVSTATUS message) {
  ShowMessageText(message);
  return FALSE;
}

BOOL CDIFFPPageGeneral::OnApply() {
  // Reset on each attempt, so 1 means that this run of OnApply made the database.
  m_created = 0;
  if (m_path.GetLength() == 0) return Refuse(MSG_NO_REPORT_DATABASE);
  char networkPath[NETWORK_PATH_SIZE] = {};
  if (PathBuildNetwork("", m_server.GetText(), m_path.GetText(), networkPath, sizeof networkPath) != NOERROR)
    return Refuse(MSG_BAD_REPORT_DATABASE_PATH);
  DBHANDLE db = NULLHANDLE;
  const STATUS status = DbOpenByPath(networkPath, &db);
  if (status == NOERROR) {
    // Preset to a database, so only a kind reported as a directory is refused.
    uint16_t kind = DB_KIND_DATABASE;
    DbKindGet(db, &kind);
    DbClose(db);
    if (kind == DB_KIND_DIRECTORY) return Refuse(MSG_BAD_REPORT_DATABASE_PATH);
  } else if ((status & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND) {
    if (!CreateReportDatabase(networkPath)) return FALSE;
    m_created = 1;
  } else {
    return Refuse(status);
  }
  m_networkPath.SetCString(networkPath);
  return CPropertyPage::OnApply();
}

// Asks for consent, then for a title, then creates the database from the report template.
// Declining either question returns false without a message, and OnApply keeps the sheet open.
bool CDIFFPPageGeneral::CreateReportDatabase(const char* networkPath) {
  if (!AskYesNo(MSG_CREATE_REPORT_DATABASE)) return false;
  CKRVString title;
  LoadMessageString(MSG_COMPARE_REPORTS, &title);
  // The title limit depends on the platform's major version: releases below TITLE_LIMIT_RELEASE
  // get the old maximum.
  CDIFFNewDbDialog titleDialog(title, m_platformMajor < TITLE_LIMIT_RELEASE ? OLD_DATABASE_TITLE_MAX_BYTES : DATABASE_TITLE_MAX_BYTES, this);
  if (titleDialog.DoModal() != IDOK) return false;
  DBHANDLE db = NULLHANDLE;
  const KRVSTATUS status = CreateDatabaseFromTemplate(networkPath, titleDialog.m_title.GetText(), REPORT_DATABASE_TEMPLATE, &db);
  if (status != NOERROR) {
    // Every failure is reported, not only a missing template.
    ShowMessageText((status & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND ? MSG_DATABASE_NOT_CREATED : status);
    // The handle is closed even after a failure if the call left one set.
    if (db) DbClose(db);
    return false;
  }
  DbClose(db);
  return true;
}
