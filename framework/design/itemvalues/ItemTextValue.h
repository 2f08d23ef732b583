// Text and compiled-formula item values: the whole value is one text part, of kind 2 for a
// text item (its kind changed by the caller's flags) and of kind 1 for a formula.
#pragma once
#include "core/string/KRVString.h"
#include "design/itemvalues/ItemBinary.h"

class CKRVItemText : public CKRVItemBinary {
 public:
  CKRVItemText() : CKRVItemBinary(TYPE_TEXT) {}

  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;
  // The stored bytes as a string (cut at a NUL and at a whole character).
  virtual void GetText(CKRVString& text) const;
};

class CKRVItemFormula : public CKRVItemBinary {
 public:
  CKRVItemFormula() : CKRVItemBinary(TYPE_FORMULA) {}

  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;
  // Makes this view selection formula the one the platform indexes the view with: every
  // column's item name (and formula) added, then "$Conflict" and, unless the view's table
  // flags hold 0x0002, "$REF". Any failure leaves the formula unchanged and is answered.
  KRVSTATUS AddViewColumns(const CKRVItemBinary& viewFormat);
};
