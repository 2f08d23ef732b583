// Links read from rich-text records built with the shared record builders: each kind of
// link record, the hotspots and area blocks around resource records, navigator actions with
// their shape, named elements looked up in the database's design, and damaged records,
// which give no link.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "LinkRecordBuilders.h"
#include "core/design/DesignElementKind.h"
#include "data_dir.h"
#include "design/notesets/NoteSet.h"
#include "fixture_notes.h"
#include "records/LinkRecord.h"
#include "rivov/rivov.h"

namespace {

using namespace composite_test;

// Record signatures of the begin records the cases build.
constexpr uint16_t kHotspotV5 = 0xFF7E;
// Goes in front of hand-built damaged records as well as into V4Hotspot, so both are read as the
// same kind of hotspot.
constexpr uint16_t kHotspotV4 = 0xFFAD;
// An area ends only at an end record with this signature. The AreaWithResource row puts an end
// record of another signature, 0xFFAD, inside the area, and reading goes on past it to index 4.
constexpr uint16_t kAreaSignature = 0xFFF5;
// Resource types, flags and the class word of a form.
constexpr uint16_t kUrl = 1, kLink = 2, kNamed = 3, kFormClass = 3;
// Both go into a resource record's flags. kInline makes a link resource carry the 40 link bytes
// themselves in place of an index, and kSpecial makes a named element's replica field hold the
// code of a special database.
constexpr uint32_t kInline = 0x2, kSpecial = 0x80;

// Forty different bytes, 0x40 to 0x67, none of them zero. A copy that is shifted or cut short
// therefore cannot compare equal.
std::string NoteLink() {
  std::string link;
  for (int i = 0; i < 40; ++i) link.push_back(static_cast<char>(0x40 + i));
  return link;
}
// Carries no data of its own, so the link has to come from a resource record between this and the
// hotspot's end. Without one the hotspot is not a link.
std::string V5Hotspot() { return HotspotBegin(32, 0, "", kHotspotV5); }
// Here the address is the hotspot's own data. The 0x1000 flag matters: the V4HotspotOtherType row
// has the same type, 11, but without the flag, and gives no link.
std::string V4Hotspot(const std::string& data) { return HotspotBegin(11, 0x1000, data, kHotspotV4); }
// Eight bytes, the size of a replica id, with the code in the first four and zeros in the rest.
// ReplicaCode(0) is thus all zeros, which stands for no replica named.
std::string ReplicaCode(uint32_t code) { return LongBytes(code) + LongBytes(0); }

// The rows fill this by position, so a new field belongs at the end, with a default, or each row
// has to change. Rows that give no link stop after read, since the test compares nothing else for
// them but the position.
struct RecordCase {
  const char* name;
  std::vector<std::string> records;
  size_t start;  // the record read
  bool read;
  // As the rows show: 1 is a link by index, 2 one with its bytes inline, 3 a URL, 4 a rivov URL
  // and 6 a hotspot or area that leads nowhere. 0 is a resource of another type, which still
  // counts as a link. Kind 5, a named element, has its own tests further down.
  int32_t kind = 0;
  // Comes from inside the hotspot when there is one, so "Before" and "After" around it are not
  // taken. A link record without a hotspot takes the text after it or, when nothing follows, the
  // text before it.
  const char* nearbyText = "";
  const char* anchorText = "";
  std::vector<std::string> urls = {};
  const char* target = "";  // the first parsed target's URL
  uint16_t linksIndex = 0;
  const char* serverHint = "";
  const char* fileHint = "";
  // The label of the shape in front of a navigator action. It goes to the first action after the
  // shape only: in ViewMapNoteLinkActionAfterAnotherAction the second action gets an empty one.
  const char* navigatorObject = "";
  bool inlineLink = false;  // noteLink holds NoteLink()
  // The index of the last record that belongs to the link, not the one after it. For
  // V5HotspotUrlTakesItsText that is 4, the hotspot's end. Link2 stays at 2 although its text came
  // from record 3, so looking ahead for text does not use that record up.
  size_t end = 0;           // where the position is left when a link was read
};

const RecordCase kRecords[] = {
    {"Link2",
     {Paragraph(), Text("Before"), Link2Record(3, LinkStrings("f.nsf", "Srv", "Anchor")), Text("Shown")},
     2,
     true,
     1,
     "Shown",
     "Anchor",
     {},
     "",
     3,
     "Srv",
     "f.nsf",
     "",
     false,
     2},
    {"Link2OnlyFileHintTextBefore",
     {Text("Before"), Link2Record(2, "f.nsf")},
     1,
     true,
     1,
     "Before",
     "",
     {},
     "",
     2,
     "",
     "f.nsf",
     "",
     false,
     1},
    {"LinkExport2",
     {LinkExport2Record(NoteLink(), LinkStrings("", "", "Doc")), Text("Doc title")},
     0,
     true,
     2,
     "Doc title",
     "Doc",
     {},
     "",
     0,
     "",
     "",
     "",
     true,
     0},
    {"V5HotspotUrlTakesItsText",
     {Text("Before"), V5Hotspot(), ResourceRecord(0, kUrl, 0, "http://example.com/x"), Text("Click"), HotspotEnd(),
      Text("After")},
     1,
     true,
     3,
     "Click",
     "",
     {"http://example.com/x"},
     "",
     0,
     "",
     "",
     "",
     false,
     4},
    {"V5HotspotLinkByIndex",
     {V5Hotspot(), ResourceRecord(0, kLink, 0, "Anchor", WordBytes(4), "Srv", "f.nsf"), Text("Go"), HotspotEnd()},
     0,
     true,
     1,
     "Go",
     "Anchor",
     {},
     "",
     4,
     "Srv",
     "f.nsf",
     "",
     false,
     3},
    {"V5HotspotInlineLink",
     {V5Hotspot(), ResourceRecord(kInline, kLink, 0, "", NoteLink()), HotspotEnd()},
     0,
     true,
     2,
     "",
     "",
     {},
     "",
     0,
     "",
     "",
     "",
     true,
     2},
    {"V5HotspotRivovUrl",
     {V5Hotspot(), ResourceRecord(0, kUrl, 0, "rivov://Srv/db.nsf/All"), Text("Here"), HotspotEnd()},
     0,
     true,
     4,
     "Here",
     "",
     {},
     "rivov://Srv/db.nsf/All",
     0,
     "",
     "",
     "",
     false,
     3},
    {"V5HotspotOtherResourceTypeCountsWithKind0",
     {V5Hotspot(), ResourceRecord(0, 5, 0, "formula"), HotspotEnd()},
     0,
     true,
     0,
     "",
     "",
     {},
     "",
     0,
     "",
     "",
     "",
     false,
     2},
    {"V5HotspotWithoutResource", {V5Hotspot(), Text("Plain"), HotspotEnd()}, 0, false},
    {"V4HotspotUrl",
     {V4Hotspot("http://example.com/v4"), Text("Old"), HotspotEnd()},
     0,
     true,
     3,
     "Old",
     "",
     {"http://example.com/v4"},
     "",
     0,
     "",
     "",
     "",
     false,
     2},
    {"V4HotspotRivovUrl",
     {V4Hotspot("rivov://Srv/db.nsf/All"), HotspotEnd()},
     0,
     true,
     4,
     "",
     "",
     {},
     "rivov://Srv/db.nsf/All",
     0,
     "",
     "",
     "",
     false,
     1},
    {"V4HotspotDataLength1IsEmpty",
     {V4Hotspot("h"), Text("Empty"), HotspotEnd()},
     0,
     true,
     6,
     "Empty",
     "",
     {},
     "",
     0,
     "",
     "",
     "",
     false,
     2},
    {"V4HotspotOtherType", {HotspotBegin(11, 0, "http://x", kHotspotV4), HotspotEnd()}, 0, false},
    {"ButtonHotspot", {HotspotBegin(11, 0x1000, "http://x", 0xFFA9), HotspotEnd()}, 0, false},
    {"HotspotWithoutEndRunsToTheItemEnd",
     {V4Hotspot("http://example.com/e"), Text("Tail")},
     0,
     true,
     3,
     "Tail",
     "",
     {"http://example.com/e"},
     "",
     0,
     "",
     "",
     "",
     false,
     1},
    {"AreaWithIdNameAndNoResource",
     {AreaElementRecord(), IdNameRecord("Region1"), EndRecord(kAreaSignature)},
     0,
     true,
     6,
     "Region1",
     "",
     {},
     "",
     0,
     "",
     "",
     "",
     false,
     2},
    {"AreaWithResource",
     {AreaElementRecord(), IdNameRecord("Region2"), ResourceRecord(0, kUrl, 0, "http://example.com/map"),
      EndRecord(0xFFAD), EndRecord(kAreaSignature), Text("After")},
     0,
     true,
     3,
     "Region2",
     "",
     {"http://example.com/map"},
     "",
     0,
     "",
     "",
     "",
     false,
     4},
    {"ViewMapUrlActionWithShapeLabel",
     {ViewMapRectRecord("Shape1", "Label A"), ViewMapActionRecord(8, "http://example.com/nav")},
     1,
     true,
     3,
     "",
     "",
     {"http://example.com/nav"},
     "",
     0,
     "",
     "",
     "Label A",
     false,
     1},
    {"ViewMapNoteLinkActionAfterAnotherAction",
     {ViewMapRectRecord("Shape1", "Label A"), ViewMapActionRecord(8, "http://a.example.com"),
      ViewMapActionRecord(4, "", NoteLink())},
     2,
     true,
     2,
     "",
     "",
     {},
     "",
     0,
     "",
     "",
     "",
     true,
     2},
    {"ViewMapUrlActionOfLength0", {ViewMapActionRecord(8, "")}, 0, false},
    {"ViewMapOtherAction", {ViewMapActionRecord(1, "All")}, 0, false},
    {"TextWithUrl",
     {Text("see http://example.com/t")},
     0,
     true,
     3,
     "see http://example.com/t",
     "",
     {"http://example.com/t"},
     "",
     0,
     "",
     "",
     "",
     false,
     0},
    {"OtherRecord", {Paragraph()}, 0, false},
    {"LoneResource", {ResourceRecord(0, kUrl, 0, "http://example.com")}, 0, false},
    // Damaged records: short of their fixed part, or lengths past their bytes.
    {"ShortLink2", {WordRecord(0xFF91, "")}, 0, false},
    {"ShortLinkExport2", {WordRecord(0xFF92, std::string(10, 'x'))}, 0, false},
    {"ShortHotspot", {WordRecord(0xFFAD, WordBytes(11))}, 0, false},
    {"ShortViewMapAction", {WordRecord(0xFFBA, std::string(20, '\0'))}, 0, false},
    {"ShortText", {WordRecord(0xFF85, "ab")}, 0, false},
    {"HotspotDataPastTheEnd",
     {WordRecord(kHotspotV4, WordBytes(11) + LongBytes(0x1000) + WordBytes(50) + "http"), HotspotEnd()},
     0,
     false},
    {"ResourceMainPastTheEnd",
     {V5Hotspot(), ResourceRecord(0, kUrl, 0, "http://x", "", "", "", 400), HotspotEnd()},
     0,
     false},
    {"ShortResource", {V5Hotspot(), WordRecord(0xFFF6, std::string(6, '\0')), HotspotEnd()}, 0, false},
    {"IdNamePastTheEnd", {AreaElementRecord(), IdNameRecord("R", 300), EndRecord(kAreaSignature)}, 0, false},
    {"ViewMapUrlPastTheEnd", {ViewMapActionRecord(8, "http://x", "", 0xFFBA, 500)}, 0, false},
};

// GoogleTest finds this by its name and prints a failing row through it. Without it the row would
// be shown as raw bytes.
void PrintTo(const RecordCase& value, std::ostream* out) { *out << value.name; }

// The platform fixture is already the test base, so the parameter comes in through the interface
// class and not through TestWithParam, which would bring in a second base.
class RecordTable : public rivov::testkit::PlatformTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTable, ReadsTheLink) {
  const RecordCase& expected = GetParam();
  // Declared before the composite, which is built on its bytes, so that it is destroyed after it.
  const std::string value = WithType(1, Records(expected.records));
  KRVSTATUS status = 0;
  CKRVItemComposite composite(value.data(), static_cast<uint32_t>(value.size()), &status);
  ASSERT_EQ(status, 0u);
  const CompositeRecordList& records = composite.GetRecords();
  // Holds for the damaged rows too: the list must split into the same records, so that a refusal
  // comes from reading the link and not from a record lost earlier.
  ASSERT_EQ(records.size(), expected.records.size());
  auto position = std::next(records.cbegin(), static_cast<long>(expected.start));
  LinkRecord link;
  // The position goes in by reference and is moved by the call. The empty context means that no
  // design is at hand for these rows.
  ASSERT_EQ(link.ReadFromRecord(records, position, {}), expected.read);
  if (!expected.read) {
    // A refused record must leave the position where it was, so that a caller walking the list
    // goes on from the same record.
    EXPECT_EQ(std::distance(records.cbegin(), position), static_cast<long>(expected.start));
    return;
  }
  EXPECT_EQ(link.kind, expected.kind);
  EXPECT_STREQ(link.nearbyText, expected.nearbyText);
  EXPECT_STREQ(link.anchorText, expected.anchorText);
  std::vector<std::string> urls;
  for (const CKRVString& url : link.urls) urls.emplace_back(url);
  EXPECT_EQ(urls, expected.urls);
  // Only the first target is compared. An empty list counts as "", the default of rows that expect
  // no rivov URL.
  EXPECT_STREQ(link.urlTargets.empty() ? "" : link.urlTargets.front().url.GetText(), expected.target);
  EXPECT_EQ(link.linksIndex, expected.linksIndex);
  EXPECT_STREQ(link.serverHint, expected.serverHint);
  EXPECT_STREQ(link.fileHint, expected.fileHint);
  EXPECT_STREQ(link.navigatorObject, expected.navigatorObject);
  // The link is raw bytes with no terminator, so exactly 40 are compared. Rows with inlineLink
  // false are checked as well: their bytes must not match.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(link.noteLink), 40) == NoteLink(), expected.inlineLink);
  EXPECT_EQ(std::distance(records.cbegin(), position), static_cast<long>(expected.end));
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Records, RecordTable, ::testing::ValuesIn(kRecords),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// Named elements: looked up in the database's design when the link names no replica, their
// special databases found through the settings.
class NamedElementTest : public rivov::testkit::PlatformTest {
 protected:
  // The link read from a V5 hotspot around a named-element resource.
  LinkRecord Read(const std::string& resource, const LinkReadContext& context) {
    // The link is returned after this buffer and the composite are gone, so it must not point into
    // either of them.
    const std::string value = WithType(1, Records({V5Hotspot(), resource, HotspotEnd()}));
    KRVSTATUS status = 0;
    CKRVItemComposite composite(value.data(), static_cast<uint32_t>(value.size()), &status);
    auto position = composite.GetRecords().cbegin();
    LinkRecord link;
    // Holds for every caller, including those that expect kind 0: a named element that cannot be
    // found is still a link to report on.
    EXPECT_TRUE(link.ReadFromRecord(composite.GetRecords(), position, context));
    return link;
  }
};

TEST_F(NamedElementTest, TakesTheUniversalIdOfAnElementFoundByName) {
  DBHANDLE db = rivov::testkit::CreateDatabase("design.nsf");
  rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, "Orders");
  std::unique_ptr<CKRVNoteSet> set;
  // Made after the form is added, so that the search which fills the set can find it.
  ASSERT_EQ(CKRVNoteSet::Create(db, NOTESET_BY_SEARCH, &set), 0u);
  CKRVNoteSetNode* node = nullptr;
  ASSERT_EQ(set->FindByName("Orders", DESIGN_KIND_FORM, nullptr, &node), 0u);
  // Holds a bare pointer to the set, so it is good only until the reset at the end of the test.
  // The second member stays null because nothing here needs a location.
  const LinkReadContext context{set.get(), nullptr};

  const LinkRecord found = Read(ResourceRecord(0, kNamed, kFormClass, "Orders", ReplicaCode(0)), context);
  EXPECT_EQ(found.kind, 5);
  EXPECT_EQ(found.elementKind, DESIGN_KIND_FORM);
  EXPECT_STREQ(found.anchorText, "Orders");
  // The element's universal id takes the last 16 of the link's 40 bytes, from 24 to 39.
  EXPECT_EQ(std::memcmp(found.noteLink + 24, node->entry->UniversalId, 16), 0);

  const LinkRecord missing = Read(ResourceRecord(0, kNamed, kFormClass, "Invoices", ReplicaCode(0)), context);
  EXPECT_EQ(missing.kind, 5);
  // A name that is not in the design keeps kind 5 but leaves all 40 bytes zero. That is how a
  // caller can tell it from one that was found.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(missing.noteLink), 40), std::string(40, '\0'));
  // The set was built on this database handle, so it goes before the handle is closed. node must
  // not be used after this.
  set.reset();
  DbClose(db);
}

TEST_F(NamedElementTest, SpecialDatabasesNeedTheirSource) {
  // The address book without NAMES: kind 0, still a link; with it, the book's replica id.
  const std::string addressBook = ResourceRecord(kSpecial, kNamed, kFormClass, "People", ReplicaCode(3585));
  // The same record is read again further down once NAMES is set, so this read has to come first.
  // The special mark is set even though the database was not found.
  const LinkRecord missing = Read(addressBook, {});
  EXPECT_EQ(missing.kind, 0);
  EXPECT_EQ(missing.special, 1);

  DBHANDLE names = rivov::testkit::CreateDatabase("names.nsf");
  DBID replica{};
  // The replica id is noted before the handle is closed and later compared with the first 8 bytes
  // of the link.
  ASSERT_EQ(DbIdGet(names, &replica), 0u);
  DbClose(names);
  ASSERT_EQ(EnvironmentSetText("NAMES", "names.nsf"), 0u);
  const LinkRecord found = Read(addressBook, {});
  EXPECT_EQ(found.kind, 5);
  EXPECT_EQ(std::memcmp(found.noteLink, &replica, 8), 0);

  // An unknown code, and the bookmark database without a location lookup.
  EXPECT_EQ(Read(ResourceRecord(kSpecial, kNamed, kFormClass, "X", ReplicaCode(4000)), {}).kind, 0);
  // The context is empty, so there is nothing to look the bookmark database up with, and the link
  // keeps kind 0.
  EXPECT_EQ(Read(ResourceRecord(kSpecial, kNamed, kFormClass, "X", ReplicaCode(3587)), {}).kind, 0);
}

TEST_F(NamedElementTest, KeepsACompiledFormula) {
  // The literal is split because a and b are hex digits and would otherwise become part of the
  // \x00 escape. The length of 4 is given because a string made without it would stop at the zero
  // byte, after one character.
  const LinkRecord link =
      Read(ResourceRecord(0x1, kNamed, kFormClass, std::string("\x04\x00" "ab", 4), ReplicaCode(0)), {});
  EXPECT_EQ(link.kind, 5);
  EXPECT_EQ(link.hasFormula, 1);
  // Counts all four bytes, the leading 04 00 included. They are a formula and not a name, so the
  // anchor text stays empty.
  EXPECT_EQ(link.formulaLength, 4);
  EXPECT_STREQ(link.anchorText, "");
}

}  // namespace
