// Query, text-bearing, frame, Java agent, event, blob-part, map element, target, pre-table,
// HTML formula and embedded view, group schedule and element records: each part offered in
// order under its place, every length field following the replacement, trailing bytes kept,
// find-only output equal to the input, and stored lengths past the record copied unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordRewriteSupport.h"
#include "data_dir.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/records/RecordClasses.h"
#include "rivov/types.h"

namespace {

// One stretch of a record's variable data.
struct Segment {
  // The form says where a part's length is kept: in a word of the fixed part, in a word right
  // before the bytes, nowhere or in the fixed part for a part that runs to the record's end, or
  // nowhere for a block that is just carried.
  enum Form { kLengthAt, kPrefixed, kRest, kCopied } form;
  uint16_t lengthAt;  // kLengthAt: the fixed part's length word; kRest: a 32-bit length there (0 none)
  std::string bytes;
  // The cases below use 1 for formulas, 2 for texts, 4 for scripts, 5 for object code and 6 for
  // text lists.
  int32_t kind;       // as the callback sees it; 0 not offered
  std::string place;  // the path's text when offered
};

// One description serves both sides of a test: Build makes the input and the expected output from
// it, and the segments with a nonzero kind are the offers to expect, in their order. The segments
// must therefore be listed as they are stored.
struct Case {
  const char* name;
  uint16_t family;
  uint16_t signature;
  // The size of the zero-filled part that the signature, the length words and `words` are written
  // into; the variable data starts right behind it.
  size_t fixedLength;
  std::vector<std::pair<uint16_t, uint16_t>> words;  // other words of the fixed part
  std::vector<Segment> segments;
  std::string trailing;  // bytes after the last part
};

// With kind 0 and an empty place the part is carried without being offered, but its length word is
// still filled in.
Segment At(uint16_t lengthAt, std::string bytes, int32_t kind, std::string place) {
  return {Segment::kLengthAt, lengthAt, std::move(bytes), kind, std::move(place)};
}
Segment Prefixed(std::string bytes, int32_t kind, std::string place) {
  return {Segment::kPrefixed, 0, std::move(bytes), kind, std::move(place)};
}
// A part of this form takes all the remaining bytes, so a case that uses it has no trailing bytes.
Segment Rest(uint16_t lengthAt, std::string bytes, int32_t kind, std::string place) {
  return {Segment::kRest, lengthAt, std::move(bytes), kind, std::move(place)};
}
Segment Copied(std::string bytes) { return {Segment::kCopied, 0, std::move(bytes), 0, ""}; }

// The record with each offered segment's bytes replaced by `replacement` (none: as stored).
std::string Build(const Case& c, const std::string* replacement = nullptr) {
  std::string fixed(c.fixedLength, '\0');
  PutWord(fixed, 0, c.signature);
  // These words select variants of a record, such as which parts are offered or under which place;
  // any offset not listed stays zero.
  for (const auto& [offset, value] : c.words) PutWord(fixed, offset, value);
  std::string body;
  for (const Segment& s : c.segments) {
    // A part of kind 0 keeps its stored bytes even when a replacement is given, so an expected
    // record shows both what changes and what must not.
    const std::string& bytes = replacement && s.kind ? *replacement : s.bytes;
    const auto length = static_cast<uint16_t>(bytes.size());
    // The length word goes directly in front of the bytes: "@Caption" is stored as the word 8 and
    // eight bytes, and its replacement "x" as the word 1 and one byte.
    if (s.form == Segment::kPrefixed) {
      std::string word(2, '\0');
      PutWord(word, 0, length);
      body += word;
    } else if (s.form != Segment::kCopied && s.lengthAt) {
      // For a 32-bit length this writes the low word only; the high word stays zero, which is
      // right for these short parts.
      PutWord(fixed, s.lengthAt, length);
    }
    body += bytes;
  }
  std::string record = fixed + body + c.trailing;
  // Counts the trailing bytes but no pad, so an odd result is expected as it is: the folder record
  // with "x" is 10 + 1 + 2 = 13 bytes.
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

// Lays out a count word, one length word per entry and then all the texts together: "Memo" and
// "Reply" give the words 2, 4 and 5 and nine bytes of text, 15 bytes in all.
std::string TextList(const std::vector<std::string>& entries) {
  std::string list(2 + 2 * entries.size(), '\0');
  PutWord(list, 0, static_cast<uint16_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    PutWord(list, 2 + 2 * i, static_cast<uint16_t>(entries[i].size()));
  }
  for (const std::string& entry : entries) list += entry;
  return list;
}

std::vector<Case> Cases() {
  const std::string q = "Body\\Query\\";
  std::vector<Case> cases;
  Case terms{"text term", TYPE_QUERY, 0xFF82, 48, {}, {}, "TR"};
  for (uint16_t i = 0; i < 10; ++i) {
    // The ten length words are four bytes apart, from 8 to 44, inside the 48-byte fixed part. Term
    // 3 is empty but keeps kind 2: an empty term is still offered, and its length goes from 0 to
    // that of the replacement.
    terms.segments.push_back(At(static_cast<uint16_t>(8 + 4 * i), i == 3 ? "" : "term" + std::to_string(i), 2,
                                q + "Words and Phrases"));
  }
  cases.push_back(terms);
  // The same record type as above; the value 0x20 in the word at 4 turns the offers off, and both
  // terms are carried.
  cases.push_back({"copied text term", TYPE_QUERY, 0xFF82, 48, {{4, 0x20}},
                   {At(8, "kept", 0, ""), At(12, "also", 0, "")}, "TR"});
  cases.push_back({"by field", TYPE_QUERY, 0xFF83, 48, {},
                   {At(44, "Status", 2, q + "By Field\\Field Name"), At(46, "Open", 2, q + "By Field\\Value")}, "TR"});
  // With 0x03 in the word at 4 only the value is offered; the field name before it is carried, so
  // the value's position still depends on the name's length.
  cases.push_back({"by author", TYPE_QUERY, 0xFF85, 48, {{4, 0x03}},
                   {At(44, "$Authors", 0, ""), At(46, "Ann", 2, q + "By Author\\Value")}, "TR"});
  cases.push_back({"copied field", TYPE_QUERY, 0xFF83, 48, {{4, 0x01}}, {At(44, "A", 0, ""), At(46, "B", 0, "")}, ""});
  cases.push_back({"by folder", TYPE_QUERY, 0xFF88, 10, {}, {At(8, "Archive", 2, q + "In Folder\\Name")}, "TR"});
  cases.push_back({"by form", TYPE_QUERY, 0xFF87, 12, {}, {At(10, "Memo", 2, q + "By Form\\Form Name")}, "TR"});
  // The whole list is offered as one part and replaced as one. No length is stored for it, so its
  // extent follows from the record's length.
  cases.push_back({"uses form", TYPE_QUERY, 0xFF89, 8, {},
                   {Rest(0, TextList({"Memo", "Reply"}), 6, q + "By Form Used\\Form Name")}, ""});
  cases.push_back({"caption", TYPE_COMPOSITE, 0xFF76, 28, {}, {At(4, "Figure 1", 2, "Body\\Caption")}, "TR"});
  cases.push_back({"alternate text", TYPE_COMPOSITE, 0xFFCA, 12, {},
                   {At(4, "A logo", 2, "Body\\Alternate Text\\Text")}, "TR"});
  // Six length words in a row, from 4 to 14, with each text named after its own place so that a
  // swapped pair shows up.
  Case idName{"identity", TYPE_COMPOSITE, 0xFF7A, 26, {}, {}, "TR"};
  const char* idWords[] = {"ID", "Class", "Style", "Title", "Other", "Name"};
  for (uint16_t i = 0; i < 6; ++i) {
    idName.segments.push_back(At(static_cast<uint16_t>(4 + 2 * i), std::string("v") + idWords[i], 2,
                                 std::string("Body\\IDName\\") + idWords[i]));
  }
  cases.push_back(idName);
  // The place is the bare "Body": this record adds no entry of its own to the path.
  cases.push_back({"object code", TYPE_COMPOSITE, 0xFFB1, 12, {}, {Rest(4, "OBJECTCODE", 5, "Body")}, ""});
  // With 0x7000 in the word at 8 the caption data follows the target: a formula, blocks of 6 and
  // 16 bytes without lengths, and a font name. The two blocks have to be stepped over by their
  // fixed sizes to reach the font name.
  cases.push_back({"frame", TYPE_COMPOSITE, 0xFFF1, 36, {{8, 0x7000}},
                   {At(22, "Left", 2, "Body\\Frame\\Name"), At(26, "_top", 2, "Body\\Frame\\Target frame"),
                    Prefixed("@Caption", 1, "Body\\Frame\\Caption Formula"), Copied("SSSSSS"),
                    Copied("FFFFFFFFFFFFFFFF"), Prefixed("Arial", 2, "Body\\Frame\\Caption Font Name")},
                   "TR"});
  // The same flags with nothing behind the target are accepted: the record ends cleanly, so the
  // frame is rewritten and not treated as damaged.
  cases.push_back({"frame ending after its target", TYPE_COMPOSITE, 0xFFF1, 36, {{8, 0x7000}},
                   {At(22, "Left", 2, "Body\\Frame\\Name"), At(26, "_top", 2, "Body\\Frame\\Target frame")}, ""});
  // The bit 0x8000 announces no caption data, so the two texts are all there is to offer.
  cases.push_back({"frame without captions", TYPE_COMPOSITE, 0xFFF1, 36, {{8, 0x8000}},
                   {At(22, "Left", 2, "Body\\Frame\\Name"), At(26, "_top", 2, "Body\\Frame\\Target frame")}, ""});
  const std::string java = "Body\\Java Agent\\";
  // Three separate length words share the place "Code Path", so only the order of the offers tells
  // these parts apart.
  cases.push_back({"java agent", TYPE_ACTION, 0xFF93, 18, {},
                   {At(4, "Main", 2, java + "Class Name"), At(6, "/code", 2, java + "Code Path"),
                    At(8, "a.jar", 2, java + "Code Path"), At(10, "lib", 2, java + "Code Path")},
                   "TR"});
  // The word at 8 picks the event's name in the place, and the word at 10 the kind of action: 13
  // and 1 give a formula under onLoad(). The signature behind it is carried.
  cases.push_back({"formula event", TYPE_COMPOSITE, 0xFF66, 32, {{8, 13}, {10, 1}},
                   {At(12, "@Load", 1, "Body\\onLoad()\\Formula"), At(16, "SIG", 0, "")}, "TR"});
  // Here 1 and 3 give a script under onClick(), offered as kind 4, and the signature is empty.
  cases.push_back({"script event", TYPE_COMPOSITE, 0xFFF9, 32, {{8, 1}, {10, 3}},
                   {At(12, "Sub Click", 4, "Body\\onClick()\\Script"), At(16, "", 0, "")}, "TR"});
  cases.push_back({"opaque event", TYPE_COMPOSITE, 0xFF66, 32, {{8, 0}, {10, 2}},
                   {At(12, "OPAQUE", 0, ""), At(16, "SIG", 0, "")}, "TR"});
  // Values outside those handled must not fail the rewrite: the action is carried like the opaque
  // one above.
  cases.push_back({"event of unknown action", TYPE_COMPOSITE, 0xFF66, 32, {{8, 30}, {10, 9}},
                   {At(12, "UNKNOWN", 0, ""), At(16, "SIG", 0, "")}, "TR"});
  cases.push_back({"blob part elsewhere", TYPE_COMPOSITE, 0xFF65, 18, {}, {At(6, "var x;", 0, "")}, "TR"});
  cases.push_back({"map element", TYPE_COMPOSITE, 0xFFF4, 34, {}, {At(8, "Map1", 2, "Body\\Map Element\\Name")},
                   "TR"});
  cases.push_back({"double-click target", TYPE_COMPOSITE, 0xFF75, 12, {},
                   {At(4, "_blank", 2, "Body\\Target DoubleClick\\Text")}, "TR"});
  cases.push_back({"formula target", TYPE_COMPOSITE, 0xFFF2, 12, {{6, 1}},
                   {At(4, "@Frame", 1, "Body\\Target\\Formula")}, "TR"});
  cases.push_back({"pre-table", TYPE_COMPOSITE, 0xFFFB, 44, {},
                   {At(38, "Prices", 2, "Body\\Pre Table begin\\Name"),
                    At(40, "IMG", 2, "Body\\Pre Table begin\\Image Packet"),
                    At(42, "Rows", 2, "Body\\Pre Table begin\\Row Label")},
                   "TR"});
  // The word at 4 selects the place: 1 gives the attributes, and 0, as in the next case, the
  // alternate text. Neither stores a length, so the formula takes the rest of the record.
  cases.push_back({"HTML formula", TYPE_COMPOSITE, 0xFFCE, 12, {{4, 1}},
                   {Rest(0, "@Attr", 1, "Body\\HTML Formula\\HTML Attributes")}, ""});
  cases.push_back({"alternate HTML formula", TYPE_COMPOSITE, 0xFFCE, 12, {},
                   {Rest(0, "@Alt", 1, "Body\\HTML Formula\\HTML Alternate Text")}, ""});
  const std::string schedule = "Body\\Embedded Group Schedule\\";
  cases.push_back({"embedded view", TYPE_COMPOSITE, 0xFFED, 32, {},
                   {At(12, "@Restrict", 1, "Body\\Embedded View\\Restrict formula")}, "TR"});
  // Four length words from 8 to 14; the first part is offered as a text, the other three as
  // formulas.
  cases.push_back({"embedded group schedule", TYPE_COMPOSITE, 0xFFFD, 116, {},
                   {At(8, "_top", 2, schedule + "Target Frame"), At(10, "@Start", 1, schedule + "Start Time Formula"),
                    At(12, "@Hours", 1, schedule + "Duration Formula"),
                    At(14, "@Who", 1, schedule + "Requested Formula")},
                   "TR"});
  cases.push_back({"embedded element information", TYPE_COMPOSITE, 0xFF64, 30, {},
                   {At(4, "Navigation", 2, "Body\\Embedded Element\\Name")}, "TR"});
  return cases;
}

Case CaseNamed(const std::string& name) {
  for (const Case& c : Cases())
    if (c.name == name) return c;
  // Records the failure and returns an empty case, so the calling test is marked as failed but
  // runs on.
  ADD_FAILURE() << "no case " << name;
  return {};
}

// Formulas, texts, scripts, object code and text lists.
constexpr uint32_t kOfferAll = 0x0863;

class PlacedRecords : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }

  // Rewrites under a path that holds the element's "Body" entry.
  KRVSTATUS Rewrite(const Case& c, const std::string& input, uint32_t flags, PartRecorder* recorder) {
    auto record = MakeRecord(c.family, input);
    // A null record is recorded as a failure here, and the conditional at the end avoids calling
    // through it.
    EXPECT_TRUE(record);
    // A fresh path for each call, so entries that a record leaves behind cannot change the places
    // of the next case.
    CKRVLocationPath path;
    path.Push(7, "Body");
    // The buffer is shared by all the cases of a test, so the bytes of the call before have to be
    // dropped first.
    out_.SetUsed(0);
    return record ? record->Rewrite(flags, &out_, &path, PartRecorder::Callback, recorder) : 0;
  }
  CKRVGrowBuffer out_;
};

TEST_F(PlacedRecords, PartsAreOfferedInOrderUnderTheirPlacesAndLengthsFollow) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // One replacement is a single byte and the other 25, longer than any stored part, so the
    // lengths have to shrink as well as grow.
    for (const std::string replacement : {"x", "a much longer replacement"}) {
      PartRecorder recorder{replacement, {}};
      ASSERT_EQ(Rewrite(c, Build(c), kOfferAll, &recorder), 0u);
      std::vector<const Segment*> offered;
      for (const Segment& s : c.segments)
        if (s.kind) offered.push_back(&s);
      // Must stop on a mismatch, as the loop below indexes both lists by the same count.
      ASSERT_EQ(recorder.parts.size(), offered.size());
      for (size_t i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(recorder.parts[i].text, offered[i]->bytes);
        EXPECT_EQ(recorder.parts[i].kind, offered[i]->kind);
        EXPECT_EQ(recorder.parts[i].place, offered[i]->place);
      }
      EXPECT_EQ(Bytes(out_), Build(c, &replacement));
    }
  }
}

TEST_F(PlacedRecords, FindOnlyGivesTheInput) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string input = Build(c);
    PartRecorder recorder{"changed", {}};
    ASSERT_EQ(Rewrite(c, input, kOfferAll | REWRITE_FIND_ONLY, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
    size_t offered = 0;
    // Find-only still has to offer the same number of parts as a real rewrite; only the
    // replacements are dropped.
    for (const Segment& s : c.segments) offered += s.kind ? 1 : 0;
    EXPECT_EQ(recorder.parts.size(), offered);
  }
}

TEST_F(PlacedRecords, LengthsPastTheRecordAreCopiedUnchanged) {
  for (const Case& c : Cases()) {
    const Segment& first = c.segments.front();
    // Skips cases whose first part has no length word in the fixed part, such as the HTML
    // formulas, since there is nothing to damage at a known offset.
    if (first.form == Segment::kPrefixed || first.lengthAt == 0) continue;
    SCOPED_TRACE(c.name);
    std::string input = Build(c);
    // 500 is more than the longest of these records, the group schedule with 138 bytes, so it is
    // past the end in every case.
    PutWord(input, first.lengthAt, 500);
    LogCapture log;
    PartRecorder recorder{"changed", {}};
    ASSERT_EQ(Rewrite(c, input, kOfferAll, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
    // The bad length has to be found before the first offer; otherwise a caller would see text
    // from a record that is then left unchanged.
    EXPECT_TRUE(recorder.parts.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST_F(PlacedRecords, RecordsShortOfTheirFixedPartAreCopiedUnchanged) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Cuts two bytes off the fixed part, and all the variable data with it.
    std::string input = Build(c).substr(0, c.fixedLength - 2);
    // The length word is brought in line with the cut, so the short fixed part is the only damage
    // the rewrite can find.
    PutWord(input, 2, static_cast<uint16_t>(input.size()));
    LogCapture log;
    PartRecorder recorder{"changed", {}};
    ASSERT_EQ(Rewrite(c, input, kOfferAll, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
    EXPECT_TRUE(recorder.parts.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST_F(PlacedRecords, EventSignaturePastTheRecordIsCopiedUnchanged) {
  const Case event = CaseNamed("formula event");
  std::string input = Build(event);
  // Damages the second length while the first stays right. The formula in front of it fits, yet
  // the output must be the whole input, with no replaced formula left in it.
  PutWord(input, 16, 500);
  LogCapture log;
  PartRecorder recorder{"changed", {}};
  ASSERT_EQ(Rewrite(event, input, kOfferAll, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PlacedRecords, CaptionBlocksPastTheRecordAreCopiedUnchanged) {
  Case frame = CaseNamed("frame");
  // The trailing "TR" now stands where the font name's length would be read. As a word, those two
  // letters give more than 20000 in either byte order, far past the end.
  frame.segments.pop_back();  // the font name's flag stays set: its length word is missing
  const std::string input = Build(frame);
  LogCapture log;
  PartRecorder recorder{"changed", {}};
  ASSERT_EQ(Rewrite(frame, input, kOfferAll, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// Table labels: the label is rewritten inside its 128-byte field.
std::string TableLabel(const std::string& label, uint16_t flags, const std::string& trailing = "") {
  std::string record(140, '\0');
  PutWord(record, 0, 0xFFE3);
  // As many bytes are replaced as are put in, so the record stays 140 bytes long and the label
  // lies within offsets 4 to 131.
  record.replace(4, label.size(), label);
  // Leftover bytes behind the label's terminating zero, at 14 to 18 for "Quarterly". They show
  // whether the whole field is offered and kept, or just the text up to the zero.
  record.replace(4 + label.size() + 1, 5, "STALE");
  PutWord(record, 138, flags);
  record += trailing;
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

TEST_F(PlacedRecords, TableLabelIsRewrittenInsideItsField) {
  // Rewrite takes only the family from this case; the input comes from TableLabel, since the label
  // has no length word that Build could fill in.
  const Case label{"table label", TYPE_COMPOSITE, 0xFFE3, 140, {}, {}, ""};
  const struct {
    const char* name;
    uint16_t flags;
    std::string trailing;
    const char* place;
  } cases[] = {{"tab", 0, "", "Body\\Table\\Tab Label"},
               {"row with trailing bytes", 1, "TR", "Body\\Table\\Row Label"}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const std::string input = TableLabel("Quarterly", t.flags, t.trailing);
    PartRecorder recorder{"Q1", {}};
    ASSERT_EQ(Rewrite(label, input, kOfferAll, &recorder), 0u);
    ASSERT_EQ(recorder.parts.size(), 1u);
    // All 128 bytes of the field are offered, with the zero and the leftover bytes, so a callback
    // has to find the label's end itself.
    EXPECT_EQ(recorder.parts[0].text, input.substr(4, 128));
    EXPECT_EQ(recorder.parts[0].place, t.place);
    std::string expected = input;
    // Only as many bytes as the replacement has are overwritten, so the field then starts with
    // "Q1arterly".
    expected.replace(4, 2, "Q1");  // the rest of the old label stays, the length too
    EXPECT_EQ(Bytes(out_), expected);

    recorder = {"changed", {}};
    ASSERT_EQ(Rewrite(label, input, kOfferAll | REWRITE_FIND_ONLY, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
  }
}

TEST_F(PlacedRecords, TableLabelLongerThanItsFieldIsRefused) {
  const Case label{"table label", TYPE_COMPOSITE, 0xFFE3, 140, {}, {}, ""};
  const std::string input = TableLabel("Quarterly", 0);
  // One byte more than the 128-byte field holds, the smallest length that must be refused.
  PartRecorder recorder{std::string(129, 'L'), {}};
  EXPECT_EQ(Rewrite(label, input, kOfferAll, &recorder), MSG_TABLE_LABEL_TOO_LONG);
  // Even with the error status, the buffer holds the complete input record.
  EXPECT_EQ(Bytes(out_), input);
}

TEST_F(PlacedRecords, TableLabelShortOfItsFieldIsCopiedUnchanged) {
  const Case label{"table label", TYPE_COMPOSITE, 0xFFE3, 140, {}, {}, ""};
  // Ends inside the label field, which runs to offset 131, while the length word still says 140.
  const std::string input = TableLabel("Quarterly", 0).substr(0, 100);
  LogCapture log;
  PartRecorder recorder{"Q1", {}};
  ASSERT_EQ(Rewrite(label, input, kOfferAll, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_TRUE(recorder.parts.empty());
}

}  // namespace
