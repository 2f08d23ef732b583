// Text and formula values hand their whole bytes to the text-part rewrite.
#include "design/itemvalues/ItemTextValue.h"

// Both rewrites finish in one call: the unnamed state argument is left alone, so it stays null and
// RewriteNoteItem's loop ends after one piece.
KRVSTATUS CKRVItemText::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                TextRewriteCallback callback, void* userData, void**) {
  // A local copy, since the call takes the length by pointer; the new length is dropped because
  // the driver sizes the piece from the buffer.
  uint16_t length = GetLength();
  return RewriteTextPart(TEXT_PART_TEXT, GetData(), &length, flags | REWRITE_TEXT_RECORD, out, path, callback,
                         userData);
}

void CKRVItemText::GetText(CKRVString& text) const {
  text.Assign(reinterpret_cast<const char*>(GetData()), GetLength());
}

// Unlike the text value, passes the caller's flags on without adding REWRITE_TEXT_RECORD.
KRVSTATUS CKRVItemFormula::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                   TextRewriteCallback callback, void* userData, void**) {
  uint16_t length = GetLength();
  return RewriteTextPart(TEXT_PART_FORMULA, GetData(), &length, flags, out, path, callback, userData);
}
