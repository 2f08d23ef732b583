// Constant expressions: the values of Const declarations and of fixed array bounds.
#include <cmath>

#include "script/compile_context.h"

namespace rivov::script {

namespace {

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

bool Arithmetic(const std::string& op, const ConstantValue& left, const ConstantValue& right, ConstantValue* out) {
  const bool integers = left.kind == ConstantValue::Kind::kInteger && right.kind == ConstantValue::Kind::kInteger;
  if (op == "&" || (op == "+" && left.kind == ConstantValue::Kind::kString && right.kind == ConstantValue::Kind::kString)) {
    if (left.kind != ConstantValue::Kind::kString || right.kind != ConstantValue::Kind::kString) return false;
    out->kind = ConstantValue::Kind::kString;
    out->text = left.text + right.text;
    return true;
  }
  if (left.kind == ConstantValue::Kind::kString || right.kind == ConstantValue::Kind::kString) return false;
  if (integers && (op == "+" || op == "-" || op == "*")) {
    *out = Integer(op == "+" ? left.integer + right.integer
                   : op == "-" ? left.integer - right.integer
                               : left.integer * right.integer);
    return true;
  }
  const double a = AsReal(left), b = AsReal(right);
  if (op == "+") *out = Real(a + b);
  else if (op == "-") *out = Real(a - b);
  else if (op == "*") *out = Real(a * b);
  else if (op == "/" && b != 0) *out = Real(a / b);
  else if (op == "^") *out = Real(std::pow(a, b));
  else if ((op == "\\" || op == "MOD") && std::llround(b) != 0) {
    const int64_t x = std::llround(a), y = std::llround(b);
    *out = Integer(op == "\\" ? x / y : x % y);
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
      if (expr.name == "-") *value = operand.kind == ConstantValue::Kind::kInteger ? Integer(-operand.integer) : Real(-operand.real);
      else if (operand.kind == ConstantValue::Kind::kInteger) *value = Integer(~operand.integer);
      else break;
      return true;
    }
    case ExprKind::kBinary: {
      ConstantValue left, right;
      if (!EvaluateConstant(*expr.operands[0], constants, locals, &left, error) ||
          !EvaluateConstant(*expr.operands[1], constants, locals, &right, error))
        return false;
      if (Arithmetic(expr.name, left, right, value)) return true;
      break;
    }
    default: break;
  }
  *error = "Not a constant expression";
  return false;
}

}  // namespace rivov::script
