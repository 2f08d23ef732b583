// The header-only outline of a module, used when no script front end is configured.
#include "script/module_outline.h"

#include <cctype>
#include <sstream>

namespace rivov::script {

// Reads a module's source once, line by line, and recognises declarations by the leading words
// after any modifiers. Two pieces of state carry over between lines: the current class name, which
// is attached to the procedures that follow, and the open procedure, which collects lines as
// statements until its End. Keywords are compared in upper case, while the names stored in the
// outline keep the spelling of the source.
std::string UpperName(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '"') {
      word += c;
    } else {
      if (!word.empty()) words.push_back(word);
      word.clear();
      // A parenthesis or an apostrophe ends the scan of the line, so `Sub Foo(a As Long)` yields
      // just Sub and Foo, and a line holding only a comment yields no words.
      if (c == '(' || c == '\'') break;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string Unquote(const std::string& word) {
  std::string text;
  for (char c : word)
    if (c != '"') text += c;
  return text;
}

// Counts the comma-separated parameters between the first parentheses of a Declare.
uint16_t ParameterCount(const std::string& line) {
  const size_t open = line.find('(');
  const size_t close = line.find(')', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return 0;
  const std::string inside = line.substr(open + 1, close - open - 1);
  if (inside.find_first_not_of(" \t") == std::string::npos) return 0;
  // Commas separate parameters, so there is one more parameter than commas: `(a As Long, b As
  // Long)` gives 2. Blank parentheses were answered with 0 above.
  uint16_t count = 1;
  for (char c : inside) count += c == ',';
  return count;
}

bool IsModifier(const std::string& word) { return word == "PUBLIC" || word == "PRIVATE" || word == "STATIC"; }

}  // namespace

ModuleOutline OutlineFromHeaders(std::string_view source, uint16_t firstLine) {
  ModuleOutline outline;
  std::istringstream lines{std::string(source)};
  std::string line, className;
  // Points into `outline.procedures`, which may reallocate when it grows. That is sound because
  // procedures are added only while this is null, and it is set again right after each addition.
  ProcedureOutline* open = nullptr;
  for (uint32_t number = firstLine; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = Words(line);
    size_t at = 0;
    while (at < words.size() && IsModifier(UpperName(words[at]))) ++at;
    // Blank and comment lines stop here but still advance `number`, so later line numbers stay
    // right.
    if (at >= words.size()) continue;
    const std::string first = UpperName(words[at]);
    const std::string second = at + 1 < words.size() ? UpperName(words[at + 1]) : "";
    const uint16_t lineNumber = static_cast<uint16_t>(number);
    // Tested before the open-procedure branch, or the procedure would never close; `End If` does
    // not match and becomes a statement.
    if (first == "END" && (second == "SUB" || second == "FUNCTION" || second == "PROPERTY")) {
      open = nullptr;
    } else if (first == "END" && second == "CLASS") {
      className.clear();
    } else if (open) {
      open->statements.push_back({lineNumber, {}});
    } else if (first == "CLASS" && !second.empty()) {
      className = words[at + 1];
      outline.classes.push_back(className);
    } else if (first == "USE" && !second.empty()) {
      outline.uses.push_back(Unquote(words[at + 1]));
    } else if (first == "DECLARE" && at + 4 < words.size() && UpperName(words[at + 3]) == "LIB") {
      // Words stop at the parenthesis, so the parameters are counted from the raw line. `Declare
      // Function Foo Lib "bar" (a As Long)` gives Foo, bar and 1.
      outline.declares.push_back({words[at + 2], Unquote(words[at + 4]), ParameterCount(line)});
    } else if ((first == "SUB" || first == "FUNCTION") && !second.empty()) {
      outline.procedures.push_back({words[at + 1], className,
                                    first == "SUB" ? ProcedureKind::kSub : ProcedureKind::kFunction, lineNumber, {}});
      open = &outline.procedures.back();
    } else if (first == "PROPERTY" && (second == "GET" || second == "SET") && at + 2 < words.size()) {
      outline.procedures.push_back({words[at + 2], className,
                                    second == "GET" ? ProcedureKind::kPropertyGet : ProcedureKind::kPropertySet,
                                    lineNumber, {}});
      open = &outline.procedures.back();
    }
  }
  return outline;
}

}  // namespace rivov::script
