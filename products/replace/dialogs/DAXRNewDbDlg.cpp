// The report-title dialog: the library's template and empty-title message.
#include "dialogs/DAXRNewDbDlg.h"

#include "dialogs/DaxrDialogIds.h"
#include "messages/DaxrMessageIds.h"

namespace {

const NewDbDialogForm DAXR_NEW_DB_FORM = {IDD_DAXR_NEW_DATABASE, IDC_DAXR_DATABASE_TITLE, MSG_DAXR_NO_DATABASE_TITLE};

}  // namespace

CDAXRNewDbDlg::CDAXRNewDbDlg(const CKRVString& title, uint16_t maxTitleBytes, CWnd* parent)
    : CDIFFNewDbDialog(DAXR_NEW_DB_FORM, title, maxTitleBytes, parent) {}
