// SectionParts: what the body walk hands a section's analysis, the section bar record and
// the records met around it. Everything is borrowed from the walk's record list.
#pragma once
#include <cstdint>
#include <span>

#include "rivov/types.h"

class CKRVCDRecord;
class CKRVFontList;

struct SectionParts {
  // The section bar record (kind -84), required: flags and title font in its fixed part,
  // the caption (a text or a compiled formula, after a border colour word) after it.
  const CKRVCDRecord* bar = nullptr;
  // Non-zero for an access-controlled section; then the field naming its editors (kind
  // -118) may be given.
  bool access = false;
  const CKRVCDRecord* accessField = nullptr;
  const CKRVFontList* fonts = nullptr;
  // Raw bytes: the colour record after the bar, the data-flags record (empty: none).
  std::span<const uint8_t> colour;
  std::span<const uint8_t> dataFlags;
  // The hide-when inputs: the paragraph definition in force and the hide-when formula's
  // analysis document.
  const CKRVCDRecord* paragraph = nullptr;
  const UNID* hideFormula = nullptr;
};
