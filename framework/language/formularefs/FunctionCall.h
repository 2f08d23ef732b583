// The call being evaluated, as the function evaluators see it, and the evaluators that
// live in their own files (text and list functions, lookups).
#pragma once
#include <memory>

#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FormulaFunctions.h"
#include "rivov/types.h"

struct FunctionCall {
  FormulaInstructionList* list;
  size_t index;
  ReferenceCollector* collector;

  uint16_t Code() const { return static_cast<uint16_t>(list->At(index).operands[1].number); }
  int32_t ArgumentCount() const { return list->At(index).operands[2].number; }
  KRVSTATUS Arguments(std::initializer_list<ArgumentRequest> requests, bool skipFirst = false) const {
    return GetCallArguments(list, index, skipFirst, requests);
  }
};

using FunctionEvaluator = KRVSTATUS (*)(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);

// Texts and lists.
KRVSTATUS EvaluateEqual(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateNegate(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateListConcat(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateTextConcat(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateTextToTime(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateTextToNumber(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateLeft(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateRight(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateSubset(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateReplaceTextLists(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateReplaceEntries(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateLeftBack(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
KRVSTATUS EvaluateNamePart(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);
// Lookups (functions 131 and 170).
KRVSTATUS EvaluateLookup(const FunctionCall& call, std::unique_ptr<FormulaValue>* out);

// Pairing of two lists of m and n elements: max(m, n) results, the shorter repeating its
// last element.
inline size_t PairedCount(size_t m, size_t n) { return m > n ? m : n; }
inline size_t PairedIndex(size_t i, size_t count) { return i < count ? i : count - 1; }
