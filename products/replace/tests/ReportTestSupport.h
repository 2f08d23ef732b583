// Shared pieces of the report tests: a searched database and the report template in the
// test's data directory, and the report documents read back through the platform.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "compare/report/SearchReportDocument.h"
#include "core/items/ItemText.h"
#include "design/walks/ViewWalk.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "rivov/search.h"

// One text run of a body: its font id and text.
struct ReportRun {
  uint32_t font;
  std::string text;
  bool operator==(const ReportRun&) const = default;
};

// A report document as read back.
struct ReportDocument {
  NOTEID noteId = 0;
  std::string form, noteTitle, reportTitle;
  UNID id{};
  std::vector<UNID> parents;  // one per "$REF" instance
  // The numbers start at -1 so that an item missing from the document can be told from a stored 0.
  double sort = -1;
  double found = -1, replaced = -1, errors = -1, searched = -1;
  bool hasBody = false;
  std::vector<std::vector<ReportRun>> paragraphs;
};

namespace report_support {

// Called for each record of a body. A paragraph record opens a new list, and a text record adds
// one run to the last list. The context is the paragraph list itself, which carries on from one
// body item to the next.
inline STATUS CollectRuns(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
  auto& paragraphs = *static_cast<std::vector<std::vector<ReportRun>>*>(context);
  if (signature == RECSIG_PARAGRAPH) paragraphs.emplace_back();
  // A text record has its font id at offset 4 and its characters from offset 8, so a length of 11
  // holds 3 characters. Shorter records are passed over, since length - 8 is unsigned and would
  // wrap round.
  if (signature == RECSIG_TEXT && length >= 8) {
    uint32_t font = 0;
    std::memcpy(&font, record + 4, sizeof font);
    // Text may come before any paragraph record, and back() on an empty list would be undefined.
    if (paragraphs.empty()) paragraphs.emplace_back();
    paragraphs.back().push_back({font, std::string(reinterpret_cast<const char*>(record + 8), length - 8)});
  }
  return NOERROR;
}

inline double Number(NOTEHANDLE note, const char* item) {
  // The value keeps -1 when the read stores nothing, matching the defaults in ReportDocument.
  double value = -1;
  ItemGetNumber(note, item, &value);
  return value;
}

inline std::string Text(NOTEHANDLE note, const char* item) {
  CKRVString text;
  ReadTextItem(note, item, text);
  return text.GetText();
}

inline ReportDocument ReadDocument(NOTEHANDLE note) {
  ReportDocument doc;
  doc.form = Text(note, SEARCH_ITEM_FORM);
  doc.noteTitle = Text(note, SEARCH_ITEM_NOTE_TITLE);
  doc.reportTitle = Text(note, SEARCH_ITEM_REPORT_TITLE);
  ORIGINATORID originator{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &originator);
  // An ORIGINATORID begins with the note's UNID, so copying its leading bytes gives an id that can
  // be compared with the parents of other documents.
  std::memcpy(&doc.id, &originator, sizeof doc.id);
  // All items are walked instead of looking one up by name, so that a document with several parent
  // items shows each of them.
  for (const rivov::testkit::ItemDump& item : rivov::testkit::DumpItems(note)) {
    if (item.name != SEARCH_ITEM_PARENT) continue;
    EXPECT_EQ(item.flags & ITEM_SUMMARY, ITEM_SUMMARY);
    EXPECT_GE(item.value.size(), sizeof(uint16_t) + sizeof(UNID));
    UNID parent{};
    // The UNID is the tail of the value, so it is copied from the end. At the minimum size checked
    // above, that means from offset 2. The size is tested again because EXPECT_GE does not stop
    // the function, and a value too short adds a zero UNID, which keeps the count right.
    if (item.value.size() >= sizeof parent) std::memcpy(&parent, item.value.data() + item.value.size() - sizeof parent, sizeof parent);
    doc.parents.push_back(parent);
  }
  doc.sort = Number(note, SEARCH_ITEM_SORT);
  doc.found = Number(note, SEARCH_ITEM_TOTAL_FOUND);
  doc.replaced = Number(note, SEARCH_ITEM_TOTAL_REPLACED);
  doc.errors = Number(note, SEARCH_ITEM_TOTAL_ERRORS);
  doc.searched = Number(note, SEARCH_ITEM_TOTAL_SEARCHED);
  BLOCKID block{};
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  const auto nameLength = static_cast<uint16_t>(std::strlen(SEARCH_ITEM_BODY));
  // A long rich text body is split over several items of the same name. Each step continues from
  // the block found before, and all of them feed the same paragraph list.
  for (STATUS found = ItemInfo(note, SEARCH_ITEM_BODY, nameLength, &block, nullptr, &value, &length); found == NOERROR;
       found = ItemInfoNext(note, block, SEARCH_ITEM_BODY, nameLength, &block, nullptr, &value, &length)) {
    doc.hasBody = true;
    EXPECT_EQ(ItemValueScan(value, 0, length, CollectRuns, &doc.paragraphs), NOERROR);
  }
  return doc;
}

// Every document of the database, category first, then by sort value.
inline std::vector<ReportDocument> ReadDocuments(const char* path) {
  DBHANDLE db = NULLHANDLE;
  EXPECT_EQ(DbOpenByPath(path, &db), NOERROR);
  std::vector<NOTEID> ids;
  DbSearch(
      db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
      [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
        static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
        return NOERROR;
      },
      &ids, nullptr);
  // Ascending note IDs fix the order of the result, whatever order the search reports the notes
  // in.
  std::sort(ids.begin(), ids.end());
  std::vector<ReportDocument> documents;
  for (NOTEID id : ids) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    documents.push_back(ReadDocument(note));
    // ReadDocument sees only the note handle, so the id is filled in here. ViewOutline needs it to
    // match view entries with documents.
    documents.back().noteId = id;
    NoteClose(note);
  }
  DbClose(db);
  return documents;
}

// The note titles a view of the database shows, indented two blanks per level (the
// category by its report title).
inline std::vector<std::string> ViewOutline(const char* path, const char* view,
                                            const std::vector<ReportDocument>& documents) {
  DBHANDLE db = NULLHANDLE;
  EXPECT_EQ(DbOpenByPath(path, &db), NOERROR);
  NOTEID viewId = 0;
  EXPECT_EQ(DesignNoteFind(db, view, NOTE_CLASS_VIEW, &viewId), NOERROR);
  std::vector<std::pair<NOTEID, uint16_t>> entries;
  auto collect = [](DBHANDLE, uint32_t, const void* entry, void* context) -> KRVSTATUS {
    // Each entry is packed as the note ID followed directly by the 16-bit indent, as asked for by
    // ENTRY_NOTEID and ENTRY_INDENT. The fields are copied out because a packed buffer need not be
    // aligned.
    NOTEID id;
    uint16_t indent;
    std::memcpy(&id, entry, sizeof id);
    std::memcpy(&indent, static_cast<const uint8_t*>(entry) + sizeof id, sizeof indent);
    static_cast<std::vector<std::pair<NOTEID, uint16_t>>*>(context)->push_back({id, indent});
    return 0;
  };
  EXPECT_EQ(WalkViewEntries(db, viewId, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID | ENTRY_INDENT, WALK_ALL_ENTRIES, collect,
                            &entries),
            0u);
  DbClose(db);
  // The outer loop follows the view, so the lines keep the view's order and not that of the
  // documents. An entry whose note is not in the list adds no line, and an indent of 1 puts two
  // blanks in front.
  std::vector<std::string> shown;
  for (const auto& [id, indent] : entries)
    for (const ReportDocument& doc : documents)
      if (doc.noteId == id)
        shown.push_back(std::string(indent * 2u, ' ') + (doc.noteTitle.empty() ? doc.form : doc.noteTitle));
  return shown;
}

}  // namespace report_support

class ReportFixture : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    m_searched = rivov::testkit::CreateDatabase("search.nsf", "Search");
    // The report template is placed in the test's own data directory, so a report created there
    // works on a copy and leaves the original file unchanged.
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
  }
  void TearDown() override { DbClose(m_searched); }

  DBHANDLE m_searched = NULLHANDLE;
};
