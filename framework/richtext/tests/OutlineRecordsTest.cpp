// Embedded outlines and outline entries: texts offered under their places, image and source
// links rewritten by the link record (or read for references and copied), padding, parts
// carried unchanged, find-only output equal to the input, and damaged records copied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "RecordRewriteSupport.h"
#include "data_dir.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/RecordClasses.h"
#include "rivov/types.h"

namespace {

// REWRITE_FIND_ONLY is left out, so the replacements land in the output; tests that expect the
// input back add it.
constexpr uint32_t kOfferAll = REWRITE_OFFER_FORMULA | REWRITE_OFFER_TEXT;
// Find-only is part of the set, so a collecting run must give its input back byte for byte.
constexpr uint32_t kCollectFlags = REWRITE_FIND_ONLY | REWRITE_OFFER_SCRIPT | REWRITE_OFFER_FORMULA;
// The kind the outline walk gives entries.
constexpr uint16_t kOutlineEntryKind = 0x0051;

std::string UrlLink(const std::string& url) {
  LinkParts parts;
  parts.main = url;
  return Link(parts);
}

// Server, file and main text return in the collected line, as in "1 Main srv|f.nsf", so the
// collecting tests depend on these exact values.
std::string NamedLink(const std::string& name) {
  LinkParts parts;
  parts.type = RESOURCE_TYPE_NAMED_ELEMENT;
  parts.referenceClass = 3;  // a form
  parts.server = "srv";
  parts.file = "f.nsf";
  parts.prefix = std::string(8, 'R');
  parts.main = name;
  return Link(parts);
}

// A record padded to even length, its length word counting the pad.
std::string Even(std::string record) {
  // The pad goes on before the length is written: a 27-byte record becomes 28 bytes and its length
  // word says 28.
  if (record.size() % 2 != 0) record.push_back('\0');
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

// The flag of each text is set when the text is there, unless `clear` clears it.
struct OutlineParts {
  // Clearing a bit here leaves the text's bytes and its length word in place, which gives a record
  // that holds a text its flags deny.
  uint32_t clear = 0;
  std::string name, target, root;
  // By the places expected below, index 0 is the control image, 1 the title image and 2 the
  // top-level image.
  std::string links[4];  // the image link of each level; empty: none
  std::string after;     // bytes after the links
};

// Flags and length words are derived from the parts, so the tests use this one builder for the
// input and for the expected output: with the name changed from "Nav" to "x", the word at 46 goes
// from 3 to 1 by itself. The result may have an odd length; Even adds the pad where it is wanted.
std::string EmbeddedOutline(const OutlineParts& p) {
  std::string fixed(270, '\0');
  PutWord(fixed, 0, 0xFFEC);
  uint32_t flags = 0;
  if (!p.name.empty()) flags |= EMBEDDED_OUTLINE_HAS_NAME;
  if (!p.target.empty()) flags |= EMBEDDED_OUTLINE_HAS_TARGET;
  if (!p.root.empty()) flags |= EMBEDDED_OUTLINE_HAS_ROOT;
  // This must follow the flag computation. With the name's bit cleared, a name "Kept" still puts 4
  // at offset 46 and four bytes in front of the target, which a rewrite has to step over.
  flags &= ~p.clear;
  // The 32-bit flags are stored as two words, the low one first.
  PutWord(fixed, 4, static_cast<uint16_t>(flags));
  PutWord(fixed, 6, static_cast<uint16_t>(flags >> 16));
  // A marker in a byte that no length, flag or level word uses; it shows that the fixed part is
  // carried through.
  fixed[100] = 'K';
  PutWord(fixed, 46, static_cast<uint16_t>(p.name.size()));
  PutWord(fixed, 48, static_cast<uint16_t>(p.target.size()));
  PutWord(fixed, 246, static_cast<uint16_t>(p.root.size()));
  std::string body = p.name + p.target + p.root;
  // Each level has a word from offset 202 on, two bytes apart, so level 2 uses 206. It is 1 when a
  // link is stored and stays 0 otherwise; the links themselves follow the texts in level order.
  for (int level = 0; level < 4; ++level) {
    if (p.links[level].empty()) continue;
    PutWord(fixed, static_cast<size_t>(202 + 2 * level), 1);
    body += p.links[level];
    // The filler belongs to no link: the link's own length does not count it, so a 27-byte link
    // takes 28 bytes here.
    if (p.links[level].size() % 2 != 0) body += '?';
  }
  std::string record = fixed + body + p.after;
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

// The buffer and the path live as long as one test. Rewrite empties the buffer on each call but
// leaves the path alone, so a test that rewrites several embedded outlines has to unwind the path
// itself.
class OutlineRecords : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no rewrite meets a buffer that
    // was not initialised.
    ASSERT_EQ(out_.InitFixed(), 0u);
    // This entry is the root of every expected place and makes 1 the starting depth that the depth
    // checks count from.
    path_.Push(3, "Site");
  }
  // Runs after failed tests too, so design services installed by one test do not reach the next.
  void TearDown() override { InstallDesignServices({}); }
  // Outline entries carry no signature: the factory is told their kind.
  KRVSTATUS Rewrite(uint16_t family, const std::string& record, uint32_t flags, TextRewriteCallback callback,
                    void* userData) {
    std::unique_ptr<CKRVCDRecord> made;
    if (family == TYPE_OUTLINE)
      CreateCDRecord(family, kOutlineEntryKind, record.data(), static_cast<uint16_t>(record.size()), &made);
    else
      made = MakeRecord(family, record);
    // ASSERT_TRUE cannot be used in a function that returns a value. The failure is recorded here,
    // and the conditional below keeps a null record from being dereferenced.
    EXPECT_TRUE(made);
    // Drops the bytes of an earlier call; without this, a looping test would compare the output of
    // several rewrites at once.
    out_.SetUsed(0);
    return made ? made->Rewrite(flags, &out_, &path_, callback, userData) : 0;
  }
  KRVSTATUS RewriteOutline(const std::string& record, uint32_t flags, PartRecorder* recorder) {
    return Rewrite(TYPE_COMPOSITE, record, flags, PartRecorder::Callback, recorder);
  }

  CKRVGrowBuffer out_;
  CKRVLocationPath path_;
};

TEST_F(OutlineRecords, EmbeddedOutlineOffersItsTextsAndImageLinks) {
  OutlineParts parts;
  parts.name = "Nav";
  parts.target = "_top";
  parts.root = "Home";
  parts.links[0] = UrlLink("http://c");
  parts.links[2] = UrlLink("http://top.example");
  // The recorder answers every offered text with "x" and keeps each text with its place, in the
  // order of the calls.
  PartRecorder recorder{"x", {}};
  ASSERT_EQ(RewriteOutline(EmbeddedOutline(parts), kOfferAll, &recorder), 0u);
  const std::string at = "Site\\Embedded Outline\\";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Nav", at + "Name"},
      {"_top", at + "Target Frame"},
      {"Home", at + "Root Name"},
      {"http://c", at + "Control Image\\URL"},
      {"http://top.example", at + "Top-level Image\\URL"}};
  // The loop below indexes the recorded parts by the expected count, so a mismatch has to stop the
  // test here.
  ASSERT_EQ(recorder.parts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(recorder.parts[i].text, expected[i].first);
    EXPECT_EQ(recorder.parts[i].place, expected[i].second);
  }
  // Each rewritten link is odd (27 bytes) and gains "?"; the record gains a zero byte.
  OutlineParts replaced = parts;
  replaced.name = replaced.target = replaced.root = "x";
  replaced.links[0] = replaced.links[2] = UrlLink("x");
  const std::string rewritten = EmbeddedOutline(replaced);
  // Guards the padding case: 270 fixed bytes, three one-byte texts and two links of 27 + 1 bytes
  // make 329, so Even really adds a byte. If the parts are changed to an even total, the pad is no
  // longer tested.
  ASSERT_EQ(rewritten.size() % 2, 1u);
  EXPECT_EQ(Bytes(out_), Even(rewritten));
  // Its own entry stays for the next record; the levels' entries are gone.
  EXPECT_EQ(path_.GetDepth(), 2u);
  EXPECT_EQ(path_.GetDetailKind(), 0);
}

TEST_F(OutlineRecords, EmbeddedOutlineCarriesWhatItDoesNotOffer) {
  OutlineParts flagClear;
  flagClear.clear = EMBEDDED_OUTLINE_HAS_NAME;
  flagClear.name = "Kept";
  flagClear.target = "_top";
  OutlineParts expectedClear = flagClear;
  // Only the target changes. "Kept" and its length 4 must come through in front of it, which fails
  // if a rewrite skips a text's bytes along with its flag.
  expectedClear.target = "x";

  OutlineParts noLinks;  // a zero byte where the links would begin
  noLinks.root = "Home";
  // The explicit count is needed because a string built from the literal alone would end at the
  // leading zero byte.
  noLinks.after = std::string("\0LINKS", 6);
  OutlineParts expectedNoLinks = noLinks;
  expectedNoLinks.root = "x";

  OutlineParts emptyLevels;  // every level's word 0: four entries pushed and popped, no link
  emptyLevels.name = "N";
  // Nonzero bytes stand where a first link would begin, unlike in the case above; as no level
  // claims a link, they are carried as trailing bytes.
  emptyLevels.after = "ZZ";
  OutlineParts expectedEmpty = emptyLevels;
  expectedEmpty.name = "x";

  // The record ends at byte 271, right behind the one-byte root, so there is no further byte to
  // tell whether links follow.
  OutlineParts endsAfterRoot;
  endsAfterRoot.root = "R";
  OutlineParts expectedEnd = endsAfterRoot;
  expectedEnd.root = "x";

  const struct {
    const char* name;
    OutlineParts input, expected;
    size_t offered;
  } cases[] = {{"text whose flag is clear", flagClear, expectedClear, 1},
               {"zero byte after the root", noLinks, expectedNoLinks, 1},
               {"no image levels", emptyLevels, expectedEmpty, 1},
               {"ends after the root", endsAfterRoot, expectedEnd, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartRecorder recorder{"x", {}};
    ASSERT_EQ(RewriteOutline(EmbeddedOutline(c.input), kOfferAll, &recorder), 0u);
    EXPECT_EQ(recorder.parts.size(), c.offered);
    // The inputs go in unpadded while the output is expected padded: the case without image levels
    // enters with 270 + 1 + 2 = 273 bytes and leaves with 274.
    EXPECT_EQ(Bytes(out_), Even(EmbeddedOutline(c.expected)));
    // Each rewrite leaves the outline's own entry on the path. Without unwinding, the next case
    // would start below it instead of at "Site".
    path_.Unwind();
  }
}

TEST_F(OutlineRecords, EmbeddedOutlineFindOnlyGivesTheInput) {
  OutlineParts parts;
  parts.name = "Nav";
  parts.links[1] = UrlLink("http://title");
  parts.links[3] = NamedLink("Main");
  // Padded beforehand, since a rewrite pads its output and an odd input could not come back equal.
  const std::string input = Even(EmbeddedOutline(parts));
  PartRecorder recorder{"changed", {}};
  ASSERT_EQ(RewriteOutline(input, kOfferAll | REWRITE_FIND_ONLY, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  // One name, one text from the URL link and three from the named link: find-only still offers
  // everything and only drops the replacements.
  EXPECT_EQ(recorder.parts.size(), 1u + 1u + 3u);
}

TEST_F(OutlineRecords, EmbeddedOutlineLinksNameTheirElementsWhileCollecting) {
  LinkReferenceNotes::Install();
  LinkReferenceNotes notes;
  // The collector shares the path that the rewrite walks, so a noted reference carries the place
  // reached at that moment.
  ReferenceCollector collector = CollectorFor(&notes, &path_);
  OutlineParts parts;
  parts.links[1] = NamedLink("Main");
  const std::string input = Even(EmbeddedOutline(parts));
  // Calls Rewrite directly because RewriteOutline is tied to the recorder's callback, and here the
  // user data is the collector.
  ASSERT_EQ(Rewrite(TYPE_COMPOSITE, input, kCollectFlags, CollectReferencesCallback, &collector), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_EQ(notes.lines,
            std::vector<std::string>{"1 Main srv|f.nsf@Site\\Embedded Outline\\Title Image\\Named Element"});
}

TEST_F(OutlineRecords, EmbeddedOutlineWithALinkPastItIsCopiedUnchanged) {
  OutlineParts parts;
  parts.links[0] = UrlLink("http://c");
  std::string input = EmbeddedOutline(parts);
  // With no texts the first link starts at 270, right behind the fixed part. A length of 400 there
  // would need 670 bytes, more than the record has.
  PutWord(input, 270 + 2, 400);  // the link's own length
  LogCapture log;
  PartRecorder recorder{"x", {}};
  ASSERT_EQ(RewriteOutline(input, kOfferAll, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_EQ(log.Lines().size(), 1u);
  // The outline's own entry is left on the path even when the record is only copied.
  EXPECT_EQ(path_.GetDepth(), 2u);
}

// Outline entries: the parts in stored order behind their data types.
std::string Typed(uint16_t type, const std::string& data) {
  std::string part(2, '\0');
  PutWord(part, 0, type);
  // The type word counts in the part's length: a text "x" is stored as 3 bytes, "_top" as 6.
  return part + data;
}

// One part: where its length stands, its stored bytes, what the callback is offered (kind 0:
// nothing) with the detail word, and its bytes after a replacement by "x".
struct EntryPart {
  uint16_t lengthAt;
  std::string bytes;
  int32_t kind;
  std::string place;
  std::string replaced;
};

// Gives the stored entry, or with `replaced` the one expected after a rewrite. The word at 0 is
// the fixed length, 72, and the word at 2 counts only the variable data, unlike an embedded
// outline, whose word at 2 counts the whole record.
std::string Entry(const std::vector<EntryPart>& parts, bool replaced = false) {
  std::string fixed(72, '\0');
  PutWord(fixed, 0, 72);
  fixed[60] = 'K';
  std::string body;
  for (const EntryPart& part : parts) {
    const std::string& bytes = replaced ? part.replaced : part.bytes;
    // Each part names its own length word, but its bytes go where the list puts them, so callers
    // must list the parts in stored order.
    PutWord(fixed, part.lengthAt, static_cast<uint16_t>(bytes.size()));
    body += bytes;
  }
  PutWord(fixed, 2, static_cast<uint16_t>(body.size()));
  return fixed + body;
}

std::vector<std::pair<const char*, std::vector<EntryPart>>> EntryCases() {
  const EntryPart title{OUTLINE_ENTRY_TITLE_LENGTH, Typed(TYPE_FORMULA, Formula("@T")), 1, "Title",
                        Typed(TYPE_FORMULA, "x")};
  // Uses the same length word as the formula title, so the two cannot stand in one entry and this
  // one gets its own case.
  const EntryPart textTitle{OUTLINE_ENTRY_TITLE_LENGTH, Typed(TYPE_TEXT, "Home"), 2, "Title", Typed(TYPE_TEXT, "x")};
  // Only the URL inside the link is offered. The type word and the rest of the link record stay
  // around the replacement.
  const EntryPart source{OUTLINE_ENTRY_SOURCE_LENGTH, Typed(TYPE_TEXT, UrlLink("http://s")), 2, "URL",
                         Typed(TYPE_TEXT, UrlLink("x"))};
  // Typed as text but holding no link record: it is not offered, and its replaced form equals its
  // stored one.
  const EntryPart opaqueSource{OUTLINE_ENTRY_SOURCE_LENGTH, Typed(TYPE_TEXT, "OPAQUE"), 0, "",
                               Typed(TYPE_TEXT, "OPAQUE")};
  const EntryPart image{OUTLINE_ENTRY_IMAGE_LENGTH, Typed(TYPE_TEXT, UrlLink("i.gif")), 2, "URL",
                        Typed(TYPE_TEXT, UrlLink("x"))};
  const EntryPart target{OUTLINE_ENTRY_TARGET_LENGTH, Typed(TYPE_TEXT, "_top"), 2, "Target Frame",
                         Typed(TYPE_TEXT, "x")};
  const EntryPart hide{OUTLINE_ENTRY_HIDE_LENGTH, Typed(TYPE_FORMULA, Formula("@H")), 1, "Hide Formula",
                       Typed(TYPE_FORMULA, "x")};
  // Stored under the formula type, yet its bytes are plain text and it is offered as kind 2, so
  // the type word alone does not decide the kind.
  const EntryPart alias{OUTLINE_ENTRY_ALIAS_LENGTH, Typed(TYPE_FORMULA, "home"), 2, "Alias", Typed(TYPE_FORMULA, "x")};
  // Has no type word and is not offered. Standing between alias and popup, it must still be
  // stepped over by its length.
  const EntryPart data{OUTLINE_ENTRY_DATA_LENGTH, "DATA", 0, "", "DATA"};
  const EntryPart popup{OUTLINE_ENTRY_POPUP_LENGTH, Typed(TYPE_TEXT, "Tip"), 2, "Popup Formula", Typed(TYPE_TEXT, "x")};
  return {
      {"no parts", {}},
      {"text title", {textTitle}},
      {"source that is no link", {opaqueSource}},
      {"every part", {title, source, image, target, hide, alias, data, popup}},
  };
}

TEST_F(OutlineRecords, EntryPartsAreOfferedInOrderAndLengthsFollow) {
  for (const auto& [name, parts] : EntryCases()) {
    SCOPED_TRACE(name);
    PartRecorder recorder{"x", {}};
    ASSERT_EQ(Rewrite(TYPE_OUTLINE, Entry(parts), kOfferAll, PartRecorder::Callback, &recorder), 0u);
    // Only kinds and places are compared here; the texts are covered by the byte comparisons of
    // the output.
    std::vector<std::pair<int32_t, std::string>> offered, expected;
    for (const OfferedPart& part : recorder.parts) offered.emplace_back(part.kind, part.place);
    for (const EntryPart& part : parts)
      if (part.kind) expected.emplace_back(part.kind, "Site\\Outline Entry\\" + part.place);
    EXPECT_EQ(offered, expected);
    // Entries get no pad: the text title shrinks from 6 bytes to 3 and the whole entry to an odd
    // 75.
    EXPECT_EQ(Bytes(out_), Entry(parts, true));
    // An entry removes its own path entry, unlike an embedded outline, so this loop needs no
    // unwinding.
    EXPECT_EQ(path_.GetDepth(), 1u);

    recorder = {"changed", {}};
    ASSERT_EQ(Rewrite(TYPE_OUTLINE, Entry(parts), kOfferAll | REWRITE_FIND_ONLY, PartRecorder::Callback, &recorder),
              0u);
    EXPECT_EQ(Bytes(out_), Entry(parts));
  }
}

TEST_F(OutlineRecords, EntryLinksNameTheirElementsWhileCollecting) {
  LinkReferenceNotes::Install();
  LinkReferenceNotes notes;
  ReferenceCollector collector = CollectorFor(&notes, &path_);
  // Kind, place and replaced bytes are left blank because Entry reads only the length offset and
  // the stored bytes here.
  const std::string input = Entry({{OUTLINE_ENTRY_SOURCE_LENGTH, Typed(TYPE_TEXT, NamedLink("Orders")), 0, "", ""}});
  ASSERT_EQ(Rewrite(TYPE_OUTLINE, input, kCollectFlags, CollectReferencesCallback, &collector), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_EQ(notes.lines, std::vector<std::string>{"1 Orders srv|f.nsf@Site\\Outline Entry\\Named Element"});
  EXPECT_EQ(path_.GetDepth(), 1u);
}

TEST_F(OutlineRecords, EntryWithAPartPastItIsCopiedUnchanged) {
  std::string input = Entry({{OUTLINE_ENTRY_TITLE_LENGTH, Typed(TYPE_TEXT, "Home"), 2, "Title", ""}});
  // The title really takes 6 bytes of a 78-byte entry, so a length of 300 runs past the end while
  // the other words stay right.
  PutWord(input, OUTLINE_ENTRY_TITLE_LENGTH, 300);
  LogCapture log;
  PartRecorder recorder{"x", {}};
  ASSERT_EQ(Rewrite(TYPE_OUTLINE, input, kOfferAll, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_TRUE(recorder.parts.empty());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(path_.GetDepth(), 1u);
}

// A callback that refuses the part "stop" and keeps every other.
constexpr KRVSTATUS kRefused = 4242;
KRVSTATUS RefuseStop(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                     void*) {
  // Built from pointer and length, so the comparison does not depend on a terminating zero.
  if (std::string(static_cast<const char*>(text), length) == "stop") return kRefused;
  // The callback writes the output itself, so keeping a part means appending its own bytes.
  return out->AppendBytes(text, length);
}

TEST_F(OutlineRecords, AFailingPartEndsTheRewriteWithItsEntriesGone) {
  OutlineParts outline;
  outline.links[0] = UrlLink("stop");
  outline.links[1] = UrlLink("http://never");
  EXPECT_EQ(Rewrite(TYPE_COMPOSITE, EmbeddedOutline(outline), kOfferAll, RefuseStop, nullptr), kRefused);
  EXPECT_EQ(path_.GetDepth(), 2u);  // the outline's own entry, no level's
  // Back to "Site" alone, so the depth of 1 checked below proves that the failed entry took its
  // own path entry away.
  path_.Unwind();

  const std::string entry = Entry({{OUTLINE_ENTRY_TITLE_LENGTH, Typed(TYPE_TEXT, "stop"), 2, "Title", ""}});
  EXPECT_EQ(Rewrite(TYPE_OUTLINE, entry, kOfferAll, RefuseStop, nullptr), kRefused);
  EXPECT_EQ(path_.GetDepth(), 1u);
}

}  // namespace
