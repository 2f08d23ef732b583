// Compiling the script sources of a design note into its object-code items. Each source
// item is one module, written in sections that begin with the development-environment
// marker; the sections parse into one syntax tree that the module compiler translates.
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "note/note_access.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/script.h"
#include "rivov/status.h"
#include "rivov/test_controls.h"
#include "rivov/textlist.h"
#include "script/module_compiler.h"
#include "script/parser.h"
#include "script_notes/front_end.h"
#include "script_notes/script_items.h"
#include "script_notes/script_records.h"

namespace rivov::script {
namespace {

std::atomic<STATUS> g_forcedStatus{NOERROR};

// The marker line that opens each section of a source text, and the fields after it:
// ":%hu:%hu:<module name>:%hu:%hu", the fourth field being the section's line base.
constexpr char kMarker[] = "'++RivovScript Development Environment";

struct SourceSection {
  std::string_view text;
  uint16_t lineBase = 1;
};

uint16_t LineBase(std::string_view markerLine) {
  // Fields after the marker: number, number, name, line base, number; `at` starts on
  // the first colon and moves to the fourth.
  size_t at = std::strlen(kMarker);
  for (int field = 0; field < 3 && at != std::string_view::npos; ++field) at = markerLine.find(':', at + 1);
  if (at == std::string_view::npos) return 1;
  unsigned value = 0;
  for (size_t i = at + 1; i < markerLine.size() && markerLine[i] >= '0' && markerLine[i] <= '9'; ++i)
    value = value * 10 + static_cast<unsigned>(markerLine[i] - '0');
  return static_cast<uint16_t>(value > 0xFFFF ? 0xFFFF : value);
}

std::vector<SourceSection> Sections(std::string_view source) {
  std::vector<SourceSection> sections;
  size_t at = source.find(kMarker);
  if (at == std::string_view::npos) return {{source, 1}};
  while (at != std::string_view::npos) {
    const size_t lineEnd = source.find('\n', at);
    const size_t bodyStart = lineEnd == std::string_view::npos ? source.size() : lineEnd + 1;
    const size_t next = source.find(kMarker, bodyStart);
    const size_t bodyEnd = next == std::string_view::npos ? source.size() : next;
    sections.push_back({source.substr(bodyStart, bodyEnd - bodyStart), LineBase(source.substr(at, bodyStart - at))});
    at = next;
  }
  return sections;
}

// The syntax tree of every section of a source; `*failed` with the first error, the
// front end's when it finds one.
STATUS Parse(std::string_view source, ModuleDecl* module, CompileError* error, bool* failed) {
  for (const SourceSection& section : Sections(source)) {
    if (const STATUS status = CheckWithFrontEnd(section.text, section.lineBase, error, failed)) return status;
    if (*failed) return NOERROR;
    if (!ParseModule(section.text, section.lineBase, module, error)) {
      *failed = true;
      return NOERROR;
    }
  }
  return NOERROR;
}

// The procedures each used library offers: the module-level procedures of the script
// library whose title is the used name (without regard to case). A library that is not
// there, or does not parse, offers nothing: calls of its procedures are then errors.
UsedProcedures UsedLibraries(DBHANDLE db, const std::vector<std::string>& uses) {
  UsedProcedures used;
  for (const std::string& use : uses) {
    NOTEID id = 0;
    NOTEHANDLE library = NULLHANDLE;
    if (used.count(use) || FindScriptLibrary(db, use, &id) || OpenNoteForPlatform(db, id, &library)) continue;
    std::string source;
    ModuleDecl tree;
    CompileError error;
    bool failed = false;
    if (!JoinedItemText(library, "$ScriptLib", &source) && !Parse(source, &tree, &error, &failed) && !failed)
      for (const ProcedureDecl& procedure : tree.procedures)
        if (procedure.className.empty() && procedure.kind != ProcedureKind::kPropertySet)
          used[use].push_back({procedure.name, procedure.kind != ProcedureKind::kSub});
    NoteClose(library);
  }
  return used;
}

// The 14-byte prefix of object code kept in an action item: its marker word, the
// signature of the RivovScript action record, and lengths the writer fills in.
constexpr uint8_t kActionPrefix[kPrefixSize] = {0x81, 0x02, 0x85, 0xFF};

// Compiles one module's source; a syntax error goes to the callback and answers 12051.
STATUS CompileSource(DBHANDLE db, std::string_view source, const char* file, bool prefixed,
                     LSCOMPILEERRPROC callback, void* context, std::vector<uint8_t>* code) {
  ModuleDecl tree;
  CompileError error;
  bool failed = false;
  STATUS status = Parse(source, &tree, &error, &failed);
  if (status) return status;
  std::unique_ptr<ScriptModule> module;
  if (failed || !CompileModule(tree, UsedLibraries(db, tree.uses), &module, &error)) {
    const LSCOMPILE_ERRORINFO info{1, error.line, error.text.c_str(), file};
    if (callback) callback(&info, context);
    return STATUS_SCRIPT_SYNTAX;
  }
  if (prefixed) module->prefix.assign(std::begin(kActionPrefix), std::end(kActionPrefix));
  return WriteScriptModule(module.get(), code);
}

// Compiles one source item into its object-code items. A piece of the item may end with
// its NUL (as a rewritten item's does); the NULs are no part of the source.
STATUS CompileItem(NOTEHANDLE note, const ScriptItemPair& pair, const SourceCompiler& compile) {
  std::string source;
  STATUS status = JoinedItemText(note, pair.source, &source);
  std::erase(source, '\0');
  std::vector<uint8_t> code;
  if (status || (status = compile(source, pair.source.c_str(), false, &code))) return status;
  return WriteObjectCode(note, pair, code);
}

}  // namespace
}  // namespace rivov::script

using namespace rivov::script;

RIVOV_API void RivovTestSetCompileStatus(STATUS status) { g_forcedStatus = status; }

// Every script source is compiled; after a syntax error the others still are, and the
// first error's 12051 is the answer. Any other failure stops at once.
RIVOV_API STATUS NSFNoteLSCompileExt(DBHANDLE db, NOTEHANDLE note, uint32_t, LSCOMPILEERRPROC callback,
                                     void* context) {
  if (const STATUS forced = g_forcedStatus) return forced;
  const SourceCompiler compile = [&](std::string_view source, const char* file, bool prefixed,
                                     std::vector<uint8_t>* code) {
    return CompileSource(db, source, file, prefixed, callback, context, code);
  };
  std::vector<ScriptItemPair> pairs;
  if (const STATUS status = FindScriptItems(note, &pairs)) return status;
  STATUS result = NOERROR;
  auto keep = [&](STATUS status) {
    if (status == STATUS_SCRIPT_SYNTAX) result = status;
    return status == STATUS_SCRIPT_SYNTAX ? NOERROR : status;
  };
  for (const ScriptItemPair& pair : pairs)
    if (const STATUS status = keep(CompileItem(note, pair, compile))) return status;
  if (const STATUS status = keep(CompileActionRecord(note, compile))) return status;
  if (const STATUS status = keep(CompileHotspots(note, compile))) return status;
  return result;
}

RIVOV_API STATUS NSFNoteLSCompile(DBHANDLE db, NOTEHANDLE note, uint32_t flags) {
  return NSFNoteLSCompileExt(db, note, flags, nullptr, nullptr);
}

RIVOV_API STATUS LSLoadScriptItem(NOTEHANDLE note, const char* name, uint16_t name_length, DHANDLE* text,
                                  uint32_t* text_length, uint32_t* reserved) {
  if (!name || !text || !text_length) return STATUS_ARGUMENT_INVALID;
  std::string joined;
  STATUS status = JoinedItemText(note, std::string(name, name_length), &joined);
  if (status) return status;
  DHANDLE block = 0;
  if ((status = MemAlloc(MEM_HANDED_TO_CALLER, static_cast<uint32_t>(joined.size() ? joined.size() : 1), &block)))
    return status;
  std::memcpy(MemLock(block), joined.data(), joined.size());
  MemUnlock(block);
  *text = block;
  *text_length = static_cast<uint32_t>(joined.size());
  if (reserved) *reserved = 0;
  return NOERROR;
}
