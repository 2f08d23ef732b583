// ProcedureSource: where a profiled procedure's RivovScript stands in its design note, as
// the source lookup finds it and the source pane shows it.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

struct ProcedureSource {
  // 0 for a plain procedure; the enclosing class's start line for a class member.
  int32_t startLine = 0;
  // 0 for a plain procedure; a member's start line minus its module's line base.
  int32_t lineOffset = 0;
  CKRVString text;
  // How far the profile's line numbers run ahead of the rows that show the text (its
  // module header dropped): line i is shown in row i - rowShift. A plain procedure's lines
  // count from its declaration (line 1 is the one after it); a class member's are the
  // compiler's own numbers.
  int32_t rowShift = 0;
};
