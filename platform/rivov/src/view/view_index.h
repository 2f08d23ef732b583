// The index of a view: the notes its selection formula chooses, with their column
// values and summaries, sorted by the sorted columns, grouped under category entries
// and with responses below their parents, in view order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rivov/types.h"
#include "view/view_design.h"
#include "view/view_entries.h"

namespace rivov::view {

struct ViewIndex {
  ViewEntries entries;  // view order
  std::vector<int32_t> top;        // top-level entries in order
  std::vector<int32_t> sorted_columns;  // column numbers that order the view
  uint32_t documents = 0;
  bool has_responses = false;  // some note names a parent, whether nested below it or not
  NOTEID highest_id = 0;       // no entry has a higher note id (new notes get higher ones)
  // The notes the last update searched, as they were then, by note id: an update searches
  // again from just before the last one ended, and passes over those found unchanged.
  std::vector<std::pair<NOTEID, ORIGINATORID>> last_searched;
  // Every entry is a document at the top, in ascending order of its first sorted column,
  // which holds one text or nothing: key lookups search it by halves.
  bool ordered_by_first_text = false;
  // The design it was built from: an index is built again when a design changes, so its
  // updates need not read the view note again.
  std::shared_ptr<const ViewDesign> design;
};

// The place of entry `at` among its siblings. A flat index (every entry a document at the
// top) is its own top-level list, so there it is `at`, and entries taken into a flat index
// do not renumber every entry after them.
uint32_t IndexInParent(const ViewIndex& index, size_t at);

// Whether an entry's value in `column` (one of its entries, as text) equals `text`
// without regard to case.
bool ColumnEquals(const ViewEntry& entry, size_t column, std::string_view text);

// The entries [*first, *last) whose first sorted column equals `text` without regard to
// case, found by halves; false (and nothing found) unless `ordered_by_first_text`.
bool FirstTextRange(const ViewIndex& index, std::string_view text, size_t* first, size_t* last);

// Builds the index of `view_id` (a note of `view_db`) over the notes of `data_db`;
// `until` (optional) receives the data database's time the search saw.
STATUS BuildViewIndex(DBHANDLE view_db, DBHANDLE data_db, NOTEID view_id, std::shared_ptr<ViewIndex>* index,
                      TIMEDATE* until);

// Brings an index up to date with the notes of `data_db` changed after `since`, and sets
// `*updated`: a plain sorted index (no categories, no responses) takes any change; one of
// any other shape only changes that leave every entry where it was. Other changes leave
// the index untouched with `*updated` false.
STATUS UpdateViewIndex(DBHANDLE data_db, const TIMEDATE& since, ViewIndex* index, bool* updated, TIMEDATE* until);

}  // namespace rivov::view
