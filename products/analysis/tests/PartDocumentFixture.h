// The shared piece of the part document tests (sections, layout regions, layers, resource
// links, code parts): a form element with its headings, records made from bytes, and the
// part's saved document read back, rich text as plain text.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "QordFixture.h"
#include "RecordBuilder.h"
#include "WriterNote.h"
#include "core/messages/MessageText.h"
#include "rivov/environment.h"
#include "rivov/extension.h"

namespace qord_test {

// Calls `run` with `record` cut at every length below its own, each cut in a buffer of its
// own exact size, so that a read past the cut is a read past the buffer.
inline void ForEveryCut(const std::string& record, const std::function<void(std::span<const uint8_t>)>& run) {
  for (size_t length = 0; length < record.size(); ++length) {
    SCOPED_TRACE(length);
    const std::vector<uint8_t> cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
    run(cut);
  }
}
// A colour record: its header, then the colour value (flags word, red, green, blue, unused).
inline std::string Colour(uint8_t red, uint8_t green, uint8_t blue) {
  return ByteRecord(0x96, RecordBody().Word(0).Byte(red).Byte(green).Byte(blue).Byte(0).AsText());
}
// The platform restarted with the hook that refuses saves of marked notes (and of the forms
// named by QordRefusedForm), and back without it; lines reported go to LoggedLines.
inline void StartRefusingSaves() {
  RuntimeTerminate();  // a start reads the hook list afresh
  ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "qordfixhook"), NOERROR);
  ASSERT_EQ(RivovInit(), NOERROR);
}
inline void StopRefusingSaves() {
  EnvironmentSetText("QordRefusedForm", "");
  EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
  RuntimeTerminate();
}
// A writer run on a node, expected to fail with a reported status, leave the node without a
// document or children and log one line holding `line`.
typedef std::function<KRVSTATUS(CQORDNode**)> PartRun;
inline void ExpectEveryRunFails(std::span<const PartRun> runs, const std::string& line) {
  for (const PartRun& run : runs) {
    LoggedLines().clear();
    CQORDNode* node = nullptr;
    const KRVSTATUS status = run(&node);
    EXPECT_EQ(status & STATUS_REPORTED_BIT, STATUS_REPORTED_BIT);
    EXPECT_NE(status & ~STATUS_REPORTED_BIT, 0u);
    EXPECT_EQ(node->GetNoteId(), 0u);
    EXPECT_EQ(node->GetChildCount(), 0u);  // no script chunks
    ASSERT_EQ(LoggedLines().size(), 1u);
    EXPECT_NE(LoggedLines()[0].text.find(line), std::string::npos) << LoggedLines()[0].text;
  }
}
inline std::unique_ptr<CKRVCDRecord> Record(std::span<const uint8_t> bytes) {
  return Record(std::string(bytes.begin(), bytes.end()));
}

class PartDocuments : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    element_ = AddElement<CQORDForm>(root_.get(), "Order");
  }
  // A new part node below the heading `group` (none: below the element).
  template <class Node>
  Node* NewPart(const char* group) {
    CQORDNode* parent = element_;
    if (group) EXPECT_EQ(element_->GetGroupNode(group, &parent), 0u);
    return static_cast<Node*>(parent->AddChild(std::make_unique<Node>(&context_)));
  }
  bool Has(NOTEID id, const char* name) const {
    const auto items = Items(id);
    return Item(items, name) != nullptr;
  }
  // The universal id an originator id holds, as text.
  static std::string UnidOf(const ORIGINATORID& oid) {
    UNID unid;
    std::memcpy(&unid, &oid, sizeof unid);
    CKRVString text;
    FormatUnid(text, unid);
    return text.GetText();
  }
  // A rich-text item of the document as plain text (CodeText).
  std::string Code(NOTEID id, const char* name) const { return CodeText(analysisDb_, id, name); }

  CQORDForm* element_ = nullptr;
};

}  // namespace qord_test
