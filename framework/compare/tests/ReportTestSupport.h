// Shared pieces of the report tests: a report database of the test's own data directory,
// sessions of test node data, and a report body read back through the platform's record
// walk as paragraphs of styled runs.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestNodeData.h"
#include "compare/filters/FilterSet.h"
#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"
#include "compare/report/ReportWriter.h"
#include "core/items/ItemText.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

// One text run and one paragraph of a body.
struct BodyRun {
  uint32_t font;
  std::string text;
  bool operator==(const BodyRun&) const = default;
};
struct BodyParagraph {
  uint16_t style = 0;
  bool defined = false;  // the paragraph carries its style's definition
  std::vector<BodyRun> runs;
};

class ReportTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    m_db = rivov::testkit::CreateDatabase("report.nsf", "Report");
    ASSERT_NE(m_db, NULLHANDLE);
    m_session.SetModelStyle(LBS_OWNERDRAWFIXED);
  }
  void TearDown() override {
    if (m_db) DbClose(m_db);
  }

  // A root pair of the two sides in the session.
  CDIFFNode* Insert(NodeSpec left, NodeSpec right) {
    auto* pair = new CDIFFNode(MakeNode(std::move(left)), MakeNode(std::move(right)));
    pair->InsertTreeItem(&m_session, nullptr);
    return pair;
  }

  // The paragraphs of every item of the name, in order.
  static std::vector<BodyParagraph> Body(NOTEHANDLE note, const char* item = REPORT_ITEM_BODY) {
    std::vector<BodyParagraph> paragraphs;
    BLOCKID block;
    uint16_t type = 0;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    const uint16_t nameLength = static_cast<uint16_t>(std::strlen(item));
    for (STATUS found = ItemInfo(note, item, nameLength, &block, &type, &value, &length); found == NOERROR;
         found = ItemInfoNext(note, block, item, nameLength, &block, &type, &value, &length))
      EXPECT_EQ(ItemValueScan(value, 0, length, Collect, &paragraphs), NOERROR);
    return paragraphs;
  }
  // The saved document of a universal id, open (the caller closes it), or null.
  NOTEHANDLE OpenDocument(const UNID& unid) const {
    NOTEID id = 0;
    NOTEHANDLE note = NULLHANDLE;
    return NoteIdByUnid(m_db, &unid, 0, &id, &note) == NOERROR ? note : NULLHANDLE;
  }
  static std::vector<std::string> Texts(const std::vector<BodyParagraph>& body) {
    std::vector<std::string> texts;
    for (const BodyParagraph& paragraph : body)
      for (const BodyRun& run : paragraph.runs) texts.push_back(run.text);
    return texts;
  }
  static std::string Text(NOTEHANDLE note, const char* item) {
    CKRVString text;
    if (ReadTextItem(note, item, text) != NOERROR) return "<none>";
    return text.GetText();
  }
  static double Number(NOTEHANDLE note, const char* item) {
    double number = -1;
    ItemGetNumber(note, item, &number);
    return number;
  }
  static size_t ItemCount(NOTEHANDLE note, const char* item) {
    size_t count = 0;
    for (const auto& dumped : rivov::testkit::DumpItems(note)) count += dumped.name == item;
    return count;
  }

  DBHANDLE m_db = NULLHANDLE;
  CDIFFParentTree m_session;
  CompareOptions m_options;
  FilterSet m_filters;

 private:
  static uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
  static STATUS Collect(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
    auto& paragraphs = *static_cast<std::vector<BodyParagraph>*>(context);
    switch (signature) {
      case RECSIG_PARAGRAPH:
        paragraphs.emplace_back();
        break;
      case RECSIG_PARAGRAPH_DEFINITION:
        if (!paragraphs.empty()) paragraphs.back().defined = true;
        break;
      case RECSIG_PARAGRAPH_REFERENCE:
        if (!paragraphs.empty()) paragraphs.back().style = Word(record + 2);
        break;
      case RECSIG_TEXT: {
        if (paragraphs.empty()) paragraphs.emplace_back();
        const uint32_t font = Word(record + 4) | static_cast<uint32_t>(Word(record + 6)) << 16;
        // Line breaks (NUL bytes) read as line feeds.
        std::string text(reinterpret_cast<const char*>(record + 8), length - 8);
        for (char& c : text) c = c ? c : '\n';
        paragraphs.back().runs.push_back({font, text});
        break;
      }
    }
    return NOERROR;
  }
};
