// SearchChoices: what the user chose on the search window's first page (the texts, where
// to search and how to match), with the defaults of a new window, and how the choices of
// the last run are kept in the settings file and read back.
#pragma once
#include "core/string/KRVString.h"

// Keys of the settings section that the Designer plug-in reads and writes too.
constexpr char WHOLE_WORD_KEY[] = "DAXRWholeWord";
constexpr char ACCENT_KEY[] = "DAXRAccentSensitive";
constexpr char MATCH_CASE_KEY[] = "DAXRCaseSensitive";
constexpr char REGULAR_EXPRESSION_KEY[] = "DAXRRegExp";
constexpr char WILDCARDS_KEY[] = "DAXRWildCard";
constexpr char RECOMPILE_KEY[] = "DAXRCompileDesign";
constexpr char LAST_FIND_KEY[] = "DAXRLastFind";
constexpr char LAST_REPLACE_KEY[] = "DAXRLastReplace";

// Documents are chosen by a formula or by a view.
enum : int { SELECT_BY_FORMULA = 0, SELECT_BY_VIEW = 1 };

struct SearchChoices {
  CKRVString findText;
  CKRVString replaceText;
  int wholeWord = 0;
  int accent = 0;
  int matchCase = 0;
  int regularExpression = 0;
  int wildcards = 0;
  int documents = 0;
  int design = 1;
  int recompile = 1;
  int selectBy = SELECT_BY_FORMULA;
  CKRVString dataFormula{"@ALL"};
  CKRVString viewName;
};

// Whether the last run searched the database of this path (compared ignoring case).
bool IsLastSearchedDatabase(const CKRVString& databasePath);
// Replaces the choices that were kept: every option that reads and the texts that read.
void LoadLastChoices(SearchChoices* choices);
// Keeps the choices of a run over the database of this path.
void SaveChoices(const SearchChoices& choices, const CKRVString& databasePath);
// The view name kept by the last run; empty when none.
CKRVString LastViewName();
