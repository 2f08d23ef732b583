// Decompiling: the code of each record is replayed on a stack of printed operands, with
// each operand's precedence deciding where parentheses are needed.
#include "formula/formula_decompiler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formula/formula_compiler.h"
#include "formula/formula_layout.h"
#include "formula/formula_lexer.h"
#include "formula/formula_names.h"
#include "rivov/formula.h"
#include "rivov/time.h"

namespace rivov::formula {

namespace {

constexpr int kAtom = 100;
constexpr int kAssignment = 0;  // "name := value": binds loosest of all

struct Printed {
  std::string text;
  int precedence = kAtom;
  int depth = 1;           // the nesting levels its text takes when compiled
  bool name = false;       // a bare name reference: may take a subscript or a DEFAULT
  bool literal = false;    // a text constant, its bytes in `bytes`
  std::string bytes;
  std::string command;     // a command keyword held by its text, as "[name]"
  std::string statement;   // a DEFAULT as its statement, for an expression record
  int statement_depth = 1;
};

Printed Node(std::string text, int precedence = kAtom, int depth = 1) {
  Printed printed;
  printed.text = std::move(text);
  printed.precedence = precedence;
  printed.depth = depth;
  return printed;
}

// A conditional being rebuilt: its join offset and the printed parts so far.
struct Conditional {
  size_t join = 0;
  std::vector<Printed> parts;
};

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The shortest text that reads back as the same number; false for the values no number
// text gives (infinities and NaNs).
bool NumberText(std::span<const uint8_t> bytes, std::string* out) {
  double value;
  std::memcpy(&value, bytes.data(), sizeof value);
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (!std::isfinite(value) || error != std::errc()) return false;
  out->assign(buffer, end);
  return true;
}

// The text of a time (without brackets) that reads back as the same 8 bytes; false when
// the time has none.
bool TimeText(const uint8_t* bytes, std::string* out) {
  TIMEDATE time;
  std::memcpy(&time, bytes, sizeof time);
  char buffer[80];
  uint16_t length = 0;
  if (TimeToText(nullptr, nullptr, &time, buffer, sizeof buffer, &length) != NOERROR || length == 0)
    return false;
  out->assign(buffer, length);
  // The text ends with the seconds; hundredths follow as a fraction so nothing is lost.
  const uint32_t hundredths = time.Innards[0];
  if (hundredths != TIME_PART_ABSENT && hundredths % 100 != 0) {
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, ".%02u", hundredths % 100);
    *out += fraction;
  }
  TIMEDATE again;
  return TextToTime(nullptr, nullptr, out->data(), static_cast<uint16_t>(out->size()), &again) ==
             NOERROR &&
         std::memcmp(&again, &time, sizeof time) == 0;
}

// A time constant: day 0 holds a keyword code.
bool TimeConstant(const uint8_t* bytes, std::string* out) {
  TIMEDATE time;
  std::memcpy(&time, bytes, sizeof time);
  if (time.Innards[1] == 0) {
    const KeywordName* keyword = FindKeyword(time.Innards[0]);
    *out = keyword ? "[" + std::string(keyword->name) + "]"
                   : "[#" + std::to_string(time.Innards[0]) + "]";
    return true;
  }
  std::string text;
  if (!TimeText(bytes, &text)) return false;
  *out = "[" + text + "]";
  return true;
}

bool TimeRangeConstant(const uint8_t* bytes, std::string* out) {
  std::string first, last;
  if (!TimeText(bytes, &first) || !TimeText(bytes + sizeof(TIMEDATE), &last)) return false;
  *out = "[" + first + " - " + last + "]";
  return true;
}

class CodePrinter {
 public:
  // The printed expression of one record's code (which ends with a statement end).
  bool Print(std::span<const uint8_t> code, Printed* out);

 private:
  bool Item(const FormulaItem& item);
  bool Constant(const FormulaItem& item);
  bool Pop(Printed* out);
  bool Call(const FormulaItem& item);
  bool Operator(const OperatorName& op);
  bool Join(const FormulaItem& item);
  bool NamedForm(const FormulaItem& item);

  std::vector<Printed> stack_;
  std::vector<Conditional> conditionals_;
  bool ended_ = false;
};

bool CodePrinter::Print(std::span<const uint8_t> code, Printed* out) {
  size_t at = 0;
  while (at < code.size()) {
    FormulaItem item;
    if (ended_ || !DecodeItem(code, at, &item) || !Item(item)) return false;
    at += item.size;
  }
  if (!ended_ || stack_.size() != 1 || !conditionals_.empty()) return false;
  *out = std::move(stack_.back());
  return true;
}

bool CodePrinter::Pop(Printed* out) {
  if (stack_.empty()) return false;
  *out = std::move(stack_.back());
  stack_.pop_back();
  return true;
}

bool CodePrinter::Constant(const FormulaItem& item) {
  const std::string_view bytes(reinterpret_cast<const char*>(item.data.data()), item.data.size());
  Printed printed;
  switch (item.operation) {
    case FORMULA_ITEM_NUMBER:
      if (!NumberText(item.data, &printed.text)) return false;
      break;
    case FORMULA_ITEM_TEXT:
      printed.text = Quote(bytes);
      printed.literal = true;
      printed.bytes = bytes;
      break;
    case FORMULA_ITEM_NAME:
      if (!IsNameText(bytes)) return false;  // no text names it
      printed.text = bytes;
      printed.name = true;
      break;
    case FORMULA_ITEM_TIME:
      if (!TimeConstant(item.data.data(), &printed.text)) return false;
      break;
    case FORMULA_ITEM_TIME_RANGE:
      if (!TimeRangeConstant(item.data.data(), &printed.text)) return false;
      break;
    default: return false;
  }
  stack_.push_back(std::move(printed));
  return true;
}

bool CodePrinter::Item(const FormulaItem& item) {
  if (item.operands == 0) {
    switch (item.operation) {
      case FORMULA_ITEM_NUMBER:
      case FORMULA_ITEM_TEXT:
      case FORMULA_ITEM_NAME:
      case FORMULA_ITEM_TIME:
      case FORMULA_ITEM_TIME_RANGE: return Constant(item);
      case FORMULA_ITEM_STATEMENT_END: ended_ = true; return true;
      case FORMULA_OP_BRANCH: {
        Printed condition;
        if (!Pop(&condition)) return false;
        if (conditionals_.empty() || conditionals_.back().join != item.target)
          conditionals_.push_back({item.target, {}});
        conditionals_.back().parts.push_back(std::move(condition));
        return true;
      }
      case FORMULA_OP_JUMP: {
        Printed value;
        if (!Pop(&value) || conditionals_.empty() || conditionals_.back().join != item.target)
          return false;
        conditionals_.back().parts.push_back(std::move(value));
        return true;
      }
      default: break;
    }
  }
  if (item.operation == FORMULA_OP_JOIN) return Join(item);
  if (item.operation < 32 && item.operands == 0) return false;
  const OperatorName* op = FindOperator(item.operation);
  if (op != nullptr && op->operands == item.operands) return Operator(*op);
  return NamedForm(item);
}

bool CodePrinter::Join(const FormulaItem& item) {
  if (conditionals_.empty() || conditionals_.back().join != item.offset) return false;
  Conditional conditional = std::move(conditionals_.back());
  conditionals_.pop_back();
  if (conditional.parts.size() != item.operands || conditional.parts.size() % 2 == 0)
    return false;
  Printed printed = Node("@If(");
  for (size_t i = 0; i < conditional.parts.size(); ++i) {
    printed.text += (i ? "; " : "") + conditional.parts[i].text;
    printed.depth = std::max(printed.depth, 1 + conditional.parts[i].depth);
  }
  printed.text += ")";
  stack_.push_back(std::move(printed));
  return true;
}

bool CodePrinter::Operator(const OperatorName& op) {
  Printed right, left;
  if (!Pop(&right)) return false;
  if (op.operands == 1) {
    const int needed = op.code == FORMULA_OP_NOT ? kPrecedenceNot + 1 : kPrecedenceUnary;
    std::string operand = right.precedence < needed ? "(" + right.text + ")" : right.text;
    // A space keeps "- 1" from reading back as the constant -1.
    const char first = operand.empty() ? ' ' : operand.front();
    const bool spaced = (first >= '0' && first <= '9') || first == '-' || first == '.';
    stack_.push_back(
        Node(std::string(op.text) + (spaced ? " " : "") + operand, op.precedence, 1 + right.depth));
    return true;
  }
  if (!Pop(&left)) return false;
  if (left.precedence < op.precedence) left.text = "(" + left.text + ")";
  if (right.precedence <= op.precedence) right.text = "(" + right.text + ")";
  // The right operand is one level deeper; the left one is read at this level.
  stack_.push_back(Node(left.text + " " + std::string(op.text) + " " + right.text, op.precedence,
                        std::max(left.depth, 1 + right.depth)));
  return true;
}

// Operations with a text form of their own when their operands allow it: a subscript of a
// name, a DEFAULT of a name, a command keyword held by its text. Otherwise, and for
// every other operation, the call form ("@@n@@(...)" where the operation has no name).
bool CodePrinter::NamedForm(const FormulaItem& item) {
  const size_t n = stack_.size();
  const bool on_name = item.operands == 2 && n >= 2 && stack_[n - 2].name;
  if (item.operation == FORMULA_OP_ASSIGN_TEMPORARY && on_name) {
    Printed value, name;
    Pop(&value);
    Pop(&name);
    stack_.push_back(Node(name.text + " := " + value.text, kAssignment, 1 + value.depth));
    return true;
  }
  if (item.operation == FORMULA_OP_SUBSCRIPT && on_name) {
    Printed index, base;
    Pop(&index);
    Pop(&base);
    stack_.push_back(Node(base.text + "[" + index.text + "]", kAtom, 1 + index.depth));
    return true;
  }
  std::string statement, command;
  int statement_depth = 1;
  if (item.operation == FORMULA_OP_DEFAULT && on_name) {
    statement = "DEFAULT " + stack_[n - 2].text + " := " + stack_[n - 1].text;
    statement_depth = stack_[n - 1].depth;
  }
  if (item.operation == FORMULA_OP_COMMAND_NAME && item.operands == 1 && n >= 1 &&
      stack_.back().literal && IsKeywordText(stack_.back().bytes) &&
      FindKeyword(stack_.back().bytes) == nullptr)
    command = "[" + stack_.back().bytes + "]";
  if (!Call(item)) return false;
  stack_.back().statement = std::move(statement);
  stack_.back().statement_depth = statement_depth;
  stack_.back().command = std::move(command);
  return true;
}

bool CodePrinter::Call(const FormulaItem& item) {
  if (stack_.size() < item.operands || !IsNameableOperation(item.operation)) return false;
  const FunctionName* function = FindFunction(item.operation);
  // A named function given operands its name does not take has no text that compiles.
  if (function != nullptr && (item.operands < function->min_args ||
                              (function->max_args != kAnyCount && item.operands > function->max_args)))
    return false;
  Printed printed = Node(function ? std::string(function->name)
                                 : "@@" + std::to_string(item.operation) + "@@");
  const bool command =
      item.operation == FORMULA_FN_COMMAND || item.operation == FORMULA_FN_POSTEDCOMMAND;
  if (item.operands > 0) {
    printed.text += "(";
    const size_t first = stack_.size() - item.operands;
    for (size_t i = first; i < stack_.size(); ++i) {
      const Printed& argument = stack_[i];
      const bool keyword = command && i == first && !argument.command.empty();
      printed.text += (i == first ? "" : "; ") + (keyword ? argument.command : argument.text);
      printed.depth = std::max(printed.depth, 1 + (keyword ? 1 : argument.depth));
    }
    printed.text += ")";
    stack_.resize(first);
  }
  stack_.push_back(std::move(printed));
  return true;
}

// The text of one record's code; `statement` allows a DEFAULT's statement form, and
// `*as_statement` tells whether it was taken. False when the code is damaged or nests
// deeper than the compiler reads.
bool PrintCode(std::span<const uint8_t> code, bool statement, std::string* out, bool* as_statement) {
  Printed printed;
  if (!CodePrinter().Print(code, &printed)) return false;
  *as_statement = statement && !printed.statement.empty();
  if ((*as_statement ? printed.statement_depth : printed.depth) > kMaxNesting) return false;
  // An assignment standing alone would read back as a statement of its own.
  if (printed.precedence == kAssignment) printed.text = "(" + printed.text + ")";
  *out = *as_statement ? std::move(printed.statement) : std::move(printed.text);
  return true;
}

}  // namespace

STATUS DecompileFormula(std::span<const uint8_t> formula, bool selection, std::string* text) {
  text->clear();
  std::vector<FormulaRecord> records;
  if (!ReadRecords(formula, &records)) return STATUS_FORMULA_INVALID;
  bool has_main = false;
  for (const FormulaRecord& record : records) {
    if (record.type == FORMULA_RECORD_HIDDEN) return STATUS_FORMULA_HIDDEN;
    has_main |= record.type == FORMULA_RECORD_MAIN;
  }
  // The code of every record first: the last expression that is no DEFAULT is the one the
  // compiler takes as the value, so a main record before it needs its SELECT.
  std::vector<std::string> expressions(records.size());
  size_t last_expression = records.size();
  for (size_t i = 0; i < records.size(); ++i) {
    const uint16_t type = records[i].type;
    const bool prints_code = type == FORMULA_RECORD_MAIN || type == FORMULA_RECORD_EXPRESSION ||
                             type == FORMULA_RECORD_TEMPORARY || type == FORMULA_RECORD_FIELD ||
                             type == FORMULA_RECORD_ENVIRONMENT ||
                             (type == FORMULA_RECORD_COLUMN && !has_main);
    bool is_default = false;
    if (prints_code &&
        !PrintCode(records[i].code, type == FORMULA_RECORD_EXPRESSION, &expressions[i], &is_default))
      return STATUS_FORMULA_INVALID;
    if (type == FORMULA_RECORD_MAIN || (type == FORMULA_RECORD_EXPRESSION && !is_default))
      last_expression = i;
  }
  std::vector<std::string> statements;
  for (size_t i = 0; i < records.size(); ++i) {
    const FormulaRecord& record = records[i];
    const std::string& expression = expressions[i];
    const std::string name(record.name);
    const bool assigns = record.type == FORMULA_RECORD_TEMPORARY ||
                         record.type == FORMULA_RECORD_FIELD ||
                         record.type == FORMULA_RECORD_ENVIRONMENT;
    if (assigns && !IsNameText(name)) return STATUS_FORMULA_INVALID;  // no text names it
    switch (record.type) {
      case FORMULA_RECORD_MAIN:
        statements.push_back((selection || i != last_expression ? "SELECT " : "") + expression);
        break;
      case FORMULA_RECORD_EXPRESSION: statements.push_back(expression); break;
      case FORMULA_RECORD_TEMPORARY: statements.push_back(name + " := " + expression); break;
      case FORMULA_RECORD_FIELD: statements.push_back("FIELD " + name + " := " + expression); break;
      case FORMULA_RECORD_ENVIRONMENT:
        statements.push_back("ENVIRONMENT " + name + " := " + expression);
        break;
      case FORMULA_RECORD_COMMENT:
        statements.push_back(
            "REM " + Quote(std::string_view(reinterpret_cast<const char*>(record.code.data()),
                                            record.code.size())));
        break;
      case FORMULA_RECORD_COLUMN:
        if (!has_main) statements.push_back(expression);
        break;
      default: break;  // markers, summary items and opaque records print nothing
    }
  }
  for (size_t i = 0; i < statements.size(); ++i) *text += (i ? "; " : "") + statements[i];
  return NOERROR;
}

}  // namespace rivov::formula
