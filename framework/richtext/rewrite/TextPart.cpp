// RewriteTextPart: the effective kind of a part, its offer bit, the pad-byte rule and the
// find-only restore.
#include <cstdint>

#include "core/messages/FrameworkMessageIds.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/status.h"

namespace {

// The flag bit that offers each part kind to the callback (index = kind).
constexpr uint32_t kOfferBits[] = {
    0,
    REWRITE_OFFER_FORMULA,
    REWRITE_OFFER_TEXT,
    REWRITE_OFFER_NAMES,
    REWRITE_OFFER_SCRIPT,
    REWRITE_OFFER_OBJECT_CODE,
    REWRITE_OFFER_TEXT_LIST,
    REWRITE_OFFER_SCRIPT,
    REWRITE_OFFER_JAVA,
    REWRITE_OFFER_JAVA,
};
constexpr int32_t kLastKind = TEXT_PART_JAVA_FILE;

// A compiled formula: empty gives nothing, one byte is copied, otherwise the callback takes
// it whole or the formula rewriter rewrites it. One that fails validation stays unchanged,
// whatever the rewriter left behind.
KRVSTATUS RewriteFormulaPart(const uint8_t* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                             CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (length == 0) return 0;
  if (length == 1) return out->AppendBytes(text, 1);
  if ((flags & REWRITE_OFFER_FORMULA) && callback) return callback(TEXT_PART_FORMULA, text, length, flags, out, path, userData);
  const uint16_t start = out->GetUsed();
  const CompiledFormulaRewriter rewriter = GetLanguageServices().rewriteFormula;
  const KRVSTATUS status =
      rewriter ? rewriter(text, length, flags, out, path, callback, userData) : STATUS_FORMULA_INVALID;
  if (!IsStatus(status, STATUS_FORMULA_INVALID)) return status;
  out->SetUsed(start);
  return out->AppendBytes(text, length);
}

}  // namespace

int32_t OfferedTextPartKind(int32_t kind, uint32_t* flags) {
  if (kind == TEXT_PART_TEXT) {
    if (*flags & REWRITE_TEXT_AS_NAMES)
      kind = TEXT_PART_NAME;
    else if (*flags & REWRITE_TEXT_AS_SCRIPT)
      kind = TEXT_PART_SCRIPT;
    else if (*flags & REWRITE_TEXT_AS_OBJECT_CODE)
      return TEXT_PART_OBJECT_CODE;
  }
  if (kind == TEXT_PART_SCRIPT || kind == TEXT_PART_JAVASCRIPT) *flags |= REWRITE_TRAILING_NUL;
  return kind;
}

bool IsTextPartOffered(int32_t kind, uint32_t flags) {
  return kind >= 1 && kind <= kLastKind && (flags & kOfferBits[kind]) != 0;
}

KRVSTATUS RewriteTextPart(int32_t kind, const void* text, uint16_t* length, uint32_t flags, CKRVGrowBuffer* out,
                          CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  const auto* bytes = static_cast<const uint8_t*>(text);
  kind = OfferedTextPartKind(kind, &flags);
  uint16_t partLength = *length;
  if ((flags & REWRITE_TRAILING_NUL) && partLength >= 2 && partLength % 2 == 0 && bytes[partLength - 2] == 0)
    --partLength;  // the text ends with its NUL; the last byte was the record's pad byte

  const uint16_t start = out->GetUsed();
  KRVSTATUS status;
  if (kind == TEXT_PART_FORMULA) {
    status = RewriteFormulaPart(bytes, partLength, flags, out, path, callback, userData);
  } else if (!IsTextPartOffered(kind, flags) || !callback) {
    status = out->AppendBytes(bytes, partLength);  // not offered: copied unchanged
  } else {
    const uint32_t offered = kind >= TEXT_PART_JAVA_CODE ? flags | REWRITE_FIND_ONLY : flags;
    status = callback(kind, bytes, partLength, offered, out, path, userData);
  }
  if (status) return status;

  if (flags & REWRITE_FIND_ONLY) {
    out->SetUsed(start);
    if (KRVSTATUS restored = out->AppendBytes(bytes, partLength)) return restored;
  }
  if ((flags & REWRITE_TRAILING_NUL) && partLength != 0 && bytes[partLength - 1] == 0) {
    if (KRVSTATUS padded = out->PadToEven(start)) return padded;
  }
  *length = static_cast<uint16_t>(out->GetUsed() - start);
  return 0;
}
