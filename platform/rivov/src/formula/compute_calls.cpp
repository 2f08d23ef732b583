// Compute contexts of the C API: a compiled formula held for repeated evaluation over
// notes, each result handed back as an item value in a new memory block.
#include <memory>
#include <vector>

#include "api/out_parameter.h"
#include "formula/formula_evaluator.h"
#include "formula/formula_layout.h"
#include "formula/formula_note_source.h"
#include "handles/handle_table.h"
#include "memory/memory_blocks.h"
#include "rivov/formula.h"

using rivov::SetIf;

namespace {

// Holds checked formulas between calls, so that one formula can run over many notes. ComputeStart
// checks the bytes, copies them into a context and gives out its table handle; ComputeEvaluate
// looks the context up and runs its formula; ComputeStop removes it. The table behind Contexts()
// is the state these calls share, so evaluation needs a handle that was started and not yet
// stopped.
struct ComputeContext {
  std::vector<uint8_t> formula;
};

rivov::HandleTable<ComputeContext>& Contexts() {
  static rivov::HandleTable<ComputeContext> table(rivov::HandleKind::kComputeContext);
  return table;
}

}  // namespace

using namespace rivov::formula;

RIVOV_API STATUS ComputeStart(uint16_t, const void* formula, uint16_t length, HCOMPUTE* context) {
  if (context == nullptr || formula == nullptr) return STATUS_ARGUMENT_INVALID;
  *context = 0;
  const auto* bytes = static_cast<const uint8_t*>(formula);
  std::vector<FormulaRecord> records;
  // Parsed only as a check: the records are dropped and the context keeps the raw bytes, which is
  // what EvaluateFormula takes.
  if (!ReadRecords(std::span(bytes, length), &records)) return STATUS_FORMULA_INVALID;
  auto held = std::make_shared<ComputeContext>();
  // The formula starts with its own 16-bit length, so spare bytes in the caller's buffer are left
  // out: with `length` 40 and a stored 32, 32 bytes are kept.
  held->formula.assign(bytes, bytes + rivov::ReadU16(bytes));
  *context = Contexts().Add(std::move(held));
  return *context ? NOERROR : STATUS_OUT_OF_MEMORY;
}

RIVOV_API STATUS ComputeEvaluate(HCOMPUTE context, NOTEHANDLE note, DHANDLE* result,
                                 uint32_t* result_length, int* matches) {
  SetIf(result, NULLHANDLE);
  SetIf<uint32_t>(result_length, 0);
  SetIf(matches, 0);
  const auto held = Contexts().Get(context);
  if (!held) return STATUS_FORMULA_NO_SUCH_CONTEXT;
  // Stays null when no note is given; the formula then runs without a note source.
  std::unique_ptr<FormulaNote> source;
  if (note != NULLHANDLE) {
    const STATUS status = OpenNoteSource(note, &source);
    if (status != NOERROR) return status;
  }
  EvaluationResult evaluation;
  const STATUS status = EvaluateFormula(held->formula, source.get(), &evaluation);
  if (status != NOERROR) return status;
  // Set apart from the value, so a caller that only wants the selection can pass a null `result`.
  SetIf(matches, evaluation.selected() ? 1 : 0);
  if (result != nullptr) {
    std::vector<uint8_t> value = ValueToItem(evaluation.value);
    // The size is read before the move below takes the bytes away.
    SetIf(result_length, static_cast<uint32_t>(value.size()));
    *result = rivov::AdoptBlock(std::move(value));
    if (*result == NULLHANDLE) return STATUS_OUT_OF_MEMORY;
  }
  return NOERROR;
}

RIVOV_API STATUS ComputeStop(HCOMPUTE context) {
  return Contexts().Remove(context) ? NOERROR : STATUS_FORMULA_NO_SUCH_CONTEXT;
}
