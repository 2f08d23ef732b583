// The check-out report over a configuration database naming the controlled database, one
// with an empty path and two on a server that cannot be reached: every database has its
// document, and only checked-out elements have theirs, linked below it.
#include <map>

#include "compare/report/ReportDocument.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/reports/CheckoutReport.h"
#include "ReportFixture.h"

namespace {

// The test fills the configuration database with one reachable and three unreachable entries,
// gives the controlled database elements in different check-out states, and runs CheckoutReport
// once. Documents reads all report documents back, and the test sorts them by form into category,
// database and element documents. Parent note ids are then followed upwards to check the tree:
// elements below their database, databases below the category.
constexpr char FAR_SERVER[] = "CN=Far/O=Acme";

class CheckoutReportTest : public ReportFixture {
 protected:
  struct ReportDoc {
    NOTEID id;
    std::string form, description, comment, time;
    NOTEID parent;
  };
  std::vector<ReportDoc> Documents() {
    std::vector<ReportDoc> docs;
    ForEachReportDocument([&](NOTEID id, NOTEHANDLE note) {
      ReportDoc doc{id, Read(note, "Form"), Read(note, NOLVA_RPT_DESCRIPTION), Read(note, NOLVA_RPT_COMMENT), Read(note, NOLVA_RPT_TIME), 0};
      // The parent id comes from the note header, not from an item; it is what links the three
      // levels.
      NoteHeaderGet(note, NOTE_FIELD_PARENT_NOTEID, &doc.parent);
      docs.push_back(doc);
    });
    return docs;
  }
};

TEST_F(CheckoutReportTest, EveryDatabaseReportedAndOnlyCheckedOutElements) {
  UpdateDocument(m_config, m_configId, {{NOLVA_ITEM_DATABASE, std::string("Orders DB")}});
  for (const auto& [server, path, text] : {std::tuple{"", "", "Nowhere"}, std::tuple{FAR_SERVER, "a.nsf", "Far A"},
                                           std::tuple{FAR_SERVER, "b.nsf", "Far B"}}) {
    FixtureItems items = ConfigItems(path, server);
    items.push_back({NOLVA_ITEM_DATABASE, std::string(text)});
    AddDocument(m_config, items);
  }
  const NOTEID held = CheckedOut(Form("Order"), "working");
  // Has an owner but no check-out time: it must still count as checked out, with the text for an
  // unavailable time.
  const NOTEID noTime = Form("Invoice", {{CHECK_OUT_OWNER_ITEM, std::string(BOB)}});
  // Never checked out, so it must not appear; the count of two elements below depends on it.
  Form("Free");
  (void)held;
  (void)noTime;

  CheckoutReport report(Engine().Cache(), m_report, CKRVString("Who has what"));
  // Databases that cannot be opened are reported as documents and do not make the run fail.
  EXPECT_EQ(report.Run(m_orders), 0u);

  std::map<std::string, std::vector<ReportDoc>> byForm;
  for (const ReportDoc& doc : Documents()) byForm[doc.form].push_back(doc);
  ASSERT_EQ(byForm[NOLVA_REPORT_CATEGORY_FORM].size(), 1u);
  EXPECT_EQ(byForm[NOLVA_REPORT_CATEGORY_FORM][0].description, "Who has what");
  const NOTEID category = byForm[NOLVA_REPORT_CATEGORY_FORM][0].id;

  std::map<std::string, ReportDoc> databases;
  for (const ReportDoc& doc : byForm[NOLVA_REPORT_CONFIG_FORM]) {
    EXPECT_EQ(doc.parent, category) << doc.description;
    databases[doc.description] = doc;
  }
  // The controlled database and the three added above.
  ASSERT_EQ(databases.size(), 4u);
  const std::string notFound = Message(MSG_NOLVA_NOT_FOUND_PREFIX);
  const std::string because = Message(MSG_NOLVA_DATABASE_NOT_FOUND);
  EXPECT_EQ(databases["Orders DB"].comment, "");
  EXPECT_EQ(databases[notFound + "Nowhere"].comment, because + Message(MSG_NOLVA_DATABASE_PATH_EMPTY));
  ASSERT_TRUE(databases.count(notFound + "Far A"));
  // A prefix check: for the first database on the far server the reason after the fixed text is
  // left open, while the second must give exactly the text of status 2051.
  EXPECT_EQ(databases[notFound + "Far A"].comment.rfind(because, 0), 0u);
  EXPECT_EQ(databases[notFound + "Far B"].comment, because + StatusText(2051).GetText());

  std::map<std::string, ReportDoc> elements;
  for (const ReportDoc& doc : byForm[NOLVA_REPORT_ITEM_FORM]) {
    EXPECT_EQ(doc.parent, databases["Orders DB"].id) << doc.description;
    elements[doc.description] = doc;
  }
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements["Invoice"].time, Message(MSG_NOLVA_TIME_UNAVAILABLE));
  EXPECT_EQ(elements["Order"].comment, "working");
  EXPECT_NE(elements["Order"].time, Message(MSG_NOLVA_TIME_UNAVAILABLE));
}

}  // namespace
