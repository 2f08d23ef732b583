// The compare-to-report entry on real notes: the difference written into the caller's
// note, which the caller saves, with the notes named by their universal ids and the
// process-wide options left as they were.
#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "ReportTestSupport.h"
#include "compare/session/CompareEntryPoints.h"
#include "core/items/IdentifierText.h"

namespace {

// Runs the entry point on two saved form notes and a third note that receives the result, then
// reads that third note back as text. The options object belongs to the whole process, so the test
// resets it before use and again at the end. UnidText supplies the ids the report is expected to
// name.
class ReportEntry : public ItemFixture {
 protected:
  std::string UnidText(NOTEHANDLE note) {
    ORIGINATORID originator{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &originator);
    UNID unid;
    // The universal id is the leading part of the originator id, so copying the first sizeof unid
    // bytes extracts it.
    std::memcpy(&unid, &originator, sizeof unid);
    CKRVString text;
    FormatUnid(text, unid);
    return text.GetText();
  }
};

TEST_F(ReportEntry, DifferenceGoesIntoTheCallersNote) {
  NOTEHANDLE before = NewNote(m_left, NOTE_CLASS_FORM, "", "Orders");
  NOTEHANDLE after = NewNote(m_right, NOTE_CLASS_FORM, "", "Orders");
  SetText(before, "Status", "open");
  SetText(after, "Status", "closed");
  SetText(before, "Same", "kept");
  SetText(after, "Same", "kept");
  for (NOTEHANDLE note : {before, after}) ASSERT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);

  CompareOptions& options = GetCompareOptions();
  options.Reset();
  const uint32_t userOptions = REPORT_ONE_DOCUMENT_PER_ELEMENT | REPORT_HIDE_PROPERTIES;
  options.m_reportOptions = userOptions;
  NOTEHANDLE log = NewNote(m_left, NOTE_CLASS_DOCUMENT, "", "Log");
  ASSERT_EQ(CompareRivovToReport(before, after, log, "frptNOLVADifference", "How it looked before",
                                 "How it looked after it was Checked in"),
            0u);
  // Exact equality also catches a bit that the call switched on for its own run and left set.
  EXPECT_EQ(options.m_reportOptions, userOptions);
  ASSERT_EQ(NoteSave(log, UPDATE_FORCE), NOERROR);

  const auto texts = Texts(Body(log, "frptNOLVADifference"));
  // Four entries are needed for the range below; the fifth shows that something follows the
  // heading.
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
            (std::vector<std::string>{"How it looked before", "How it looked after it was Checked in", "", "Form Orders"}));
  // The separator marks where a run ends, so STATUS| matches a run ending in STATUS, in capitals
  // although the item was set as Status.
  const std::string body = [&] {
    std::string joined;
    for (const std::string& text : texts) joined += text + "|";
    return joined;
  }();
  EXPECT_NE(body.find("STATUS|"), std::string::npos) << body;
  EXPECT_NE(body.find("closed"), std::string::npos) << body;
  EXPECT_EQ(body.find("SAME|"), std::string::npos) << body;  // identical items are left out
  EXPECT_EQ(Text(log, REPORT_ITEM_UNID_LEFT), UnidText(before));
  EXPECT_EQ(Text(log, REPORT_ITEM_UNID_RIGHT), UnidText(after));
  options.Reset();
}

}  // namespace
