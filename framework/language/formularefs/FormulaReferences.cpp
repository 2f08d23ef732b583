// Reference collection over a compiled formula: validation, translation of every record,
// resolution, and the references made from constant lists.
#include <utility>

#include "core/string/LmbcsText.h"
#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FormulaEvaluation.h"
#include "language/formularefs/FormulaRecords.h"
#include "design/references/DesignReference.h"
#include "rivov/memory.h"
#include "rivov/textlist.h"

// Runs a compiled formula through the collector and turns constant names in it into design
// references. A formula is validated first, then its records are translated one after another into
// a single instruction list and a shared set of variables, and the list is resolved once at the
// end. During resolution, lists of constant databases and names come back to
// AddReferencesFromLists, which stores the references in the collector. Collecting field names
// uses the same path but reads the variables left behind instead. Operands hold either an owned
// value, a borrowed variable or a number, and instructions refer to each other by index.
FormulaOperand FormulaOperand::OfValue(std::unique_ptr<FormulaValue> value) {
  FormulaOperand operand;
  operand.kind = OPERAND_VALUE;
  operand.value = std::move(value);
  return operand;
}

// A null variable gives an operand of kind OPERAND_NONE, so GetValue never follows a null pointer
// for OPERAND_VARIABLE.
FormulaOperand FormulaOperand::OfVariable(FormulaVariable* variable) {
  FormulaOperand operand;
  operand.kind = variable ? OPERAND_VARIABLE : OPERAND_NONE;
  operand.variable = variable;
  return operand;
}

FormulaOperand FormulaOperand::OfNumber(FormulaOperandKind kind, int32_t number) {
  FormulaOperand operand;
  operand.kind = kind;
  operand.number = number;
  return operand;
}

// For a variable this is its current value, not a snapshot, so the answer changes when the
// variable is assigned later. Numbers, instruction indexes and empty operands give null.
const FormulaValue* FormulaOperand::GetValue() const {
  if (kind == OPERAND_VALUE) return value.get();
  if (kind == OPERAND_VARIABLE) return &variable->GetValue();
  return nullptr;
}

size_t FormulaInstructionList::Add(FormulaInstruction instruction) {
  m_instructions.push_back(std::move(instruction));
  return m_instructions.size() - 1;
}

// Blanks the slot instead of erasing it. Jump targets are indexes, and a call finds its arguments
// by counting back from its own index, so shifting the later instructions would break both.
void FormulaInstructionList::Remove(size_t index) { m_instructions[index] = FormulaInstruction(); }

KRVSTATUS CollectFormulaReferences(const void* formula, uint16_t available, ReferenceCollector* collector) {
  const auto* bytes = static_cast<const uint8_t*>(formula);
  if (KRVSTATUS status = ValidateCompiledFormula(bytes, available)) return status;
  // Every reference made carries a copy of this formula.
  const void* outerFormula = collector->formula;
  // Saved and put back at the end, so that a collection started while another formula is being
  // collected does not leave the outer one with the wrong formula.
  const uint16_t outerLength = collector->formulaLength;
  collector->formula = formula;
  // Uses the length stored in the formula, which validation has checked against `available`, so
  // trailing bytes are not copied into references.
  collector->formulaLength = ReadLittleWord(bytes);
  FormulaInstructionList list;
  FormulaEvalContext context;
  // The status is not passed on: once the formula is valid, the caller gets 0 and whatever
  // references were found before a record failed.
  EvaluateFormulaRecords(bytes, &list, &context, collector);
  collector->formula = outerFormula;
  collector->formulaLength = outerLength;
  return 0;
}

namespace {

// True when the list holds an entry equal to `name`.
bool ListHolds(DHANDLE list, const CKRVString& name) {
  const void* entries = MemLock(list);
  bool found = false;
  for (uint16_t i = 0, count = entries ? ListEntryCount(entries, LIST_NO_PREFIX) : 0; i < count && !found; ++i) {
    const char* text = nullptr;
    uint16_t length = 0;
    // Entries are compared with COMPARE_TEXT_EXACT, the same mode that IsSelfReference uses for
    // names. An entry that cannot be read counts as no match.
    found = ListEntryGet(entries, LIST_NO_PREFIX, i, &text, &length) == NOERROR &&
            CompareText(text, length, name, static_cast<uint32_t>(name.GetLength()), COMPARE_TEXT_EXACT) == 0;
  }
  MemUnlock(list);
  return found;
}

KRVSTATUS AddListEntry(DHANDLE list, const CKRVString& name) {
  const void* entries = MemLock(list);
  if (!entries) return STATUS_ARGUMENT_INVALID;
  uint16_t size = ListSizeGet(entries, LIST_NO_PREFIX);
  const uint16_t count = ListEntryCount(entries, LIST_NO_PREFIX);
  MemUnlock(list);
  // `count` is one past the last index, so the name goes to the end and existing entries keep
  // their order.
  return ListEntryAdd(list, LIST_NO_PREFIX, &size, count, name, static_cast<uint16_t>(name.GetLength()));
}

}  // namespace

// Evaluates the formula only for its side effect on the context: every field variable met there
// names a field. If adding fails, the names added before stay in the list.
KRVSTATUS CollectFormulaFieldNames(const void* formula, uint16_t available, DHANDLE list) {
  const auto* bytes = static_cast<const uint8_t*>(formula);
  if (KRVSTATUS status = ValidateCompiledFormula(bytes, available)) return status;
  ReferenceCollector nothing;
  FormulaInstructionList instructions;
  FormulaEvalContext context;
  EvaluateFormulaRecords(bytes, &instructions, &context, &nothing);
  for (size_t i = 0; i < context.GetCount(); ++i) {
    const FormulaVariable* variable = context.GetVariable(i);
    if (variable->GetKind() != FORMULA_KIND_FIELD) continue;
    if (KRVSTATUS status = AddFieldNameOnce(list, variable->GetName())) return status;
  }
  return 0;
}

KRVSTATUS AddFieldNameOnce(DHANDLE list, const CKRVString& name) {
  return ListHolds(list, name) ? 0 : AddListEntry(list, name);
}

KRVSTATUS EvaluateFormulaRecords(const uint8_t* formula, FormulaInstructionList* list, FormulaEvalContext* context,
                                 ReferenceCollector* collector) {
  const uint8_t* record = nullptr;
  // One counter runs through all records, so that temporaries made for different records get
  // different names.
  uint32_t counter = 0;
  KRVSTATUS status = FindFirstFormulaRecord(formula, &record);
  while (status == 0) {
    status = CreateFMMRecord(record)->Evaluate(context, list, &counter);
    if (status == 0) status = NextFormulaRecord(formula, &record);
  }
  // Resolution waits until all records are translated, because a later record can use variables
  // assigned by an earlier one. It also runs after a failed record, on the instructions gathered
  // so far, and the failure is still returned below.
  ResolveFormulaInstructions(collector, list, context);
  return IsStatus(status, MSG_FORMULA_RECORD_NOT_FOUND) ? 0 : status;
}

// Two or more entries are read as server, then database; a single entry is a database alone and
// leaves `*server` untouched. An empty part answers false and changes neither.
bool GetServerAndDatabase(const FormulaValue& value, int part, CKRVString* server, CKRVString* database) {
  const TextListPart entries(value, part);
  if (entries.Count() == 0) return false;
  if (entries.Count() == 1) {
    const std::string path = entries.Entry(0);
    *database = CKRVString(path.data(), path.size());
    return true;
  }
  const std::string serverName = entries.Entry(0), path = entries.Entry(1);
  *server = CKRVString(serverName.data(), serverName.size());
  *database = CKRVString(path.data(), path.size());
  return true;
}

namespace {

KRVSTATUS MakeReference(const CKRVString& server, const CKRVString& database, const CKRVString& name, int32_t kind,
                        ReferenceCollector* collector) {
  auto reference = std::make_unique<DesignReference>(server, database, collector->database, kind, name,
                                                     collector->path);
  // The formula bytes are copied into the reference, so it does not depend on the caller's buffer
  // afterwards.
  if (collector->formula) {
    const auto* bytes = static_cast<const uint8_t*>(collector->formula);
    reference->Data.assign(bytes, bytes + collector->formulaLength);
  }
  return AddDesignReference(collector->references, std::move(reference));
}

// The name of a part of the name list: its first entry, when it has one.
void TakeName(const FormulaValue& names, int part, CKRVString* name) {
  const TextListPart entries(names, part);
  if (entries.Count() == 0) return;
  const std::string first = entries.Entry(0);
  *name = CKRVString(first.data(), first.size());
}

}  // namespace

// Combines every database part with every name part: 2 databases and 3 names that all pass the
// test give 6 references. Without a database list, each name is referenced with empty server and
// database.
KRVSTATUS AddReferencesFromLists(const FormulaValue* databases, const FormulaValue* names, int32_t kind,
                                 ReferenceCollector* collector) {
  // A collector without a reference list can still run an evaluation; it just records nothing.
  if (!collector->references) return 0;
  CKRVString server, database, name;
  KRVSTATUS status = 0;
  const auto nameParts = static_cast<int>(names ? names->GetPartCount() : 0);
  if (!databases) {
    for (int n = 0; n < nameParts; ++n) {
      TakeName(*names, n, &name);
      if (!name.IsEmpty()) status = MakeReference(server, database, name, kind, collector);
    }
    return status;
  }
  // A name is normally required. Only for DESIGN_KIND_NONE is a database enough, and then the
  // server must be known too: "S" with "a" makes a reference, "a" alone does not.
  const auto wanted = [&] { return (kind == DESIGN_KIND_NONE && !server.IsEmpty() && !database.IsEmpty()) || !name.IsEmpty(); };
  for (int d = 0; d < static_cast<int>(databases->GetPartCount()); ++d) {
    GetServerAndDatabase(*databases, d, &server, &database);
    if (nameParts == 0 && wanted()) status = MakeReference(server, database, name, kind, collector);
    for (int n = 0; n < nameParts; ++n) {
      TakeName(*names, n, &name);
      if (wanted()) status = MakeReference(server, database, name, kind, collector);
    }
  }
  return status;
}
