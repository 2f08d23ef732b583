/*
 * Rejects an empty text through Fail, whose exception also leaves the caller's exchange.
 */
#include "engine/dialogs/RequiredText.h"

void RequireText(CDataExchange* dx, int id, const CKRVString& text) {
  if (!dx->m_bSaveAndValidate || !text.IsEmpty()) return;
  dx->PrepareCtrl(id);
  dx->Fail();
}
