// Constant expressions: the values of Const declarations and of fixed array bounds.
#include <cmath>
#include <vector>

#include "script/compile_context.h"

namespace rivov::script {

namespace {

// Computes constant expressions at compile time by walking the syntax tree. EvaluateConstant
// handles literals, names and unary operators itself and hands each binary operator to Apply,
// which replaces the left value with the result. On failure it returns false with the reason in
// *error, and *value may then hold a partial result.
double AsReal(const ConstantValue& value) {
  return value.kind == ConstantValue::Kind::kInteger ? static_cast<double>(value.integer) : value.real;
}

ConstantValue Integer(int64_t integer) {
  ConstantValue value;
  value.integer = integer;
  return value;
}

ConstantValue Real(double real) {
  ConstantValue value;
  value.kind = ConstantValue::Kind::kFloat;
  value.real = real;
  return value;
}

// `*left` op `right`, into `*left`; a string grows in place, so a long chain of
// concatenated constants takes linear time.
bool Apply(const std::string& op, ConstantValue* left, const ConstantValue& right) {
  const bool integers = left->kind == ConstantValue::Kind::kInteger && right.kind == ConstantValue::Kind::kInteger;
  if (op == "&" || (op == "+" && left->kind == ConstantValue::Kind::kString && right.kind == ConstantValue::Kind::kString)) {
    // Both operators need two strings here: "a" & 1 returns false, as no number is converted to
    // text.
    if (left->kind != ConstantValue::Kind::kString || right.kind != ConstantValue::Kind::kString) return false;
    left->text += right.text;
    return true;
  }
  if (left->kind == ConstantValue::Kind::kString || right.kind == ConstantValue::Kind::kString) return false;
  // Two integers stay an integer only for these three operators. 7 / 2 goes on to the real
  // arithmetic below and gives 3.5, and 2 ^ 3 gives the float 8.
  if (integers && (op == "+" || op == "-" || op == "*")) {
    *left = Integer(op == "+" ? left->integer + right.integer
                    : op == "-" ? left->integer - right.integer
                                : left->integer * right.integer);
    return true;
  }
  const double a = AsReal(*left), b = AsReal(right);
  if (op == "+") *left = Real(a + b);
  else if (op == "-") *left = Real(a - b);
  else if (op == "*") *left = Real(a * b);
  else if (op == "/" && b != 0) *left = Real(a / b);
  else if (op == "^") *left = Real(std::pow(a, b));
  else if ((op == "\\" || op == "MOD") && std::llround(b) != 0) {
    const int64_t x = std::llround(a), y = std::llround(b);
    *left = Integer(op == "\\" ? x / y : x % y);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool EvaluateConstant(const Expr& expr, const std::map<std::string, ConstantValue>& constants,
                      const std::map<std::string, ConstantValue>* locals, ConstantValue* value, std::string* error) {
  switch (expr.kind) {
    case ExprKind::kInteger:
    case ExprKind::kBoolean: *value = Integer(expr.value); return true;
    case ExprKind::kFloat: *value = Real(expr.real); return true;
    case ExprKind::kString:
      value->kind = ConstantValue::Kind::kString;
      value->text = expr.text;
      return true;
    case ExprKind::kParenthesised: return EvaluateConstant(*expr.operands[0], constants, locals, value, error);
    case ExprKind::kName: {
      if (!expr.hasArguments) {
        // Constants of the procedure come first and hide module constants of the same name. locals
        // may be null, and then only the module's are searched.
        if (locals) {
          auto local = locals->find(expr.upper);
          if (local != locals->end()) {
            *value = local->second;
            return true;
          }
        }
        auto found = constants.find(expr.upper);
        if (found != constants.end()) {
          *value = found->second;
          return true;
        }
      }
      *error = "Not a constant: " + expr.name;
      return false;
    }
    case ExprKind::kUnary: {
      ConstantValue operand;
      if (!EvaluateConstant(*expr.operands[0], constants, locals, &operand, error)) return false;
      if (operand.kind == ConstantValue::Kind::kString) break;
      // An operator other than "-" is treated as a bitwise Not, which needs an integer: Not 5
      // gives -6, while Not 5.5 leaves the switch and is reported as not constant.
      if (expr.name == "-") *value = operand.kind == ConstantValue::Kind::kInteger ? Integer(-operand.integer) : Real(-operand.real);
      else if (operand.kind == ConstantValue::Kind::kInteger) *value = Integer(~operand.integer);
      else break;
      return true;
    }
    case ExprKind::kBinary: {
      // Down the chain of first operands in a loop, then each operator from the left.
      std::vector<const Expr*> chain;
      const Expr* first = &expr;
      // For 10 - 4 - 3 the chain holds the outer operator, then the inner one, and first stops at
      // 10. The reverse walk computes 10 - 4 = 6, then 6 - 3 = 3. A parenthesised operand ends the
      // chain because it has a kind of its own.
      for (; first->kind == ExprKind::kBinary; first = first->operands[0].get()) chain.push_back(first);
      if (!EvaluateConstant(*first, constants, locals, value, error)) return false;
      for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        ConstantValue right;
        if (!EvaluateConstant(*(*link)->operands[1], constants, locals, &right, error)) return false;
        if (!Apply((*link)->name, value, right)) {
          *error = "Not a constant expression";
          return false;
        }
      }
      return true;
    }
    default: break;
  }
  *error = "Not a constant expression";
  return false;
}

}  // namespace rivov::script
