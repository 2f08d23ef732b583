// Functions of the note and database being evaluated, view lookups, and the functions
// that name design elements (which have no effect here).
#include <cstdio>

#include "formula/formula_functions.h"
#include "formula/formula_names.h"
#include "rivov/formula.h"
#include "rivov/runtime.h"

namespace rivov::formula {

namespace {

STATUS NoteId(FunctionContext& context, std::span<FormulaValue>, FormulaValue* out) {
  char text[16];
  std::snprintf(text, sizeof text, "NT%08X", context.note ? context.note->Id() : 0u);
  *out = FormulaValue::Text(text);
  return NOERROR;
}

STATUS IsNewDoc(FunctionContext& context, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Boolean(context.note != nullptr && context.note->Id() == 0);
  return NOERROR;
}

STATUS IsResponseDoc(FunctionContext& context, std::span<FormulaValue>, FormulaValue* out) {
  std::vector<uint8_t> ref;
  *out = FormulaValue::Boolean(context.note != nullptr && context.note->GetItem("$REF", &ref));
  return NOERROR;
}

// The universal id as 32 hexadecimal digits, of documents only.
STATUS DocumentUniqueId(FunctionContext& context, std::span<FormulaValue>, FormulaValue* out) {
  if (context.note == nullptr || context.note->Class() != NOTE_CLASS_DOCUMENT)
    return STATUS_FORMULA_WRONG_TYPE;
  const ORIGINATORID oid = context.note->Oid();
  char text[40];
  std::snprintf(text, sizeof text, "%08X%08X%08X%08X", oid.File.Innards[1], oid.File.Innards[0],
                oid.Note.Innards[1], oid.Note.Innards[0]);
  *out = FormulaValue::Text(text);
  return NOERROR;
}

STATUS DbName(FunctionContext& context, std::span<FormulaValue>, FormulaValue* out) {
  std::string server, file;
  if (context.note != nullptr) context.note->Database(&server, &file);
  *out = FormulaValue::Texts({server, file});
  return NOERROR;
}

STATUS UserName(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  char name[256] = "";
  UserNameGet(name, sizeof name);
  *out = FormulaValue::Text(name);
  return NOERROR;
}

STATUS ServerName(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Text("");  // formulas run on this machine
  return NOERROR;
}

// A lookup class names the platform's own databases when it is empty or "rivov".
bool OwnDatabases(const FormulaValue& lookup_class) {
  std::string text;
  for (size_t i = 0; i < lookup_class.size(); ++i) text += (i ? ";" : "") + EntryText(lookup_class, i);
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text.empty() || text[0] == ';' || text.starts_with("rivov;") || text == "rivov";
}

// The (server, file) of a lookup: "" names the note's own database; one entry a file on
// this machine.
STATUS LookupTarget(FunctionContext& context, std::span<FormulaValue> args, LookupRequest* request) {
  if (!OwnDatabases(args[0]) || args[1].kind != ValueKind::kText || args[2].kind != ValueKind::kText ||
      args[2].size() == 0)
    return STATUS_FORMULA_WRONG_TYPE;
  const auto& database = args[1].texts;
  if (database.size() >= 2) {
    request->server = database[0];
    request->file = database[1];
  } else if (database.size() == 1) {
    request->file = database[0];
  }
  request->current = context.note ? context.note->DatabaseHandle() : NULLHANDLE;
  request->view = args[2].texts[0];
  return NOERROR;
}

uint16_t ColumnNumber(double number) {
  return number >= 1 ? static_cast<uint16_t>(number < 65535 ? number : 65535) : 0;
}

STATUS RunLookup(const LookupRequest& request, FormulaValue* out) {
  const LookupFunction lookup = CurrentLookupFunction();
  return lookup == nullptr ? STATUS_FORMULA_EVALUATION : lookup(request, out);
}

// @DbLookup(class; database; view; key; field name or column number).
STATUS DbLookup(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  LookupRequest request;
  STATUS status = LookupTarget(context, args, &request);
  if (status != NOERROR) return status;
  if (args[3].size() == 0 || args[4].size() == 0 || args[4].kind == ValueKind::kTime)
    return STATUS_FORMULA_WRONG_TYPE;
  request.has_key = true;
  request.key = EntryText(args[3], 0);
  request.by_column = args[4].kind == ValueKind::kNumber;
  if (request.by_column) {
    request.column = ColumnNumber(args[4].numbers[0]);
  } else {
    request.field = args[4].texts[0];
  }
  return RunLookup(request, out);
}

// @DbColumn(class; database; view; column number).
STATUS DbColumn(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  LookupRequest request;
  STATUS status = LookupTarget(context, args, &request);
  if (status != NOERROR) return status;
  if (args[3].kind != ValueKind::kNumber || args[3].size() == 0) return STATUS_FORMULA_WRONG_TYPE;
  request.by_column = true;
  request.column = ColumnNumber(args[3].numbers[0]);
  return RunLookup(request, out);
}

// A command keyword held by its text stands for that text.
STATUS CommandName(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args.size() != 1 || args[0].kind != ValueKind::kText) return STATUS_FORMULA_WRONG_TYPE;
  *out = args[0];
  return NOERROR;
}

// Agents, forms, views and profile documents act in a user interface: here they have no
// effect and give an empty text.
STATUS NoEffect(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Text("");
  return NOERROR;
}

// The platform's databases are files of its own, never tables of a DB2 store: no schema.
STATUS IsDB2(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Boolean(false);
  return NOERROR;
}

STATUS DB2Schema(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Text("");
  return NOERROR;
}

constexpr FunctionEntry kNoteFunctions[] = {
    {FORMULA_FN_NOTEID, NoteId},
    {FORMULA_FN_ISNEWDOC, IsNewDoc},
    {FORMULA_FN_ISRESPONSEDOC, IsResponseDoc},
    {FORMULA_FN_DOCUMENTUNIQUEID, DocumentUniqueId},
    {FORMULA_FN_DOCUMENTUNIQUEID_TEXT, DocumentUniqueId},
    {FORMULA_FN_DBNAME, DbName},
    {FORMULA_FN_USERNAME, UserName},
    {kFunctionV3UserName, UserName},
    {kFunctionIsDB2, IsDB2},
    {kFunctionDB2Schema, DB2Schema},
    {FORMULA_FN_SERVERNAME, ServerName},
    {FORMULA_FN_DBLOOKUP, DbLookup},
    {FORMULA_FN_DBCOLUMN, DbColumn},
    {FORMULA_OP_COMMAND_NAME, CommandName},
    {FORMULA_FN_VIEWOPEN, NoEffect},
    {FORMULA_FN_SUBFORM, NoEffect},
    {FORMULA_FN_DOCUMENTURL, NoEffect},
    {FORMULA_FN_RUNAGENT, NoEffect},
    {FORMULA_FN_GETPROFILEFIELD, NoEffect},
    {FORMULA_FN_SETPROFILEFIELD, NoEffect},
    {FORMULA_FN_FOLDERMOVE, NoEffect},
};

}  // namespace

std::span<const FunctionEntry> NoteFunctions() { return kNoteFunctions; }

}  // namespace rivov::formula
