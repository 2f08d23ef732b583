// Rewriting compiled formulas: text constants, names and comments offered to a rewrite's
// text callback, every length field rebuilt and jump offsets corrected for texts that
// changed length.
#pragma once
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"

// Appends the rewritten formula to `out`; STATUS_FORMULA_INVALID (nothing appended) when it
// fails validation.
KRVSTATUS RewriteCompiledFormula(const void* formula, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                                 CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
// Appends the rewritten code; `*length` becomes the new code length.
KRVSTATUS RewriteFormulaCode(const uint8_t* code, uint16_t* length, uint32_t flags, CKRVGrowBuffer* out,
                             CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
