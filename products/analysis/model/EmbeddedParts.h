// EmbeddedParts: what the body walk collects around an embedded element or a pop-up and hands
// to the element's document writer: its record, the control and border records, its name
// and the link naming it, targets, and the hide-when inputs.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"
#include "richtext/records/CDRecord.h"
#include "rivov/types.h"

class CKRVFontList;

struct EmbeddedParts {
  // The element's own record (a pop-up's hotspot record), whole; the embedded-control and
  // border records around it (empty when the walk met none).
  std::span<const uint8_t> record;
  std::span<const uint8_t> control;
  std::span<const uint8_t> border;
  // The element's name: formula text or a literal, with the link record naming it (may be null);
  // a formula's compiled bytes, whose fields join the document's cross-reference.
  CKRVString name;
  bool nameIsFormula = false;
  std::span<const uint8_t> nameFormula;
  const CKRVCDRecord* nameLink = nullptr;
  // An embedded view's target frames, and its extra-info record (may be null).
  std::vector<CKRVString> targets;
  std::vector<CKRVString> doubleClickTargets;
  const CKRVCDRecord* extraInfo = nullptr;
  // A navigator's template flag; a pop-up's text.
  bool navigatorTemplate = false;
  CKRVString popupText;
  // A schedule's extension record (may be null) and the change-event script the walk found
  // for it (empty: none).
  const CKRVCDRecord* scheduleExtension = nullptr;
  CKRVString changeEventScript;
  // The body's font table (may be null: standard faces only).
  const CKRVFontList* fonts = nullptr;
  // The walk position on the element's record, for a writer that reads the records after
  // it (an outline's border and twisty image); it leaves it on the last record it read.
  CompositeRecordList* records = nullptr;
  CompositeRecordList::iterator* position = nullptr;
  // The hide-when inputs: paragraph definition and formula document (either may be null).
  const CKRVCDRecord* paragraph = nullptr;
  const UNID* hideFormula = nullptr;
};
