// The links phase: which test each link gets, the warnings of unprintable texts, empty and
// unknown links, the order of the phase's results, and links whose target a formula
// computes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FormulaTestSupport.h"
#include "data_dir.h"
#include "design/notesets/NoteSet.h"
#include "fixture_notes.h"
#include "records/LinkCheckResult.h"
#include "records/LinkCheckRun.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "rivov/rivov.h"

namespace {

// A result as "passed code statusKind status [anchor text]".
std::vector<std::string> Lines(const LinkCheckResultList& results) {
  // The status text, where there is one, comes last and in quotes, after the anchor text.
  std::vector<std::string> lines;
  for (const LinkCheckResult& r : results) {
    std::string line = std::to_string(r.passed) + " " + std::to_string(r.code) + " " + std::to_string(r.statusKind) +
                       " " + std::to_string(r.status);
    if (!r.link.anchorText.IsEmpty()) line += " " + std::string(r.link.anchorText);
    if (!r.statusText.IsEmpty()) line += " \"" + std::string(r.statusText) + "\"";
    lines.push_back(line);
  }
  return lines;
}

// Builds the line that Lines gives for a result without status text; a caller that expects such a
// text appends it, quotes included.
std::string Row(int passed, int code, int kind, uint32_t status, const std::string& anchor = "") {
  std::string line = std::to_string(passed) + " " + std::to_string(code) + " " + std::to_string(kind) + " " +
                     std::to_string(status);
  return anchor.empty() ? line : line + " " + anchor;
}

// One database plays both parts: it is the checked database and the target the passing links lead
// to.
class LinkCheckDispatchTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("links.nsf");
    rivov::testkit::AddSortedView(db_, "Existing", "Subject");
    DBREPLICAINFO info{};
    DbReplicationInfoGet(db_, &info);
    // The database's own replica ID, kept so that Link can build document links that resolve.
    self_ = info.ID;
    // Created after the view "Existing" was added, so the search can find it.
    ASSERT_EQ(CKRVNoteSet::Create(db_, NOTESET_BY_SEARCH, &design_), 0u);
    context_.database = db_;
    context_.designRivov = design_.get();
    context_.run = &run_;
    std::strcpy(context_.file, "links.nsf");
  }
  void TearDown() override {
    // The note set was made on db_, so it goes before the database is closed.
    design_.reset();
    DbClose(db_);
  }

  // A document link gets only the replica part of its note link, which points it at the database
  // itself and at no particular note or view. Other kinds carry just the kind and the anchor text.
  LinkRecord Link(int32_t kind, const char* anchor) const {
    LinkRecord link;
    link.kind = kind;
    link.anchorText = CKRVString(anchor);
    if (kind == LINK_KIND_DOCLINK) std::memcpy(link.noteLink, &self_, NOTE_LINK_REPLICA_SIZE);
    return link;
  }
  // Takes the link by value, so the caller's record stays as it was. The element kind tells the
  // check what sort of design element the formula names; URL links pass 0.
  static LinkRecord WithFormula(LinkRecord link, const std::string& formula, int32_t elementKind) {
    const Bytes compiled = CompileFormula(formula);
    EXPECT_EQ(link.SetFormula(compiled.data(), static_cast<uint16_t>(compiled.size())), 0u);
    link.elementKind = elementKind;
    return link;
  }
  // Replaces the links and options of the shared context and collects into a new list, so no case
  // sees the results of the one before it.
  std::vector<std::string> Check(std::vector<LinkRecord> links, uint32_t options) {
    context_.links = std::move(links);
    context_.options = options;
    LinkCheckResultList results;
    context_.CheckLinks(results);
    return Lines(results);
  }

  DBHANDLE db_ = NULLHANDLE;
  DBID self_{};
  std::unique_ptr<CKRVNoteSet> design_;
  // Declared before context_, which points to it, so it is destroyed after the context.
  LinkCheckRun run_{1};
  NoteCheckContext context_;
};

// The first row has codes 8, 1, 8 in link order and expects 1, 8, 8, with "first" still before
// "third": results are ordered by code and equal codes keep the order of their links.
// CHECK_NO_WARNING drops both kinds of code 8 result but leaves the code 6 of an unknown link
// kind.
TEST_F(LinkCheckDispatchTest, EachKindGetsItsTestAndResultsComeByCode) {
  LinkRecord elsewhere = Link(LINK_KIND_DOCLINK, "elsewhere");
  // Overwrites the replica ID with one that no database here has, which gives
  // STATUS_FILE_NOT_FOUND.
  std::memset(elsewhere.noteLink, 0x11, NOTE_LINK_REPLICA_SIZE);
  // Both prefixes end before the anchor text; each row adds its own.
  const std::string empty = Row(0, 8, 1, MSG_QUESSEL_TARGET_NOT_SPECIFIED);
  const std::string unprintable = Row(0, 8, 1, MSG_QUESSEL_UNPRINTABLE_PARAMETERS);
  const struct {
    const char* what;
    std::vector<LinkRecord> links;
    uint32_t options;
    std::vector<std::string> expected;
  } cases[] = {
      {"codes 8, 1, 8 give 1, 8, 8",
       {Link(LINK_KIND_EMPTY, "first"), elsewhere, Link(LINK_KIND_EMPTY, "third")},
       0,
       {Row(0, 1, 2, STATUS_FILE_NOT_FOUND, "elsewhere"), empty + " first", empty + " third"}},
      {"unprintable anchor text", {Link(LINK_KIND_DOCLINK, "line\nbreak")}, 0, {unprintable + " line\nbreak"}},
      {"unprintable, NoWarning", {Link(LINK_KIND_DOCLINK, "line\nbreak")}, CHECK_NO_WARNING, {}},
      {"empty link, NoWarning", {Link(LINK_KIND_EMPTY, "e")}, CHECK_NO_WARNING, {}},
      {"unknown kind, even with NoWarning",
       {Link(LINK_KIND_NONE, "u")},
       CHECK_NO_WARNING,
       {Row(0, 6, 1, MSG_QUESSEL_UNSUPPORTED_LINK_TYPE, "u")}},
      {"passing document link", {Link(LINK_KIND_DOCLINK, "ok")}, 0, {}},
      {"passing document link, ReportAll", {Link(LINK_KIND_DOCLINK, "ok")}, CHECK_REPORT_ALL, {Row(1, 0, 0, 0, "ok")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(c.links, c.options), c.expected);
  }
}

// One link can give several results, one for each view its formula names. As soon as one name
// fails, the confirmation for the name that was found is listed too, even with options 0, and its
// code 0 puts it before the code 3.
TEST_F(LinkCheckDispatchTest, NamedElementFormulasLookUpEveryViewTheyName) {
  const std::string both = "@Command([ViewChange]; \"Existing\"); @Command([ViewChange]; \"Missing\")";
  const LinkRecord link = WithFormula(Link(LINK_KIND_NAMED_ELEMENT, "n"), both, DESIGN_KIND_VIEW);
  EXPECT_EQ(Check({link}, 0), (std::vector<std::string>{Row(1, 0, 1, 0, "n"),
                                                       Row(0, 3, 0, MSG_ENTRY_NOT_FOUND, "n") +
                                                           " \"Bad named element reference (View: Missing).\""}));
  // With only the found view left, the same kind of link reports nothing, so the confirmation
  // above depends on the failure beside it.
  const std::string existing = "@Command([ViewChange]; \"Existing\")";
  EXPECT_EQ(Check({WithFormula(Link(LINK_KIND_NAMED_ELEMENT, "n"), existing, DESIGN_KIND_VIEW)}, 0),
            std::vector<std::string>{});
}

// The URL exists only as the formula's value; the link's urls list is filled during the check.
// This calls CheckLinks itself because Check returns text lines, which do not show that list.
TEST_F(LinkCheckDispatchTest, UrlFormulasTestTheUrlsTheyName) {
  LinkRecord link = WithFormula(Link(LINK_KIND_URL, "u"), "\"mailto:ann@example.com\"", 0);
  context_.links = {link};
  context_.options = CHECK_REPORT_ALL;
  LinkCheckResultList results;
  context_.CheckLinks(results);
  // Fatal, because the next lines read results[0].
  ASSERT_EQ(Lines(results), std::vector<std::string>{Row(1, 0, 0, 0, "u")});
  ASSERT_EQ(results[0].link.urls.size(), 1u);
  EXPECT_STREQ(results[0].link.urls[0], "mailto:ann@example.com");
  // Without CHECK_REPORT_ALL the same passing URL leaves no result.
  EXPECT_EQ(Check({link}, 0), std::vector<std::string>{});
}

}  // namespace
