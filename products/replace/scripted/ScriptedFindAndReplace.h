// One find (and replace) over one database with everything given as arguments, as the
// scripted exports run it: the arguments checked, the export's flags translated into the
// run record, the run from begin to end and its totals handed back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/messages/MessageTable.h"

// Match flags of the exports, and the bits a replace refuses.
enum : uint32_t {
  SCRIPTED_MATCH_WHOLE_WORD = 0x01,
  SCRIPTED_MATCH_ACCENTS = 0x02,
  SCRIPTED_MATCH_CASE = 0x04,
  SCRIPTED_MATCH_WILDCARD = 0x08,
  SCRIPTED_MATCH_REGEXP = 0x10,
};

// Search flags of the exports; the refused bits are 0x20 to 0x80.
enum : uint32_t {
  SCRIPTED_SEARCH_DOCUMENTS = 0x01,
  SCRIPTED_SEARCH_BY_VIEW = 0x02,
  SCRIPTED_SEARCH_DESIGN = 0x04,
  SCRIPTED_SEARCH_REPLACE = 0x10,
  SCRIPTED_SEARCH_REFUSED = 0xE0,
};

// The longest find text a scripted call takes, in bytes.
constexpr size_t SCRIPTED_FIND_MAX_BYTES = 254;
// The title of a report database the call creates when the caller names none.
constexpr char SCRIPTED_REPORT_DB_TITLE[] = "Pndx Reports";

// The arguments of the widest export; any text may be null where it is optional.
struct ScriptedFindRequest {
  const char* databasePath = nullptr;
  const char* reportPath = nullptr;
  const char* newReportTitle = nullptr;
  const char* reportTitle = nullptr;
  const char* findText = nullptr;
  const char* replaceText = nullptr;
  uint32_t matchFlags = 0;
  uint32_t searchFlags = 0;
  uint32_t options = 0;
  const char* dataSelection = nullptr;    // a view name or a selection formula
  const char* designSelection = nullptr;  // a formula over the design notes
  const char* itemNames = nullptr;        // separated by ";" or ","
  const char* designTypes = nullptr;      // two-letter type codes
};

// The totals of a call; each pointer may be null.
struct ScriptedFindTotals {
  int32_t* notesSearched = nullptr;
  int32_t* found = nullptr;
  int32_t* replaced = nullptr;
};

// The run's match options for the export's match flags: wildcard or expression alone when
// either is asked (wildcard winning), else the plain options.
int32_t TranslateMatchFlags(uint32_t matchFlags);

// The whole call: 0, an argument's refusal (nothing logged), the database open's status
// with bit 0x8000 (logged once), or the status that stopped the run. The totals are 0
// until a run ends.
KRVSTATUS RunScriptedFindAndReplace(const ScriptedFindRequest& request, const ScriptedFindTotals& totals);
