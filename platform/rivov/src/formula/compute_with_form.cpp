// Computing a note with its form: the field records of the form's body give, per field,
// the default-value, input-translation and input-validation formulas run over the note.
#include <cstring>
#include <string>
#include <vector>

#include "formula/formula_evaluator.h"
#include "formula/formula_layout.h"
#include "formula/formula_note_source.h"
#include "memory/memory_blocks.h"
#include "note/note_access.h"
#include "rivov/formula.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/ods.h"
#include "rivov/records.h"
#include "rivov/view.h"

namespace rivov::formula {

namespace {

// Field records of the body: the fixed part (structure 118), then the default-value,
// input-translation and input-validation formulas and the name; lengths at these offsets.
constexpr uint16_t kFieldSignature = 0xFF8A;
constexpr size_t kDefaultLength = 22, kTranslationLength = 24, kValidationLength = 28, kNameLength = 30;

// The formulas and name point into `bytes`, whose buffer stays put when a record moves.
struct FieldRecord {
  std::vector<uint8_t> bytes;  // the whole record, for the callback
  std::span<const uint8_t> default_value, translation, validation;
  std::string name;
};

STATUS CollectField(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
  const size_t fixed = OdsLength(ODS_FIELD);
  if (signature != kFieldSignature || length < fixed || fixed <= kNameLength + 1) return NOERROR;
  auto* fields = static_cast<std::vector<FieldRecord>*>(context);
  FieldRecord field;
  field.bytes.assign(record, record + length);
  const size_t dv = ReadU16(record + kDefaultLength), it = ReadU16(record + kTranslationLength);
  const size_t iv = ReadU16(record + kValidationLength), name = ReadU16(record + kNameLength);
  if (length - fixed < dv + it + iv + name) return NOERROR;  // damaged: not a field we can run
  const std::span<const uint8_t> data(field.bytes.data() + fixed, length - fixed);
  field.default_value = data.subspan(0, dv);
  field.translation = data.subspan(dv, it);
  field.validation = data.subspan(dv + it, iv);
  field.name.assign(reinterpret_cast<const char*>(data.data() + dv + it + iv), name);
  fields->push_back(std::move(field));
  return NOERROR;
}

// The field records of every "$Body" instance of the form, in order.
STATUS ReadFormFields(NOTEHANDLE note, std::vector<FieldRecord>* fields) {
  DBHANDLE db = NULLHANDLE;
  char form_name[256] = "";
  if (NoteHeaderGet(note, NOTE_FIELD_DB, &db) != NOERROR) return STATUS_INVALID_HANDLE;
  if (ItemGetText(note, "Form", form_name, sizeof form_name) == 0) return STATUS_FORMULA_NO_FORM;
  NOTEID form_id = 0;
  if (DesignNoteFind(db, form_name, NOTE_CLASS_FORM, &form_id) != NOERROR) return STATUS_FORMULA_NO_FORM;
  NOTEHANDLE form = NULLHANDLE;
  STATUS status = OpenNoteForPlatform(db, form_id, &form);  // the form is read for the formula, not opened by a user
  if (status != NOERROR) return status;
  BLOCKID item{};
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  uint16_t type = 0;
  for (status = ItemInfo(form, "$Body", 5, &item, &type, &value, &length); status == NOERROR;
       status = ItemInfoNext(form, item, "$Body", 5, &item, &type, &value, &length)) {
    if (type != TYPE_COMPOSITE) continue;
    status = ItemValueScan(value, 0, length, CollectField, fields);
    if (status != NOERROR) break;
  }
  NoteClose(form);
  return ERR(status) == STATUS_ITEM_NOT_FOUND ? NOERROR : status;
}

class FormRun {
 public:
  FormRun(FormulaNote* source, COMPUTEFORMPROC callback, void* context)
      : source_(source), callback_(callback), context_(context) {}

  // False when the callback asked to stop.
  bool Field(const FieldRecord& field, uint32_t flags);
  STATUS status() const { return first_failure_; }

 private:
  bool Report(const FieldRecord& field, uint16_t phase, STATUS status, const std::string& text);
  bool Run(const FieldRecord& field, std::span<const uint8_t> formula, uint16_t phase, uint16_t load_phase,
           EvaluationResult* result);

  FormulaNote* source_;
  COMPUTEFORMPROC callback_;
  void* context_;
  STATUS first_failure_ = NOERROR;
};

bool FormRun::Report(const FieldRecord& field, uint16_t phase, STATUS status, const std::string& text) {
  if (first_failure_ == NOERROR) first_failure_ = status;
  if (callback_ == nullptr) return true;
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  const DHANDLE block = AdoptBlock(std::move(bytes));
  const uint16_t answer = callback_(field.bytes.data(), phase, status, block,
                                    static_cast<uint16_t>(std::min<size_t>(text.size(), 0xFFFF)), context_);
  MemFree(block);
  return answer == COMPUTE_CONTINUE;
}

// Evaluates one formula of the field; false when a failure was reported and the
// callback stopped. `result->has_value` is false after a failure.
bool FormRun::Run(const FieldRecord& field, std::span<const uint8_t> formula, uint16_t phase,
                  uint16_t load_phase, EvaluationResult* result) {
  *result = EvaluationResult{};
  std::vector<FormulaRecord> records;
  if (!ReadRecords(formula, &records)) return Report(field, load_phase, STATUS_FORMULA_INVALID, "");
  const STATUS status = EvaluateFormula(formula, source_, result);
  if (status == NOERROR) return true;
  *result = EvaluationResult{};
  char text[256] = "";
  StatusTextLoad(0, status, text, sizeof text);
  return Report(field, phase, status, text);
}

bool FormRun::Field(const FieldRecord& field, uint32_t flags) {
  EvaluationResult result;
  std::vector<uint8_t> present;
  if ((flags & COMPUTE_DEFAULTS) && !field.default_value.empty() && !source_->GetItem(field.name, &present)) {
    if (!Run(field, field.default_value, COMPUTE_PHASE_DEFAULT_VALUE, COMPUTE_PHASE_DEFAULT_LOAD, &result))
      return false;
    if (result.has_value) (void)source_->SetItem(field.name, ValueToItem(result.value));
  }
  if (!field.translation.empty()) {
    if (!Run(field, field.translation, COMPUTE_PHASE_INPUT_TRANSLATION, COMPUTE_PHASE_FORMULA_SAVE, &result))
      return false;
    if (result.has_value) (void)source_->SetItem(field.name, ValueToItem(result.value));
  }
  if (!field.validation.empty()) {
    if (!Run(field, field.validation, COMPUTE_PHASE_INPUT_VALIDATION, COMPUTE_PHASE_FORMULA_SAVE, &result))
      return false;
    // @Failure gives the message as text; anything else passes.
    if (result.has_value && result.value.kind == ValueKind::kText)
      return Report(field, COMPUTE_PHASE_INPUT_VALIDATION, STATUS_FORMULA_VALIDATION,
                    result.value.size() ? result.value.texts[0] : "");
  }
  return true;
}

}  // namespace

}  // namespace rivov::formula

RIVOV_API STATUS NoteComputeWithForm(NOTEHANDLE note, uint32_t flags, COMPUTEFORMPROC callback, void* context) {
  using namespace rivov::formula;
  std::unique_ptr<FormulaNote> source;
  STATUS status = OpenNoteSource(note, &source);
  if (status != NOERROR) return status;
  std::vector<FieldRecord> fields;
  status = ReadFormFields(note, &fields);
  if (status != NOERROR) return status;
  FormRun run(source.get(), callback, context);
  for (const auto& field : fields)
    if (!run.Field(field, flags)) break;
  return run.status();
}
