// CodePart: one piece of code of an element that is no element of its own (the formula,
// RivovScript, simple actions or JavaScript of a hotspot, a navigator area and the like), as
// its finder hands it to the code-part analyzer.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"

// Kinds of code (the callers' values).
enum : int32_t {
  CODE_PART_FORMULA = 0,
  CODE_PART_SCRIPT = 1,
  CODE_PART_SIMPLE_ACTIONS = 2,
  CODE_PART_NAVIGATOR_ACTION = 3,
  CODE_PART_JAVASCRIPT = 4,
};

struct CodePart {
  CKRVString title;
  int32_t kind = CODE_PART_FORMULA;
  // The code as text: a formula's text, the RivovScript or the JavaScript source.
  CKRVString text;
  // The stored code: the compiled formula, the simple-action list (its type word first) or
  // the navigator action record.
  std::span<const uint8_t> code;
  // The piece's own name (may be null); replaced by the display name.
  CKRVString* name = nullptr;
  // The event records after the piece, or none.
  std::unique_ptr<CKRVItemComposite> events;
};
