/*
 * Collects the "|" aliases of the notes' $TITLE items in one summary search and shares the result
 * across the process by database path. CurrentDesignTitles gets the path and the design's modified
 * time, hands out the kept list while that time is byte for byte the same, and otherwise searches
 * again and replaces the entry. g_lock covers the map and the use counter but not the search, so
 * two threads may read the same database at once, and the later Keep wins.
 */
#include "view/design_titles.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "formula/formula_value.h"
#include "rivov/db.h"
#include "rivov/search.h"
#include "search/summary_buffer.h"

namespace rivov::view {

namespace {

using Titles = std::vector<DesignTitle>;

struct Cached {
  TIMEDATE design_modified{};
  std::shared_ptr<const Titles> titles;
  uint64_t last_use = 0;
};

// Databases kept; the least recently used goes first.
constexpr size_t kCacheLimit = 32;

std::mutex g_lock;
uint64_t g_uses = 0;
std::map<std::string, Cached>& Cache() {
  static std::map<std::string, Cached> cache;
  return cache;
}

STATUS OnNote(void* context, const SEARCH_MATCH* match, const void* summary) {
  std::vector<uint8_t> item;
  // A note without a summary, or whose $TITLE is absent or not text, adds no entry and still
  // returns NOERROR.
  if (summary == nullptr || !CopySummaryValue(summary, "$TITLE", &item)) return NOERROR;
  formula::FormulaValue title;
  if (!formula::ValueFromItem(item, &title) || title.kind != formula::ValueKind::kText) return NOERROR;
  DesignTitle note;
  note.id = match->ID;
  note.note_class = match->NoteClass;
  for (const std::string& entry : title.texts) {
    std::string_view rest = entry;
    // "A|B|" gives "A", then "B", then an empty name from the line after the loop, which also
    // takes an entry without a bar whole.
    for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1))
      note.names.emplace_back(rest.substr(0, bar));
    note.names.emplace_back(rest);
  }
  static_cast<Titles*>(context)->push_back(std::move(note));
  return NOERROR;
}

void Keep(const std::string& key, Cached cached) {
  std::lock_guard guard(g_lock);
  auto& cache = Cache();
  // Stamped before it goes in, so the new entry has the highest use and is not the one dropped
  // below.
  cached.last_use = ++g_uses;
  cache[key] = std::move(cached);
  if (cache.size() > kCacheLimit) {
    auto oldest = cache.begin();
    for (auto it = cache.begin(); it != cache.end(); ++it)
      if (it->second.last_use < oldest->second.last_use) oldest = it;
    cache.erase(oldest);
  }
}

}  // namespace

STATUS ReadDesignTitles(DBHANDLE db, uint16_t class_mask, Titles* titles) {
  return DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, class_mask, nullptr, OnNote, titles, nullptr);
}

STATUS CurrentDesignTitles(DBHANDLE db, std::shared_ptr<const Titles>* titles) {
  char path[DB_PATH_SIZE] = "";
  TIMEDATE design_modified{};
  STATUS status = DbPathGet(db, nullptr, path);
  // Read before the search: if the design changes meanwhile, the list is kept under the older time
  // and the next call reads again.
  if (status == NOERROR) status = DbModifiedTimes(db, nullptr, &design_modified);
  if (status != NOERROR) return status;
  {
    std::lock_guard guard(g_lock);
    const auto found = Cache().find(path);
    if (found != Cache().end() &&
        std::memcmp(&found->second.design_modified, &design_modified, sizeof design_modified) == 0) {
      // The caller shares ownership of the list, so it outlives the entry's removal from the
      // cache.
      found->second.last_use = ++g_uses;
      *titles = found->second.titles;
      return NOERROR;
    }
  }
  auto read = std::make_shared<Titles>();
  status = ReadDesignTitles(db, kDesignTitleClasses, read.get());
  if (status != NOERROR) return status;
  *titles = read;
  Keep(path, Cached{design_modified, read, 0});
  return NOERROR;
}

}  // namespace rivov::view
