// The modules of RivovScript source: a source item split at its module headers, and the test
// that finds the module (or the class member inside "(Declarations)") of one procedure. A
// source without any header is one module, where the procedure is found by its declaration.
// Names compare without regard to case, as the compiler stores them in upper case.
#pragma once
#include <string>
#include <vector>

#include "core/messages/MessageTable.h"
#include "rivov/rivov.h"
#include "source/ProcedureSource.h"

// What one module text is tested against; the text stays empty until a module matches.
struct ScriptModuleQuery {
  explicit ScriptModuleQuery(const CKRVString& procedure);

  bool member;  // the name holds "::"
  int32_t startLine = 0;
  int32_t lineOffset = 0;
  int32_t rowShift = 0;
  CKRVString text;
  CKRVString procedureName;
};

// Every instance of the text item joined and split at the module headers; 546 when the
// note has no such item or it is not text.
KRVSTATUS ReadScriptModules(NOTEHANDLE note, const char* itemName, std::vector<std::string>& modules);

// The text split at the module headers: the text before the first header (when not empty),
// then every header to the next one. A text without a header is one module (none when empty).
std::vector<std::string> SplitScriptModules(const char* text, size_t length);

// MSG_SAMREL_MODULE_MATCHED when the module holds the query's procedure (the query then
// carries its text and lines), else 0.
KRVSTATUS MatchScriptModule(ScriptModuleQuery& query, const std::string& module);

// The procedure's source from the note's source item; false when it is not there.
bool ExtractFromScriptItem(NOTEHANDLE note, const char* itemName, const CKRVString& procedure,
                           ProcedureSource& source);

// Copies what the query found; false when it found nothing.
bool TakeQueryResult(const ScriptModuleQuery& query, ProcedureSource& source);
