// What the link-check tests share: a checked database with its design notes, the report
// database made from the report template, and the report documents read back.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/items/ItemText.h"
#include "data_dir.h"
#include "design/notesets/NoteSet.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

// One report document: item name to the platform's text of it (list entries joined by
// line feeds).
typedef std::map<std::string, std::string> ReportDocument;

class LinkReportFixture : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    char dataDir[DB_PATH_SIZE] = {};
    DataDirGet(dataDir, sizeof dataDir);
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, std::filesystem::path(dataDir) / "vezezed.izi");
    checked_ = rivov::testkit::CreateDatabase("checked.nsf", "Checked");
  }
  void TearDown() override {
    design_.reset();
    DbClose(checked_);
  }

  void LoadDesign() { ASSERT_EQ(CKRVNoteSet::Create(checked_, NOTESET_BY_SEARCH, &design_), 0u); }

  NOTEID AddNote(uint16_t noteClass, const std::vector<std::pair<std::string, std::string>>& texts) {
    NOTEHANDLE note = 0;
    EXPECT_EQ(NoteCreate(checked_, &note), 0u);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    for (const auto& [name, text] : texts) WriteTextItem(note, name.c_str(), CKRVString(text.c_str()));
    EXPECT_EQ(NoteSave(note, 0), 0u);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  static STATUS TakeNoteId(void* context, const SEARCH_MATCH* match, const void*) {
    static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
    return 0;
  }
  static STATUS TakeItemName(uint16_t, const char* name, uint16_t length, const void*, uint32_t, void* context) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(name, length);
    return 0;
  }

  // The documents of the report database, in the order they were saved.
  static std::vector<ReportDocument> ReadReport(const char* path = "linkreport.nsf") {
    DBHANDLE report = 0;
    std::vector<ReportDocument> documents;
    if (DbOpenByPath(path, &report) != 0) return documents;
    std::vector<NOTEID> ids;
    DbSearch(report, 0, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr, TakeNoteId, &ids, nullptr);
    for (NOTEID id : ids) {
      NOTEHANDLE note = 0;
      if (NoteOpenById(report, id, 0, &note) != 0) continue;
      std::vector<std::string> names;
      ItemScan(note, TakeItemName, &names);
      ReportDocument document;
      for (const std::string& name : names) {
        CKRVString text;
        ReadItemAsText(note, name.c_str(), text, '\n');
        document[name] = text.GetText();
      }
      documents.push_back(document);
      NoteClose(note);
    }
    DbClose(report);
    return documents;
  }

  DBHANDLE checked_ = 0;
  std::unique_ptr<CKRVNoteSet> design_;
};
