// The reference-collecting pass: a find-only rewrite whose callback is CollectTextReferences
// and whose user data is a ReferenceCollector. Records that name design elements in ways the
// callback cannot read recognise that callback by identity and cast the user data, so this is
// the one layout of the collector.
#pragma once
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"
#include "rivov/types.h"

class DesignReferenceList;

// Made and owned by the caller; every field zero unless set.
struct ReferenceCollector {
  // Where references go: the path and database handed to every reference, and the list
  // (none: no reference is made).
  CKRVLocationPath* path = nullptr;
  DBHANDLE database = NULLHANDLE;
  DesignReferenceList* references = nullptr;
  // What formula evaluation reads: the note examined, the formula copied into every
  // reference, and lookup mode (1: lookups read databases instead of naming the view).
  NOTEHANDLE note = NULLHANDLE;
  const void* formula = nullptr;
  uint16_t formulaLength = 0;
  uint8_t lookupMode = 0;
  // Per-part state, set by a record just before its formula passes and cleared by
  // CollectTextReferences after every part: a hotspot or event formula follows (assignments
  // in conditional parts merge their alternatives); its result names design elements of
  // `expectedKind`.
  uint8_t formulaFollows = 0;
  uint8_t resultNamesElements = 0;
  int32_t expectedKind = 0;

  void ClearPartState() {
    formulaFollows = 0;
    resultNamesElements = 0;
    expectedKind = 0;
  }
};

// The collecting callback (also known as CollectReferencesCallback): compiled formulas and
// RivovScript source go to the language tools' reference finders; then the collector's
// per-part state is cleared and the part is appended unchanged. An empty part answers 0.
KRVSTATUS CollectTextReferences(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                                CKRVLocationPath* path, void* userData);
constexpr TextRewriteCallback CollectReferencesCallback = CollectTextReferences;

// The collector of a rewrite's user data when the callback is the collecting one, else null.
inline ReferenceCollector* CollectorOf(TextRewriteCallback callback, void* userData) {
  return callback == CollectTextReferences ? static_cast<ReferenceCollector*>(userData) : nullptr;
}
