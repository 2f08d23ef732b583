// SearchRun: the record of one search-and-replace run in one database: what is searched
// and how, the texts and their compiled pattern, the per-chunk, per-note and run counters,
// and the flags through which the match callback and the note pass talk to each other.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "core/string/KRVString.h"
#include "design/notesets/NoteSet.h"
#include "language/formularefs/TextPattern.h"
#include "report/SearchReport.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/types.h"

class CKRVGrowBuffer;
class CKRVLocationPath;
class CKRVEditor;
class SaveBatch;
struct DesignTypeSelection;
struct MatchSegmentList;
struct SearchRun;

// Modes of a run.
enum SearchMode : int32_t {
  SEARCH_MODE_FIND = 0,         // every chunk with matches goes to the decision function, which asks
  SEARCH_MODE_REPLACE_ALL = 1,  // replaced without questions
  SEARCH_MODE_FIND_ALL = 2,     // counted and logged only
};

// Match options; the pattern takes them as its own flags (the values are the same).
enum : int32_t {
  MATCH_EXPRESSION = TEXT_PATTERN_EXPRESSION,
  MATCH_WILDCARDS = TEXT_PATTERN_WILDCARDS,
  MATCH_WHOLE_WORD = TEXT_PATTERN_WHOLE_WORDS,
  MATCH_CASE = TEXT_PATTERN_MATCH_CASE,
  MATCH_ACCENTS = TEXT_PATTERN_KEEP_ACCENTS,
};

// Scope bits: what a run searches.
enum : int32_t {
  SEARCH_SCOPE_DESIGN = 0x01,
  SEARCH_SCOPE_VIEW = 0x02,
  SEARCH_SCOPE_FORMULA = 0x04,
  SEARCH_SCOPE_DESIGN_FORMULA = 0x08,
  SEARCH_SCOPE_NO_HEADER = 0x10,
};

// Option bits of a run.
enum : int32_t {
  SEARCH_OPTION_COMPILE = 0x01,
  SEARCH_OPTION_KEEP_SIGNATURES = 0x02,
  SEARCH_OPTION_RESPONSE_PER_ELEMENT = 0x04,
  SEARCH_OPTION_SILENT = 0x08,
};

// The rewrite flags every run adds to its own: compiled formulas whole, texts, names,
// scripts and their object code, text lists whole, bodies through the design editor, Java.
constexpr uint32_t SEARCH_REWRITE_FLAGS = REWRITE_OFFER_FORMULA | REWRITE_OFFER_TEXT | REWRITE_OFFER_NAMES |
                                          REWRITE_OFFER_SCRIPT | REWRITE_OFFER_OBJECT_CODE | REWRITE_USE_EDITOR |
                                          REWRITE_OFFER_TEXT_LIST | REWRITE_OFFER_JAVA;

// The note set a searched database loads, whoever starts the search: design notes by
// search, profile documents, script libraries after those they use.
constexpr uint16_t SEARCH_NOTESET_FLAGS = NOTESET_BY_SEARCH | NOTESET_PROFILES | NOTESET_ORDER_LIBRARIES;

// Limits of the texts: both are shorter than this many bytes.
constexpr size_t SEARCH_TEXT_LIMIT = 1024;
// The view name's buffer.
constexpr size_t SEARCH_VIEW_NAME_SIZE = 256;

// The decision function: writes the chunk's result into `out` in the part's form, adds its
// replacements to the run's replaced-in-chunk count and answers 0, MSG_DAXR_SKIPPED_SAVED,
// MSG_DAXR_SKIPPED_NOT_SAVED, the user break or a writing failure.
typedef KRVSTATUS (*SearchDecisionProc)(int32_t kind, const CKRVString& text, MatchSegmentList& segments,
                                        SearchRun* run, uint32_t flags, CKRVGrowBuffer* out,
                                        CKRVLocationPath* path);
// The user-break check polled before every text part; non-zero stops the run.
typedef uint16_t (*SearchBreakProc)();

struct SearchRun {
  // Construction: empty texts, no item filter, RunReplaceDialog as the decision function,
  // database 1 of 1, every other field 0.
  SearchRun();
  SearchRun(const SearchRun&) = delete;
  SearchRun& operator=(const SearchRun&) = delete;
  // Frees the compiled formulas, the pattern, the item filter and the formula texts.
  void Release();

  // The steps of a run, in calling order. BeginRun installs the callbacks, creates the
  // location path and the progress window, counts the notes and logs the settings (the
  // view look-up's status, else 0). RunSearch searches the design, the header and the
  // documents and logs the totals: 0 at the end, else the status that stopped it (no
  // totals then). EndRun closes what BeginRun opened and the report.
  KRVSTATUS BeginRun();
  KRVSTATUS CountRivov();
  void LogSettings();
  KRVSTATUS RunSearch();
  void EndRun();

  // The report database the start page names: a missing one is offered for creation (its
  // title asked with the longest title the platform's major version allows), an existing
  // one must have been made from the report template (else MSG_DAXR_NOT_REPORT_DATABASE).
  // On success the report is open and enabled; otherwise the status and no report.
  KRVSTATUS OpenReportDatabase(const char* path, const char* reportTitle);
  KRVSTATUS OpenReportDatabase(const char* path, const char* reportTitle, uint16_t platformMajor);

  // What is searched and how.
  DBHANDLE database = NULLHANDLE;
  CKRVNoteSet* noteSet = nullptr;
  int32_t mode = SEARCH_MODE_FIND;
  uint8_t keepCallbacks = 0;
  int32_t databaseNumber = 1;
  int32_t databaseCount = 1;
  uint8_t nextDatabaseRequested = 0;
  SearchDecisionProc decision = nullptr;
  void* decisionData = nullptr;

  // The texts (NUL-terminated platform text) and their byte lengths.
  char findText[SEARCH_TEXT_LIMIT] = {};
  char replaceText[SEARCH_TEXT_LIMIT] = {};
  uint16_t findLength = 0;
  uint16_t replaceLength = 0;

  // Flags and selections.
  uint32_t rewriteFlags = 0;
  int32_t matchOptions = 0;
  int32_t scope = 0;
  int32_t options = 0;
  char viewName[SEARCH_VIEW_NAME_SIZE] = {};
  NOTEID viewNoteId = 0;
  CKRVString dataSelectionText;
  CKRVString designSelectionText;
  DHANDLE dataFormula = NULLHANDLE;
  DHANDLE designFormula = NULLHANDLE;
  int32_t silent = 0;
  CKRVNoteSetNode* currentEntry = nullptr;
  DesignTypeSelection* designSelection = nullptr;
  int32_t reportEnabled = 0;
  SearchReport report;
  SearchBreakProc userBreakCheck = nullptr;
  HUIVALUE progressWindow = 0;

  // The batch the run's saves go through while it replaces without questions (none
  // otherwise; see SaveBatch).
  SaveBatch* saveBatch = nullptr;

  // The note in hand.
  NOTEHANDLE currentNote = NULLHANDLE;
  CKRVLocationPath* location = nullptr;
  CKRVEditor* designEditor = nullptr;
  int32_t currentDesignKind = 0;

  // The recompile handshake between a script source and its object code: the next object
  // code offered is dropped while either is set. The first is set at the start of a note
  // without "$HideInfo" and cleared by any part; the second is set by a changed script
  // source and cleared by the object code that follows it.
  int32_t dropNextObjectCode = 0;
  int32_t objectCodePending = 0;

  // Counters: of the chunk, of the note and of the run.
  int32_t foundInChunk = 0;
  int32_t replacedInChunk = 0;
  int32_t foundOnNote = 0;
  int32_t replacedOnNote = 0;
  int32_t foundTotal = 0;
  int32_t replacedTotal = 0;
  int32_t notesSearched = 0;
  int32_t errors = 0;

  // Per-note flags.
  int32_t handEdited = 0;
  int32_t noteChanged = 0;
  int32_t skipRestOfNote = 0;

  // Item names a search is restricted to; empty: every item.
  std::vector<CKRVString> itemFilter;

  // The compiled pattern of the find text and the options it was built with.
  std::unique_ptr<CKRVTextPattern> pattern;
  int32_t patternOptions = 0;
};

// The platform's user-break routine in the run's form: the check of interactive runs.
uint16_t PlatformUserBreak();

// Stores both texts, the match options and the pattern built from them; refuses a find text
// or replacement of SEARCH_TEXT_LIMIT bytes or more (MSG_DAXR_FIND_TOO_LONG,
// MSG_DAXR_REPLACE_TOO_LONG) and a pattern that does not compile (MSG_DAXR_BAD_EXPRESSION),
// leaving the record as it was.
KRVSTATUS SetSearchTexts(SearchRun* run, const char* findText, const char* replaceText, int32_t matchOptions);
