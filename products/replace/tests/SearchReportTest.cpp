// The report writer and its callback: the documents a report leaves, read back through the
// platform, the font of every level, one document per element or none, and appends that
// fail in an element's body or in the summary's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "report/SearchReport.h"
#include "report/SearchReportHostUICallback.h"

namespace {

using report_support::ReadDocuments;

// Writes a report database through SearchReport and reads its documents back to check them. Start
// opens the report and installs the callback, Log sends a line the way a search would, and the
// callback passes it to the open element or to the summary. BeginElement and EndElement enclose
// the lines of one element, and Close has to come before ReadDocuments. A second, static callback
// collects the lines that reach the search window.
constexpr char kReportPath[] = "report.nsf";

class SearchReportTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    // The window callback is a plain function without a data argument, so it finds the test's
    // vector through a static pointer.
    s_window = &m_window;
    SearchWindowCallback = CaptureWindow;
  }
  // The callbacks are removed before the report is closed, so no line can reach it while it
  // closes. Tests that have closed the report themselves come through here too, so Close is also
  // called on a report that is already closed.
  void TearDown() override {
    ClearHostUICallback();
    SearchWindowCallback = DefaultHostUICallback;
    s_window = nullptr;
    m_report.Close(1, true);
    ReportFixture::TearDown();
  }

  // Opens a new report database as the scripted export does and routes the log to it.
  void Start(int32_t perElement, const char* title = "Nightly", int32_t interactive = 1) {
    // The choice between one document per element and a single summary is made before Open.
    m_report.responsePerElement = perElement;
    ASSERT_EQ(m_report.Open(kReportPath, m_searched, "Reports", title, interactive), 0u);
    // The report itself is the callback's data, so each logged line finds its way to this object.
    InstallHostUICallbackWithData(SearchReportHostUICallback, &m_report);
  }
  // The text travels as a pointer in an integer argument and has to stay valid until SendHostUI
  // returns.
  static void Log(uint32_t level, const char* text) { SendHostUI(HUI_LOG, level, reinterpret_cast<HUIVALUE>(text)); }
  // The four totals have different values, 4 to 1, so that two items written the wrong way round
  // would be noticed.
  void SetTotals() {
    const NOTEHANDLE summary = m_report.SummaryDocument();
    ASSERT_NE(summary, NULLHANDLE);
    ItemSetNumber(summary, SEARCH_ITEM_TOTAL_SEARCHED, 4);
    ItemSetNumber(summary, SEARCH_ITEM_TOTAL_FOUND, 3);
    ItemSetNumber(summary, SEARCH_ITEM_TOTAL_REPLACED, 2);
    ItemSetNumber(summary, SEARCH_ITEM_TOTAL_ERRORS, 1);
  }
  // The lines of a body after its empty first paragraph.
  static std::vector<std::string> Lines(const ReportDocument& doc) {
    // The index starts at 1 to pass over the first paragraph, and the text runs of all others go
    // into one flat list.
    std::vector<std::string> lines;
    for (size_t i = 1; i < doc.paragraphs.size(); ++i)
      for (const ReportRun& run : doc.paragraphs[i]) lines.push_back(run.text);
    return lines;
  }
  static bool SameId(const UNID& a, const UNID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  static HUIVALUE CaptureWindow(uint16_t kind, HUIVALUE, HUIVALUE b) {
    // Only log calls carry a text in the last argument; other kinds must not be read as a string.
    if (kind == HUI_LOG && s_window) s_window->push_back(reinterpret_cast<const char*>(b));
    return 7;
  }

  SearchReport m_report;
  std::vector<std::string> m_window;
  static inline std::vector<std::string>* s_window = nullptr;
};

// One line before any element goes to the summary, nine lines go to Form A, and a second element
// stays without lines or totals.
TEST_F(SearchReportTest, CategorySummaryAndElementDocumentsWithTheFontOfEachLevel) {
  Start(1);
  Log(HUI_LEVEL_INFO, "Searching");
  struct Level {
    uint32_t level;
    uint32_t font;
  };
  const Level levels[] = {
      {0x000001, 0x09000001}, {0x000003, 0x09020301}, {0x010001, 0x09040001}, {0x010003, 0x09020301},
      {0x020001, 0x08090101}, {0x030002, 0x080B0201}, {0x100001, 0x09020301}, {0x200001, 0x08080301},
      {0x400001, 0x09000001},
  };
  ASSERT_EQ(m_report.BeginElement("Form A"), 0u);
  for (const Level& level : levels) Log(level.level, ("line " + std::to_string(level.level)).c_str());
  EXPECT_EQ(m_report.EndElement(3, 2, 1), 0u);
  // This element logs nothing and has totals of 0, so it must leave no document.
  ASSERT_EQ(m_report.BeginElement("Quiet view"), 0u);
  EXPECT_EQ(m_report.EndElement(0, 0, 0), 0u);
  // The totals are written while the summary document is still open, before Close.
  SetTotals();
  EXPECT_EQ(m_report.Close(0, true), 0u);

  const std::vector<ReportDocument> docs = ReadDocuments(kReportPath);
  ASSERT_EQ(docs.size(), 3u);  // the quiet element leaves none
  const ReportDocument &category = docs[0], &summary = docs[1], &element = docs[2];
  EXPECT_EQ(category.form, "PndxCategory");
  // The title holds the time of the run, so only its fixed parts are compared.
  EXPECT_NE(category.reportTitle.find("Pendax report generated on: "), std::string::npos);
  EXPECT_NE(category.reportTitle.find(" for database: Search"), std::string::npos);
  EXPECT_TRUE(category.parents.empty());

  EXPECT_EQ(summary.form, "PNDXReport");
  EXPECT_EQ(summary.noteTitle, "Summary");
  EXPECT_EQ(summary.reportTitle, "Nightly");
  ASSERT_EQ(summary.parents.size(), 1u);
  // Parents link the documents in a chain: the element points to the summary and the summary to
  // the category.
  EXPECT_TRUE(SameId(summary.parents[0], category.id));
  EXPECT_EQ(summary.sort, 0.0);
  EXPECT_EQ(std::vector<double>({summary.searched, summary.found, summary.replaced, summary.errors}),
            std::vector<double>({4, 3, 2, 1}));
  ASSERT_FALSE(summary.paragraphs.empty());
  EXPECT_EQ(summary.paragraphs[0], std::vector<ReportRun>({{SEARCH_REPORT_FIRST_FONT, ""}}));
  EXPECT_EQ(Lines(summary), std::vector<std::string>({"Searching"}));

  EXPECT_EQ(element.form, "PNDXReport");
  EXPECT_EQ(element.noteTitle, "Form A");
  EXPECT_EQ(element.reportTitle, "Nightly");
  ASSERT_EQ(element.parents.size(), 1u);
  EXPECT_TRUE(SameId(element.parents[0], summary.id));
  // The summary sorts as 0 and the first element as 1, which puts the summary in front.
  EXPECT_EQ(element.sort, 1.0);
  EXPECT_EQ(std::vector<double>({element.found, element.replaced, element.errors}), std::vector<double>({3, 2, 1}));
  // Nine lines and the empty first paragraph make ten paragraphs.
  ASSERT_EQ(element.paragraphs.size(), std::size(levels) + 1);
  EXPECT_EQ(element.paragraphs[0], std::vector<ReportRun>({{SEARCH_REPORT_FIRST_FONT, ""}}));
  // The line at index i is paragraph i + 1, because paragraph 0 is the empty one; each must be a
  // single run with its own font.
  for (size_t i = 0; i < std::size(levels); ++i) {
    SCOPED_TRACE(levels[i].level);
    EXPECT_EQ(element.paragraphs[i + 1],
              std::vector<ReportRun>({{levels[i].font, "line " + std::to_string(levels[i].level)}}));
  }
  // Every line reached the window too.
  EXPECT_EQ(m_window.size(), std::size(levels) + 1);
  // The template's view shows the element below the summary below the category.
  EXPECT_EQ(report_support::ViewOutline(kReportPath, "searchreports", docs),
            std::vector<std::string>({"PndxCategory", "  Summary", "    Form A"}));
}

// The calls for the element are made as usual, but both lines end up in the summary in the order
// they were logged.
TEST_F(SearchReportTest, WithoutOneDocumentPerElementEveryLineLandsInTheSummary) {
  Start(0, "first\nsecond", 0);
  Log(HUI_LEVEL_INFO, "one");
  EXPECT_EQ(m_report.BeginElement("Form A"), 0u);
  Log(HUI_LEVEL_ERROR, "two");
  EXPECT_EQ(m_report.EndElement(1, 1, 0), 0u);
  EXPECT_EQ(m_report.Close(0, true), 0u);

  const std::vector<ReportDocument> docs = ReadDocuments(kReportPath);
  // Only the category and the summary exist, so index 1 is the summary.
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(Lines(docs[1]), std::vector<std::string>({"one", "two"}));
  // The title's line feed is stored as a line break: a text of two lines.
  EXPECT_EQ(docs[1].reportTitle, "first\nsecond");
  EXPECT_TRUE(m_window.empty());  // no window: nothing handed on
}

// A lost builder costs the body of one document only. Later elements are written normally, and the
// window still gets each line once.
TEST_F(SearchReportTest, AFailedAppendDropsItsBuilderOnceAndTheRunGoesOn) {
  Start(1);
  ASSERT_EQ(m_report.BeginElement("Broken"), 0u);
  Log(HUI_LEVEL_INFO, "before the loss");
  // The platform loses the element's builder: the next append fails.
  CompoundTextDiscard(m_report.responseBuilder);
  // This append fails, and the callback sets the handle to null, so the dead builder is not used
  // again.
  Log(HUI_LEVEL_INFO, "fails");
  EXPECT_EQ(m_report.responseBuilder, NULLHANDLE);
  // With no builder left, this line goes to the window only.
  Log(HUI_LEVEL_INFO, "after the element's failure");
  // Ending the broken element still returns 0, so the caller need not stop the run.
  EXPECT_EQ(m_report.EndElement(1, 0, 0), 0u);
  ASSERT_EQ(m_report.BeginElement("Healthy"), 0u);
  Log(HUI_LEVEL_INFO, "healthy line");
  EXPECT_EQ(m_report.EndElement(1, 1, 0), 0u);

  // Now the summary's builder is lost.
  CompoundTextDiscard(m_report.mainBuilder);
  Log(HUI_LEVEL_INFO, "fails in the summary");
  EXPECT_EQ(m_report.mainBuilder, NULLHANDLE);
  Log(HUI_LEVEL_INFO, "last");
  // The totals are items of the summary document and not part of its body, so they can still be
  // written after its builder is lost.
  SetTotals();
  EXPECT_EQ(m_report.Close(0, true), 0u);

  const std::vector<ReportDocument> docs = ReadDocuments(kReportPath);
  // The three are the category, the summary and Healthy.
  ASSERT_EQ(docs.size(), 3u);  // the broken element is dropped
  EXPECT_EQ(docs[1].noteTitle, "Summary");
  EXPECT_EQ(docs[1].found, 3);
  // The summary is kept without a body, while its found total of 3 is there.
  EXPECT_FALSE(docs[1].hasBody);
  EXPECT_EQ(docs[2].noteTitle, "Healthy");
  EXPECT_EQ(Lines(docs[2]), std::vector<std::string>({"healthy line"}));
  EXPECT_EQ(m_window, std::vector<std::string>({"before the loss", "fails", "after the element's failure", "healthy line",
                                                "fails in the summary", "last"}));
}

}  // namespace
