// AnalysisRunContext: the state of one analysis run as the nodes of the analysis tree see
// it: the source and analysis databases, the run's option bits and the tree's root.
#pragma once
#include <cstdint>

#include "rivov/types.h"

class CQORDDatabase;

// Option bits of a run (the run options word).
enum : uint16_t {
  QORD_OPTION_FULL_ANALYSIS = 0x0001,
  QORD_OPTION_NO_USER_BREAK = 0x0002,
  QORD_OPTION_AUDIT_AFTERWARDS = 0x0004,
  QORD_OPTION_NO_ACL_ENTRIES = 0x0008,
  QORD_OPTION_NO_SCRIPT_CODE = 0x0010,  // no script object code, no script chunks
  QORD_OPTION_NO_DEPENDENCIES = 0x0020,
  QORD_OPTION_NO_ANALYSIS = 0x0040,
};

struct AnalysisRunContext {
  DBHANDLE sourceDb = NULLHANDLE;
  DBHANDLE analysisDb = NULLHANDLE;
  uint16_t options = 0;
  CQORDDatabase* root = nullptr;  // owned by the run
};
