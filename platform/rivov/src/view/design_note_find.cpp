// Finding design notes by title: every "|" alias of every title entry is compared with
// the name, without regard to case.
#include <memory>
#include <string_view>
#include <vector>

#include "formula/formula_functions.h"
#include "rivov/view.h"
#include "view/design_titles.h"

namespace {

using rivov::view::DesignTitle;

struct FindRequest {
  std::string_view name;
  bool extended = false;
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

NOTEID FirstNamed(const std::vector<DesignTitle>& titles, uint16_t mask, const FindRequest& request) {
  for (const DesignTitle& note : titles) {
    if ((note.note_class & mask) == 0) continue;
    for (const std::string& alias : note.names)
      if (SameTitle(alias, request)) return note.id;
  }
  return 0;
}

STATUS Find(DBHANDLE db, const char* name, uint16_t class_mask, bool extended, NOTEID* note_id) {
  if (note_id != nullptr) *note_id = 0;
  if (name == nullptr || note_id == nullptr) return STATUS_ARGUMENT_INVALID;
  // Views are notes of class 8 and the index views of class 0x0020.
  uint16_t mask = class_mask;
  if (mask & NOTE_CLASS_VIEW) mask |= NOTE_CLASS_DESIGN;
  if (extended) mask |= NOTE_CLASS_PRIVATE;
  // Design notes come from the kept titles; a find among documents reads them now.
  std::shared_ptr<const std::vector<DesignTitle>> titles;
  STATUS status = NOERROR;
  if (mask & NOTE_CLASS_DOCUMENT) {
    auto read = std::make_shared<std::vector<DesignTitle>>();
    status = rivov::view::ReadDesignTitles(db, mask, read.get());
    titles = read;
  } else {
    status = rivov::view::CurrentDesignTitles(db, &titles);
  }
  if (status != NOERROR) return status;
  *note_id = FirstNamed(*titles, mask, FindRequest{name, extended});
  return *note_id != 0 ? NOERROR : STATUS_NOT_FOUND;
}

}  // namespace

RIVOV_API STATUS DesignNoteFind(DBHANDLE db, const char* name, uint16_t class_mask, NOTEID* note_id) {
  return Find(db, name, class_mask, false, note_id);
}

RIVOV_API STATUS DesignNoteFindExt(DBHANDLE db, const char* name, uint16_t class_mask, NOTEID* note_id) {
  return Find(db, name, class_mask, true, note_id);
}
