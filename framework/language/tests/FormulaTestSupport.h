// Helpers of the compiled-formula tests: formulas compiled by the platform, little-endian
// words, evaluation of a formula to the text of its value, and reference collection.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "language/formularefs/FormulaEvaluation.h"
#include "design/references/DesignReference.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/formula.h"
#include "rivov/memory.h"

using Bytes = std::vector<uint8_t>;

// Compiles source text and copies the result out of the platform's memory block, which is freed
// here, so callers own an ordinary vector.
inline Bytes CompileFormula(const std::string& text) {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  STATUS error = 0;
  const STATUS status = FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &handle, &length,
                                       &error, nullptr, nullptr);
  EXPECT_EQ(status, NOERROR) << text << " (" << error << ")";
  // The failure is already recorded, but the caller goes on running and gets an empty vector;
  // check the size before reading words from it.
  if (status != NOERROR) return {};
  const auto* data = static_cast<const uint8_t*>(MemLock(handle));
  // The pointer is valid only while the block is locked, so the copy comes before unlocking and
  // freeing.
  Bytes bytes(data, data + length);
  MemUnlock(handle);
  MemFree(handle);
  return bytes;
}

// Returns a marker text for a formula the platform refuses instead of failing the test, so the
// outcome can be compared like any other text.
inline std::string DecompileFormula(const Bytes& formula) {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  if (FormulaDecompile(formula.data(), static_cast<uint16_t>(formula.size()), 0, &handle, &length) != NOERROR)
    return "<damaged>";
  const auto* data = static_cast<const char*>(MemLock(handle));
  std::string text(data, length);
  MemUnlock(handle);
  MemFree(handle);
  return text;
}

// The offset is not checked against the size: the caller must make sure that both bytes, at and at
// + 1, exist.
inline uint16_t WordAt(const Bytes& bytes, size_t at) { return ReadLittleWord(bytes.data() + at); }
inline void PutWordAt(Bytes& bytes, size_t at, uint16_t value) { WriteLittleWord(bytes.data() + at, value); }

// Evaluates a formula's records and resolves them; the display text of "*RETURN".
inline std::string EvaluateToText(const Bytes& formula, ReferenceCollector* collector = nullptr) {
  // Stands in when the caller passes no collector, so evaluation has one to work with in either
  // case.
  ReferenceCollector none;
  FormulaInstructionList list;
  FormulaEvalContext context;
  EvaluateFormulaRecords(formula.data(), &list, &context, collector ? collector : &none);
  FormulaVariable* result = context.Find(FORMULA_KIND_TEMPORARY, CKRVString("*RETURN"));
  if (!result) return "<none>";
  CKRVString text;
  result->GetValue().ToText(&text);
  return text.GetText();
}

// The references a formula names, as "kind:name" or "kind:server!!database:name".
inline std::vector<std::string> ReferencesOf(const DesignReferenceList& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.GetCount(); ++i) {
    const DesignReference& reference = list.GetReference(i);
    std::string text = std::to_string(reference.Kind) + ":";
    // The target part appears only if the reference has one: kind 3 and name V give "3:V", or
    // "3:T:V" with target T.
    if (!reference.Target.IsEmpty()) text += std::string(reference.Target.GetText()) + ":";
    out.push_back(text + reference.Name.GetText());
  }
  return out;
}

// The collector is taken by value, so a caller can preset its other fields while the copy is
// pointed at the local list.
inline std::vector<std::string> CollectReferences(const std::string& text, ReferenceCollector collector = {}) {
  DesignReferenceList list;
  collector.references = &list;
  const Bytes formula = CompileFormula(text);
  EXPECT_EQ(CollectFormulaReferences(formula.data(), static_cast<uint16_t>(formula.size()), &collector), 0u) << text;
  return ReferencesOf(list);
}
