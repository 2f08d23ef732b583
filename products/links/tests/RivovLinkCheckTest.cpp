// Rivov link resolution on databases and servers made through the platform (server
// documents naming data directories): the candidate order of the replica search, what a
// run remembers of dead servers and missing replicas, document links, named elements of the
// checked database and Rivov URLs down to their view, document or design element.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "LinkRecordBuilders.h"
#include "core/items/IdentifierText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "data_dir.h"
#include "design/notesets/NoteSet.h"
#include "directory_fixture.h"
#include "fixture_notes.h"
#include "records/LinkCheckResult.h"
#include "records/LinkCheckRun.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"

namespace {

// A result as "passed code statusKind status".
std::vector<std::string> Lines(const LinkCheckResultList& results) {
  std::vector<std::string> lines;
  for (const LinkCheckResult& r : results)
    lines.push_back(std::to_string(r.passed) + " " + std::to_string(r.code) + " " + std::to_string(r.statusKind) + " " +
                    std::to_string(r.status));
  return lines;
}

// Builds the same text as Lines, field for field, so whole lists can be compared and a failure
// prints readable rows. The order passed, code, statusKind, status must change in both places
// together.
std::string Row(int passed, int code, int kind, uint32_t status) {
  return std::to_string(passed) + " " + std::to_string(code) + " " + std::to_string(kind) + " " +
         std::to_string(status);
}
// A passing result has code, kind and status 0, giving "1 0 0 0". The expected lists hold it only
// where CHECK_REPORT_ALL is set; without that option a passing link leaves no result.
const std::string kPassed = Row(1, 0, 0, 0);

// Takes the universal id from the front of the originator id: the copy covers just sizeof(UNID)
// bytes and so relies on the id being the first part of that structure.
UNID UnidOf(DBHANDLE db, NOTEID id) {
  ORIGINATORID oid{};
  NoteInfoById(db, id, &oid, nullptr, nullptr);
  UNID unid;
  std::memcpy(&unid, &oid, sizeof unid);
  return unid;
}

std::string UnidText(const UNID& unid) {
  CKRVString text;
  FormatUnid(text, unid);
  return text.GetText();
}

// Keeps two databases open through each test: links.nsf, whose links are checked, and target.nsf,
// where most of them lead. GoogleTest builds a new fixture object per test, so the run and the
// context start afresh each time.
class RivovLinkCheckTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    {
      AddressBookFixture book;
      // Servers' data directories lie outside this machine's, which a search walks whole.
      for (const char* server : {"Hint", "Mail", "Home", "Dead"}) {
        // For "Hint" this gives a directory ending in "-servers/Hint", entered in the address book
        // as CN=Hint/O=Org. The tests then name the server in its short form, Hint/Org.
        const std::string directory = data_dir_.path() + "-servers/" + server;
        book.AddServer(std::string("CN=") + server + "/O=Org", directory);
        std::filesystem::create_directories(directory);
      }
    }
    checked_ = rivov::testkit::CreateDatabase("links.nsf", "Checked");
    target_ = rivov::testkit::CreateDatabase("target.nsf", "Target");
    const NOTEID view = rivov::testkit::AddSortedView(target_, "By Subject", "Subject");
    // The "$defaultview" URLs need a default view, and this one is sorted by Subject so that
    // "Alpha" can be found in it as a key.
    MarkDefault(target_, view);
    viewUnid_ = UnidOf(target_, view);
    rivov::testkit::AddDesignNote(target_, NOTE_CLASS_FORM, "Main Form");
    documentUnid_ = UnidOf(target_, AddDocument(target_, "Alpha"));
    // The context gets the fixture's own database handle and a pointer to run_, so both have to
    // stay valid while a check is going on.
    context_.database = checked_;
    std::strcpy(context_.file, "links.nsf");
    context_.run = &run_;
  }
  void TearDown() override {
    // TearDown also runs after an ASSERT has left the test body early, so the server state goes
    // back to 0 wherever the test stopped.
    RivovTestSetServerState("Dead/Org", 0);
    DbClose(target_);
    DbClose(checked_);
    // These directories stand beside the data directory, not inside it, so they are removed
    // separately, under the same name that SetUp built.
    std::filesystem::remove_all(data_dir_.path() + "-servers");
  }

  // Reopens the saved view note and rewrites its class. An ASSERT failing here ends only this
  // helper, not the test that called it.
  static void MarkDefault(DBHANDLE db, NOTEID view) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, view, 0, &note), 0u);
    // The header field is replaced as a whole, so NOTE_CLASS_VIEW has to be given again beside the
    // default bit; the bit alone would drop the view class.
    uint16_t noteClass = NOTE_CLASS_DEFAULT | NOTE_CLASS_VIEW;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    ASSERT_EQ(NoteSave(note, 0), 0u);
    NoteClose(note);
  }
  // Uses EXPECT because ASSERT can't be used in a function that returns a value. The id is read
  // after the save and before the close, while the handle is still valid.
  static NOTEID AddDocument(DBHANDLE db, const char* subject) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), 0u);
    ItemSetText(note, "Subject", subject, static_cast<uint16_t>(std::strlen(subject)));
    EXPECT_EQ(NoteSave(note, 0), 0u);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  // A database at `path` with the given title and replica id.
  static void CreateReplica(const std::string& path, const std::string& title, const DBID& replica) {
    // A new database becomes a replica by having its id overwritten. The info is read first so
    // that its other fields are written back as they were, and the title is what later tells the
    // copies apart.
    DBHANDLE db = rivov::testkit::CreateDatabase(path, title);
    DBREPLICAINFO info{};
    DbReplicationInfoGet(db, &info);
    info.ID = replica;
    ASSERT_EQ(DbReplicationInfoSet(db, &info), 0u);
    DbClose(db);
  }
  // The fixed upper half leaves the low number as the only difference: Replica(2) is {2,
  // 0x0ABC0000}.
  static DBID Replica(uint32_t low) { return DBID{{low, 0x0ABC0000u}}; }
  static DBID ReplicaOf(DBHANDLE db) {
    DBREPLICAINFO info{};
    DbReplicationInfoGet(db, &info);
    return info.ID;
  }
  static std::string TitleOf(DBHANDLE db) {
    char info[DB_INFO_SIZE] = {};
    DbInfoGet(db, info, sizeof info);
    return info;
  }
  // A document link (kind 2) to `replica`, view and note as given.
  static LinkRecord DocLink(const DBID& replica, const UNID* view, const UNID* note, const char* hint = "") {
    // The link's bytes hold the replica id first, then the view id, then the note id at
    // NOTE_LINK_NOTE_AT. A null view or note leaves its part as LinkRecord set it up, which is how
    // the tests make a link without a view.
    LinkRecord link;
    link.kind = LINK_KIND_DOCLINK;
    link.serverHint = CKRVString(hint);
    std::memcpy(link.noteLink, &replica, NOTE_LINK_REPLICA_SIZE);
    if (view) std::memcpy(link.noteLink + NOTE_LINK_REPLICA_SIZE, view, sizeof *view);
    if (note) std::memcpy(link.noteLink + NOTE_LINK_NOTE_AT, note, sizeof *note);
    return link;
  }
  // Hands back the answer of CheckDocLink apart from its results, because an empty list doesn't
  // tell them apart: it comes with true for a quiet pass and with false when NoExtern and
  // NoWarning are combined.
  std::vector<std::string> CheckDoc(const LinkRecord& link, uint32_t options, bool* passed = nullptr) {
    context_.options = options;
    LinkCheckResultList results;
    const bool answer = context_.CheckDocLink(link, results);
    if (passed) *passed = answer;
    return Lines(results);
  }
  // A Rivov URL of one target; `database` as the URL names it.
  std::vector<std::string> CheckUrl(const RivovUrlTarget& target, uint32_t options = CHECK_REPORT_ALL) {
    LinkRecord link;
    link.kind = LINK_KIND_RIVOV_URL;
    // The target is handed over already taken apart, so no URL text is parsed on this path.
    link.urlTargets = {target};
    context_.options = options;
    LinkCheckResultList results;
    context_.CheckRivovUrlLink(link, results);
    return Lines(results);
  }
  static RivovUrlTarget Target(const char* database, const std::string& view, const std::string& element) {
    RivovUrlTarget target;
    target.database = CKRVString(database);
    target.view = CKRVString(view.c_str());
    target.element = CKRVString(element.c_str());
    return target;
  }

  DBHANDLE checked_ = NULLHANDLE;
  DBHANDLE target_ = NULLHANDLE;
  UNID viewUnid_{};
  UNID documentUnid_{};
  // Declared before context_, which points to it, so it is destroyed after the context.
  LinkCheckRun run_{1};
  NoteCheckContext context_;
};

TEST_F(RivovLinkCheckTest, ReplicasAreSearchedHereThenOnTheHintMailAndHomeServers) {
  // The mail server comes from the environment, the home server from the context and the hint from
  // the call, so the three candidates can be told apart by where they were set.
  EnvironmentSetText("MAILSERVER", "Mail/Org");
  std::strcpy(context_.server, "Home/Org");
  // Each row drops the first place of the row before, so the next candidate has to win. Replica 3
  // lies on Mail and Home, and Mail must be the one opened.
  const struct {
    uint32_t replica;
    std::vector<const char*> places;
    const char* opened;
  } cases[] = {
      {1, {"", "Hint", "Mail", "Home"}, "Here"},
      {2, {"Hint", "Mail", "Home"}, "On Hint"},
      {3, {"Mail", "Home"}, "On Mail"},
      {4, {"Home"}, "On Home"},
  };
  for (const auto& c : cases) {
    for (const char* place : c.places) {
      const std::string file = "r" + std::to_string(c.replica) + ".nsf";
      // An empty place gives the local path "r1.nsf"; "Hint" gives "Hint/Org!!r2.nsf", server and
      // file parted by "!!".
      CreateReplica(*place ? std::string(place) + "/Org!!" + file : file, *place ? std::string("On ") + place : "Here",
                    Replica(c.replica));
    }
    const DBID replica = Replica(c.replica);
    DBHANDLE opened = NULLHANDLE;
    // On success the found database comes back open, and the caller has to close it.
    ASSERT_EQ(context_.FindReplica(reinterpret_cast<const uint8_t*>(&replica), CKRVString("Hint/Org"), true, &opened),
              0u)
        << c.opened;
    EXPECT_EQ(TitleOf(opened), c.opened);
    DbClose(opened);
  }
  // Replica 2 was made on the three servers but not on this machine, so the same link passes here
  // and fails once the search is kept local.
  EXPECT_EQ(CheckDoc(DocLink(Replica(2), nullptr, nullptr, "Hint/Org"), CHECK_REPORT_ALL),
            std::vector<std::string>{kPassed});
  // LocalReps: only this machine is searched.
  EXPECT_EQ(CheckDoc(DocLink(Replica(2), nullptr, nullptr, "Hint/Org"), CHECK_LOCAL_REPLICAS),
            std::vector<std::string>{Row(0, 1, 2, STATUS_FILE_NOT_FOUND)});
}

TEST_F(RivovLinkCheckTest, ADeadServerIsTriedOncePerRunAndAMissingReplicaAnswers693) {
  // The replica exists on the server from the start, so the failures below come from the server's
  // state and the run's memory of it, not from an absent file.
  CreateReplica("Dead/Org!!r7.nsf", "On Dead", Replica(7));
  const DBID replica = Replica(7);
  const auto* id = reinterpret_cast<const uint8_t*>(&replica);
  DBHANDLE opened = NULLHANDLE;
  RivovTestSetServerState("Dead/Org", STATUS_SERVER_NOT_RESPONDING);
  // The first search returns the server's own error, not a missing file.
  EXPECT_EQ(context_.FindReplica(id, CKRVString("Dead/Org"), false, &opened), STATUS_SERVER_NOT_RESPONDING);
  RivovTestSetServerState("Dead/Org", 0);
  // Not tried again in this run: only this machine answers, and the replica is missing.
  EXPECT_EQ(context_.FindReplica(id, CKRVString("Dead/Org"), false, &opened), STATUS_FILE_NOT_FOUND);
  // FindReplica answered STATUS_FILE_NOT_FOUND just above, yet the link's result carries
  // STATUS_REPLICA_NOT_FOUND. With CHECK_LOCAL_REPLICAS, as in the test before, the file status is
  // reported unchanged.
  EXPECT_EQ(CheckDoc(DocLink(replica, nullptr, nullptr, "Dead/Org"), 0),
            std::vector<std::string>{Row(0, 1, 2, STATUS_REPLICA_NOT_FOUND)});
  // The next run tries it again and finds it.
  LinkCheckRun next(1);
  // Only the run is exchanged; context, replica and hint stay the same. That the search now
  // succeeds shows that dead servers are remembered in the run.
  context_.run = &next;
  ASSERT_EQ(context_.FindReplica(id, CKRVString("Dead/Org"), false, &opened), 0u);
  EXPECT_EQ(TitleOf(opened), "On Dead");
  DbClose(opened);
}

TEST_F(RivovLinkCheckTest, DocumentLinksLookUpTheirViewAndDocument) {
  const DBID replica = ReplicaOf(target_);
  // Made-up id that serves both as the missing view and as the missing document.
  const UNID missing{{{1, 2}}, {{3, 4}}};
  const std::string warning = Row(0, 8, 1, MSG_QUESSEL_INVALID_VIEW_UNID);
  // The code tells which step failed: 2 the view, 3 the document; 8 goes with the warnings. With
  // view and document both missing only code 2 appears, so the document isn't looked up after a
  // missing view. NoWarning turns the link without a view into a pass, but an external link still
  // fails, just without a result.
  const struct {
    const char* what;
    LinkRecord link;
    uint32_t options;
    std::vector<std::string> expected;
    bool passed;
  } cases[] = {
      {"view and document", DocLink(replica, &viewUnid_, &documentUnid_), CHECK_REPORT_ALL, {kPassed}, true},
      {"passing, without ReportAll", DocLink(replica, &viewUnid_, &documentUnid_), 0, {}, true},
      {"view gone: only the view result", DocLink(replica, &missing, &missing), 0,
       {Row(0, 2, 2, STATUS_NOT_FOUND)}, false},
      {"document gone", DocLink(replica, &viewUnid_, &missing), 0, {Row(0, 3, 2, STATUS_NOT_FOUND)}, false},
      {"no view: warning, then the document", DocLink(replica, nullptr, &documentUnid_), CHECK_REPORT_ALL,
       {warning, kPassed}, false},
      {"no view, NoWarning", DocLink(replica, nullptr, &documentUnid_), CHECK_NO_WARNING, {}, true},
      {"database of another replica id, NoExtern", DocLink(replica, nullptr, nullptr), CHECK_NO_EXTERNAL,
       {Row(0, 8, 1, MSG_QUESSEL_EXTERNAL_LINK)}, false},
      {"NoExtern and NoWarning", DocLink(replica, nullptr, nullptr), CHECK_NO_EXTERNAL | CHECK_NO_WARNING, {}, false},
      {"the checked database itself, NoExtern", DocLink(ReplicaOf(checked_), nullptr, nullptr),
       CHECK_NO_EXTERNAL | CHECK_REPORT_ALL, {kPassed}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts as the opposite of the expected answer, so a match can only come from what CheckDoc
    // writes.
    bool passed = !c.passed;
    EXPECT_EQ(CheckDoc(c.link, c.options, &passed), c.expected);
    EXPECT_EQ(passed, c.passed);
  }
  // The same link without a view brought a warning as a document link; as a named element it
  // passes with no warning.
  LinkRecord named = DocLink(replica, nullptr, &documentUnid_);
  named.kind = LINK_KIND_NAMED_ELEMENT;
  EXPECT_EQ(CheckDoc(named, CHECK_REPORT_ALL), std::vector<std::string>{kPassed});
  // A link in a form's body takes its entry from the form's table.
  LinkRecord indexed;
  indexed.kind = LINK_KIND_INDEXED;
  indexed.sourceItem = CKRVString("$Body");
  indexed.linksIndex = 1;
  // Entry 1 matches linksIndex above. Its view exists and its document doesn't, so code 3 shows
  // that the ids were read from this table, since the record's own link bytes were never filled.
  std::memcpy(context_.formLinks[1].data(), DocLink(replica, &viewUnid_, &missing).noteLink, NOTE_LINK_SIZE);
  EXPECT_EQ(CheckDoc(indexed, 0), std::vector<std::string>{Row(0, 3, 2, STATUS_NOT_FOUND)});
}

// Named-element links stored with a zero replica id, as a link to an element of the same
// database is stored, in a form's rich text: an existing form, page or view passes; a
// missing one is reported as a bad named-element reference, not as a missing database.
TEST_F(RivovLinkCheckTest, SameDatabaseNamedElementLinksLookTheirElementUpHere) {
  constexpr uint16_t kV5Hotspot = 0xFF7E, kLinkHotspot = 32, kNamedElement = 3;
  // Class numbers as written into the link's resource record; they select the word "Form", "Page"
  // or "View" in the expected message.
  constexpr uint16_t kFormClass = 3, kPageClass = 7, kViewClass = 2;
  rivov::testkit::AddDesignNote(checked_, NOTE_CLASS_FORM, "Orders");
  // The page is stored as a note of the form class too; the extra "W" is what sets it apart from
  // the form "Orders".
  rivov::testkit::AddDesignNote(checked_, NOTE_CLASS_FORM, "Welcome", "W");
  rivov::testkit::AddDesignNote(checked_, NOTE_CLASS_VIEW, "All");
  const std::string missing = " " + std::to_string(MSG_ENTRY_NOT_FOUND) + " Bad named element reference (";
  const struct {
    const char* what;
    uint16_t resourceClass;
    const char* name;
    std::vector<std::string> expected;
  } cases[] = {
      {"existing form", kFormClass, "Orders", {}},
      {"missing form", kFormClass, "Invoices", {"0 3" + missing + "Form: Invoices)."}},
      {"existing page", kPageClass, "Welcome", {}},
      {"missing page", kPageClass, "Goodbye", {"0 3" + missing + "Page: Goodbye)."}},
      {"existing view", kViewClass, "All", {}},
      {"missing view", kViewClass, "Gone", {"0 3" + missing + "View: Gone)."}},
  };
  std::vector<NOTEID> forms;
  for (const auto& c : cases) {
    // One link is three records: hotspot begin, the resource record naming the element, hotspot
    // end. ExtractLinks must make exactly one link of them.
    const std::string body = composite_test::WithType(
        TYPE_COMPOSITE,
        composite_test::Records({composite_test::HotspotBegin(kLinkHotspot, 0, "", kV5Hotspot),
                                 ResourceRecord(0, kNamedElement, c.resourceClass, c.name, std::string(8, '\0')),
                                 composite_test::HotspotEnd()}));
    NOTEHANDLE note = NULLHANDLE;
    // Each form is named after its case text, so none of them is accidentally the "Invoices" that
    // a missing case looks for.
    ASSERT_EQ(NoteOpenById(checked_, rivov::testkit::AddDesignNote(checked_, NOTE_CLASS_FORM, c.what), 0, &note), 0u);
    // ItemAppend takes the type as an argument, so the two type bytes that WithType put in front
    // are skipped and taken off the length.
    ASSERT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data() + 2, static_cast<uint32_t>(body.size() - 2)),
              0u);
    forms.push_back(rivov::testkit::SaveAndClose(note));
  }
  std::unique_ptr<CKRVNoteSet> design;
  ASSERT_EQ(CKRVNoteSet::Create(checked_, NOTESET_BY_SEARCH, &design), 0u);
  for (size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE(cases[index].what);
    // A copy for each form keeps the links extracted from one out of the next; the run is still
    // shared through the copied pointer.
    NoteCheckContext context = context_;
    context.designRivov = design.get();
    context.noteId = forms[index];
    // The order matters: ExtractLinks fills the links that CheckLinks goes through, and CloseNote
    // comes last.
    ASSERT_EQ(context.ExtractLinks(), 0u);
    ASSERT_EQ(context.links.size(), 1u);
    LinkCheckResultList results;
    context.CheckLinks(results);
    context.CloseNote();
    std::vector<std::string> lines;
    for (const LinkCheckResult& r : results)
      lines.push_back(std::to_string(r.passed) + " " + std::to_string(r.code) + " " + std::to_string(r.status) + " " +
                      r.statusText.GetText());
    EXPECT_EQ(lines, cases[index].expected);
  }
}

TEST_F(RivovLinkCheckTest, RivovUrlsResolveViewsDocumentsAndElements) {
  std::filesystem::create_directories(data_dir_.File("sub"));
  DbClose(rivov::testkit::CreateDatabase("sub/deep.nsf", "Deep"));
  CreateReplica("Hint/Org!!hinted.nsf", "On Hint", Replica(9));
  const std::string viewText = UnidText(viewUnid_);
  const std::string noView = Row(0, 2, 2, MSG_ENTRY_NOT_FOUND);
  const std::string noDocument = Row(0, 3, 2, STATUS_NOT_FOUND);
  RivovUrlTarget anchored = Target("target.nsf", "By Subject", "Alpha");
  anchored.anchor = CKRVString("#top");
  RivovUrlTarget attached = Target("target.nsf", "By Subject", "Alpha");
  attached.attachment = CKRVString("/$file/a.txt");
  RivovUrlTarget onHint = Target("hinted.nsf", "", "");
  onHint.server = CKRVString("Hint/Org");
  char replicaText[17] = {};
  const DBID replica = ReplicaOf(target_);
  // The upper half is printed first: {2, 0x0ABC0000} would read "0ABC000000000002". Sixteen digits
  // and the closing zero fill the 17 characters.
  std::snprintf(replicaText, sizeof replicaText, "%08X%08X", replica.Innards[1], replica.Innards[0]);
  // Unlike a document link, a URL has its element looked up even when its view is missing: "No
  // View" with "Alpha" gives one result, with "Beta" two.
  const struct {
    const char* what;
    RivovUrlTarget target;
    std::vector<std::string> expected;
  } cases[] = {
      {"view and key", Target("target.nsf", "By Subject", "Alpha"), {kPassed}},
      {"default view and key", Target("target.nsf", "$defaultview", "Alpha"), {kPassed}},
      {"default view, missing key", Target("target.nsf", "$defaultview", "Beta"), {noDocument}},
      {"view by universal id, key in the default view", Target("target.nsf", viewText, "Alpha"), {kPassed}},
      {"document by universal id", Target("target.nsf", "By Subject", UnidText(documentUnid_)), {kPassed}},
      {"missing view, element still found", Target("target.nsf", "No View", "Alpha"), {noView}},
      {"missing view and element", Target("target.nsf", "No View", "Beta"), {noView, noDocument}},
      {"$first", Target("target.nsf", "", "$first"), {kPassed}},
      {"design element by name", Target("target.nsf", "", "Main Form"), {kPassed}},
      {"missing design element", Target("target.nsf", "", "No Form"), {noDocument}},
      {"key over 4086 bytes", Target("target.nsf", "$defaultview", std::string(5000, 'x')), {noDocument}},
      {"anchor: warned and tested", anchored, {Row(0, 8, 1, MSG_QUESSEL_UNSUPPORTED)}},
      {"attachment: not tested", attached, {Row(0, 6, 1, 0)}},
      {"leading slash, forward slashes", Target("/sub/deep.nsf", "", ""), {kPassed}},
      {"on the URL's server", onHint, {kPassed}},
      {"replica id as the database", Target(replicaText, "By Subject", "Alpha"), {kPassed}},
      {"missing database", Target("absent.nsf", "", ""), {Row(0, 1, 2, STATUS_FILE_NOT_FOUND)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckUrl(c.target), c.expected);
  }
  // NoExtern ends the link at the first target elsewhere.
  LinkRecord link;
  link.kind = LINK_KIND_RIVOV_URL;
  // Neither target is the checked links.nsf, so the first one already ends the check. A single
  // result, with no code 1 for absent.nsf, shows that the second wasn't reached.
  link.urlTargets = {Target("target.nsf", "", ""), Target("absent.nsf", "", "")};
  context_.options = CHECK_NO_EXTERNAL;
  LinkCheckResultList results;
  EXPECT_FALSE(context_.CheckRivovUrlLink(link, results));
  EXPECT_EQ(Lines(results), std::vector<std::string>{Row(0, 8, 1, MSG_QUESSEL_EXTERNAL_LINK)});
}

}  // namespace
