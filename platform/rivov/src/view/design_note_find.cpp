// Finding design notes by title: every "|" alias of every title entry is compared with
// the name, without regard to case.
#include <string>
#include <string_view>

#include "formula/formula_functions.h"
#include "formula/formula_value.h"
#include "rivov/item.h"
#include "rivov/search.h"
#include "rivov/view.h"
#include "search/summary_buffer.h"

namespace {

struct FindRequest {
  std::string_view name;
  bool extended = false;
  NOTEID found = 0;
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// "(Name)" compares as "Name" in the extended find.
std::string_view Unwrapped(std::string_view text) {
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') return text.substr(1, text.size() - 2);
  return text;
}

bool SameTitle(std::string_view alias, const FindRequest& request) {
  alias = Trim(alias);
  if (rivov::formula::CompareTexts(alias, request.name, true) == 0) return true;
  return request.extended &&
         rivov::formula::CompareTexts(Unwrapped(alias), Unwrapped(request.name), true) == 0;
}

STATUS OnDesignNote(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* request = static_cast<FindRequest*>(context);
  std::vector<uint8_t> item;
  if (summary == nullptr || !rivov::CopySummaryValue(summary, "$TITLE", &item)) return NOERROR;
  rivov::formula::FormulaValue title;
  if (!rivov::formula::ValueFromItem(item, &title) || title.kind != rivov::formula::ValueKind::kText)
    return NOERROR;
  for (const std::string& entry : title.texts) {
    std::string_view rest = entry;
    while (true) {
      const size_t bar = rest.find('|');
      if (SameTitle(rest.substr(0, bar), *request)) {
        request->found = match->ID;
        return STATUS_STOPPED;
      }
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
  }
  return NOERROR;
}

STATUS Find(DBHANDLE db, const char* name, uint16_t class_mask, bool extended, NOTEID* note_id) {
  if (note_id != nullptr) *note_id = 0;
  if (name == nullptr || note_id == nullptr) return STATUS_ARGUMENT_INVALID;
  // Views are notes of class 8 and the index views of class 0x0020.
  uint16_t mask = class_mask;
  if (mask & NOTE_CLASS_VIEW) mask |= NOTE_CLASS_DESIGN;
  if (extended) mask |= NOTE_CLASS_PRIVATE;
  FindRequest request{name, extended, 0};
  const STATUS status = DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, mask, nullptr, OnDesignNote, &request, nullptr);
  if (request.found != 0) {
    *note_id = request.found;
    return NOERROR;
  }
  return status != NOERROR ? status : STATUS_NOT_FOUND;
}

}  // namespace

RIVOV_API STATUS DesignNoteFind(DBHANDLE db, const char* name, uint16_t class_mask, NOTEID* note_id) {
  return Find(db, name, class_mask, false, note_id);
}

RIVOV_API STATUS DesignNoteFindExt(DBHANDLE db, const char* name, uint16_t class_mask, NOTEID* note_id) {
  return Find(db, name, class_mask, true, note_id);
}
