// Statuses of the compiled-formula readers: the product messages they raise and the
// platform statuses that formula evaluation gives its own meaning. Callers compare them.
#pragma once
#include "richtext/RichTextStatus.h"

// Product messages of the record and code walks (the framework's message table).
constexpr KRVSTATUS FORMULA_STATUS_BAD_EXPRESSION = 67666;         // "Bad formula expression"
constexpr KRVSTATUS FORMULA_STATUS_BAD_EXPRESSION_RECORD = 67667;  // "Bad formula expression record"
constexpr KRVSTATUS FORMULA_STATUS_STACK_UNDERFLOW = 67668;        // "Formula stack underflow"
constexpr KRVSTATUS FORMULA_STATUS_STACK_OVERFLOW = 67669;         // "Formula stack overflow"
constexpr KRVSTATUS FORMULA_STATUS_SEARCH_NOT_FOUND = 67718;       // "Search text not found"
constexpr KRVSTATUS FORMULA_STATUS_COMPUTE_REQUIRED = 67934;       // an argument is still open

// Platform statuses of function evaluation.
constexpr KRVSTATUS FORMULA_STATUS_NO_EXPRESSION = 1173;   // a text pattern without expression
constexpr KRVSTATUS FORMULA_STATUS_WRONG_TYPE = 1283;      // argument of another type, or unavailable
constexpr KRVSTATUS FORMULA_STATUS_TOO_FEW_ARGS = 1286;    // fewer arguments than the function reads
constexpr KRVSTATUS FORMULA_STATUS_BAD_KEYWORD = 1333;     // a keyword the function does not support
constexpr KRVSTATUS FORMULA_STATUS_ZERO_SUBSET = 1338;     // subset with a count of 0
