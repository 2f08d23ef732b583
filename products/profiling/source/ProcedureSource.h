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
};
