// Functions of the session a formula runs in: environment variables, and the functions
// that need a window, a user at the keyboard or the mail system (or a user's place in a
// hosted organisation or calendar). Those act nowhere here: they answer the "not here"
// status, so a caller knows nothing was done.
#include "formula/formula_functions.h"
#include "formula/formula_names.h"
#include "rivov/environment.h"
#include "rivov/formula.h"

namespace rivov::formula {

namespace {

// Environment values are one line of text.
constexpr uint16_t kMaxEnvironmentText = 1024;

STATUS NotHere(FunctionContext&, std::span<FormulaValue>, FormulaValue*) { return STATUS_FORMULA_NOT_HERE; }

// @SetEnvironment(name; value): written when the whole formula has run.
STATUS SetEnvironment(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args.first(1)) != NOERROR || args[0].size() == 0 || args[0].texts[0].empty())
    return STATUS_FORMULA_WRONG_TYPE;
  *out = args[1];
  if (context.environment != nullptr) (*context.environment)[args[0].texts[0]] = args[1];
  return NOERROR;
}

// @Environment(names): each variable's value, writes of this formula first ("" when unset).
// With a value, @Environment sets as @SetEnvironment does.
STATUS Environment(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  if (args.size() == 2) return SetEnvironment(context, args, out);
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Texts({});
  for (const auto& name : args[0].texts) {
    if (context.environment != nullptr) {
      if (const auto pending = context.environment->find(name); pending != context.environment->end()) {
        out->texts.push_back(pending->second.size() ? EntryText(pending->second, 0) : "");
        continue;
      }
    }
    char value[kMaxEnvironmentText] = "";
    EnvironmentGetText(name.c_str(), value, sizeof value);
    out->texts.emplace_back(value);
  }
  return NOERROR;
}

constexpr FunctionEntry kSessionFunctions[] = {
    {FORMULA_FN_ENVIRONMENT, Environment},
    {FORMULA_FN_SETENVIRONMENT, SetEnvironment},
    {FORMULA_FN_COMMAND, NotHere},
    {FORMULA_FN_POSTEDCOMMAND, NotHere},
    {FORMULA_FN_PROMPT, NotHere},
    {FORMULA_FN_DIALOGBOX, NotHere},
    {FORMULA_FN_PICKLIST, NotHere},
    {FORMULA_FN_MAILSEND, NotHere},
    {FORMULA_FN_STATUSBAR, NotHere},
    {FORMULA_FN_URLOPEN, NotHere},
    {FORMULA_FN_URLHISTORY, NotHere},
    {FORMULA_FN_DDEINITIATE, NotHere},
    {FORMULA_FN_DDEEXECUTE, NotHere},
    {FORMULA_FN_DDEPOKE, NotHere},
    {FORMULA_FN_DDETERMINATE, NotHere},
    {FORMULA_FN_SETTARGETFRAME, NotHere},
    {FORMULA_FN_UPDATEFORMULACONTEXT, NotHere},
    {FORMULA_FN_LAUNCHAPP, NotHere},
    {FORMULA_FN_EDITECL, NotHere},
    {FORMULA_FN_EDITUSERECL, NotHere},
    {kFunctionV4UserAccess, NotHere},
    {kFunctionOrgDir, NotHere},
    {kFunctionEnableAlarms, NotHere},
    {kFunctionIsInCompositeApp, NotHere},
    {kFunctionIsEmbeddedInsideWCT, NotHere},
};

}  // namespace

std::span<const FunctionEntry> SessionFunctions() { return kSessionFunctions; }

}  // namespace rivov::formula
