// The code of an analysis document: its "Form" item (such as "CFRM00"), which files the
// rules that apply to it.
#pragma once
#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"

inline CKRVString ReadDocumentCode(NOTEHANDLE document) {
  CKRVString code;
  ReadTextItem(document, QORD_ITEM_FORM, code);
  return code;
}
