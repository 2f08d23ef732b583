// The writer and composite items: a composite's records copied in, and the check that the
// pending records parse as a composite item.
#include "render/writer/RichTextField.h"

KRVSTATUS CKRVRichTextField::AppendComposite(CKRVItemComposite*) { return MSG_ENTRY_NOT_FOUND; }

KRVSTATUS CKRVRichTextField::AppendLinkedComposite(DBHANDLE, const UNID&, CKRVItemComposite*, uint32_t) {
  return MSG_ENTRY_NOT_FOUND;
}

KRVSTATUS CKRVRichTextField::CheckRecords() { return MSG_ENTRY_NOT_FOUND; }
