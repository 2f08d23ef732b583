// EvaluateFunctionCall: the table of evaluated functions, argument fetching, and the
// functions that name design elements or describe the database and note at hand.
#include "language/formularefs/FormulaFunctions.h"

#include <cstring>

#include "core/items/IdentifierText.h"
#include "language/formularefs/FunctionCall.h"
#include "design/references/DesignReference.h"
#include "rivov/db.h"
#include "rivov/names.h"
#include "rivov/note.h"

namespace {

// The keyword code a keyword argument carries: its first entry as a 64-bit integer.
bool KeywordCode(const FormulaValue& keyword, uint64_t* code) {
  const NumberListPart part(keyword);
  // An empty keyword value has no first entry to read, so this test must precede the copy.
  if (part.Singles() == 0) return false;
  std::memcpy(code, part.Single(0), sizeof *code);
  return true;
}

KRVSTATUS References(const FormulaValue* databases, const FormulaValue* names, int32_t kind,
                     const FunctionCall& call) {
  return AddReferencesFromLists(databases, names, kind, call.collector);
}

// Functions whose text-list argument names elements of one kind.
template <int32_t kKind>
KRVSTATUS NamesOfKind(const FunctionCall& call, std::unique_ptr<FormulaValue>*) {
  const FormulaValue* names = nullptr;
  if (KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &names}})) return status;
  return References(nullptr, names, kKind, call);
}

KRVSTATUS EvaluateDocumentUrl(const FunctionCall& call, std::unique_ptr<FormulaValue>* out) {
  // Outside lookup mode nothing is recorded, and the untouched result becomes an unavailable value
  // in EvaluateFunctionCall.
  if (!call.collector->lookupMode) return 0;
  return NamesOfKind<DESIGN_KIND_DOCUMENT_URL>(call, out);
}

// @ViewOpen: a database and views, or only a database.
KRVSTATUS EvaluateViewOpen(const FunctionCall& call, std::unique_ptr<FormulaValue>*) {
  const FormulaValue *keyword = nullptr, *databases = nullptr, *names = nullptr;
  // The longer form is tried first: a call with three arguments would also satisfy the shorter
  // request, and its views would be lost.
  KRVSTATUS status = call.Arguments({{0, &keyword}, {TYPE_TEXT_LIST, &databases}, {TYPE_TEXT_LIST, &names}});
  if (status == 0) return References(databases, names, DESIGN_KIND_VIEW, call);
  // Reached after any failure of the longer form, not only a missing argument. When this request
  // finds too few arguments as well, the function's table entry turns that into success.
  status = call.Arguments({{0, &keyword}, {TYPE_TEXT_LIST, &databases}});
  if (status == 0) return References(databases, nullptr, DESIGN_KIND_NONE, call);
  return status;
}

KRVSTATUS EvaluateFolderMove(const FunctionCall& call, std::unique_ptr<FormulaValue>*) {
  const FormulaValue *first = nullptr, *second = nullptr;
  // Both arguments are fetched before either is recorded, so a bad second one leaves no reference
  // from the first.
  if (KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &first}, {TYPE_TEXT_LIST, &second}})) return status;
  if (KRVSTATUS status = References(nullptr, first, DESIGN_KIND_FOLDER, call)) return status;
  return References(nullptr, second, DESIGN_KIND_FOLDER, call);
}

// Commands: the keyword (any of a command's spellings) picks the kind and the text-list
// arguments (counted from 1, after the keyword) that hold the database list and the names.
struct CommandRule {
  // The agent rule fills all six places; a further spelling there needs a longer array.
  uint32_t codes[6];  // 0 past the last
  int32_t kind;
  uint8_t databaseArgument;  // 0: none
  uint8_t nameArgument;      // 2, 3 or 4; every argument from 2 to it must be a text list
  // When set, a command given without its name arguments succeeds and records nothing.
  bool tooFewIsSuccess;
};

// The first rule that lists a code is used, so a code repeated in a later rule has no effect
// there. A name argument outside 2 to 4 would not fit the three value slots of
// EvaluateRuledCommand.
constexpr CommandRule kCommands[] = {
    {{FORMULA_KEYWORD_AGENT_RUN, FORMULA_KEYWORD_AGENT_RUN_SELECTED, FORMULA_KEYWORD_AGENT_RUN_SERVER,
      FORMULA_KEYWORD_AGENT_RUN_BACKGROUND, FORMULA_KEYWORD_RUN_AGENT, FORMULA_KEYWORD_TOOLS_RUN_MACRO},
     DESIGN_KIND_AGENT, 0, 2, false},
    {{FORMULA_KEYWORD_SUBFORM_OPEN, FORMULA_KEYWORD_FORM_OPEN}, DESIGN_KIND_FORM_SUBFORM, 0, 2, false},
    {{FORMULA_KEYWORD_VIEW_OPEN_NAVIGATOR}, DESIGN_KIND_VIEW_NAVIGATOR, 2, 3, false},
    {{FORMULA_KEYWORD_NAVIGATOR_OPEN}, DESIGN_KIND_VIEW_NAVIGATOR, 2, 4, false},
    {{FORMULA_KEYWORD_FOLDER_MOVE, FORMULA_KEYWORD_FOLDER_OPEN, FORMULA_KEYWORD_FOLDER}, DESIGN_KIND_FOLDER, 0, 2, true},
    {{FORMULA_KEYWORD_FRAMESET_OPEN, FORMULA_KEYWORD_OPEN_FRAMESET}, DESIGN_KIND_FRAMESET, 0, 2, false},
    {{FORMULA_KEYWORD_VIEW_OPEN}, DESIGN_KIND_VIEW, 2, 3, false},
    {{FORMULA_KEYWORD_NAVIGATOR_SHOW, FORMULA_KEYWORD_OPEN_NAVIGATOR}, DESIGN_KIND_NAVIGATOR, 0, 2, false},
    {{FORMULA_KEYWORD_PAGE_OPEN, FORMULA_KEYWORD_OPEN_PAGE}, DESIGN_KIND_PAGE, 0, 2, false},
    {{FORMULA_KEYWORD_VIEW_OR_FOLDER_OPEN}, DESIGN_KIND_VIEW_FOLDER, 0, 2, false},
    {{FORMULA_KEYWORD_VIEW_CHANGE, FORMULA_KEYWORD_VIEW_SWITCH, FORMULA_KEYWORD_OPEN_VIEW, FORMULA_KEYWORD_SWITCH_VIEW},
     DESIGN_KIND_VIEW, 0, 2, false},
    {{FORMULA_KEYWORD_FORM_EDIT, FORMULA_KEYWORD_FORM_EDIT_IN, FORMULA_KEYWORD_SWITCH_FORM}, DESIGN_KIND_FORM, 0, 2, true},
};

bool RuleTakes(const CommandRule& rule, uint64_t code) {
  // The zeros that pad a short list are skipped, so a keyword code of 0 matches no rule. The
  // comparison is made in 64 bits: a code with any of its upper 32 bits set matches nothing
  // either.
  for (uint32_t listed : rule.codes)
    if (listed != 0 && listed == code) return true;
  return false;
}

KRVSTATUS EvaluateRuledCommand(const FunctionCall& call, const CommandRule& rule) {
  const FormulaValue* values[3] = {};
  KRVSTATUS status = 0;
  // The length of a braced request list is fixed where it is written, so each number of arguments
  // needs its own call. The final true passes over the keyword.
  switch (rule.nameArgument) {
    case 2: status = call.Arguments({{TYPE_TEXT_LIST, &values[0]}}, true); break;
    case 3: status = call.Arguments({{TYPE_TEXT_LIST, &values[0]}, {TYPE_TEXT_LIST, &values[1]}}, true); break;
    // Argument 3 must be a text list here too, although the rule with names in argument 4 takes
    // its databases from argument 2 and never uses the one between.
    default:
      status = call.Arguments({{TYPE_TEXT_LIST, &values[0]}, {TYPE_TEXT_LIST, &values[1]}, {TYPE_TEXT_LIST, &values[2]}},
                              true);
  }
  // Decided per command, because the function table's entries for commands do not accept too few
  // arguments.
  if (status == STATUS_FORMULA_TOO_FEW_ARGUMENTS && rule.tooFewIsSuccess) return 0;
  if (status) return status;
  // Argument numbers count the keyword as 1, so argument 2 is values[0]. For a rule with databases
  // in 2 and names in 4, the lists are values[0] and values[2].
  const FormulaValue* databases = rule.databaseArgument ? values[rule.databaseArgument - 2] : nullptr;
  return References(databases, values[rule.nameArgument - 2], rule.kind, call);
}

// @Command(Compose): a database and a form, or a form alone.
KRVSTATUS EvaluateCompose(const FunctionCall& call) {
  const FormulaValue *databases = nullptr, *names = nullptr;
  if (call.Arguments({{TYPE_TEXT_LIST, &databases}, {TYPE_TEXT_LIST, &names}}, true) == 0)
    return References(databases, names, DESIGN_KIND_FORM, call);
  // With a single argument after the keyword, the position that was asked for as the database is
  // now read as the form.
  if (KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &names}}, true)) return status;
  return References(nullptr, names, DESIGN_KIND_FORM, call);
}

// @Command(FormDialog): the form is the seventh argument.
KRVSTATUS EvaluateFormDialog(const FunctionCall& call) {
  // These requests have type 0 and accept any value; they only hold places. The keyword and five
  // of them put the form at 1 + 5 + 1 = 7.
  const FormulaValue* ignored[5] = {};
  const FormulaValue* names = nullptr;
  if (KRVSTATUS status = call.Arguments({{0, &ignored[0]}, {0, &ignored[1]}, {0, &ignored[2]}, {0, &ignored[3]},
                                         {0, &ignored[4]}, {TYPE_TEXT_LIST, &names}},
                                        true))
    return status;
  return References(nullptr, names, DESIGN_KIND_FORM, call);
}

// @Command(DocumentOpen): a document named by the third argument, in lookup mode only.
KRVSTATUS EvaluateDocumentOpen(const FunctionCall& call) {
  if (!call.collector->lookupMode) return 0;
  const FormulaValue *second = nullptr, *names = nullptr;
  // Type 0 means that neither value is checked here, so the name is passed on whatever its type.
  if (KRVSTATUS status = call.Arguments({{0, &second}, {0, &names}}, true)) return status;
  return References(nullptr, names, DESIGN_KIND_DOCUMENT, call);
}

KRVSTATUS EvaluateCommand(const FunctionCall& call, std::unique_ptr<FormulaValue>*) {
  const FormulaValue* keyword = nullptr;
  // The keyword arrives as a time-range value, whose first entry KeywordCode reads as an integer.
  if (KRVSTATUS status = call.Arguments({{TYPE_TIME_RANGE, &keyword}})) return status;
  uint64_t code = 0;
  if (!KeywordCode(*keyword, &code)) return 0;
  // Commands whose argument layout no rule can express are handled first; the others go through
  // the table.
  switch (code) {
    case FORMULA_KEYWORD_COMPOSE:
    case FORMULA_KEYWORD_COMPOSE_IN_DATABASE: return EvaluateCompose(call);
    case FORMULA_KEYWORD_FORM_DIALOG: return EvaluateFormDialog(call);
    case FORMULA_KEYWORD_DOCUMENT_OPEN: return EvaluateDocumentOpen(call);
    default: break;
  }
  for (const CommandRule& rule : kCommands)
    if (RuleTakes(rule, code)) return EvaluateRuledCommand(call, rule);
  // A command that is not listed names no element this pass records, which is not an error.
  return 0;
}

// @DbName: server and file of the database examined.
KRVSTATUS EvaluateDatabaseName(const FunctionCall& call, std::unique_ptr<FormulaValue>* out) {
  // Without a database at hand, or when its path cannot be read, the name is merely unknown: the
  // answer is 0 and the result stays empty.
  if (call.collector->database == NULLHANDLE) return 0;
  char canonical[DB_PATH_SIZE] = {}, server[NAME_BUFFER_SIZE] = {}, file[DB_PATH_SIZE] = {};
  if (DbPathGet(call.collector->database, canonical, nullptr) != NOERROR) return 0;
  PathSplitNetwork(canonical, nullptr, 0, server, sizeof server, file, sizeof file);
  *out = MakeTextListValue({server, file});
  return 0;
}

// @DocumentUniqueID: the universal id of the document examined, as 32 hexadecimal digits.
KRVSTATUS EvaluateDocumentId(const FunctionCall& call, std::unique_ptr<FormulaValue>* out) {
  uint16_t noteClass = 0;
  ORIGINATORID oid{};
  // The tests run from left to right, so the header is read only from an open note, and the
  // originator id only from a document.
  if (call.collector->note == NULLHANDLE ||
      NoteHeaderGet(call.collector->note, NOTE_FIELD_CLASS, &noteClass) != NOERROR || noteClass != NOTE_CLASS_DOCUMENT ||
      NoteHeaderGet(call.collector->note, NOTE_FIELD_OID, &oid) != NOERROR)
    return 0;
  UNID unid{};
  // The universal id is taken from the leading bytes of the originator id; the rest is dropped.
  std::memcpy(&unid, &oid, sizeof unid);
  CKRVString text;
  FormatUnid(text, unid);
  *out = FormulaValue::Make(TYPE_TEXT, text.GetText(), static_cast<uint16_t>(text.GetLength()));
  return 0;
}

KRVSTATUS EvaluatePlatform(const FunctionCall& call, std::unique_ptr<FormulaValue>* out) {
  // With any argument the result is left empty and so becomes unavailable, instead of passing for
  // a known constant.
  if (call.ArgumentCount() == 0) *out = MakeTextListValue({"Windows/32"});
  return 0;
}

struct FunctionEntry {
  uint16_t code;
  FunctionEvaluator evaluate;
  bool tooFewIsSuccess;
};

// A function needs an entry here only when its constant result or the elements it names matter;
// calls to all others yield an unavailable value.
constexpr FunctionEntry kFunctions[] = {
    {FORMULA_OP_EQUAL, EvaluateEqual, false},
    {FORMULA_OP_NEGATE, EvaluateNegate, false},
    {FORMULA_OP_LIST_CONCAT, EvaluateListConcat, false},
    {FORMULA_OP_ADD, EvaluateTextConcat, false},
    {FORMULA_FN_TEXTTOTIME, EvaluateTextToTime, false},
    {FORMULA_FN_TEXTTONUMBER, EvaluateTextToNumber, false},
    {FORMULA_FN_LEFT, EvaluateLeft, false},
    {FORMULA_FN_RIGHT, EvaluateRight, false},
    {FORMULA_FN_SUBSET, EvaluateSubset, false},
    {FORMULA_FN_DBLOOKUP, EvaluateLookup, false},
    {FORMULA_FN_DBCOLUMN, EvaluateLookup, false},
    {FORMULA_FN_REPLACESUBSTRING, EvaluateReplaceTextLists, false},
    {FORMULA_FN_DBNAME, EvaluateDatabaseName, false},
    {FORMULA_FN_REPLACE, EvaluateReplaceEntries, false},
    {FORMULA_FN_DOCUMENTUNIQUEID, EvaluateDocumentId, false},
    {FORMULA_FN_DOCUMENTUNIQUEID_TEXT, EvaluateDocumentId, false},
    {FORMULA_FN_LEFTBACK, EvaluateLeftBack, false},
    {FORMULA_FN_COMMAND, EvaluateCommand, false},
    {FORMULA_FN_POSTEDCOMMAND, EvaluateCommand, false},
    {FORMULA_FN_NAME, EvaluateNamePart, false},
    {FORMULA_FN_PLATFORM, EvaluatePlatform, false},
    {FORMULA_FN_VIEWOPEN, EvaluateViewOpen, true},
    {FORMULA_FN_SUBFORM, NamesOfKind<DESIGN_KIND_FORM_SUBFORM>, false},
    {FORMULA_FN_DOCUMENTURL, EvaluateDocumentUrl, false},
    {FORMULA_FN_RUNAGENT, NamesOfKind<DESIGN_KIND_AGENT>, false},
    {FORMULA_FN_GETPROFILEFIELD, NamesOfKind<DESIGN_KIND_PROFILE_DOCUMENT>, false},
    {FORMULA_FN_SETPROFILEFIELD, NamesOfKind<DESIGN_KIND_PROFILE_DOCUMENT>, false},
    {FORMULA_FN_FOLDERMOVE, EvaluateFolderMove, false},
};

}  // namespace

// Reads the arguments of the call at `index` from the instructions just before it. The nearest one
// is the first argument: for a call at 10, arguments 1, 2 and 3 are at 9, 8 and 7. Surplus
// arguments are ignored. On failure, requests after the failing one have not been filled.
KRVSTATUS GetCallArguments(FormulaInstructionList* list, size_t index, bool skipFirst,
                           std::initializer_list<ArgumentRequest> requests) {
  const int32_t available = list->At(index).operands[2].number;
  const auto needed = static_cast<int32_t>(requests.size()) + (skipFirst ? 1 : 0);
  if (available < needed) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
  KRVSTATUS status = 0;
  // Passing over the keyword starts at distance 2, which for a call at 10 is instruction 8.
  size_t distance = skipFirst ? 2 : 1;
  for (const ArgumentRequest& request : requests) {
    // The test against `index` keeps the unsigned subtraction from wrapping below 0. GetValue
    // answers null for an operand that is neither a value nor a variable.
    const FormulaValue* value = distance <= index ? list->At(index - distance).operands[1].GetValue() : nullptr;
    ++distance;
    // Static, because callers keep the pointer after this function has returned.
    static const FormulaValue kOpen(FORMULA_VALUE_COMPUTE_REQUIRED);
    *request.value = value ? value : &kOpen;
    // Type 0 accepts everything, open and unavailable values included.
    if (request.type == 0) continue;
    const uint16_t type = (*request.value)->GetType();
    if (type == FORMULA_VALUE_UNAVAILABLE) return STATUS_FORMULA_WRONG_TYPE;
    // An open argument does not end the loop: a later one of the wrong type overrides this status.
    // The difference matters, since EvaluateFunctionCall forgives a wrong type but reports this
    // one.
    if (type == FORMULA_VALUE_COMPUTE_REQUIRED)
      status = MSG_BAD_FUNCTION_ARGUMENTS;
    else if (type != request.type)
      return STATUS_FORMULA_WRONG_TYPE;
  }
  return status;
}

// Handles one part of a list value per call. The first call creates the result and later calls
// append to it, so a caller can go through the parts with the same `out`.
KRVSTATUS ForEachTextListEntry(const FormulaValue& value, int part, EntryTransform transform,
                               std::unique_ptr<FormulaValue>* out, const void* extra) {
  const TextListPart entries(value, part);
  std::vector<std::string> results(entries.Count());
  // The first entry that fails ends the call before anything of this part is appended.
  for (uint16_t i = 0; i < entries.Count(); ++i)
    if (KRVSTATUS status = transform(entries.Entry(i), i, &results[i], extra)) return status;
  std::vector<uint8_t> built;
  if (!BuildTextListPart(results, &built)) return STATUS_FORMULA_WRONG_TYPE;  // too long for one part
  if (!*out) *out = FormulaValue::Make(TYPE_TEXT_LIST);
  (*out)->Append(TYPE_TEXT_LIST, built.data(), static_cast<uint16_t>(built.size()));
  return 0;
}

// Evaluates one call and settles what its result means. After 0, `out` holds a value, unavailable
// when nothing is known; after any other status it is null.
KRVSTATUS EvaluateFunctionCall(FormulaInstructionList* list, size_t index, ReferenceCollector* collector,
                               std::unique_ptr<FormulaValue>* out) {
  // Must be empty before the evaluator runs, because ForEachTextListEntry appends to a value it
  // finds there.
  out->reset();
  const FunctionCall call{list, index, collector};
  const FunctionEntry* entry = nullptr;
  // The search does not stop at a match, so of two entries with one code the later would be used.
  for (const FunctionEntry& candidate : kFunctions)
    if (candidate.code == call.Code()) entry = &candidate;
  KRVSTATUS status = entry ? entry->evaluate(call, out) : 0;
  // An argument of the wrong type or without a known value only means that the call cannot be
  // worked out in advance, so the pass goes on.
  if (IsStatus(status, STATUS_FORMULA_WRONG_TYPE) ||
      (entry && entry->tooFewIsSuccess && IsStatus(status, STATUS_FORMULA_TOO_FEW_ARGUMENTS)))
    status = 0;
  if (status) {
    out->reset();
    return status;
  }
  // Covers functions outside the table and those that only record references, such as commands.
  if (!*out) *out = FormulaValue::Make(FORMULA_VALUE_UNAVAILABLE);
  return 0;
}
