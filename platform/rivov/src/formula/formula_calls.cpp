// The formula calls of the C API: compile, decompile, size, summary items, merge, hide;
// and the texts of the formula statuses.
#include <cstring>
#include <string>
#include <vector>

#include "api/out_parameter.h"
#include "formula/formula_compiler.h"
#include "formula/formula_decompiler.h"
#include "formula/formula_layout.h"
#include "formula/formula_names.h"
#include "memory/memory_blocks.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "status/status_registry.h"

using rivov::SetIf;

namespace {

constexpr rivov::StatusText kFormulaStatuses[] = {
    {STATUS_FORMULA_UNKNOWN_FUNCTION, "Unknown @function"},
    {STATUS_FORMULA_UNEXPECTED_TOKEN, "Unexpected text in formula"},
    {STATUS_FORMULA_UNCLOSED_TEXT, "Text constant or keyword is not closed"},
    {STATUS_FORMULA_ARGUMENT_COUNT, "Wrong number of arguments for @function"},
    {STATUS_FORMULA_TOO_LONG, "Formula is too long"},
    {STATUS_FORMULA_UNKNOWN_KEYWORD, "Unknown keyword in formula"},
    {STATUS_FORMULA_TWO_SELECTS, "A formula may contain only one SELECT"},
    {STATUS_FORMULA_NOT_A_NAME, "Only a field or variable name can be assigned"},
    {STATUS_FORMULA_DEPTH, "Formula is nested too deeply"},
    {STATUS_FORMULA_EVALUATION, "Formula cannot be computed"},
    {STATUS_FORMULA_NO_SUCH_CONTEXT, "Invalid compute handle"},
    {STATUS_FORMULA_VALIDATION, "Field validation failed"},
    {STATUS_FORMULA_NO_FORM, "The document's form cannot be found"},
    {STATUS_FORMULA_SUBSCRIPT, "List subscript out of range"},
    {STATUS_FORMULA_NOT_HERE, "Command not available here"},
};
RIVOV_STATUS_TABLE(kFormulaStatuses);

// The formula bytes of a block, cut to the formula's own length.
bool LoadFormula(DHANDLE handle, std::vector<uint8_t>* bytes) {
  const auto* data = static_cast<const uint8_t*>(MemLock(handle));
  if (data == nullptr) return false;
  const uint32_t size = MemSize(handle);
  // Working on a copy lets the block be unlocked before parsing, so the failure return below
  // cannot leave it locked.
  bytes->assign(data, data + size);
  MemUnlock(handle);
  std::vector<rivov::formula::FormulaRecord> records;
  if (!rivov::formula::ReadRecords(*bytes, &records)) return false;
  // A block may be larger than its formula. If 64 bytes hold a formula of 50, the copy is cut to
  // 50, so that appended records follow directly on the last real one.
  bytes->resize(rivov::ReadU16(bytes->data()));
  return true;
}

STATUS StoreFormula(DHANDLE handle, const std::vector<uint8_t>& bytes) {
  // The resize comes before the lock, so the pointer refers to the block at its new size. If it
  // fails, nothing has been copied.
  STATUS status = MemRealloc(handle, static_cast<uint32_t>(bytes.size()));
  if (status != NOERROR) return status;
  void* data = MemLock(handle);
  if (data == nullptr) return STATUS_INVALID_HANDLE;
  std::memcpy(data, bytes.data(), bytes.size());
  MemUnlock(handle);
  return NOERROR;
}

// Appends `records` (whole records) to the formula in `handle`.
STATUS AppendRecords(DHANDLE handle, std::vector<uint8_t> formula,
                     const std::vector<uint8_t>& records) {
  formula.insert(formula.end(), records.begin(), records.end());
  // The length field has 16 bits, so 65535 bytes is the most a formula can state. The test comes
  // before the store, so a formula that would grow too long stays unchanged in its block.
  if (formula.size() > 0xFFFF) return STATUS_FORMULA_TOO_LONG;
  // The total at offset 0 counts itself too: 50 bytes with a 12-byte record added become 62.
  // Without this update LoadFormula would cut the new records off again.
  rivov::PutU16(&formula, 0, static_cast<uint16_t>(formula.size()));
  return StoreFormula(handle, formula);
}

}  // namespace

using namespace rivov::formula;

RIVOV_API STATUS FormulaCompile(const char* text, uint16_t text_length, const char* column_name,
                                uint16_t column_name_length, DHANDLE* formula,
                                uint16_t* formula_length, STATUS* compile_error,
                                uint16_t* error_offset, uint16_t* error_length) {
  // Outputs are cleared before the arguments are checked, so each error return leaves a null
  // handle and zero lengths instead of the caller's old values.
  SetIf(formula, NULLHANDLE);
  SetIf<uint16_t>(formula_length, 0);
  SetIf<STATUS>(compile_error, NOERROR);
  SetIf<uint16_t>(error_offset, 0);
  SetIf<uint16_t>(error_length, 0);
  // A null pointer is accepted with length zero and is compiled as empty text.
  if (formula == nullptr || (text == nullptr && text_length != 0) ||
      (column_name == nullptr && column_name_length != 0))
    return STATUS_ARGUMENT_INVALID;
  std::vector<uint8_t> compiled;
  CompileError error;
  const STATUS status = CompileFormula(std::string_view(text ? text : "", text_length),
                                       std::string_view(column_name ? column_name : "",
                                                        column_name_length),
                                       &compiled, &error);
  // The caller gets the general syntax status as the return value, while the exact cause and its
  // place in the source go to the three error outputs.
  if (status == STATUS_FORMULA_SYNTAX) {
    SetIf(compile_error, error.detail);
    SetIf(error_offset, error.offset);
    SetIf(error_length, error.length);
  }
  if (status != NOERROR) return status;
  // Taken before the move into the block, after which `compiled` can no longer be asked for its
  // size.
  const auto size = static_cast<uint16_t>(compiled.size());
  const DHANDLE handle = rivov::AdoptBlock(std::move(compiled));
  if (handle == NULLHANDLE) return STATUS_OUT_OF_MEMORY;
  *formula = handle;
  SetIf(formula_length, size);
  return NOERROR;
}

RIVOV_API STATUS FormulaDecompile(const void* formula, uint16_t length, int selection,
                                  DHANDLE* text, uint16_t* text_length) {
  SetIf(text, NULLHANDLE);
  SetIf<uint16_t>(text_length, 0);
  if (text == nullptr || (formula == nullptr && length != 0)) return STATUS_ARGUMENT_INVALID;
  std::string printed;
  if (length > 1) {
    const STATUS status = DecompileFormula(
        std::span(static_cast<const uint8_t*>(formula), length), selection != 0, &printed);
    if (status != NOERROR) return status;
  }
  // One less than the 16-bit maximum leaves room for the closing zero: 65534 characters fill a
  // block of 65535 bytes. The reported length leaves the zero out.
  if (printed.size() > 0xFFFE) return STATUS_FORMULA_TOO_LONG;
  std::vector<uint8_t> bytes(printed.begin(), printed.end());
  bytes.push_back(0);
  const DHANDLE handle = rivov::AdoptBlock(std::move(bytes));
  if (handle == NULLHANDLE) return STATUS_OUT_OF_MEMORY;
  *text = handle;
  SetIf(text_length, static_cast<uint16_t>(printed.size()));
  return NOERROR;
}

RIVOV_API STATUS FormulaSizeGet(DHANDLE formula, uint16_t* size) {
  std::vector<uint8_t> bytes;
  if (size == nullptr) return STATUS_ARGUMENT_INVALID;
  // LoadFormula has cut the copy to the formula's stated length, so the answer can be smaller than
  // the block, and it fits 16 bits.
  if (!LoadFormula(formula, &bytes)) return STATUS_FORMULA_INVALID;
  *size = static_cast<uint16_t>(bytes.size());
  return NOERROR;
}

RIVOV_API STATUS FormulaSummaryItemAdd(DHANDLE formula, const char* name, uint16_t name_length) {
  if (name == nullptr || name_length == 0) return STATUS_ARGUMENT_INVALID;
  std::vector<uint8_t> bytes;
  std::vector<FormulaRecord> records;
  if (!LoadFormula(formula, &bytes) || !ReadRecords(bytes, &records))
    return STATUS_FORMULA_INVALID;
  const std::string_view wanted(name, name_length);
  // Adding an item twice is not an error: when a summary record with this name exists, by the
  // comparison of SameName, the formula stays as it is.
  for (const auto& record : records)
    if (record.type == FORMULA_RECORD_SUMMARY_ITEM && SameName(record.name, wanted))
      return NOERROR;
  std::vector<uint8_t> record;
  AppendRecord(&record, FORMULA_RECORD_SUMMARY_ITEM, wanted, {});
  return AppendRecords(formula, std::move(bytes), record);
}

RIVOV_API STATUS FormulaMerge(DHANDLE source, DHANDLE destination) {
  std::vector<uint8_t> from, into;
  std::vector<FormulaRecord> records;
  if (!LoadFormula(source, &from) || !LoadFormula(destination, &into) ||
      !ReadRecords(from, &records))
    return STATUS_FORMULA_INVALID;
  // The column's temporaries, its statements (DEFAULT among them) and its column record
  // join the destination.
  std::vector<uint8_t> merged;
  // Records are copied byte for byte in source order, so a temporary still comes before the
  // statements that use it. Main, field, environment, comment, summary-item and hidden records
  // stay behind, and the source block is not changed.
  for (const auto& record : records)
    if (record.type == FORMULA_RECORD_TEMPORARY || record.type == FORMULA_RECORD_EXPRESSION ||
        record.type == FORMULA_RECORD_COLUMN)
      merged.insert(merged.end(), record.bytes.begin(), record.bytes.end());
  return AppendRecords(destination, std::move(into), merged);
}

RIVOV_API STATUS FormulaHide(DHANDLE formula) {
  std::vector<uint8_t> bytes;
  std::vector<FormulaRecord> records;
  if (!LoadFormula(formula, &bytes) || !ReadRecords(bytes, &records))
    return STATUS_FORMULA_INVALID;
  // A second call finds the marker and changes nothing. The marker is a record without name or
  // code, and the formula's other records are kept as they are.
  for (const auto& record : records)
    if (record.type == FORMULA_RECORD_HIDDEN) return NOERROR;
  std::vector<uint8_t> record;
  AppendRecord(&record, FORMULA_RECORD_HIDDEN, {}, {});
  return AppendRecords(formula, std::move(bytes), record);
}
