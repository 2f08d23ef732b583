// ButtonParts: what the body walk hands a button's analysis, the button record and the
// records and bytes met around it. Everything is borrowed from the walk's record list.
#pragma once
#include <cstdint>
#include <span>

#include "rivov/types.h"

class CKRVCDRecord;
class CKRVFontList;
class CKRVItemComposite;

struct ButtonParts {
  // The button record (kind -85), required; its label follows the fixed part.
  const CKRVCDRecord* button = nullptr;
  // The hotspots around it: the action (formula, simple actions or RivovScript) and a
  // compiled formula; each may be missing.
  const CKRVCDRecord* actionHotspot = nullptr;
  const CKRVCDRecord* formulaHotspot = nullptr;
  // The event records, the HTML attributes (an id-name record), the element's font table.
  CKRVItemComposite* events = nullptr;
  const CKRVCDRecord* htmlAttributes = nullptr;
  const CKRVFontList* fonts = nullptr;
  // Raw bytes: a positioning record, a colour record, a data-flags record (empty: none).
  std::span<const uint8_t> layerPosition;
  std::span<const uint8_t> colour;
  std::span<const uint8_t> dataFlags;
  // The hide-when inputs: the paragraph definition in force and the hide-when formula's
  // analysis document.
  const CKRVCDRecord* paragraph = nullptr;
  const UNID* hideFormula = nullptr;
};
