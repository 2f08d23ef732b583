// The custom rule functions that search the texts of an analysis document: KRVRTContains
// (rich-text items) and KRVSearchAll (every item).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audit/QORDAudit.h"
#include "audit/RuleCallReader.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/RewriteNoteItem.h"
#include "design/notes/DesignNote.h"
#include "model/QordMessageIds.h"
#include "rivov/item.h"

namespace {

// The item argument that stands for every rich-text item of the document.
constexpr char kEveryRichTextItem[] = "Rich Text";
// An options text holds at most this many bytes.
constexpr size_t kOptionsMaxBytes = 2;
// A rich-text item holds more than its type word.
constexpr uint32_t kEmptyValueBytes = 2;

// These names must equal the ones CallCustomFunction matches: the reader skips as many bytes as
// the name has and does not compare them.
constexpr std::string_view kRichTextContains = "KRVRTContains(";
constexpr std::string_view kSearchAll = "KRVSearchAll(";
constexpr std::string_view kParentValueCall = "KRVGetParentValue(";

// An options text (blanks around it dropped) as its number; false when it breaks the syntax.
bool ParseOptions(std::string_view text, int32_t* options) {
  const std::string trimmed = TrimBlanks(text);
  // Two bytes are enough for every sum of the option bits, which is at most 31.
  if (trimmed.empty() || trimmed.size() > kOptionsMaxBytes || HasArgumentStopChar(trimmed)) return false;
  *options = std::atoi(trimmed.c_str());
  return true;
}

STATUS CollectRichTextItemName(uint16_t, const char* name, uint16_t nameLength, const void* value,
                               uint32_t valueLength, void* context) {
  auto& names = *static_cast<std::vector<std::string>*>(context);
  uint16_t type = 0;
  // The length is tested before the copy, so the type word is read only from a value that holds
  // more than it.
  if (valueLength <= kEmptyValueBytes) return NOERROR;
  std::memcpy(&type, value, sizeof type);
  std::string itemName(name, nameLength);
  // The instances of one item are searched together.
  if (type == TYPE_COMPOSITE && std::find(names.begin(), names.end(), itemName) == names.end())
    names.push_back(std::move(itemName));
  return NOERROR;
}

}  // namespace

// The pattern comes in one of three forms: a quoted text, a KRVGetParentValue call, or the name of
// an item of this document. Each form sets `*callLength` before the function can return 0, because
// EvaluateRule then replaces that many bytes plus one.
KRVSTATUS CQORDAudit::RichTextContains(NOTEHANDLE document, const AuditRule&, std::string_view text,
                                       RuleOutcome* outcome, size_t* callLength) {
  RuleCallReader call(text, kRichTextContains);
  std::string item;
  if (!call.ReadUpTo(';', &item)) return MSG_BAD_FORMULA;
  item = TrimBlanks(item);
  if (item.empty() || HasArgumentStopChar(item)) return MSG_BAD_FORMULA;

  int32_t options = 0;
  call.SkipBlanks();
  // The text runs on to the end of the formula, so a ";" behind this call's ")" belongs to
  // something else. In KRVRTContains(Body; 3; "a") the 3 is read as options; in
  // KRVRTContains(Body; Subject) no ";" is left and Subject names the pattern's item. A quote
  // standing here already opens the pattern, which may itself hold a ";".
  const size_t semicolon = call.Find(';');
  // Options stand before a further ";" of this call, ahead of its ")".
  if (!call.At('"') && semicolon != std::string_view::npos && semicolon < call.Find(')')) {
    std::string optionText;
    call.ReadUpTo(';', &optionText);
    if (!ParseOptions(optionText, &options)) return MSG_BAD_FORMULA;
    call.SkipBlanks();
  }

  std::string pattern;
  if (call.At('"')) {
    if (KRVSTATUS status = call.ReadQuoted(&pattern)) return status;
    if (KRVSTATUS status = call.ReadClose(callLength)) return status;
  } else if (call.StartsWith(kParentValueCall)) {
    // The inner call is resolved here because EvaluateFormula replaces such calls only after the
    // custom functions have run. The first ")" ends the inner argument and ReadClose then takes
    // the outer one.
    call.Skip(kParentValueCall.size());
    std::string argument;
    if (!call.ReadUpTo(')', &argument)) return MSG_BAD_FORMULA;
    if (KRVSTATUS status = call.ReadClose(callLength)) return status;
    bool found = false;
    // The raw form is asked for, since the value serves as a search pattern and not as a quoted
    // constant in a formula.
    if (KRVSTATUS status = GetParentValue(document, TrimBlanks(argument), &pattern, &found, true)) return status;
    // Without a value the rule does not fire. Going on with the empty pattern would instead test
    // whether the item is missing.
    if (!found) {
      outcome->fired = 0;
      return 0;
    }
  } else {
    std::string patternItem;
    if (!call.ReadUpTo(')', &patternItem)) return MSG_BAD_FORMULA;
    *callLength = call.Position() - 1;
    patternItem = TrimBlanks(patternItem);
    if (HasArgumentStopChar(patternItem)) return MSG_BAD_FORMULA;
    CKRVString value;
    ReadItemAsText(document, patternItem.c_str(), value, ':');
    pattern = value.GetText();
  }

  bool found = false;
  const KRVSTATUS status = FindInRichText(document, item, pattern, RuleSearchPatternOptions(options), &found);
  // On an error the flag is left alone; EvaluateRule clears it for every failing status other than
  // MSG_FILTER_IGNORED.
  if (status == 0) outcome->fired = found ? 1 : 0;
  return status;
}

// A non-empty pattern is searched in the rich-text items named, while an empty one is met by a
// missing item. With "Rich Text" the names come from the document itself, so a document without
// such items gives no match for either kind of pattern.
KRVSTATUS CQORDAudit::FindInRichText(NOTEHANDLE document, const std::string& item, const std::string& pattern,
                                     int32_t options, bool* found) {
  TextMatchState state;
  // An empty pattern is not compiled and leaves `state.pattern` null. A compiled one stays owned
  // by the run's cache and is only borrowed here.
  if (!pattern.empty() && !(state.pattern = m_patterns.Find(pattern, options))) return MSG_QORD_BAD_EXPRESSION;
  std::vector<std::string> items;
  if (item == kEveryRichTextItem) {
    const KRVSTATUS scanned = ItemScan(document, CollectRichTextItemName, &items);
    if (scanned) return scanned;
  } else {
    items.push_back(item);
  }
  for (const std::string& name : items) {
    uint16_t type = 0;
    const KRVSTATUS info = ItemInfo(document, name.c_str(), static_cast<uint16_t>(name.size()), nullptr, &type,
                                    nullptr, nullptr);
    if (info == STATUS_ITEM_NOT_FOUND) {
      // A missing item is what an empty pattern looks for.
      state.found = pattern.empty();
    } else if (info) {
      // Only a missing item is tolerated; any other failure ends the search and leaves `*found`
      // unset.
      return info;
    } else if (!pattern.empty() && type == TYPE_COMPOSITE) {
      const KRVSTATUS status =
          RewriteNoteItem(document, name.c_str(), RULE_SEARCH_REWRITE_FLAGS, nullptr, MatchTextPart, &state);
      // The finished-scan status counts as success here; whether there was a match is told by
      // `state.found` alone.
      if (status && status != MSG_QORD_SCAN_FINISHED) return status;
    }
    // Leaving at the first match also keeps it from being overwritten by a later item that is
    // missing.
    if (state.found) break;
  }
  *found = state.found;
  return 0;
}

// Unlike in KRVRTContains, the options are required and the pattern must be a quoted text. The
// whole call is read before the document is opened for searching, so a syntax error costs no scan.
KRVSTATUS CQORDAudit::SearchAll(NOTEHANDLE document, const AuditRule&, std::string_view text, RuleOutcome* outcome,
                                size_t* callLength) {
  RuleCallReader call(text, kSearchAll);
  std::string optionText, pattern;
  int32_t options = 0;
  if (!call.ReadUpTo(';', &optionText) || !ParseOptions(optionText, &options)) return MSG_BAD_FORMULA;
  call.SkipBlanks();
  if (!call.At('"')) return MSG_BAD_FORMULA;
  if (KRVSTATUS status = call.ReadQuoted(&pattern)) return status;
  if (KRVSTATUS status = call.ReadClose(callLength)) return status;

  outcome->fired = 0;
  // An empty pattern never fires here, as there is no single item whose absence it could stand
  // for.
  if (pattern.empty()) return 0;
  TextMatchState state;
  if (!(state.pattern = m_patterns.Find(pattern, RuleSearchPatternOptions(options)))) return MSG_QORD_BAD_EXPRESSION;
  std::unique_ptr<CKRVDesignNote> note;
  if (KRVSTATUS status = CreateDesignNote(document, &note)) return status;
  if (!note) return MSG_OUT_OF_MEMORY;
  // MatchTextPart hands each part on unchanged and stops searching once `state.found` is set, so
  // one state serves all items of the note.
  const KRVSTATUS status = note->Rewrite(RULE_SEARCH_REWRITE_FLAGS, nullptr, MatchTextPart, &state);
  if (status == 0) outcome->fired = state.found ? 1 : 0;
  return status;
}
