// Query records: the "Query" entry that each record replaces, a by-form query's field
// conditions and their values, and the design elements the by-form, by-folder and
// uses-form records name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordRewriteSupport.h"
#include "core/design/DesignElementKind.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/rewrite/DesignServices.h"
#include "rivov/types.h"

namespace {

// Builds query records byte by byte and checks how they rewrite their parts and report the design
// elements they name. The builders write counts and lengths into a fixed part, Record then stamps
// the signature and total length, and MakeRecord turns the bytes into an object. What the records
// can do depends on the slots last passed to InstallDesignServices, so a test installs its slots
// before it calls Rewrite or CollectReferences. Expected outputs come from the same builders as
// the inputs, so a stale length or count in a result shows up as a byte difference.
std::string Word(uint16_t value) {
  std::string bytes(2, '\0');
  PutWord(bytes, 0, value);
  return bytes;
}

// `fixed` must already contain the four header bytes, since the signature and the total length are
// written over its first two words. For ByFolder("A") the stored length is 10 + 1 = 11.
std::string Record(uint16_t signature, std::string fixed, const std::string& body) {
  PutWord(fixed, 0, signature);
  std::string record = fixed + body;
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

// A field condition: its 12-byte structure, the field name, the value (type word first),
// then `extra` bytes.
std::string Condition(const std::string& field, const std::string& value, const std::string& extra = "") {
  std::string entry(12, '\0');
  // The first word covers the whole condition, `extra` included: "Status" with a six-byte value
  // and "XY" gives 12 + 6 + 6 + 2 = 26.
  PutWord(entry, 0, static_cast<uint16_t>(12 + field.size() + value.size() + extra.size()));
  // Nonzero so that a rewrite which cleared or dropped this word would differ from the expected
  // bytes.
  PutWord(entry, 2, 0x1234);
  PutWord(entry, 4, static_cast<uint16_t>(field.size()));
  PutWord(entry, 6, static_cast<uint16_t>(value.size()));
  return entry + field + value + extra;
}

// The conditions start right behind the 12-byte fixed part and the form name comes last, so its
// position depends on the length of every condition before it.
std::string ByForm(const std::vector<std::string>& conditions, const std::string& form) {
  std::string fixed(12, '\0');
  PutWord(fixed, 8, static_cast<uint16_t>(conditions.size()));
  PutWord(fixed, 10, static_cast<uint16_t>(form.size()));
  std::string body;
  for (const std::string& c : conditions) body += c;
  return Record(0xFF87, fixed, body + form);
}

std::string ByFolder(const std::string& folder) {
  std::string fixed(10, '\0');
  PutWord(fixed, 8, static_cast<uint16_t>(folder.size()));
  return Record(0xFF88, fixed, folder);
}

// The count comes first, then all the lengths, then all the names without separators: {"Memo",
// "Reply"} becomes 2, 4, 5, "MemoReply".
std::string UsesForm(const std::vector<std::string>& forms) {
  std::string list = Word(static_cast<uint16_t>(forms.size()));
  for (const std::string& form : forms) list += Word(static_cast<uint16_t>(form.size()));
  for (const std::string& form : forms) list += form;
  return Record(0xFF89, std::string(8, '\0'), list);
}

// The design library's slots as the tests fill them.
struct AddedReference {
  int32_t kind;
  std::string name;
  std::string place;
};
// Filled by NoteReference and emptied by SetUp. Collect returns everything gathered so far, so a
// test that calls it repeatedly has to clear this in between.
std::vector<AddedReference> g_added;

// Takes the name by its length, without counting on a terminator, and leaves the place empty when
// there is no path. The list is ignored because Collect passes a pointer that is not really a
// list.
void NoteReference(int32_t kind, const char* name, uint16_t length, CKRVLocationPath* path, DesignReferenceList*) {
  char place[LOCATION_TEXT_BUFFER] = "";
  if (path) path->Format(place);
  g_added.push_back({kind, std::string(name, length), place});
}

// Offers the value's data (after its type word) as text: what the design library does for
// a text value.
KRVSTATUS OfferValueAsText(const void* bytes, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                           CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  // A value without a full type word offers nothing and still succeeds, which suits the condition
  // "Empty": its value has length 0 and no "Value" place is expected for it.
  if (length < 2) return 0;
  // The type word is left out of the offered part, so a replacement changes the data only and 1280
  // still leads the value in the expected output.
  uint16_t dataLength = static_cast<uint16_t>(length - 2);
  return RewriteTextPart(TEXT_PART_TEXT, static_cast<const uint8_t*>(bytes) + 2, &dataLength, flags, out, path,
                         callback, userData);
}

class QueryRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(out_.InitFixed(), 0u);
    g_added.clear();
  }
  // The installed slots outlive the fixture, so an empty set is put back to keep them from
  // reaching the next test.
  void TearDown() override { InstallDesignServices({}); }

  std::vector<AddedReference> Collect(const std::string& bytes) {
    DesignServices services;
    services.addReference = NoteReference;
    InstallDesignServices(services);
    auto record = MakeRecord(TYPE_QUERY, bytes);
    CKRVLocationPath path;
    // The fixture's address serves only as a non-null token for the list; it must not be used as
    // one.
    EXPECT_EQ(record->CollectReferences(0, &path, reinterpret_cast<DesignReferenceList*>(this)), 0u);
    EXPECT_EQ(path.GetDepth(), 1u);  // the transient "Query" entry
    return g_added;
  }
  CKRVGrowBuffer out_;
};

TEST_F(QueryRecords, EachRecordReplacesTheQueryEntry) {
  CKRVLocationPath path;
  path.Push(7, "Agent");
  // All three records share one path. The depth has to stay at 2 after each, so the second and
  // third must replace the entry left by the one before instead of adding to it.
  for (const std::string& bytes : {ByFolder("A"), ByForm({}, "Memo"), UsesForm({"Memo"})}) {
    auto record = MakeRecord(TYPE_QUERY, bytes);
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x0802, &out_, &path, nullptr, nullptr), 0u);
    ASSERT_EQ(path.GetDepth(), 2u);
    EXPECT_EQ(path.GetEntry(1).code, 87);
  }
}

// Every length has to be recomputed. The first condition shrinks from 26 bytes to 12 + 1 + 3 + 2 =
// 18, and the whole record from 59 to 44, while the trailing "XY" stays in place.
TEST_F(QueryRecords, ByFormConditionsFollowTheirRewrittenValues) {
  const std::string text = Word(1280) + "Open";
  const std::string input =
      ByForm({Condition("Status", text, "XY"), Condition("Empty", "")}, "Memo");
  const struct {
    const char* name;
    bool slot;
    KRVSTATUS status;  // without the design library the value cannot be read
    std::string output;
    std::vector<std::string> places;
  } cases[] = {
      {"value rewritten by the design library", true, 0,
       ByForm({Condition("r", Word(1280) + "r", "XY"), Condition("r", "")}, "r"),
       {"Query\\By Form\\Field Name", "Query\\By Form\\Value", "Query\\By Form\\Field Name",
        "Query\\By Form\\Form Name"}},
      {"no design services", false, MSG_NO_VALUE_REWRITER, "", {"Query\\By Form\\Field Name"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesignServices services;
    if (c.slot) services.rewriteValue = OfferValueAsText;
    InstallDesignServices(services);
    auto record = MakeRecord(TYPE_QUERY, input);
    CKRVLocationPath path;
    PartRecorder recorder{"r", {}};
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x0002, &out_, &path, PartRecorder::Callback, &recorder), c.status);
    if (c.status) continue;
    EXPECT_EQ(Bytes(out_), c.output);
    std::vector<std::string> places;
    for (const OfferedPart& part : recorder.parts) places.push_back(part.place);
    EXPECT_EQ(places, c.places);
    // The entries for field name, value and form name are gone again; only "Query" remains.
    EXPECT_EQ(path.GetDepth(), 1u);

    // The second pass differs in its flags by 0x8000. The callback still appends "changed", but
    // none of it may remain in the result. Using the same object also shows that the first rewrite
    // left the record's own bytes alone.
    recorder = {"changed", {}};
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x8002, &out_, &path, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
  }
}

TEST_F(QueryRecords, ConditionLongerThanTheRecordIsCopiedUnchanged) {
  std::string input = ByForm({Condition("Status", Word(1280) + "Open")}, "Memo");
  // Offset 12 is the first condition's own length word. The record has only 12 + 24 + 4 = 40
  // bytes, so 400 points far past its end; the record is then kept whole, with one log line and no
  // error status.
  PutWord(input, 12, 400);
  LogCapture log;
  auto record = MakeRecord(TYPE_QUERY, input);
  PartRecorder recorder{"r", {}};
  ASSERT_EQ(record->Rewrite(0x0002, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(QueryRecords, TermLongerThanAWordIsCopiedUnchanged) {
  for (uint16_t flags : {0, 0x20}) {
    std::string fixed(48, '\0');
    PutWord(fixed, 4, flags);
    // With the high word below, the length reads 4 + 65536 = 65540. The low word alone would match
    // the four bytes of "term", so code that ignored the high word would take this record for a
    // sound one.
    PutWord(fixed, 8, 4);
    PutWord(fixed, 10, 1);  // the high word of the first term's length
    const std::string input = Record(0xFF82, fixed, "term");
    LogCapture log;
    auto record = MakeRecord(TYPE_QUERY, input);
    PartRecorder recorder{"r", {}};
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x0002, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
    // The length is refused before the callback sees any part.
    EXPECT_TRUE(recorder.parts.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST_F(QueryRecords, FailingPartLeavesOnlyTheQueryEntry) {
  // The status is an arbitrary number, which must come back from Rewrite unchanged. The by-form
  // record fails inside a condition, where deeper path entries have to be removed on the way out.
  auto failing = [](int32_t, const void*, uint16_t, uint32_t, CKRVGrowBuffer*, CKRVLocationPath*, void*) -> KRVSTATUS {
    return 4711;
  };
  for (const std::string& bytes : {ByFolder("A"), ByForm({Condition("F", "")}, "Memo")}) {
    auto record = MakeRecord(TYPE_QUERY, bytes);
    CKRVLocationPath path;
    out_.SetUsed(0);
    EXPECT_EQ(record->Rewrite(0x0002, &out_, &path, failing, nullptr), 4711u);
    EXPECT_EQ(path.GetDepth(), 1u);
  }
}

TEST_F(QueryRecords, NamedElementsBecomeReferences) {
  // The folder name is 11 bytes long with a zero after "Archive", and the reference must end at
  // that zero. The damaged record is 16 bytes cut to 14: its form length still says 4 with two
  // bytes left, so it names nothing, yet collecting succeeds.
  const struct {
    const char* name;
    std::string record;
    std::vector<std::string> names;
    int32_t kind;
    const char* place;
  } cases[] = {
      {"by form", ByForm({Condition("Status", Word(1280) + "Open")}, "Memo"), {"Memo"}, DESIGN_KIND_FORM,
       "Query\\By Form\\Form Name"},
      {"by folder", ByFolder(std::string("Archive\0old", 11)), {"Archive"}, DESIGN_KIND_FOLDER,
       "Query\\In Folder\\Name"},
      {"uses form", UsesForm({"Memo", "Reply", "Task"}), {"Memo", "Reply", "Task"}, DESIGN_KIND_FORM,
       "Query\\By Form Used\\Form Name"},
      {"damaged by form", ByForm({}, "Memo").substr(0, 14), {}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so the references of the previous case are removed
    // here.
    g_added.clear();
    const std::vector<AddedReference> added = Collect(c.record);
    ASSERT_EQ(added.size(), c.names.size());
    for (size_t i = 0; i < added.size(); ++i) {
      EXPECT_EQ(added[i].kind, c.kind);
      EXPECT_EQ(added[i].name, c.names[i]);
      EXPECT_EQ(added[i].place, c.place);
    }
  }
}

TEST_F(QueryRecords, WithoutTheDesignServicesANamedElementIsRefusedByName) {
  // With no addReference slot, a record that names an element has to report an error; returning 0
  // would pass for a record without references.
  InstallDesignServices({});
  for (const std::string& bytes : {ByForm({}, "Memo"), ByFolder("Archive"), UsesForm({"Memo"})}) {
    CKRVLocationPath path;
    EXPECT_EQ(MakeRecord(TYPE_QUERY, bytes)->CollectReferences(0, &path, reinterpret_cast<DesignReferenceList*>(this)),
              MSG_NO_REFERENCE_SERVICE);
  }
}

}  // namespace
