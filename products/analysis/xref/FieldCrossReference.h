// FieldCrossReference: per analysis document, the names of the fields its element's
// formulas read (each once, in the order met) and whether any of them works with dates;
// written as "fspvFieldXRef" and "fspvHasDates".
#pragma once
#include <cstdint>

#include "core/handles/INAPHandle.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class FieldCrossReference {
 public:
  // Starts with an empty list; without memory for it every scan answers MSG_OUT_OF_MEMORY.
  FieldCrossReference();

  // Adds the formula's field names and, while no formula used a date function yet, looks
  // for one. The formula's validation status when it is damaged (nothing added).
  KRVSTATUS ScanFormula(const void* formula, uint16_t length);
  // Adds one field name (a field column's item) unless it is listed.
  KRVSTATUS AddFieldName(const CKRVString& name);

  // The list (a platform text list without prefix) and the flag.
  DHANDLE GetList() const { return m_list.handle; }
  bool HasDates() const { return m_hasDates != 0; }

 private:
  CINAPMemoryHandle m_list;
  uint8_t m_hasDates = 0;

  KRVSTATUS ScanDates(const uint8_t* formula);
};

// Writes the names as the text list "fspvFieldXRef" (removed when there is none) and the
// flag as the number "fspvHasDates"; the platform status of the last write.
KRVSTATUS WriteFieldCrossReference(const FieldCrossReference& reference, NOTEHANDLE note);
