// Resource records: the hints and the main part of every type offered under their places,
// the lengths following the replacement, find-only output equal to the input, formula
// sequences refused where their lengths cannot be walked; and the references a link to a
// named element makes by name, by replica id and by formulas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "RecordRewriteSupport.h"
#include "core/messages/FrameworkMessageIds.h"
#include "data_dir.h"
#include "richtext/location/LocationPath.h"
#include "rivov/records.h"

namespace {

constexpr uint32_t kOfferAll = REWRITE_OFFER_FORMULA | REWRITE_OFFER_TEXT;
// The flags of the reference-collecting pass.
constexpr uint32_t kCollectFlags = REWRITE_FIND_ONLY | REWRITE_OFFER_SCRIPT | REWRITE_OFFER_FORMULA;
// Read as two little-endian 32-bit numbers this is 0x11223344 and 0x55667788, the 287454020 and
// 1432778632 of the replica id case below.
const std::string kReplicaId = "\x44\x33\x22\x11\x88\x77\x66\x55";

// A link whose main part is made of `pieces`; each piece offered by itself has its kind and
// its place below the item in `offers` (none: the main part is carried).
struct RewriteCase {
  const char* name;
  LinkParts link;
  std::vector<std::string> pieces;
  std::vector<std::pair<int32_t, std::string>> offers;
};

// Gives each case both hints and two trailing bytes, so carrying them is tested throughout. The
// prefix goes between the file hint and the main part, and no length word counts it.
LinkParts Parts(uint16_t signature, uint32_t flags, uint16_t type, std::string prefix) {
  LinkParts parts;
  parts.signature = signature;
  parts.flags = flags;
  parts.type = type;
  parts.server = "srv";
  parts.file = "apps/f.nsf";
  parts.prefix = std::move(prefix);
  parts.trailing = "TR";
  return parts;
}

std::vector<RewriteCase> RewriteCases() {
  const std::string r = "Resource\\";
  // Kind 1 goes with formulas and 2 with plain text. Flag 1 turns a URL or a named element into a
  // formula, while RESOURCE_TYPE_FORMULA is one without it. The four-formula case lays its
  // formulas end to end, with nothing but their own length words to separate them, and the last
  // case has no offers, so its main part must come through as it is.
  return {
      {"url", Parts(0xFFF6, 0, RESOURCE_TYPE_URL, ""), {"http://a"}, {{2, r + "URL"}}},
      {"url formula", Parts(0xFF5A, 1, RESOURCE_TYPE_URL, ""), {Formula("@Url")}, {{1, r + "URL"}}},
      {"inline link", Parts(0xFF5B, 2, RESOURCE_TYPE_LINK, std::string(40, 'L')), {"Orders"}, {{2, r + "Rivov Link"}}},
      {"link reference", Parts(0xFF71, 0, RESOURCE_TYPE_LINK, "RR"), {"Orders"}, {{2, r + "Rivov Link"}}},
      {"named element", Parts(0xFFF6, 0, RESOURCE_TYPE_NAMED_ELEMENT, kReplicaId), {"Main"},
       {{2, r + "Named Element"}}},
      {"named element formula", Parts(0xFFF6, 1, RESOURCE_TYPE_NAMED_ELEMENT, kReplicaId), {Formula("@Name")},
       {{1, r + "Named Element"}}},
      {"named element formula sequence", Parts(0xFFF6, 1, RESOURCE_TYPE_NAMED_ELEMENT, kReplicaId),
       {Formula("n"), Formula("t"), Formula("d"), Formula("e")},
       {{1, r + "Formula for Named Element Name"},
        {1, r + "Formula for Named Element Type"},
        {1, r + "Formula for Named Element's Database"},
        {1, r + "Background Image"}}},
      {"table cell graphic", Parts(0xFF78, 0, RESOURCE_TYPE_NAMED_ELEMENT, kReplicaId), {"Logo"},
       {{2, "Table Cell Graphic\\Named Element"}}},
      {"formula", Parts(0xFFF6, 0, RESOURCE_TYPE_FORMULA, ""), {Formula("@F")}, {{1, r + "Formula"}}},
      {"other type", Parts(0xFFF6, 0, 4, ""), {"OPAQUE"}, {}},
  };
}

// The case's record, with every offered part replaced by `replacement` when one is given.
std::string Build(const RewriteCase& c, const char* replacement = nullptr) {
  LinkParts parts = c.link;
  // A replacement stands for a whole piece, length word included: four formulas replaced by "x"
  // give the main part "xxxx". Where nothing is offered the pieces stay even when a replacement is
  // given.
  for (const std::string& piece : c.pieces) parts.main += replacement && !c.offers.empty() ? replacement : piece;
  // The hints are offered in every case, so they are replaced in every case; Link() then works out
  // the length words anew.
  if (replacement) parts.server = parts.file = replacement;
  return Link(parts);
}

class LinkRecords : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(out_.InitFixed(), 0u);
    path_.Push(3, "Page");
    // The item on top is what puts the "Resource" level into the places; without it the parts are
    // named directly under the page.
    path_.Push(6, "Body");
  }
  void TearDown() override {
    InstallDesignServices({});
    InstallLanguageServices({});
  }
  KRVSTATUS Rewrite(const std::string& record, uint32_t flags, TextRewriteCallback callback, void* userData) {
    CKRVCDHRef link(static_cast<int16_t>(GetWord(record, 0)), record.data(), static_cast<uint16_t>(record.size()));
    // Emptied on each call, so the output holds the last record alone and a test may call this in
    // a loop.
    out_.SetUsed(0);
    return link.Rewrite(flags, &out_, &path_, callback, userData);
  }
  KRVSTATUS Extract(const std::string& record, LinkReferenceNotes* notes) {
    CKRVCDHRef link(static_cast<int16_t>(GetWord(record, 0)), record.data(), static_cast<uint16_t>(record.size()));
    return link.ExtractLinkReference(&path_, NULLHANDLE, notes->AsList());
  }

  CKRVGrowBuffer out_;
  CKRVLocationPath path_;
};

TEST_F(LinkRecords, PartsAreOfferedUnderTheirPlacesAndLengthsFollow) {
  const std::string item = "Page\\Item 'Body'\\";
  for (const RewriteCase& c : RewriteCases()) {
    SCOPED_TRACE(c.name);
    PartRecorder recorder{"x", {}};
    ASSERT_EQ(Rewrite(Build(c), kOfferAll, PartRecorder::Callback, &recorder), 0u);
    // The two hints come first and the main part's offers follow, so the part for offer i is at 2
    // + i. A wrong count ends the test before the list is read out of range.
    ASSERT_EQ(recorder.parts.size(), 2 + c.offers.size());
    EXPECT_EQ(recorder.parts[0].text, "srv");
    EXPECT_EQ(recorder.parts[0].place, item + "Resource\\Server Hint");
    EXPECT_EQ(recorder.parts[1].text, "apps/f.nsf");
    EXPECT_EQ(recorder.parts[1].place, item + "Resource\\File Hint");
    for (size_t i = 0; i < c.offers.size(); ++i) {
      EXPECT_EQ(recorder.parts[2 + i].text, c.pieces[i]);
      EXPECT_EQ(recorder.parts[2 + i].kind, c.offers[i].first);
      EXPECT_EQ(recorder.parts[2 + i].place, item + c.offers[i].second);
    }
    EXPECT_EQ(Bytes(out_), Build(c, "x"));
    // One transient entry of the record's own stays for the next record to unwind.
    ASSERT_EQ(path_.GetDepth(), 3u);
    // The page and item entries were pushed without a transient mark, so unwinding stops at them
    // and the next case starts from the same path.
    path_.Unwind();
    EXPECT_EQ(path_.GetDepth(), 2u);
  }
}

TEST_F(LinkRecords, FindOnlyGivesTheInput) {
  for (const RewriteCase& c : RewriteCases()) {
    SCOPED_TRACE(c.name);
    PartRecorder recorder{"changed", {}};
    const std::string input = Build(c);
    // The parts are still offered, but the answer "changed" must not reach the output, nor may any
    // length word move.
    ASSERT_EQ(Rewrite(input, kOfferAll | REWRITE_FIND_ONLY, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
    EXPECT_EQ(recorder.parts.size(), 2 + c.offers.size());
    path_.Unwind();
  }
}

TEST_F(LinkRecords, OutsideAnItemThePathIsLeftAsItIs) {
  // Takes the item away. The places lose both the item and the "Resource" level, and no entry is
  // left behind.
  CKRVLocationPath::Pop(&path_);
  PartRecorder recorder{"", {}};
  ASSERT_EQ(Rewrite(Build(RewriteCases()[0]), kOfferAll, PartRecorder::Callback, &recorder), 0u);
  ASSERT_EQ(recorder.parts.size(), 3u);
  EXPECT_EQ(recorder.parts[0].place, "Page\\Server Hint");
  EXPECT_EQ(recorder.parts[2].place, "Page\\URL");
  EXPECT_EQ(path_.GetDepth(), 1u);
}

TEST_F(LinkRecords, SequencesThatCannotBeWalkedAreRefused) {
  // A length word of 0 would keep a walk on the same spot for ever.
  std::string zero = Formula("n") + std::string(2, '\0') + Formula("d");
  std::string past = Formula("n") + Formula("t");
  // Formula("n") is 3 bytes long, so offset 3 is the second formula's length word. It claims 40
  // bytes where 3 remain.
  PutWord(past, 3, 40);
  for (const std::string& main : {zero, past}) {
    LinkParts parts = Parts(0xFFF6, 1, RESOURCE_TYPE_NAMED_ELEMENT, kReplicaId);
    parts.main = main;
    PartRecorder recorder{"", {}};
    EXPECT_EQ(Rewrite(Link(parts), kOfferAll, PartRecorder::Callback, &recorder), MSG_BAD_FORMULA);
    path_.Unwind();
  }
}

TEST_F(LinkRecords, LengthsPastTheRecordAreCopiedUnchanged) {
  std::string input = Build(RewriteCases()[0]);
  PutWord(input, 12, 500);
  LogCapture log;
  PartRecorder recorder{"changed", {}};
  ASSERT_EQ(Rewrite(input, kOfferAll, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_TRUE(recorder.parts.empty());
  EXPECT_EQ(log.Lines().size(), 1u);
}

// While references are collected, a single formula is evaluated for the element kind its
// class names, and a sequence is left to ExtractLinkReference.
ReferenceCollector g_seen;
KRVSTATUS NoteCollector(const void*, uint16_t, ReferenceCollector* collector) {
  // Copied during the call, because expectedKind is cleared again once the part is done.
  g_seen = *collector;
  return 0;
}

TEST_F(LinkRecords, CollectingPassEvaluatesASingleFormulaForItsKind) {
  LanguageServices language;
  language.collectFormulaReferences = NoteCollector;
  InstallLanguageServices(language);
  LinkReferenceNotes notes;
  ReferenceCollector collector = CollectorFor(&notes, &path_);
  LinkParts single = Parts(0xFFF6, 1, RESOURCE_TYPE_NAMED_ELEMENT, kReplicaId);
  // Class 7 must reach the evaluation as kind 18.
  single.referenceClass = 7;  // a page
  single.main = Formula("@Name");
  g_seen = {};
  ASSERT_EQ(Rewrite(Link(single), kCollectFlags, CollectReferencesCallback, &collector), 0u);
  EXPECT_EQ(Bytes(out_), Link(single));
  EXPECT_EQ(g_seen.formulaFollows, 1);
  EXPECT_EQ(g_seen.resultNamesElements, 1);
  EXPECT_EQ(g_seen.expectedKind, 18);
  EXPECT_EQ(collector.expectedKind, 0);  // cleared after the part

  // Keeps class 7, so an evaluation of the sequence would show up as kind 18 instead of 0.
  LinkParts sequence = single;
  sequence.main = Formula("n") + Formula("t");
  g_seen = {};
  ASSERT_EQ(Rewrite(Link(sequence), kCollectFlags, CollectReferencesCallback, &collector), 0u);
  EXPECT_EQ(Bytes(out_), Link(sequence));
  EXPECT_EQ(g_seen.expectedKind, 0);
}

// References of named-element links: each line is the kind, the name and the database (by
// server and file, or by replica id), then the place.
struct ExtractCase {
  const char* name;
  LinkParts link;
  KRVSTATUS status;
  std::vector<std::string> references;
};

std::vector<ExtractCase> ExtractCases() {
  const std::string at = "@Page\\Item 'Body'\\Resource\\Named Element";
  LinkParts plain = Parts(0xFF5A, 0, RESOURCE_TYPE_NAMED_ELEMENT, kReplicaId);
  plain.referenceClass = 3;  // a form
  plain.main = "Main";
  // Without a file hint the replica id names the database, and the server hint that is still there
  // is not used.
  LinkParts byReplica = plain;
  byReplica.file.clear();
  // For names from a formula neither the hints nor the replica id appear: the database stays
  // empty, and the kind is 0 because there is no class.
  LinkParts names = Parts(0xFFF6, 1, RESOURCE_TYPE_NAMED_ELEMENT, kReplicaId);
  names.main = Formula("A;B");
  LinkParts everything = names;
  // Two names, two types and two databases give eight references, with the database changing
  // slowest and the name fastest. "s1!!x.nsf" splits into server and file, "y.nsf" has no server,
  // and the fourth formula adds nothing.
  everything.main = Formula("A;B") + Formula("Form;Page") + Formula("s1!!x.nsf;y.nsf") + Formula("ignored");
  LinkParts zero = names;
  // The good first formula must not leave a reference behind when the second one is refused.
  zero.main = Formula("A") + std::string(2, '\0') + Formula("Form");
  LinkParts cut = names;
  cut.main = Formula("A;B");
  // The length word claims 200 bytes where 5 are present. The reading stops at the end of the
  // part, so both names are still found.
  PutWord(cut.main, 0, 200);
  LinkParts longName = names;
  // A name of 140 characters is cut to 130 and still makes its reference.
  longName.main = Formula(std::string(140, 'n'));
  LinkParts url = plain;
  url.type = RESOURCE_TYPE_URL;
  return {
      {"plain with a file hint", plain, 0, {"1 Main srv|apps/f.nsf" + at}},
      {"plain by replica id", byReplica, 0, {"1 Main #287454020.1432778632" + at}},
      {"formula names", names, 0, {"0 A |" + at, "0 B |" + at}},
      {"formula names, types and databases", everything, 0,
       {"1 A s1|x.nsf" + at, "1 B s1|x.nsf" + at, "18 A s1|x.nsf" + at, "18 B s1|x.nsf" + at, "1 A |y.nsf" + at,
        "1 B |y.nsf" + at, "18 A |y.nsf" + at, "18 B |y.nsf" + at}},
      {"formula length word of 0", zero, MSG_BAD_FORMULA, {}},
      {"formula longer than the part", cut, 0, {"0 A |" + at, "0 B |" + at}},
      {"formula name cut", longName, 0, {"0 " + std::string(130, 'n') + " |" + at}},
      {"url", url, 0, {}},
  };
}

TEST_F(LinkRecords, NamedElementLinksMakeTheirReferences) {
  LinkReferenceNotes::Install();
  for (const ExtractCase& c : ExtractCases()) {
    SCOPED_TRACE(c.name);
    LinkReferenceNotes notes;
    EXPECT_EQ(Extract(Link(c.link), &notes), c.status);
    EXPECT_EQ(notes.lines, c.references);
    // The entry is there after a refusal and for a URL too, so each case has to unwind it.
    ASSERT_EQ(path_.GetDepth(), 3u);
    EXPECT_EQ(path_.GetDetailKind(), 25);
    path_.Unwind();
  }
}

TEST_F(LinkRecords, ALinkOutsideAnItemNamesUnderThePathAsItIs) {
  LinkReferenceNotes::Install();
  CKRVLocationPath::Pop(&path_);
  LinkReferenceNotes notes;
  EXPECT_EQ(Extract(Link(ExtractCases()[0].link), &notes), 0u);
  // Neither the item nor "Resource" appears in the place, as with Rewrite outside an item.
  EXPECT_EQ(notes.lines, std::vector<std::string>{"1 Main srv|apps/f.nsf@Page\\Named Element"});
}

}  // namespace
