// The main page: its data and the analysis database chooser.
#include "dialogs/DBQORDMainDialog.h"

#include "afxdd.h"
#include "core/opendb/DataExchange.h"
#include "dialogs/QordChoosers.h"
#include "dialogs/QordDialogIds.h"

namespace {

// The product's name, the start window's caption and the page's tab label.
constexpr char PRODUCT_TEXT[] = "Korvane Orimex";
constexpr char HELP_KEY[] = "orimex/starting";

}  // namespace

BEGIN_MESSAGE_MAP(CDBQORDMainDialog, CKRVDialogEx)
  ON_BN_CLICKED(IDC_QORD_SELECT_ANALYSIS, &CDBQORDMainDialog::OnSelectAnalysis)
END_MESSAGE_MAP()

CDBQORDMainDialog::CDBQORDMainDialog(const AnalysisSetupChoice& choice, const CKRVString& sourceText)
    : CKRVDialogEx(IDD_QORD_MAIN_PAGE, nullptr, HELP_KEY),
      m_analysisServer(choice.analysisServer),
      m_analysisPath(choice.analysisPath),
      m_sourceText(sourceText),
      m_incremental(choice.incremental) {
  m_caption = CKRVString(PRODUCT_TEXT);
  m_tabLabel = CKRVString(PRODUCT_TEXT);
  m_icon = IDI_QORD;
  m_focusControl = IDC_QORD_ANALYSIS_SERVER;
  // The selection pointer travels as an integer. CTabbedMainEx2::OnInitDialog reads it from the
  // page at index 0 and casts it back to DesignTypeSelection* for the design page, so this page
  // must stay first in the window's page array and the selection must outlive the window.
  m_userValue = reinterpret_cast<intptr_t>(choice.selection);
}

BOOL CDBQORDMainDialog::CreateChild(CWnd* parent) { return Create(IDD_QORD_MAIN_PAGE, parent); }

void CDBQORDMainDialog::DoDataExchange(CDataExchange* exchange) {
  CKRVDialogEx::DoDataExchange(exchange);
  DDXTextString(exchange, IDC_QORD_ANALYSIS_PATH, &m_analysisPath);
  DDXTextString(exchange, IDC_QORD_ANALYSIS_SERVER, &m_analysisServer);
  DDXTextString(exchange, IDC_QORD_SOURCE, &m_sourceText);
  DDX_Check(exchange, IDC_QORD_INCREMENTAL, m_incremental);
}

void CDBQORDMainDialog::OnSelectAnalysis() {
  // Saves what the user has typed or ticked so far; without it the UpdateData(FALSE) at the end
  // would put the old member values back into all four controls.
  UpdateData(TRUE);
  CDBQORDOpenAnalysisDialog chooser;
  // Cancelling the chooser leaves the server, the path and the controls as they were.
  if (!chooser.DoModal()) return;
  m_analysisServer = chooser.Server;
  m_analysisPath = chooser.File;
  UpdateData(FALSE);
}
