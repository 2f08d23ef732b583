// Simple actions: the parts each offers under its entry, lengths after replacements,
// find-only output, the mail formula bits, modify-by-form entries, the Java source offer and
// the references they name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RecordRewriteSupport.h"
#include "core/design/DesignElementKind.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/rewrite/DesignServices.h"
#include "richtext/rewrite/LanguageServices.h"

namespace {

constexpr uint16_t kActionFamily = 16;

// A simple action: signature, length, flag word (when `flagged`), `fixedLength` bytes of
// fixed part with each part's length at its offset, then `between` and the parts.
struct Layout {
  uint16_t signature;
  // Counted from the start of the record, so the signature, length and flag words lie inside it.
  size_t fixedLength;
  // Offsets from the start of the record, in the order of the parts. SimpleAction indexes this
  // without a check, so it needs at least one entry per part.
  std::vector<size_t> lengthAt;
  // Off for kJava, which keeps its class name's length at offset 4, where the other layouts have
  // the flags.
  bool flagged = true;
};

// Builds the expected output as well as the input, so a test states only the new parts and gets
// matching lengths. For kSendMail with "to", "cc", "bcc", "subject" and "body" the record is 18 +
// 2 + 2 + 3 + 7 + 4 = 36 bytes.
std::string SimpleAction(const Layout& layout, const std::vector<std::string>& parts, uint32_t flags = 0,
                         const std::string& between = "", const std::string& tail = "") {
  std::string bytes(layout.fixedLength, '\0');
  PutWord(bytes, 0, layout.signature);
  if (layout.flagged) {
    // Low word first: flags of 0x48 put 0x48 at offset 4 and 0 at offset 6.
    PutWord(bytes, 4, static_cast<uint16_t>(flags));
    PutWord(bytes, 6, static_cast<uint16_t>(flags >> 16));
  }
  bytes += between;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The fixed part stays at the front while parts are appended, so these offsets hold throughout
    // the loop.
    PutWord(bytes, layout.lengthAt[i], static_cast<uint16_t>(parts[i].size()));
    bytes += parts[i];
  }
  bytes += tail;
  // Written last because the record's length covers the bytes between, the parts and the tail.
  PutWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  return bytes;
}

const Layout kSendMail{0xFF86, 18, {8, 10, 12, 14, 16}};
// The word at offset 14 is not a part length and stays zero.
const Layout kNewsLetter{0xFF8F, 26, {12, 16, 18, 20, 22, 24}};
// Only the form name's length is listed; the word at offset 8 is the entry count, which ByForm
// fills in.
const Layout kByForm{0xFF89, 12, {10}};
const Layout kJava{0xFF94, 18, {4}, false};

struct Case {
  const char* name;
  Layout layout;
  // Its size also decides how many parts PartsFor makes, so it must match the number of offsets in
  // `layout`.
  std::vector<std::string> places;  // one per part, under "Simple Action\"
};

std::vector<Case> Cases() {
  return {
      {"send mail", kSendMail,
       {"Send Mail\\To:", "Send Mail\\CC:", "Send Mail\\BCC:", "Send Mail\\Subject", "Send Mail\\Message Body"}},
      {"copy to database", {0xFF87, 12, {8, 10}}, {"Copy to Database\\Server", "Copy to Database\\File name"}},
      {"move to folder", {0xFF8C, 12, {8}}, {"Move to Folder\\Name"}},
      {"copy to folder", {0xFF8D, 12, {8}}, {"Copy to Folder\\Name"}},
      {"remove from folder", {0xFF8E, 12, {8}}, {"Remove from folder\\Name"}},
      {"modify by form", kByForm, {"Modify field by form\\Form Name"}},
      {"modify field", {0xFF82, 12, {8, 10}}, {"Modify Field\\Field Name", "Modify Field\\Value"}},
      {"reply", {0xFF83, 10, {8}}, {"Reply to\\Message Body"}},
      {"newsletter", kNewsLetter,
       {"Newsletter\\Name", "Newsletter\\To:", "Newsletter\\CC:", "Newsletter\\BCC:", "Newsletter\\Subject",
        "Newsletter\\Message Body"}},
      {"run agent", {0xFF90, 12, {8}}, {"Agent\\Agent Name"}},
      {"java", kJava, {"Agent\\Class Name"}},
  };
}

// Numbers the texts ("part0", "part1") so that parts offered in the wrong order or under the wrong
// place are noticed.
std::vector<std::string> PartsFor(const Case& c, const std::string& text) {
  std::vector<std::string> parts;
  for (size_t i = 0; i < c.places.size(); ++i) parts.push_back(text + std::to_string(i));
  return parts;
}

class SimpleActions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }
  // The installed services outlive the fixture object, so they are reset here to keep one test's
  // value rewriter out of the next.
  void TearDown() override { InstallDesignServices({}); }
  CKRVGrowBuffer out_;
};

// Runs each action three times: replacing, again on the same path, and find-only without a path.
TEST_F(SimpleActions, EachOffersItsPartsUnderItsEntry) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string input = SimpleAction(c.layout, PartsFor(c, "part"), 0, "", "kept");
    auto record = MakeRecord(kActionFamily, input);
    CKRVLocationPath path;
    // An enclosing entry, to show that the action adds its places below what is already there.
    path.Push(7, "Run");
    // "R" is shorter than every part, so all lengths must shrink: send mail goes from 18 + 25 + 4
    // = 47 bytes to 18 + 5 + 4 = 27.
    PartRecorder recorder{"R", {}};
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(REWRITE_OFFER_TEXT, &out_, &path, PartRecorder::Callback, &recorder), 0u);
    ASSERT_EQ(recorder.parts.size(), c.places.size());
    for (size_t i = 0; i < c.places.size(); ++i) {
      EXPECT_EQ(recorder.parts[i].kind, TEXT_PART_TEXT);
      EXPECT_EQ(recorder.parts[i].text, "part" + std::to_string(i));
      EXPECT_EQ(recorder.parts[i].place, "Run\\Simple Action\\" + c.places[i]);
    }
    EXPECT_EQ(Bytes(out_), SimpleAction(c.layout, std::vector<std::string>(c.places.size(), "R"), 0, "", "kept"));
    // The action's own entry is gone; the list's entry stays, transient, and one only.
    ASSERT_EQ(record->Rewrite(REWRITE_OFFER_TEXT, &out_, &path, PartRecorder::Callback, &recorder), 0u);
    // "Run" and one "Simple Action" entry. Had the second pass pushed another instead of reusing
    // the first, the depth would be 3.
    ASSERT_EQ(path.GetDepth(), 2u);
    EXPECT_EQ(path.GetEntry(1).code, 72);

    // The second pass appended to the first one's output, so both the buffer and the recorder
    // start afresh for the find-only check.
    out_.SetUsed(0);
    recorder.parts.clear();
    ASSERT_EQ(record->Rewrite(REWRITE_OFFER_TEXT | REWRITE_FIND_ONLY, &out_, nullptr, PartRecorder::Callback,
                              &recorder),
              0u);
    EXPECT_EQ(Bytes(out_), input);
    EXPECT_EQ(recorder.parts.size(), c.places.size());
  }
}

// Formulas not offered whole go to the formula rewriter, which notes what it was given.
std::vector<std::string> g_walked;
// Gives the formula back unchanged, so the finished record can be compared with the input.
KRVSTATUS Walker(const void* formula, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                 TextRewriteCallback, void*) {
  g_walked.emplace_back(static_cast<const char*>(formula), length);
  return out->AppendBytes(formula, length);
}

// With both bits set, "to" and "subject" reach Walker and the other parts reach the callback. The
// bits are tested together, so this does not show which bit governs which part.
TEST_F(SimpleActions, MailFlagBitsMakeAddressesFormulas) {
  LanguageServices language;
  language.rewriteFormula = Walker;
  InstallLanguageServices(language);
  for (const Layout& layout : {kSendMail, kNewsLetter}) {
    const bool newsletter = layout.signature == kNewsLetter.signature;
    std::vector<std::string> parts = {"to", "cc", "bcc", "subject", "body"};
    // A newsletter has six parts, with the view's name in front; the five mail parts follow in the
    // same order as in send mail.
    if (newsletter) parts.insert(parts.begin(), "view");
    g_walked.clear();
    // Only text is offered in the Rewrite below. With REWRITE_OFFER_FORMULA-style offering left
    // out, the two formulas go to Walker instead of the recorder.
    const std::string input = SimpleAction(layout, parts, 0x40 | 0x08);
    auto record = MakeRecord(kActionFamily, input);
    PartRecorder recorder;
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(REWRITE_OFFER_TEXT, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    std::vector<std::string> offered;
    for (const OfferedPart& part : recorder.parts) offered.push_back(part.text);
    std::vector<std::string> texts = {"cc", "bcc", "body"};
    if (newsletter) texts.insert(texts.begin(), "view");
    EXPECT_EQ(offered, texts);
    EXPECT_EQ(g_walked, (std::vector<std::string>{"to", "subject"}));
    EXPECT_EQ(Bytes(out_), input);
  }
  // The fixture resets only the design services, so the test takes Walker out itself.
  InstallLanguageServices({});
}

// An entry of a modify-by-form action: 12 bytes, name, value, trailing bytes.
std::string FieldEntry(const std::string& name, const std::string& value, const std::string& trailing = "") {
  std::string entry(12, '\0');
  PutWord(entry, 0, static_cast<uint16_t>(12 + name.size() + value.size() + trailing.size()));
  // A nonzero word that no length depends on; the rewrite has to carry it over.
  PutWord(entry, 2, 0x1234);
  PutWord(entry, 4, static_cast<uint16_t>(name.size()));
  PutWord(entry, 6, static_cast<uint16_t>(value.size()));
  return entry + name + value + trailing;
}

std::string ByForm(const std::vector<std::string>& entries, const std::string& form) {
  std::string between;
  for (const std::string& entry : entries) between += entry;
  // The entries go between the fixed part and the form name, which is the action's only listed
  // part.
  std::string bytes = SimpleAction(kByForm, {form}, 0, between);
  // SimpleAction knows nothing of entries and left this word zero. Setting it afterwards changes
  // no size, so the record's length stays right.
  PutWord(bytes, 8, static_cast<uint16_t>(entries.size()));
  return bytes;
}

KRVSTATUS MarkValue(const void* bytes, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath* path,
                    TextRewriteCallback, void*) {
  // A rewrite may run without a path, and then there is no place to check.
  if (path) {
    char place[LOCATION_TEXT_BUFFER];
    path->Format(place);
    EXPECT_STREQ(place, "Simple Action\\Modify field by form\\Value");
  }
  // Answers the same five bytes whatever the value was, which makes the replaced stretch easy to
  // find in the output.
  return out->AppendBytes("VALUE", 5);
}

TEST_F(SimpleActions, ModifyByFormRewritesItsFieldEntries) {
  DesignServices services;
  services.rewriteValue = MarkValue;
  InstallDesignServices(services);
  // The literal is split because "\x05abc" would be read as one long hex escape. The length is
  // given because the first byte is NUL.
  const std::string text("\x00\x05" "abc", 5);
  const std::string input = ByForm({FieldEntry("Status", text, "tt"), FieldEntry("Short", "\x01")}, "Order");
  auto record = MakeRecord(kActionFamily, input);
  CKRVLocationPath path;
  PartRecorder recorder{"Nm", {}};
  ASSERT_EQ(record->Rewrite(REWRITE_OFFER_TEXT, &out_, &path, PartRecorder::Callback, &recorder), 0u);
  // Two field names and then the form name. The values go to MarkValue and never reach this
  // callback.
  ASSERT_EQ(recorder.parts.size(), 3u);
  EXPECT_EQ(recorder.parts[0].place, "Simple Action\\Modify field by form\\Field Name");
  EXPECT_EQ(recorder.parts[2].place, "Simple Action\\Modify field by form\\Form Name");
  // The value keeps its first two bytes and gets "VALUE" for "abc", growing from 5 to 7 bytes,
  // while the name shrinks from 6 to 2. The entry is then 12 + 2 + 7 + 2 = 23 bytes. The one-byte
  // value of the second entry comes back as it was.
  std::string first = FieldEntry("Nm", std::string("\x00\x05", 2) + "VALUE", "tt");
  PutWord(first, 2, 0x1234);
  EXPECT_EQ(Bytes(out_), ByForm({first, FieldEntry("Nm", "\x01")}, "Nm"));

  // Without the design library even a find cannot read the value: the status names it.
  InstallDesignServices({});
  out_.SetUsed(0);
  EXPECT_EQ(record->Rewrite(REWRITE_FIND_ONLY | REWRITE_OFFER_TEXT, &out_, nullptr, PartRecorder::Callback, &recorder),
            MSG_NO_VALUE_REWRITER);
}

TEST_F(SimpleActions, FieldEntryPastTheRecordIsCopied) {
  std::string input = ByForm({FieldEntry("Status", "ab")}, "Order");
  // The first entry starts at 12 and has its value length at offset 6. A length of 400 runs far
  // past the record, which is 12 + 20 + 5 = 37 bytes.
  PutWord(input, 12 + 6, 400);
  LogCapture log;
  auto record = MakeRecord(kActionFamily, input);
  CKRVLocationPath path;
  PartRecorder recorder{"X", {}};
  ASSERT_EQ(record->Rewrite(REWRITE_OFFER_TEXT, &out_, &path, PartRecorder::Callback, &recorder), 0u);
  // The form name is intact, yet it is not replaced by "X" either: one bad entry makes the whole
  // record a plain copy.
  EXPECT_EQ(Bytes(out_), input);
  // The entries below "Simple Action" must be taken off the path on this early way out too.
  EXPECT_EQ(path.GetDepth(), 1u);
}

// Used in place of PartRecorder because it always appends something, which the record must then
// discard.
struct JavaOffers {
  std::vector<OfferedPart> parts;
  static KRVSTATUS Callback(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                            CKRVLocationPath* path, void* userData) {
    static_cast<JavaOffers*>(userData)->parts.push_back(DescribePart(kind, text, length, flags, path));
    return out->AppendBytes("appended", 8);
  }
};

TEST_F(SimpleActions, JavaSourceIsOfferedEmptyAndDropped) {
  const std::string input = SimpleAction(kJava, {"pkg.Main"}, 0, "", "libs");
  auto record = MakeRecord(kActionFamily, input);
  CKRVLocationPath path;
  JavaOffers offers;
  ASSERT_EQ(record->Rewrite(REWRITE_OFFER_JAVA, &out_, &path, JavaOffers::Callback, &offers), 0u);
  ASSERT_EQ(offers.parts.size(), 1u);
  EXPECT_EQ(offers.parts[0].kind, TEXT_PART_JAVA_CODE);
  EXPECT_EQ(offers.parts[0].text, "");
  // The caller did not ask for find-only; the record adds that flag to this offer itself.
  EXPECT_EQ(offers.parts[0].flags, REWRITE_OFFER_JAVA | REWRITE_FIND_ONLY);
  EXPECT_EQ(offers.parts[0].place, "Simple Action\\Agent\\Source");
  // None of the callback's "appended" is left, and the class name and "libs" are untouched.
  EXPECT_EQ(Bytes(out_), input);
}

TEST_F(SimpleActions, NamedElementsAreCollected) {
  ReferenceNotes::Install();
  ReferenceNotes notes;
  // Four of the five name a design element; send mail names none. The folder name is stored as 9
  // bytes, "Archive", NUL and "z", and is expected to end at the NUL.
  const std::string inputs[] = {
      ByForm({FieldEntry("A", "1"), FieldEntry("B", "22"), FieldEntry("C", "")}, "Order"),
      SimpleAction({0xFF8D, 12, {8}}, {std::string("Archive\0z", 9)}),
      SimpleAction(kNewsLetter, {"News", "to", "", "", "", ""}),
      SimpleAction({0xFF90, 12, {8}}, {"Nightly"}),
      SimpleAction(kSendMail, {"to", "", "", "", ""}),
  };
  // Shared by all five records, so an entry left behind by one would show in the next one's place.
  CKRVLocationPath path;
  for (const std::string& input : inputs)
    EXPECT_EQ(MakeRecord(kActionFamily, input)->CollectReferences(0, &path, notes.AsList()), 0u);
  // Each string is the name, "@" and the place, in the order of the inputs.
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {DESIGN_KIND_FORM, "Order@Simple Action\\Modify field by form\\Form Name"},
      {DESIGN_KIND_FOLDER, "Archive@Simple Action\\Copy to Folder\\Name"},
      {DESIGN_KIND_VIEW, "News@Simple Action\\Newsletter\\Name"},
      {DESIGN_KIND_AGENT, "Nightly@Simple Action\\Agent\\Agent Name"}};
  EXPECT_EQ(notes.named, expected);
  EXPECT_EQ(path.GetDepth(), 1u);
}

}  // namespace
