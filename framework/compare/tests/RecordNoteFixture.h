// Records for the record printers' tests: stored as an item of a real note, read back by the
// composite value and made into node data by the record factory; their property lines shown
// as "label=value" (plain lines as they are), two blanks per level.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compare/lines/PropertyLineList.h"
#include "compare/records/CDRecordNodeFactory.h"
#include "data_dir.h"
#include "design/itemvalues/ItemComposite.h"
#include "fixture_notes.h"
#include "RecordBytes.h"
#include "rivov/rivov.h"

// A test database with one note whose items hold the records under test.
class RecordNodeTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    m_db = rivov::testkit::CreateDatabase("records.nsf");
    ASSERT_EQ(NoteCreate(m_db, &m_note), NOERROR);
  }
  void TearDown() override {
    m_items.clear();
    NoteClose(m_note);
    DbClose(m_db);
  }

  // The node data of the one record stored in a new item of `dataType`.
  std::unique_ptr<CDIFFCDRecordNodeData> Node(const std::vector<uint8_t>& record, uint16_t dataType = TYPE_COMPOSITE) {
    const std::string name = "$Records" + std::to_string(m_items.size());
    std::vector<uint8_t> value = record;
    if (value.size() % 2) value.push_back(0);
    EXPECT_EQ(ItemAppend(m_note, 0, name.c_str(), static_cast<uint16_t>(name.size()), dataType, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
    KRVSTATUS status = 0;
    m_items.push_back(std::make_unique<CKRVItemComposite>(m_note, name.c_str(), &status));
    EXPECT_EQ(status, 0u);
    if (m_items.back()->GetRecords().empty()) return nullptr;
    return CreateCDRecordNodeData(dataType, *m_items.back()->GetRecords().front(), m_note);
  }

  // The lines of one record as "label=value" and plain lines, indented; every label has a text.
  std::vector<std::string> Lines(const std::vector<uint8_t>& record, uint16_t dataType = TYPE_COMPOSITE) {
    std::unique_ptr<CDIFFCDRecordNodeData> node = Node(record, dataType);
    std::vector<std::string> shown;
    if (!node) return shown;
    std::vector<const char*> lines;
    node->GetPropertyLines(lines);
    for (const char* line : lines) {
      shown.push_back(Show(line));
      EXPECT_EQ(shown.back().find("Undef:"), std::string::npos) << "a label without a text: " << shown.back();
    }
    node->ReleasePropertyLines(lines);
    return shown;
  }

  // The exact and significant states of two records compared as a pair.
  std::pair<int32_t, int32_t> States(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right,
                                     uint16_t dataType = TYPE_COMPOSITE) {
    std::unique_ptr<CDIFFCDRecordNodeData> mine = Node(left, dataType), theirs = Node(right, dataType);
    int32_t exact = 0, significant = 0;
    mine->Compare(theirs.get(), &exact, &significant, 0);
    return {exact, significant};
  }

  static std::string Show(const char* line) {
    const PropertyLineParts parts = ParsePropertyLine(line);
    if (parts.kind != PropertyLineKind::Property) return line;
    return std::string(2 * parts.depth, ' ') + std::string(parts.label) + "=" + std::string(parts.value);
  }

  DBHANDLE m_db = NULLHANDLE;
  NOTEHANDLE m_note = NULLHANDLE;
  std::vector<std::unique_ptr<CKRVItemComposite>> m_items;
};

// Whether `lines` holds `expected` as consecutive lines.
inline bool HasRun(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  return std::search(lines.begin(), lines.end(), expected.begin(), expected.end()) != lines.end();
}
