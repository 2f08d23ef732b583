// FieldParts: what the body walk, or the shared-field analyzer, hands a field's analysis: the
// field record, the records that extend it and the body around it. Everything is borrowed.
#pragma once
#include <cstdint>
#include <span>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"
#include "rivov/types.h"

class CKRVFontList;
struct AnalysisRunContext;

struct FieldParts {
  // The field record (kind -118; an older one converted when read), required; the extended
  // and second extended field records and the embedded control, each may be missing.
  const CKRVCDRecord* field = nullptr;
  const CKRVCDRecord* extendedField = nullptr;
  const CKRVCDRecord* secondExtendedField = nullptr;
  const CKRVCDRecord* embeddedControl = nullptr;
  // The bytes placing the field in a layout region (empty: none).
  std::span<const uint8_t> layoutField;
  // The body and the position of the field record in it; the writer leaves the position on
  // the last record that belongs to the field. Both may be null.
  CKRVItemComposite* body = nullptr;
  CompositeRecordList::iterator* cursor = nullptr;
  const CKRVFontList* fonts = nullptr;
  // The field's RivovScript source (may be empty).
  CKRVString script;
  // The link record naming a shared field's database (may be missing).
  const CKRVCDRecord* sharedFieldLink = nullptr;
  // The hide-when inputs of the field's own document: the paragraph definition in force and
  // the hide-when formula's analysis document.
  const CKRVCDRecord* paragraph = nullptr;
  const UNID* hideFormula = nullptr;
};

// The field's items in the open "CFLD00" document; the earlier conditional items removed
// first. Always 0.
KRVSTATUS WriteFieldProperties(AnalysisRunContext* context, NOTEHANDLE note, const FieldParts& parts);
