// The report walk: what a session's tree becomes as report documents, with one document
// and with a document per design element, its progress, the user's break and the size
// limit of one body.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ReportTestSupport.h"
#include "compare/report/ReportWalk.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "design/walks/ViewWalk.h"
#include "rivov/search.h"

#include <filesystem>

namespace {

// What the walk told the host: kind and text (of the requests that carry one).
struct HostRequest {
  // The request code. Requests of all kinds land in one list, so a test can also check which one
  // came last.
  uint16_t kind;
  // The request's first value; for the close request it is the window that RecordRequest answered
  // on open.
  HUIVALUE a;
  // A copy taken during the request, so it can still be read after the walk has ended; empty for
  // kinds without text and for a zero text address.
  std::string text;
};
// At namespace scope because the host callback is a plain function that has no fixture to write
// to. It outlives a test, which is why SetUp clears it.
std::vector<HostRequest> g_requests;
// Other than 0, so that a close request with this value can be told from one that lost the window.
constexpr HUIVALUE PROGRESS_WINDOW = 77;

HUIVALUE RecordRequest(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  // For these four kinds the second value is the address of a text. For the others it must not be
  // read as one, so they are stored with an empty string.
  const bool carriesText = kind == HUI_LOG || kind == HUI_PROGRESS_OPEN || kind == HUI_PROGRESS_TEXT1 ||
                           kind == HUI_PROGRESS_TEXT2;
  g_requests.push_back({kind, a, carriesText && b ? reinterpret_cast<const char*>(b) : ""});
  return kind == HUI_PROGRESS_OPEN ? PROGRESS_WINDOW : 0;
}

// Answers the stop status from its n-th call on.
int g_breakAfter = 0;
// Counts down before it tests: with 3, the calls see 2, 1 and 0, so the third one stops. Later
// calls stop too, as the counter goes on below zero. A test sets the counter anew before its walk.
int StopAfter() { return --g_breakAfter <= 0 ? STATUS_STOPPED : 0; }

// One saved document of the report database.
struct ReportDocument {
  NOTEID id = 0;
  // Note id of the parent document, 0 for a document at the top.
  NOTEID parent = 0;
  // How many parent items the note holds; Hierarchy accepts one at most.
  size_t references = 0;
  std::string type, description, options;
  // Starts at a value the tests never expect. A report of identical trees is saved with 3, a
  // category with a changed note below it with 4.
  double differenceType = -1;
  std::vector<std::string> body;
};

// A test inserts its two trees, sets m_options and m_request, and only then calls Write. The
// results are read back from the saved notes in m_db and from g_requests, not from the walk
// itself.
class ReportWalk : public ReportTest {
 protected:
  // The base goes first because the request takes over its m_db. The request holds that handle as
  // it is now: a test that opens another database must set reportDatabase again.
  void SetUp() override {
    ReportTest::SetUp();
    g_requests.clear();
    m_request.session = &m_session;
    m_request.reportDatabase = m_db;
    m_request.filterSet = &m_filters;
    m_request.title.SetCString("Comparison");
  }

  KRVSTATUS Write(uint32_t flags = 0) {
    // Lives until the walk has returned, so the requests made on the way reach RecordRequest.
    CKRVHostUIScope host(RecordRequest);
    return WriteCompareReport(m_request, m_options, flags, nullptr);
  }

  // The documents in note id order (the order they were made).
  std::vector<ReportDocument> Documents() const {
    std::vector<NOTEID> ids;
    // No formula and no start time, so that every document counts. The callback just notes the
    // ids; the notes are opened after the search is over.
    DbSearch(
        m_db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
        [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
          static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
          return NOERROR;
        },
        &ids, nullptr);
    std::sort(ids.begin(), ids.end());
    std::vector<ReportDocument> documents;
    for (NOTEID id : ids) {
      NOTEHANDLE note = NULLHANDLE;
      // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in
      // a function that returns one.
      EXPECT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
      ReportDocument document;
      document.id = id;
      NoteHeaderGet(note, NOTE_FIELD_PARENT_NOTEID, &document.parent);
      document.references = ItemCount(note, REPORT_ITEM_PARENT);
      document.type = Text(note, REPORT_ITEM_ELEMENT_TYPE);
      document.description = Text(note, REPORT_ITEM_DESCRIPTION);
      document.options = Text(note, REPORT_ITEM_OPTIONS);
      document.differenceType = Number(note, REPORT_ITEM_DIFFERENCE_TYPE);
      // Turned into strings here, while the note that owns the body is still open.
      document.body = Texts(Body(note));
      NoteClose(note);
      documents.push_back(std::move(document));
    }
    return documents;
  }

  // "type:description<parent's description" of every document, sorted (documents are
  // numbered as they are saved, a parent after its responses).
  std::vector<std::string> Hierarchy() const {
    const auto documents = Documents();
    // Filled in a loop of its own before any parent is looked up: responses have lower ids than
    // their parent, so a single pass would meet Main before it knew the name of Forms.
    std::map<NOTEID, std::string> names;
    for (const auto& document : documents) names[document.id] = document.description;
    std::vector<std::string> shown;
    for (const auto& document : documents) {
      EXPECT_LE(document.references, 1u) << document.description;
      shown.push_back(document.type + ":" + document.description +
                      (document.parent ? "<" + names[document.parent] : ""));
    }
    // Makes the result independent of the order of saving; the tests pass their expected list
    // through Sorted for the same reason.
    std::sort(shown.begin(), shown.end());
    return shown;
  }

  // The texts of one kind in the order of the requests. This overload would hide the base's Texts,
  // which Documents needs for bodies, hence the using declaration after it.
  std::vector<std::string> Texts(uint16_t kind) const {
    std::vector<std::string> texts;
    for (const HostRequest& request : g_requests)
      if (request.kind == kind) texts.push_back(request.text);
    return texts;
  }
  using ReportTest::Texts;

  // The result refers into the caller's vector. A temporary vector will do only if the result is
  // used up in the same expression, as in the interruption test.
  static const ReportDocument& Find(const std::vector<ReportDocument>& documents, const std::string& type,
                                    const std::string& description) {
    for (const ReportDocument& document : documents)
      if (document.type == type && document.description == description) return document;
    // Fails the test without leaving it; the first document then stands in as the result, so the
    // vector must not be empty.
    ADD_FAILURE() << type << ":" << description;
    return documents.front();
  }

  ReportRequest m_request;
};

std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A database's design: categories of notes, notes of items.
NodeSpec Database(std::vector<NodeSpec> categories) { return Container("Database", std::move(categories)); }
NodeSpec Category(std::string name, std::vector<NodeSpec> notes) { return Container(std::move(name), std::move(notes)); }
NodeSpec Note(std::string name, std::vector<NodeSpec> items) { return Container(std::move(name), std::move(items)); }
// Replaces the leaf's lines by one property line: the value 1 becomes "##DIFFProperty<<Value>>1",
// which the report shows as "Value:\t1".
NodeSpec Field(std::string name, std::string value) {
  NodeSpec spec = Leaf(std::move(name), value);
  spec.lines = {"##DIFFProperty<<Value>>" + value};
  return spec;
}

TEST_F(ReportWalk, IdenticalNotesLeaveOnlyTheTitles) {
  m_options.m_reportOptions = REPORT_HIDE_IDENTICAL;
  Insert(Note("Form", {Field("A", "1")}), Note("Form", {Field("A", "1")}));
  ASSERT_EQ(Write(REPORT_WALK_QUIET), 0u);
  const auto documents = Documents();
  ASSERT_EQ(documents.size(), 1u);
  // The left title, the right title and an empty text. The form and its field A are the same on
  // both sides, so the option leaves no section for them.
  EXPECT_EQ(documents[0].body, (std::vector<std::string>{"Form", "Form", ""}));
  EXPECT_EQ(documents[0].differenceType, 3);
  EXPECT_EQ(documents[0].description, "Comparison");
  EXPECT_EQ(documents[0].options, "Hide identical objects");
  EXPECT_TRUE(g_requests.empty());
}

TEST_F(ReportWalk, OneDocumentHoldsEverySection) {
  Insert(Database({Category("Forms", {Note("Main", {Field("A", "1"), Field("B", "1")})})}),
         Database({Category("Forms", {Note("Main", {Field("A", "1"), Field("B", "2")})})}));
  ASSERT_EQ(Write(REPORT_WALK_QUIET), 0u);
  const auto documents = Documents();
  ASSERT_EQ(documents.size(), 1u);
  // After the three title texts each node adds its heading, from the root down. A is equal and
  // shows its value once; B differs and shows the left value 1, a line break and the right value
  // 2.
  EXPECT_EQ(documents[0].body,
            (std::vector<std::string>{"Database", "Database", "", "Database", "Forms", "Main", "A", "Value:\t1", "B",
                                      "Value:\t1", "\n", "Value:\t2"}));
}

TEST_F(ReportWalk, OneDocumentPerDesignElementBuildsTheHierarchy) {
  m_options.m_reportOptions = REPORT_ONE_DOCUMENT_PER_ELEMENT;
  NodeSpec emptyCategory = Category("Pages", {});
  Insert(Database({Category("Forms", {Note("Main", {Field("A", "1")}), Note("Other", {Field("A", "1")})}),
                   emptyCategory, Category("Views", {Note("All", {Field("Sel", "1")})})}),
         Database({Category("Forms", {Note("Main", {Field("A", "2")}), Note("Other", {Field("A", "1")})}),
                   emptyCategory, Category("Agents", {Note("Nightly", {Field("X", "1")})})}));
  ASSERT_EQ(Write(REPORT_WALK_QUIET), 0u);
  // A level-1 node is a Category only if it has children on the left: Forms and Views are. Pages
  // is empty on both sides and Agents is missing on the left, so both are saved as a Report,
  // though Agents still gets responses.
  EXPECT_EQ(Hierarchy(), Sorted({
                             "Report:Comparison", "Category:Forms<Comparison", "Report:Main<Forms", "Report:A<Main",
                             "Report:Other<Forms", "Report:A<Other", "Report:Pages<Comparison",
                             "Category:Views<Comparison", "Report:All<Views", "Report:Sel<All",
                             "Report:Agents<Comparison", "Report:Nightly<Agents", "Report:X<Nightly"}));
  const auto documents = Documents();
  // Two documents are called Report:A. Find returns the one with the lower id, the A under Main,
  // whose value went from 1 to 2.
  EXPECT_EQ(Find(documents, "Report", "A").body,
            (std::vector<std::string>{"Database", "Database", "", "A", "Value:\t1", "\n", "Value:\t2"}));
  EXPECT_EQ(Find(documents, "Category", "Forms").differenceType, 4);
  // A level-1 pair missing on the left holds its own section even with children on the right.
  EXPECT_EQ(Find(documents, "Report", "Agents").body,
            (std::vector<std::string>{"Database", "Database", "", "Agents"}));
}

// An entry of a view walk: the note id and the indent.
KRVSTATUS CollectEntry(DBHANDLE, uint32_t, const void* entry, void* context) {
  NOTEID id;
  uint16_t indent;
  // The entry is a plain run of bytes, the id first and the indent right behind it. Copying avoids
  // reading at an unaligned address. The offsets hold for a walk that asks for exactly
  // ENTRY_NOTEID and ENTRY_INDENT.
  std::memcpy(&id, entry, sizeof id);
  std::memcpy(&indent, static_cast<const uint8_t*>(entry) + sizeof id, sizeof indent);
  static_cast<std::vector<std::pair<NOTEID, uint16_t>>*>(context)->push_back({id, indent});
  return 0;
}

TEST_F(ReportWalk, ReportDatabaseFromTheTemplateShowsReportsUnderTheirHeadings) {
  char dataDir[DB_PATH_SIZE] = {};
  DataDirGet(dataDir, sizeof dataDir);
  // The template has to be in the data directory before the database is created, since it is named
  // there by its bare file name.
  std::filesystem::copy_file(REPORT_TEMPLATE_FILE, std::filesystem::path(dataDir) / "vezezed.izi");
  // m_db is about to receive the new handle; without this call the old one would be lost while
  // still open.
  DbClose(m_db);
  ASSERT_EQ(CreateDatabaseFromTemplate("reports.nsf", "Varix Reports", "vezezed.izi", &m_db), 0u);
  char info[DB_INFO_SIZE] = {}, designTemplate[DB_INFO_FIELD_MAX] = {};
  DbInfoGet(m_db, info, sizeof info);
  DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, designTemplate, sizeof designTemplate);
  EXPECT_STREQ(designTemplate, "KRVLogs");

  // SetUp stored the handle that has just been closed.
  m_request.reportDatabase = m_db;
  m_options.m_reportOptions = REPORT_ONE_DOCUMENT_PER_ELEMENT;
  Insert(Database({Category("Forms", {Note("Main", {Field("A", "1")})}), Category("Views", {Note("All", {})})}),
         Database({Category("Forms", {Note("Main", {Field("A", "2")})}), Category("Views", {Note("All", {})})}));
  ASSERT_EQ(Write(REPORT_WALK_QUIET), 0u);

  NOTEID view = 0;
  ASSERT_EQ(DesignNoteFind(m_db, "reports", NOTE_CLASS_VIEW, &view), NOERROR);
  std::vector<std::pair<NOTEID, uint16_t>> entries;
  ASSERT_EQ(WalkViewEntries(m_db, view, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID | ENTRY_INDENT, WALK_ALL_ENTRIES,
                            CollectEntry, &entries),
            0u);
  std::map<NOTEID, std::string> names;
  for (const ReportDocument& document : Documents()) names[document.id] = document.description;
  std::vector<std::string> shown;
  // Two blanks for each level: Main has indent 2 and is shown behind four blanks. The view
  // supplies order and depth, the documents supply the names.
  for (const auto& [id, indent] : entries) shown.push_back(std::string(indent * 2, ' ') + names[id]);
  EXPECT_EQ(shown, (std::vector<std::string>{"Comparison", "  Forms", "    Main", "      A", "  Views", "    All"}));
}

TEST_F(ReportWalk, ProgressNamesWhereTheWalkIs) {
  Insert(Database({Category("Forms", {Note("Main", {Field("A", "1")})}), Field("Loose", "1")}),
         Database({Category("Forms", {Note("Main", {Field("A", "2")})}), Field("Loose", "2")}));
  ASSERT_EQ(Write(), 0u);
  EXPECT_EQ(Texts(HUI_PROGRESS_OPEN), (std::vector<std::string>{"Varix Reports"}));
  // The walk runs twice, once to count and once to write. The texts are compared to the character,
  // including the double blank and the blank at the end of the second.
  EXPECT_EQ(Texts(HUI_PROGRESS_TEXT1),
            (std::vector<std::string>{"Counting documents. This may take a while.",
                                      "Generating report.  This may take a while. ", "Finished."}));
  // After the title, each text is category, note and current node with backslashes between. Forms
  // itself has an empty middle part; Loose, a leaf at the level of the categories, is shown with
  // Main in the middle.
  EXPECT_EQ(Texts(HUI_PROGRESS_TEXT2), (std::vector<std::string>{"Comparison", "Forms\\\\Forms", "Forms\\Main\\Main",
                                                                 "Forms\\Main\\A", "Loose\\Main\\Loose"}));
  // Stops here on an empty list, as back() needs an element.
  ASSERT_FALSE(g_requests.empty());
  EXPECT_EQ(g_requests.back().kind, HUI_PROGRESS_CLOSE);
  EXPECT_EQ(g_requests.back().a, PROGRESS_WINDOW);
}

TEST_F(ReportWalk, InterruptionEndsWithTheDocumentSaved) {
  m_options.m_reportOptions = REPORT_ONE_DOCUMENT_PER_ELEMENT;
  Insert(Database({Category("Forms", {Note("Main", {Field("A", "1")}), Note("Other", {Field("A", "1")})})}),
         Database({Category("Forms", {Note("Main", {Field("A", "2")}), Note("Other", {Field("A", "2")})})}));
  // The first two calls let the walk go on, the third one stops it.
  g_breakAfter = 3;
  m_request.breakRoutine = StopAfter;
  // A break by the user is no error for the caller: the status is 0, and the stop shows only in
  // the log.
  ASSERT_EQ(Write(), 0u);
  EXPECT_EQ(Hierarchy(), Sorted({"Report:Comparison", "Category:Forms<Comparison", "Report:Main<Forms"}));
  // Main was saved with the titles and its own heading; its field A and the note Other never
  // became documents.
  EXPECT_EQ(Find(Documents(), "Report", "Main").body, (std::vector<std::string>{"Database", "Database", "", "Main"}));
  const auto logged = Texts(HUI_LOG);
  ASSERT_EQ(logged.size(), 1u);
  CKRVString stopped;
  // Loaded from the message table, so the test holds whatever the wording is.
  LoadMessageString(STATUS_STOPPED, &stopped);
  EXPECT_EQ(logged[0], stopped.GetText());
}

TEST_F(ReportWalk, BodyPastTheParagraphLimitEndsTheWalk) {
  // Lines of two kinds in turn: every line a paragraph of its own.
  NodeSpec big = Leaf("Big", "1");
  // Each round adds two lines, which gives more lines than the limit for even and odd values: a
  // limit of 10 would mean six rounds and 12 lines.
  for (uint32_t line = 0; line <= REPORT_MAX_PARAGRAPHS / 2; ++line) {
    big.lines.push_back("##DIFFProperty<<P" + std::to_string(line) + ">>x");
    big.lines.push_back("    ##DIFFProperty<<N>>y");
  }
  NodeSpec changed = big;
  // The sides differ in content alone; their property lines are equal.
  changed.content = "2";
  Insert(Note("Form", {big, Field("After", "1")}), Note("Form", {changed, Field("After", "2")}));
  // The limit is reported as an error, yet the document written so far is saved, as the checks
  // below show.
  ASSERT_EQ(Write(REPORT_WALK_QUIET), MSG_REPORT_ITEM_TOO_LARGE);
  const auto documents = Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_GT(documents[0].body.size(), REPORT_MAX_PARAGRAPHS);
  // This is Big's own last line: its section is written to the end although the limit was passed
  // on the way, and the next field, After, is not begun.
  EXPECT_EQ(documents[0].body.back(), "    N:\ty");
}

TEST_F(ReportWalk, FailedCountWritesNothing) {
  Insert(Note("Form", {Field("A", "1")}), Note("Form", {Field("A", "2")}));
  // A handle of no open database, to make the count fail before the first document is made.
  m_request.leftDatabase = m_request.rightDatabase = static_cast<DBHANDLE>(0x7FFF);
  EXPECT_NE(Write(), 0u);
  EXPECT_TRUE(Documents().empty());
  // The progress window was opened before the count failed and has to be closed on this path too.
  EXPECT_EQ(g_requests.back().kind, HUI_PROGRESS_CLOSE);
}

TEST_F(ReportWalk, ADocumentThatCannotBeCreatedEndsTheWalk) {
  Insert(Note("Form", {Field("A", "1")}), Note("Form", {Field("A", "2")}));
  // Without a database no note can be created; the walk must pass that status on.
  m_request.reportDatabase = NULLHANDLE;
  EXPECT_NE(Write(REPORT_WALK_QUIET), 0u);
}

}  // namespace
