// The language's run-time errors: numbers and texts as scripts see them through Err and
// Error$, and the failure a handler catches.
#pragma once
#include <cstdint>
#include <string>

namespace rivov::script {

// Error numbers; scripts test them, so they keep the language's values.
enum RunErrorNumber : int32_t {
  kErrorIllegalCall = 5,
  kErrorOverflow = 6,
  kErrorSubscript = 9,
  kErrorFixedArray = 10,
  kErrorDivisionByZero = 11,
  kErrorTypeMismatch = 13,
  kErrorResumeWithoutError = 20,
  kErrorObjectNotSet = 91,
  kErrorNotMember = 182,
  kErrorWrongArguments = 450,
};

// The text of an error number ("" for a number the language leaves to the script).
std::string RunErrorText(int32_t number);

// A run-time error on its way to a handler.
struct RunError {
  int32_t number = 0;
  std::string text;
};

}  // namespace rivov::script
