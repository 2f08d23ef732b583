// The data-document report walk over two data databases with a view: document pairs
// compared in sessions of their own below their category rows, and the side titles cut
// from the captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ItemFixture.h"
#include "ReportTestSupport.h"
#include "compare/report/ReportWalk.h"
#include "compare/session/CompareEntryPoints.h"
#include "core/hostui/HostUICallback.h"
#include "rivov/search.h"

namespace {

// Global because the callback gets no context argument through which it could reach the test. It
// keeps the last range announced.
uint32_t g_range = 0;
// Stands in for the host's user interface during a report. Opening the progress display is
// answered with 1 and everything else with 0, and the range arrives in the third argument.
HUIVALUE RecordRange(uint16_t kind, HUIVALUE, HUIVALUE b) {
  if (kind == HUI_PROGRESS_RANGE) g_range = static_cast<uint32_t>(b);
  return kind == HUI_PROGRESS_OPEN ? 1 : 0;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  // The bar after each text keeps neighbours apart, so a search cannot match across two of them:
  // "a" and "b" become "a|b|".
  for (const std::string& text : texts) joined += text + "|";
  return joined;
}

class ReportCategorized : public ItemFixture {
 protected:
  void SetUp() override {
    // The base goes first because the two data databases it provides get their view just below.
    ItemFixture::SetUp();
    m_report = rivov::testkit::CreateDatabase("report.nsf", "Report");
    // Both databases get a view under the same name and alias that the session holds as its view
    // name, which ties the session's rows to a view on either side.
    for (DBHANDLE db : {m_left, m_right}) rivov::testkit::AddDesignNote(db, NOTE_CLASS_VIEW, "Orders|orders");
    m_session.SetModelStyle(LBS_OWNERDRAWFIXED);
    m_session.m_viewName.SetCString("Orders|orders");
    // The form matters: a name, a blank and the view in parentheses. The report cuts at the
    // parenthesis and keeps the blank, giving "Left Sales ".
    m_session.m_leftCaption.SetCString("Left Sales ( Orders )");
    m_session.m_rightCaption.SetCString("Right Sales ( Orders )");
  }
  void TearDown() override {
    // The session's nodes are deleted while the databases are still open, since their payloads
    // carry database handles and note ids.
    m_session.DeleteNode(TVI_ROOT);
    DbClose(m_report);
    ItemFixture::TearDown();
  }

  // A saved order document; its payload in the session.
  NodeSpec Order(DBHANDLE db, const std::string& subject, const std::string& status) {
    NOTEHANDLE note = NewNote(db, NOTE_CLASS_DOCUMENT, "", subject);
    SetText(note, "Subject", subject);
    SetText(note, "Status", status);
    EXPECT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    NodeSpec spec = Leaf(subject, status);
    // The id can be read only after the save above, as a note that was never saved has the id 0.
    // The report needs it, with the database, to open the document again.
    NoteHeaderGet(note, NOTE_FIELD_ID, &spec.noteId);
    spec.db = db;
    spec.opensNote = true;
    spec.caption = subject;
    return spec;
  }

  KRVSTATUS Write(uint32_t options) {
    CompareOptions compareOptions;
    compareOptions.m_reportOptions = options;
    ReportRequest request;
    request.session = &m_session;
    request.reportDatabase = m_report;
    request.leftDatabase = m_left;
    request.rightDatabase = m_right;
    request.filterSet = &m_filters;
    request.title.SetCString("Orders compared");
    // The callback is installed for the life of this object, so it covers the whole report call
    // and ends with this function.
    CKRVHostUIScope host(RecordRange);
    return WriteCategorizedReport(request, compareOptions);
  }

  // The saved report documents: "type:description<parent's description", sorted, and the
  // bodies by description.
  std::vector<std::string> Hierarchy(std::map<std::string, std::vector<std::string>>* bodies) const {
    const std::vector<NOTEID> ids = DocumentIds(m_report);
    std::map<NOTEID, std::string> names;
    std::vector<std::pair<NOTEID, std::string>> rows;
    // Works in two passes. A child can come before its parent in the id list, so the first pass
    // gathers all descriptions and the parent's name is looked up only afterwards.
    for (NOTEID id : ids) {
      NOTEHANDLE note = NULLHANDLE;
      NoteOpenById(m_report, id, 0, &note);
      NOTEID parent = 0;
      NoteHeaderGet(note, NOTE_FIELD_PARENT_NOTEID, &parent);
      names[id] = Text(note, REPORT_ITEM_DESCRIPTION);
      (*bodies)[names[id]] = Texts(Body(note));
      rows.push_back({parent, Text(note, REPORT_ITEM_ELEMENT_TYPE) + ":" + names[id]});
      NoteClose(note);
    }
    std::vector<std::string> shown;
    // A parent id of 0 marks a document at the top, which gets no suffix. The sort makes the
    // result independent of the order in which the documents were stored.
    for (const auto& [parent, row] : rows) shown.push_back(row + (parent ? "<" + names[parent] : ""));
    std::sort(shown.begin(), shown.end());
    return shown;
  }

  DBHANDLE m_report = NULLHANDLE;
  CDIFFParentTree m_session;
  FilterSet m_filters;
};

TEST_F(ReportCategorized, DocumentPairsAreComparedBelowTheirCategories) {
  // "First" exists on both sides with another status. "Second" exists only on the right and
  // directly below the root, so its report document must hang from the report itself and not from
  // the category.
  NodeSpec leftRoot = Container("Orders", {Container("Category A", {Order(m_left, "First", "open")})});
  NodeSpec rightRoot = Container("Orders", {Container("Category A", {Order(m_right, "First", "closed")}),
                                            Order(m_right, "Second", "new")});
  (new CDIFFNode(MakeNode(leftRoot), MakeNode(rightRoot)))->InsertTreeItem(&m_session, nullptr);
  ASSERT_EQ(Write(REPORT_ONE_DOCUMENT_PER_ELEMENT), 0u);
  // The paired tree has three nodes below its root: Category A, First and Second.
  EXPECT_EQ(g_range, 3u);

  std::map<std::string, std::vector<std::string>> bodies;
  EXPECT_EQ(Hierarchy(&bodies), (std::vector<std::string>{"Category:Category A<Orders compared",
                                                            "Report:First<Category A", "Report:Orders compared",
                                                            "Report:Second<Orders compared"}));
  // The titles: each caption without its view part, and the left key.
  const std::vector<std::string>& first = bodies["First"];
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 3),
            (std::vector<std::string>{"Left Sales ", "Right Sales ", "Orders"}));
  // The word occurs only in the right document's Status item, so finding it shows that the two
  // notes were opened and their items compared, not just their rows.
  EXPECT_NE(Joined(first).find("closed"), std::string::npos) << Joined(first);
  // A document only on the right: one section whose left side is missing.
  const std::string second = Joined(bodies["Second"]);
  EXPECT_NE(second.find("new"), std::string::npos) << second;
  EXPECT_EQ(second.find("open"), std::string::npos) << second;
}

TEST_F(ReportCategorized, CaptionsOfAnotherFormGiveEmptyTitles) {
  // This caption has no parenthesis to cut at, so the whole left title becomes empty instead of
  // showing "Short". The right caption keeps the usual form and its title is unaffected.
  m_session.m_leftCaption.SetCString("Short");
  NodeSpec root = Container("Orders", {Container("Category A", {})});
  (new CDIFFNode(MakeNode(root), MakeNode(root)))->InsertTreeItem(&m_session, nullptr);
  // Without the option for one document per element the category gets no document of its own, and
  // a single report document is expected.
  ASSERT_EQ(Write(0), 0u);
  std::map<std::string, std::vector<std::string>> bodies;
  EXPECT_EQ(Hierarchy(&bodies), (std::vector<std::string>{"Report:Orders compared"}));
  const std::vector<std::string>& body = bodies["Orders compared"];
  ASSERT_GE(body.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + 3),
            (std::vector<std::string>{"", "Right Sales ", "Orders"}));
}

}  // namespace
