// Texts of the run-time errors.
#include "script_run/run_error.h"

namespace rivov::script {

// Turns a run-time error number into its text by a linear search of a table fixed at compile time.
std::string RunErrorText(int32_t number) {
  struct Text {
    int32_t number;
    const char* text;
  };
  static constexpr Text kTexts[] = {
      {kErrorIllegalCall, "Illegal function call"},
      {kErrorOverflow, "Overflow"},
      {kErrorSubscript, "Subscript out of range"},
      {kErrorFixedArray, "Array is fixed or temporarily locked"},
      {kErrorDivisionByZero, "Division by zero"},
      {kErrorTypeMismatch, "Type mismatch"},
      {kErrorResumeWithoutError, "Resume without error"},
      {kErrorObjectNotSet, "Object variable not set"},
      {kErrorNotMember, "Not a member"},
      {kErrorWrongArguments, "Wrong number of arguments"},
  };
  for (const Text& text : kTexts)
    if (text.number == number) return text.text;
  // Reached by numbers outside the table: 11 gives "Division by zero", 1000 gives this general
  // text.
  return "User-defined error";
}

}  // namespace rivov::script
