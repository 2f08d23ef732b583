// CKRVKeptSearch: one search of a database's notes with their summaries, kept in memory so
// that several readers of the same unchanged database (a note set, a design walk by search,
// lists of design elements) share it instead of each searching again.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/messages/MessageTable.h"
#include "rivov/search.h"
#include "rivov/types.h"

// Classes a kept search of the design holds: every class but documents and the design
// collection, which covers the design walk's classes and private design notes.
constexpr uint16_t KEPT_SEARCH_DESIGN_CLASSES = 0x7FDE;

class CKRVKeptSearch {
 public:
  // Searches the notes of `classMask` of the database once; on failure nothing is made and
  // the search's status is answered. With SEARCH_PASS_DAMAGED in `searchFlags` damaged notes
  // are kept as their damaged matches and replayed only to readers that pass damage too.
  static KRVSTATUS Create(DBHANDLE database, uint16_t classMask, std::unique_ptr<CKRVKeptSearch>* out,
                          uint16_t searchFlags = 0);
  CKRVKeptSearch(const CKRVKeptSearch&) = delete;
  CKRVKeptSearch& operator=(const CKRVKeptSearch&) = delete;

  // Whether a search of `classMask` of `database` with `searchFlags` can be answered from
  // the kept one (a reader that does not pass damage is never answered with a damaged match).
  bool Holds(DBHANDLE database, uint16_t classMask, uint16_t searchFlags = 0) const;
  // Hands the kept matches of `classMask` to `callback` in search order, as DbSearch with
  // summaries would; the callback's first non-zero answer ends it and is answered.
  STATUS Replay(uint16_t classMask, SEARCHPROC callback, void* context) const;
  size_t GetCount() const { return m_matches.size(); }

 private:
  CKRVKeptSearch(DBHANDLE database, uint16_t classMask) : m_database(database), m_classMask(classMask) {}
  static STATUS KeepMatch(void* context, const SEARCH_MATCH* match, const void* summary);

  struct KeptMatch {
    SEARCH_MATCH match;
    size_t summaryOffset;  // into m_summaries
    bool hasSummary;
  };
  DBHANDLE m_database;
  uint16_t m_classMask;
  std::vector<KeptMatch> m_matches;
  std::vector<uint8_t> m_summaries;  // every summary, each at an 8-byte boundary
  bool m_damaged = false;            // a damaged note is among the matches
};

// DbSearch of the notes of `classMask` with their summaries (and `searchFlags`), answered from
// `kept` (may be null) when it holds them; the search's status, or the callback's first
// non-zero answer.
STATUS SearchSummaries(const CKRVKeptSearch* kept, DBHANDLE database, uint16_t classMask, SEARCHPROC callback,
                       void* context, uint16_t searchFlags = 0);
