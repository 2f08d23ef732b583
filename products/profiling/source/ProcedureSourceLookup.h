// Finding a profiled procedure's RivovScript source in its design note: the note must be
// unchanged since profiling; the code item the procedure ran from says which item or
// rich-text record holds its source.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/rivov.h"
#include "source/ProcedureSource.h"

// Where the lookup looks, as a procedure's record in the snapshot names it.
struct ProcedureLocation {
  NOTEID noteId = 0;
  const char* codeItemName = "";
  int32_t recordOrdinal = 0;  // 1-based among the script records of a rich-text item
  const CKRVString* procedureName = nullptr;
  const uint8_t* noteTime = nullptr;  // the note's sequence time when it was profiled (8 bytes)
};

// 0 with the source; MSG_SAMREL_SOURCE_MODIFIED when the note was saved since; MSG_ENTRY_NOT_FOUND
// when no source was found; the platform's status when the note does not open.
KRVSTATUS FindProcedureSource(DBHANDLE db, const ProcedureLocation& location, ProcedureSource& source);
