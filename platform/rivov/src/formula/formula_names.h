// The names of the formula language: @functions with their operation numbers and
// argument counts, operators with their precedence, and [keywords] with their codes.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace rivov::formula {

inline constexpr uint8_t kAnyCount = 255;

// Operation numbers of the later functions the platform computes or answers; the
// vocabulary names the later functions from 600 on, and compiled formulas keep them.
inline constexpr uint16_t kFunctionV2If = 710;
inline constexpr uint16_t kFunctionV3UserName = 711;
inline constexpr uint16_t kFunctionV4UserAccess = 712;
inline constexpr uint16_t kFunctionOrgDir = 713;
inline constexpr uint16_t kFunctionVerifyPassword = 714;
inline constexpr uint16_t kFunctionEnableAlarms = 715;
inline constexpr uint16_t kFunctionIsDB2 = 716;
inline constexpr uint16_t kFunctionDB2Schema = 717;
inline constexpr uint16_t kFunctionIsInCompositeApp = 718;
inline constexpr uint16_t kFunctionIsEmbeddedInsideWCT = 719;

struct FunctionName {
  uint16_t code;
  std::string_view name;  // with the leading "@"
  uint8_t min_args;
  uint8_t max_args;       // kAnyCount: no limit
};

// Functions by name (case ignored) or by operation number; nullptr when unknown.
const FunctionName* FindFunction(std::string_view name);
const FunctionName* FindFunction(uint16_t code);

// Operators: their text, precedence (higher binds tighter) and operand count.
struct OperatorName {
  uint16_t code;
  std::string_view text;
  uint8_t precedence;
  uint8_t operands;
};
inline constexpr uint8_t kPrecedenceUnary = 6;  // unary minus and plus
inline constexpr uint8_t kPrecedenceNot = 2;    // logical not
const OperatorName* FindBinaryOperator(std::string_view text);
const OperatorName* FindOperator(uint16_t code);

// [Keyword] arguments: by name (case ignored) or by code; nullptr when unknown.
struct KeywordName {
  uint32_t code;
  std::string_view name;
};
const KeywordName* FindKeyword(std::string_view name);
const KeywordName* FindKeyword(uint32_t code);

// The whole vocabulary (formula_vocabulary.cpp): the functions and the [keywords].
std::span<const FunctionName> FunctionVocabulary();
std::span<const KeywordName> KeywordVocabulary();

// ASCII case-insensitive equality of names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace rivov::formula
