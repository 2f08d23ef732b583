// Decompiling: the code of each record is replayed on a stack of printed operands, with
// each operand's precedence deciding where parentheses are needed.
#include "formula/formula_decompiler.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formula/formula_layout.h"
#include "formula/formula_names.h"
#include "rivov/formula.h"
#include "rivov/time.h"

namespace rivov::formula {

namespace {

constexpr int kAtom = 100;

struct Printed {
  std::string text;
  int precedence = kAtom;
};

// A conditional being rebuilt: its join offset and the printed parts so far.
struct Conditional {
  size_t join = 0;
  std::vector<std::string> parts;
};

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string NumberText(std::span<const uint8_t> bytes) {
  double value;
  std::memcpy(&value, bytes.data(), sizeof value);
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

std::string TimeText(const uint8_t* bytes) {
  TIMEDATE time;
  std::memcpy(&time, bytes, sizeof time);
  if (time.Innards[1] == 0) {  // day 0 holds a keyword code
    const KeywordName* keyword = FindKeyword(time.Innards[0]);
    return keyword ? "[" + std::string(keyword->name) + "]"
                   : "[#" + std::to_string(time.Innards[0]) + "]";
  }
  char buffer[80];
  uint16_t length = 0;
  if (TimeToText(nullptr, nullptr, &time, buffer, sizeof buffer, &length) != NOERROR) length = 0;
  std::string text(buffer, length);
  // The text ends with the seconds; hundredths follow as a fraction so nothing is lost.
  const uint32_t hundredths = time.Innards[0];
  if (length > 0 && hundredths != TIME_PART_ABSENT && hundredths % 100 != 0) {
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, ".%02u", hundredths % 100);
    text += fraction;
  }
  return "[" + text + "]";
}

class CodePrinter {
 public:
  // The printed expression of one record's code (which ends with a statement end).
  bool Print(std::span<const uint8_t> code, std::string* out);

 private:
  bool Item(const FormulaItem& item);
  bool Pop(Printed* out);
  bool Call(const FormulaItem& item);
  bool Operator(const OperatorName& op);

  std::vector<Printed> stack_;
  std::vector<Conditional> conditionals_;
  bool ended_ = false;
};

bool CodePrinter::Print(std::span<const uint8_t> code, std::string* out) {
  size_t at = 0;
  while (at < code.size()) {
    FormulaItem item;
    if (ended_ || !DecodeItem(code, at, &item) || !Item(item)) return false;
    at += item.size;
  }
  if (!ended_ || stack_.size() != 1 || !conditionals_.empty()) return false;
  *out = stack_.back().text;
  return true;
}

bool CodePrinter::Pop(Printed* out) {
  if (stack_.empty()) return false;
  *out = std::move(stack_.back());
  stack_.pop_back();
  return true;
}

bool CodePrinter::Item(const FormulaItem& item) {
  if (item.operands == 0) {
    const std::string_view bytes(reinterpret_cast<const char*>(item.data.data()), item.data.size());
    switch (item.operation) {
      case FORMULA_ITEM_NUMBER: stack_.push_back({NumberText(item.data)}); return true;
      case FORMULA_ITEM_TEXT: stack_.push_back({Quote(bytes)}); return true;
      case FORMULA_ITEM_NAME: stack_.push_back({std::string(bytes)}); return true;
      case FORMULA_ITEM_TIME: stack_.push_back({TimeText(item.data.data())}); return true;
      case FORMULA_ITEM_TIME_RANGE: {
        std::string first = TimeText(item.data.data()), second = TimeText(item.data.data() + 8);
        stack_.push_back({first.substr(0, first.size() - 1) + " - " + second.substr(1)});
        return true;
      }
      case FORMULA_ITEM_STATEMENT_END: ended_ = true; return true;
      case FORMULA_OP_BRANCH: {
        Printed condition;
        if (!Pop(&condition)) return false;
        if (conditionals_.empty() || conditionals_.back().join != item.target)
          conditionals_.push_back({item.target, {}});
        conditionals_.back().parts.push_back(std::move(condition.text));
        return true;
      }
      case FORMULA_OP_JUMP: {
        Printed value;
        if (!Pop(&value) || conditionals_.empty() || conditionals_.back().join != item.target)
          return false;
        conditionals_.back().parts.push_back(std::move(value.text));
        return true;
      }
      default: break;
    }
  }
  if (item.operation == FORMULA_OP_JOIN) {
    if (conditionals_.empty() || conditionals_.back().join != item.offset) return false;
    Conditional conditional = std::move(conditionals_.back());
    conditionals_.pop_back();
    if (conditional.parts.size() != item.operands || conditional.parts.size() % 2 == 0)
      return false;
    std::string text = "@If(";
    for (size_t i = 0; i < conditional.parts.size(); ++i)
      text += (i ? "; " : "") + conditional.parts[i];
    stack_.push_back({text + ")"});
    return true;
  }
  if (item.operation < 32 && item.operands == 0) return false;
  const OperatorName* op = FindOperator(item.operation);
  if (op != nullptr && op->operands == item.operands) return Operator(*op);
  return Call(item);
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
    stack_.push_back({std::string(op.text) + (spaced ? " " : "") + operand, op.precedence});
    return true;
  }
  if (!Pop(&left)) return false;
  if (left.precedence < op.precedence) left.text = "(" + left.text + ")";
  if (right.precedence <= op.precedence) right.text = "(" + right.text + ")";
  stack_.push_back({left.text + " " + std::string(op.text) + " " + right.text, op.precedence});
  return true;
}

bool CodePrinter::Call(const FormulaItem& item) {
  if (stack_.size() < item.operands) return false;
  const FunctionName* function = FindFunction(item.operation);
  std::string text = function ? std::string(function->name)
                              : "@@" + std::to_string(item.operation) + "@@";
  if (item.operands > 0) {
    text += "(";
    for (size_t i = stack_.size() - item.operands; i < stack_.size(); ++i)
      text += (i + item.operands == stack_.size() ? "" : "; ") + stack_[i].text;
    text += ")";
    stack_.resize(stack_.size() - item.operands);
  }
  stack_.push_back({text});
  return true;
}

bool PrintCode(std::span<const uint8_t> code, std::string* out) {
  return CodePrinter().Print(code, out);
}

}  // namespace

STATUS DecompileFormula(std::span<const uint8_t> formula, bool selection, std::string* text) {
  text->clear();
  std::vector<FormulaRecord> records;
  if (!ReadRecords(formula, &records)) return STATUS_FORMULA_INVALID;
  bool has_main = false;
  size_t last_expression = records.size();
  for (size_t i = 0; i < records.size(); ++i) {
    const uint16_t type = records[i].type;
    if (type == FORMULA_RECORD_HIDDEN) return STATUS_FORMULA_HIDDEN;
    has_main |= type == FORMULA_RECORD_MAIN;
    if (type == FORMULA_RECORD_MAIN || type == FORMULA_RECORD_EXPRESSION) last_expression = i;
  }
  std::vector<std::string> statements;
  for (size_t i = 0; i < records.size(); ++i) {
    const FormulaRecord& record = records[i];
    std::string expression;
    const bool prints_code = record.type == FORMULA_RECORD_MAIN ||
                             record.type == FORMULA_RECORD_EXPRESSION ||
                             record.type == FORMULA_RECORD_TEMPORARY ||
                             record.type == FORMULA_RECORD_FIELD ||
                             record.type == FORMULA_RECORD_ENVIRONMENT ||
                             (record.type == FORMULA_RECORD_COLUMN && !has_main);
    if (prints_code && !PrintCode(record.code, &expression)) return STATUS_FORMULA_INVALID;
    const std::string name(record.name);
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
