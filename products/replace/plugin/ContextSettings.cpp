// The plug-in's settings between the context object and the settings section.
#include "plugin/ContextSettings.h"

#include <optional>
#include <string>
#include <vector>

#include "core/settings/SuiteSettings.h"
#include "dialogs/SearchChoices.h"
#include "dialogs/SearchHistory.h"
#include "plugin/JavaContext.h"
#include "replace/DAXRNReplaceDialog.h"
#include "run/SearchRun.h"

namespace {

// A boolean member of the context, its key, and the match option it adds (0 none).
struct OptionField {
  const char* member;
  const char* key;
  int32_t matchOption;
};
// In the order the context is read; the wildcards follow the regular expression.
constexpr OptionField kMatchFields[] = {
    {"matchWord", WHOLE_WORD_KEY, MATCH_WHOLE_WORD},
    {"matchAccent", ACCENT_KEY, MATCH_ACCENTS},
    {"matchCase", MATCH_CASE_KEY, MATCH_CASE},
    {"regex", REGULAR_EXPRESSION_KEY, MATCH_EXPRESSION},
};
constexpr OptionField kWildcardField = {"wildcard", WILDCARDS_KEY, MATCH_WILDCARDS};
constexpr OptionField kRecompileField = {"recompileDesign", RECOMPILE_KEY, 0};

// The text members and their keys.
struct TextField {
  const char* member;
  const char* key;
};
constexpr TextField kTextFields[] = {{"searchText", LAST_FIND_KEY}, {"replaceText", LAST_REPLACE_KEY}};
constexpr TextField kHistoryFields[] = {{"findHistory", FIND_HISTORY_KEY}, {"replaceHistory", REPLACE_HISTORY_KEY}};

// The stored keys count from 1 while the code counts from 0: index 0 becomes the prefix followed
// by 1, index 5 the prefix followed by 6.
std::string HistoryKey(const char* prefix, int index) { return prefix + std::to_string(index + 1); }

void StoreHistory(const CJavaContext& context, const TextField& history) {
  const std::vector<CKRVString> entries = context.Texts(history.member);
  // The loop goes by the fixed number of keys and not by the entries. With two entries the first
  // two keys get their texts and the rest are overwritten with an empty text, so nothing of a
  // longer, older history remains. Entries past the last key are dropped.
  for (int index = 0; index < SEARCH_HISTORY_SIZE; ++index) {
    const size_t at = static_cast<size_t>(index);
    WriteIniString(DAXR_SETTINGS_SECTION, HistoryKey(history.key, index).c_str(),
                   at < entries.size() ? entries[at] : CKRVString());
  }
}

// The option read, written to its key and, when on, added to `options`; whether it is on.
bool StoreOption(const CJavaContext& context, const OptionField& field, int32_t* options) {
  const bool on = context.Boolean(field.member);
  WriteIniInt(DAXR_SETTINGS_SECTION, field.key, on ? 1 : 0);
  // A field whose option is 0 leaves the mask as it was, which lets recompiling share this
  // function.
  if (on) *options |= field.matchOption;
  return on;
}

void LoadHistory(const CJavaContext& context, const TextField& history) {
  // The vector has its full size from the start, so the Java array has the same length however
  // many keys are found.
  std::vector<std::optional<CKRVString>> entries(SEARCH_HISTORY_SIZE);
  for (int index = 0; index < SEARCH_HISTORY_SIZE; ++index) {
    CKRVString value;
    // Reading stops at the first gap: if the third key is missing, only entries 0 and 1 are
    // filled, even when a fourth key exists.
    if (!ReadIniString(DAXR_SETTINGS_SECTION, HistoryKey(history.key, index).c_str(), &value)) break;
    entries[static_cast<size_t>(index)] = value;
  }
  context.SetTexts(history.member, entries);
}

void LoadOption(const CJavaContext& context, const OptionField& field) {
  const int32_t value = ReadIniInt(DAXR_SETTINGS_SECTION, field.key);
  // A missing key leaves the member as the context object already had it, instead of forcing it to
  // false.
  if (value != INI_MISSING_INT) context.SetBoolean(field.member, value != 0);
}

}  // namespace

ContextSearchSettings StoreContextSettings(const CJavaContext& context) {
  ContextSearchSettings settings;
  settings.findText = context.Text(kTextFields[0].member);
  settings.replaceText = context.Text(kTextFields[1].member);
  WriteIniString(DAXR_SETTINGS_SECTION, kTextFields[0].key, settings.findText);
  WriteIniString(DAXR_SETTINGS_SECTION, kTextFields[1].key, settings.replaceText);
  for (const TextField& history : kHistoryFields) StoreHistory(context, history);
  for (const OptionField& field : kMatchFields) StoreOption(context, field, &settings.matchOptions);
  // This must follow the loop above, which sets MATCH_EXPRESSION. With a regular expression the
  // wildcard member is not even read, so its key keeps the value of an earlier search.
  if (!(settings.matchOptions & MATCH_EXPRESSION)) StoreOption(context, kWildcardField, &settings.matchOptions);
  // Only the returned state matters here; the field adds no match option.
  settings.recompile = StoreOption(context, kRecompileField, &settings.matchOptions);
  // Finding all is taken from the context for this run only and is not written to the settings.
  settings.findAll = context.Boolean("findAll");
  return settings;
}

void LoadContextSettings(const CJavaContext& context) {
  for (const TextField& text : kTextFields) {
    CKRVString value;
    if (ReadIniString(DAXR_SETTINGS_SECTION, text.key, &value)) context.SetText(text.member, value);
  }
  for (const TextField& history : kHistoryFields) LoadHistory(context, history);
  for (const OptionField& field : kMatchFields) LoadOption(context, field);
  // Unlike storing, loading does not look at the regular expression, so the context can end up
  // with both members true. The next store then lets the regular expression win.
  LoadOption(context, kWildcardField);
  LoadOption(context, kRecompileField);
}
