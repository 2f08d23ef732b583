// The change report over real log histories: nothing changed, an element added and changed
// in the range, a deletion, a first check-in made with the version, the option bits, and
// a user break.
#include <cstring>
#include <chrono>
#include <map>
#include <thread>

#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/reports/ChangeReport.h"
#include "rivov/test_controls.h"
#include "ReportFixture.h"

namespace {

// Each test builds a real log history through the engine, runs ChangeReport over the range between
// two labels, and checks the documents the report left in m_report. CheckIn makes one log entry,
// Label places an end of the range around now, and Run reads the result back as Doc values. The
// order of check-ins and labels is what puts an entry inside or outside the range, so moving a
// line changes the case being tested. Expected texts come from the message table through Says
// rather than being spelled out.
class ChangeReportTest : public ReportFixture {
 protected:
  void TearDown() override {
    // The break tests leave the break switched on; it is cleared before the base teardown so that
    // neither the teardown nor a following test meets it.
    RivovTestSetBreak(0);
    ReportFixture::TearDown();
  }
  // A label now, or `seconds` earlier.
  static ReportLabel Label(const char* text, int32_t secondsEarlier = 0) {
    ReportLabel label{CKRVString(text), {}};
    TimeNow(&label.time);
    // A negative value moves the label into the future. Label("V2", -1) lies one second ahead, so
    // check-ins made just before it fall inside a range that ends there.
    label.time = SecondsEarlier(label.time, secondsEarlier);
    return label;
  }
  // The body text also serves as the check-in comment, so a report document can be traced to its
  // version: the one with comment "two" belongs to the second check-in. A failed assertion here
  // returns only from this helper, and the test itself goes on.
  void CheckIn(NOTEID id, const char* body) {
    CheckedOut(id);
    Edit(id, body);
    CKRVString comment(body);
    uint32_t options = CHECK_IN_MODE_ALWAYS;
    ASSERT_EQ(Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, nullptr), 0u);
  }
  struct Doc {
    std::string type, element, owner, comment;
    bool body, date;
    std::string bodyBytes;
  };
  // Runs the report and copies every document out of the report database. Status 0 is expected
  // here for each caller, the break tests included: a break shows in the log and in the missing
  // documents, not in the result.
  std::vector<Doc> Run(const ReportLabel& first, const ReportLabel& second, uint32_t options) {
    ChangeReport report(Engine().Cache(), m_report);
    EXPECT_EQ(report.Run(first, second, options, m_orders), 0u);
    std::vector<Doc> docs;
    ForEachReportDocument([&](NOTEID, NOTEHANDLE note) {
      Doc doc{Read(note, "frptChangeType"), Read(note, "frptNOLVADiffElement"), Read(note, "frptNOLVADiffOwner"),
              Read(note, "frptNOLVADiffComment"), false, Has(note, "frptNOLVADiffDate"), ""};
      BLOCKID item{};
      uint16_t type = 0;
      DHANDLE value = NULLHANDLE;
      uint32_t length = 0;
      const char body[] = "frptNOLVADifference";
      // sizeof counts the closing zero, hence the minus one. Presence is kept apart from the bytes
      // because some option sets must produce no body item at all.
      doc.body = ItemInfo(note, body, sizeof body - 1, &item, &type, &value, &length) == NOERROR;
      if (doc.body) {
        // The bytes are copied while the object is locked, since the pointer holds only until the
        // unlock.
        doc.bodyBytes.assign(static_cast<const char*>(OSLockObject(value)), length);
        OSUnlockObject(value);
      }
      docs.push_back(doc);
    });
    return docs;
  }
  static bool Has(NOTEHANDLE note, const char* item) {
    BLOCKID block{};
    uint16_t type = 0;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    return ItemInfo(note, item, static_cast<uint16_t>(std::strlen(item)), &block, &type, &value, &length) == NOERROR;
  }
  // Looks for the first line of the message only, within the raw bytes of the body item; a message
  // without a line break is searched for whole.
  static bool Says(const Doc& doc, KRVSTATUS id, const char* argument = nullptr) {
    const std::string text = Message(id, argument);
    const std::string firstLine = text.substr(0, text.find('\n'));
    return doc.bodyBytes.find(firstLine) != std::string::npos;
  }
};

TEST_F(ChangeReportTest, NothingCheckedInGivesOneNoChangeDocument) {
  CheckIn(Form("Order"), "before");
  // Both labels lie ahead of the check-in: with the check-in at T, the range runs from about T+1
  // to T+2 seconds and holds no entry.
  const ReportLabel first = Label("V1", -1);
  const std::vector<Doc> docs = Run(first, Label("V2", -2), 0x2000);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].type, "NOCHANGE");
}

TEST_F(ChangeReportTest, AddedThenChangedGivesAddAndChangeWithBodies) {
  const ReportLabel first = Label("V1", 120);
  const NOTEID id = Form("Order");
  CheckIn(id, "one");
  CheckIn(id, "two");
  // The second check-in has a predecessor and becomes CHANGE, the first has none and becomes ADD.
  // Bit 0x2000 is left out, which is why the date is expected to be missing below.
  const std::vector<Doc> docs = Run(first, Label("Label_Current", -1), 0x1000 | 0x4000);
  ASSERT_EQ(docs.size(), 2u);
  std::map<std::string, Doc> byType;
  for (const Doc& doc : docs) byType[doc.type] = doc;
  // Checked before the lookups, because operator[] on the map would silently add an empty Doc for
  // a missing type.
  ASSERT_TRUE(byType.count("ADD") && byType.count("CHANGE"));
  EXPECT_TRUE(Says(byType["ADD"], MSG_NOLVA_NO_PREVIOUS));
  EXPECT_TRUE(Says(byType["ADD"], MSG_NOLVA_WAS_ADDED, "design element"));
  EXPECT_TRUE(byType["CHANGE"].body);
  EXPECT_EQ(byType["CHANGE"].comment, "two");
  EXPECT_EQ(byType["CHANGE"].owner, ANN);
  EXPECT_EQ(byType["CHANGE"].element, "Order");
  EXPECT_FALSE(byType["CHANGE"].date);
}

TEST_F(ChangeReportTest, OptionsDecideItemsBodiesAndSingles) {
  // One first check-in is reported under each option value. By these rows 0x2000 brings the date
  // and 0x1000 the owner, and either one brings the body; with no bits the document has none of
  // the three.
  const struct {
    uint32_t options;
    size_t documents;
    bool body, date, owner;
  } cases[] = {{0, 1, false, false, false},
               {0x2000, 1, true, true, false},
               {0x1000, 1, true, false, true},
               {0x8000, 1, false, false, false}};  // the single entry skipped: NOCHANGE
  int run = 0;
  for (const auto& c : cases) {
    // Each case its own element, range and report database.
    DbClose(m_report);
    m_report = rivov::testkit::CreateDatabase("report" + std::to_string(++run) + ".nsf", "Report");
    // The log keeps the entries of earlier cases. The pause puts the previous check-in clearly
    // before this case's first label, so each range holds one entry.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const ReportLabel first = Label("V1");
    CheckIn(Form("Order" + std::to_string(run)), "one");
    const std::vector<Doc> docs = Run(first, Label("V2", -1), c.options);
    ASSERT_EQ(docs.size(), c.documents) << std::hex << c.options;
    // The same single entry is typed three ways: NOCHANGE when 0x8000 skips it, CHANGE with no
    // option bits, and ADD for the other two values.
    EXPECT_EQ(docs[0].type, c.options == 0x8000 ? "NOCHANGE" : c.options ? "ADD" : "CHANGE") << c.options;
    EXPECT_EQ(docs[0].body, c.body) << std::hex << c.options;
    EXPECT_EQ(docs[0].date, c.date) << std::hex << c.options;
    EXPECT_EQ(!docs[0].owner.empty(), c.owner) << std::hex << c.options;
  }
}

TEST_F(ChangeReportTest, DeletionInTheRange) {
  const NOTEID id = Form("Order");
  CheckIn(id, "kept");
  // Keeps the check-in "kept" ahead of the first label, so that the deletion is the one entry in
  // the range.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const ReportLabel first = Label("V1");
  CheckedOut(id);
  CKRVString comment("gone");
  ASSERT_EQ(Engine().DeleteNote(m_orders, id, &comment, 0, nullptr), 0u);
  const std::vector<Doc> docs = Run(first, Label("V2", -2), 0x4000);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].type, "DELETE");
  EXPECT_TRUE(Says(docs[0], MSG_NOLVA_WAS_DELETED));
}

TEST_F(ChangeReportTest, FirstCheckInDuringTheVersionNamesTheReasons) {
  const ReportLabel first = Label("BASELINE");
  CheckIn(Form("Order"), "one");
  // A data document rather than a design element; its $KRVTitle value is the name the report gives
  // it, which the loop below uses to tell the two apart.
  CheckIn(AddDocument(m_orders, {{"Form", std::string("Customer")}, {"$KRVTitle", std::string("Ada")}}), "doc");
  const std::vector<Doc> docs = Run(first, Label("V2", -1), 0x2000);
  ASSERT_EQ(docs.size(), 2u);
  for (const Doc& doc : docs) {
    const bool document = doc.element == "Ada";
    EXPECT_TRUE(Says(doc, MSG_NOLVA_FIRST_IN_VERSION, document ? "document" : "design element")) << doc.element;
    // Comparing the two truth values checks both directions: the extra sentence must be there for
    // the document and must be absent for the form.
    EXPECT_EQ(doc.bodyBytes.find("Since this is a document") != std::string::npos, document) << doc.element;
  }
}

TEST_F(ChangeReportTest, BreakStopsTheReport) {
  const ReportLabel first = Label("V1", 120);
  CheckIn(Form("Order"), "one");
  CheckIn(Form("Invoice"), "two");
  // Set after the check-ins so that it meets the report alone.
  RivovTestSetBreak(1);
  const std::vector<Doc> docs = Run(first, Label("V2", -1), 0x2000);
  EXPECT_TRUE(docs.empty());
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(413)));
}

// The break comes while an element's versions are compared: the difference in progress
// is saved, the older ones are not compared.
TEST_F(ChangeReportTest, BreakDuringTheComparisonsStopsAfterTheDocumentInProgress) {
  const ReportLabel first = Label("V1", 120);
  const NOTEID id = Form("Order");
  // Three versions would give three documents. The newest is compared first, so the break leaves
  // only the one for "three".
  for (const char* body : {"one", "two", "three"}) CheckIn(id, body);
  int progressLines = 0;
  // Installed after the check-ins, so the count starts with the report's own progress lines.
  m_onRequest = [&](uint16_t kind) {
    // The first line names the database, the next the element of the first document.
    if (kind == HUI_PROGRESS_TEXT2 && ++progressLines == 2) RivovTestSetBreak(1);
  };
  const std::vector<Doc> docs = Run(first, Label("V2", -1), CHANGE_REPORT_COMMENT);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].type, "CHANGE");
  EXPECT_EQ(docs[0].comment, "three");
  EXPECT_TRUE(docs[0].body);
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(413)));
}

}  // namespace
