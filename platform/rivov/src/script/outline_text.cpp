// Reading and writing the front end's outline records.
#include "script/outline_text.h"

#include <charconv>
#include <vector>

namespace rivov::script {
namespace {

// Writes a module outline as lines of tab-separated fields and reads such lines back.
// OutlineToText puts a procedure's statements right after it, and the reader depends on that
// order, since Record adds a statement to the procedure read last. On the way in, OutlineFromText
// cuts the text into lines, Fields cuts a line at its tabs, and Record sorts it into the outline
// or hands it to ProcedureRecord. Names are written as they are, so the format relies on their
// holding no tab or line break.
struct KindName {
  ProcedureKind kind;
  const char* name;
};
// Searched by name when reading but indexed by the enum's value when writing, so the entries must
// stand in the order of the ProcedureKind values.
constexpr KindName kKindNames[] = {{ProcedureKind::kSub, "sub"},
                                   {ProcedureKind::kFunction, "function"},
                                   {ProcedureKind::kPropertyGet, "get"},
                                   {ProcedureKind::kPropertySet, "set"}};

// Empty fields are kept, so two tabs in a row give an empty field between them, and the result has
// at least one element. The views point into the caller's text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t at = 0;;) {
    const size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

// The whole field must be a decimal number from 0 to 65535. For "12x" from_chars stops at the x,
// so the end check refuses it; an empty field, a sign or 70000 fails as well.
bool Number(std::string_view text, uint16_t* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// Fields 0 to 2 are read before the count is checked, so the caller must pass at least three;
// Record passes four or more.
bool ProcedureRecord(const std::vector<std::string_view>& fields, ModuleOutline* outline) {
  for (const KindName& kind : kKindNames) {
    if (fields[0] != kind.name) continue;
    ProcedureOutline procedure{std::string(fields[1]), std::string(fields[2]), kind.kind, 0, {}};
    if (fields.size() != 4 || !Number(fields[3], &procedure.headerLine)) return false;
    outline->procedures.push_back(std::move(procedure));
    return true;
  }
  return false;
}

bool Record(const std::vector<std::string_view>& fields, ModuleOutline* outline) {
  const std::string_view kind = fields[0];
  // A known word with the wrong number of fields drops through to the last branch, where no
  // procedure kind matches it, and so is refused.
  if (kind == "class" && fields.size() == 2) outline->classes.emplace_back(fields[1]);
  else if (kind == "use" && fields.size() == 2) outline->uses.emplace_back(fields[1]);
  else if (kind == "declare" && fields.size() == 4) {
    DeclareOutline declare{std::string(fields[1]), std::string(fields[2]), 0};
    if (!Number(fields[3], &declare.parameterCount)) return false;
    outline->declares.push_back(std::move(declare));
  } else if (kind == "statement" && fields.size() >= 2 && !outline->procedures.empty()) {
    StatementOutline statement;
    if (!Number(fields[1], &statement.line)) return false;
    for (size_t i = 2; i < fields.size(); ++i) statement.calls.emplace_back(fields[i]);
    outline->procedures.back().statements.push_back(std::move(statement));
  } else {
    return fields.size() >= 4 && ProcedureRecord(fields, outline);
  }
  return true;
}

}  // namespace

std::string OutlineToText(const ModuleOutline& outline) {
  std::string text;
  for (const std::string& name : outline.classes) text += "class\t" + name + "\n";
  for (const std::string& name : outline.uses) text += "use\t" + name + "\n";
  for (const DeclareOutline& declare : outline.declares)
    text += "declare\t" + declare.name + "\t" + declare.library + "\t" + std::to_string(declare.parameterCount) + "\n";
  for (const ProcedureOutline& procedure : outline.procedures) {
    text += std::string(kKindNames[static_cast<int>(procedure.kind)].name) + "\t" + procedure.name + "\t" +
            procedure.className + "\t" + std::to_string(procedure.headerLine) + "\n";
    for (const StatementOutline& statement : procedure.statements) {
      text += "statement\t" + std::to_string(statement.line);
      for (const std::string& call : statement.calls) text += "\t" + call;
      text += "\n";
    }
  }
  return text;
}

// False means a malformed record, and the outline may then hold the records before it. A
// well-formed error record returns true with *failed set.
bool OutlineFromText(std::string_view text, ModuleOutline* outline, SyntaxError* error, bool* failed) {
  *outline = {};
  *failed = false;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // The last line may lack its line break; `at` then becomes size + 1, which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = Fields(line);
    if (fields[0] == "error" && fields.size() == 3) {
      if (!Number(fields[1], &error->line)) return false;
      error->text = std::string(fields[2]);
      *failed = true;
      return true;
    }
    if (!Record(fields, outline)) return false;
  }
  return true;
}

}  // namespace rivov::script
