// The view format's rewrite: every column text and formula offered under its column, lengths
// rebuilt when parts grow and shrink, shared columns, images, and values cut short; and the
// walk over its later parts that the rewrite and the printer share.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "design/itemvalues/ItemViewFormat.h"
#include "design/itemvalues/ViewFormatLayout.h"
#include "design/itemvalues/ViewFormatPartWalk.h"
#include "design/references/DesignReference.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/location/LocationPath.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/records.h"

namespace {

// What ViewFormat writes for a column. The later records depend on bits in `flags`: 0x0040 for
// format 3, 0x0080 for format 4, 0x0800 for format 5, 0x2000 for the shared alias and 0x8000 for
// format 6. A text whose bit is missing is left out of the value without notice, whereas `hide`
// and `twistie` are written whenever they are not empty.
struct Column {
  std::string item = "", title = "", formula = "", constant = "";  // constant: with its type word
  uint16_t flags = 0;                                              // of the column format 2
  std::string format3 = "", format4 = "";  // stored as given, texts included
  bool padTexts = true;                    // a NUL pad behind the odd texts of formats 5 and 6
  std::string hide = "", twistie = "", onlineName = "", nameAlias = "", alias = "", composite = "", attributes = "";
};

// With `format2` false the value ends right behind the column texts, and a background given along
// with it is not written.
struct Tail {
  bool format2 = true;  // table format 2 and the records after it
  std::string background;
};

// An image record of the resource kind: signature, its own length, then the payload.
std::string Image(const std::string& payload) {
  // The length word counts the 4 bytes of signature and length too: "tw" gives a record of 6
  // bytes, "bg!" one of 7 and "twist" one of 9.
  std::string record = WordBytes(0xFFF6) + WordBytes(static_cast<uint16_t>(4 + payload.size())) + payload;
  return record;
}

std::string Even(const std::string& record) { return record.size() % 2 ? record + '\0' : record; }

// A text behind a raw record, with the NUL pad byte of an odd length when `pad`.
std::string PaddedText(const std::string& text, bool pad = true) {
  // The pad is not part of the stored length: "abc" takes 4 bytes while its length word says 3. An
  // even text gets no pad.
  return pad && text.size() % 2 ? text + '\0' : text;
}

// Builds the value group by group: a record kind is written for all columns before the next kind
// begins, so a column's data is spread over the value. A reader can find a later group only by
// adding up the lengths of the earlier ones, which is why one wrong length shifts all that
// follows. The filler characters make the records easy to find in the tests.
std::string ViewFormat(const std::vector<Column>& columns, const Tail& tail = {}) {
  std::string bytes(10, '\0');
  PutWord(bytes, 2, static_cast<uint16_t>(columns.size()));
  std::string data;
  for (const Column& column : columns) {
    std::string format(32, '\0');
    PutWord(format, 4, static_cast<uint16_t>(column.item.size()));
    PutWord(format, 6, static_cast<uint16_t>(column.title.size()));
    PutWord(format, 8, static_cast<uint16_t>(column.formula.size()));
    PutWord(format, 10, static_cast<uint16_t>(column.constant.size()));
    bytes += format;
    data += column.item + column.title + column.formula + column.constant;
  }
  bytes += data;
  if (!tail.format2) return bytes;
  bytes += std::string(38, 'T');
  for (const Column& column : columns) {
    std::string format2(46, '\0');
    // This signature is stored low byte first as 57 43, the pair the tests search for to find the
    // first column format 2.
    PutWord(format2, 0, 0x4357);
    PutWord(format2, 24, column.flags);
    PutWord(format2, 26, static_cast<uint16_t>(column.hide.size()));
    // Unlike the texts of formats 5 and 6, a twistie has its pad counted here: the 9-byte image of
    // "twist" is entered as 10, while the image's own length word stays 9.
    PutWord(format2, 28, column.twistie.empty() ? 0 : static_cast<uint16_t>(Even(column.twistie).size()));
    bytes += format2;
  }
  std::string table3(66, '\0');
  // The background image has no length in the table records. This bit announces it, and its size
  // comes from the image record itself.
  if (!tail.background.empty()) PutWord(table3, 2, 0x0200);
  bytes += table3;
  // The hide formula and twistie of one column stand together, and this data starts only behind
  // the 66-byte table record that follows the last column format 2.
  for (const Column& column : columns) bytes += column.hide + Even(column.twistie);
  bytes += std::string(8, '4');
  bytes += Even(tail.background);
  for (const Column& column : columns) {
    if (column.flags & 0x0040) bytes += column.format3;
  }
  for (const Column& column : columns) {
    if (column.flags & 0x0080) bytes += column.format4;
  }
  for (const Column& column : columns) {
    if (column.flags & 0x0800) {
      std::string format5(28, '5');
      PutWord(format5, 8, static_cast<uint16_t>(column.onlineName.size()));
      PutWord(format5, 10, static_cast<uint16_t>(column.nameAlias.size()));
      bytes += format5 + PaddedText(column.onlineName, column.padTexts) +
               PaddedText(column.nameAlias, column.padTexts);
    }
  }
  for (const Column& column : columns) {
    // An alias has its length in front and gets no pad, even when it is odd.
    if (column.flags & 0x2000) bytes += WordBytes(static_cast<uint16_t>(column.alias.size())) + column.alias;
  }
  for (const Column& column : columns) {
    if (column.flags & 0x8000) {
      std::string format6(84, '6');
      PutWord(format6, 0, 0x4361);
      // The length words stand in the opposite order to the texts: the composite text comes first,
      // but its length is at 14, behind the attributes' length at 12.
      PutWord(format6, 14, static_cast<uint16_t>(column.composite.size()));
      PutWord(format6, 12, static_cast<uint16_t>(column.attributes.size()));
      bytes += format6 + PaddedText(column.composite, column.padTexts) +
               PaddedText(column.attributes, column.padTexts);
    }
  }
  // Four bytes that belong to no part. A rewrite has to carry them through, so finding them at the
  // end shows that the tail was kept.
  return bytes + "END!";
}

struct Offered {
  int32_t kind;
  int32_t detail;
  std::string column;
  std::string text;
  bool operator==(const Offered&) const = default;
};

// Replacements are looked up by the part's whole text, so two parts with the same text are both
// replaced.
struct Recorder {
  std::vector<Offered> parts;
  std::map<std::string, std::string> replacements;
};

// Notes the stored text before any replacement, so `parts` shows what the value held and not what
// was put in its place. The column is the name of the innermost path entry: empty when the path
// has no entries, and "?" when that entry is of a kind other than 13.
KRVSTATUS Record(int32_t kind, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                 CKRVLocationPath* path, void* user) {
  auto* recorder = static_cast<Recorder*>(user);
  std::string part(static_cast<const char*>(text), length);
  std::string column;
  if (path && path->GetDepth() > 0) {
    const LocationEntry& top = path->GetEntry(path->GetDepth() - 1);
    column = top.code == 13 ? std::string(top.name.GetText()) : "?";
  }
  recorder->parts.push_back({kind, path ? path->GetDetailKind() : 0, column, part});
  const auto replaced = recorder->replacements.find(part);
  if (replaced != recorder->replacements.end()) part = replaced->second;
  return out->AppendBytes(part.data(), static_cast<uint32_t>(part.size()));
}

constexpr uint32_t kOfferAll = REWRITE_OFFER_FORMULA | REWRITE_OFFER_TEXT | REWRITE_OFFER_NAMES;

// Expects the rewrite to succeed for each value it gets, damaged ones included. Lengths are passed
// as 16-bit numbers, so a test value has to stay below 65536 bytes.
std::string Rewritten(const std::string& value, uint32_t flags, Recorder* recorder, CKRVLocationPath* path = nullptr,
                      TextRewriteCallback callback = Record) {
  CKRVItemViewFormat view;
  EXPECT_EQ(view.SetData(value.data(), static_cast<uint16_t>(value.size())), 0u);
  std::unique_ptr<CKRVGrowBuffer> out;
  EXPECT_EQ(CKRVGrowBuffer::Create(&out), 0u);
  EXPECT_EQ(view.Rewrite(flags, out.get(), path, callback, recorder, nullptr), 0u);
  return std::string(reinterpret_cast<const char*>(out->GetData()), out->GetUsed());
}

// Three columns that differ in what they store: the first has a formula, hide formula, twistie and
// the texts of formats 5 and 6; the second has no title but a constant behind its type word; the
// third is shared, marked by 0x2000, and has an alias.
std::vector<Column> SampleColumns() {
  Column subject{.item = "Subject", .title = "Topic", .formula = "FORMULA-1", .flags = 0x0800 | 0x8000,
                 .hide = "HIDE-1", .twistie = Image("tw"), .onlineName = "online", .composite = "abc",
                 .attributes = "attr"};
  Column size{.item = "Size", .formula = "F2", .constant = WordBytes(1280) + "constant!"};
  Column shared{.item = "$3", .title = "Shared", .formula = "SHARED-FORMULA", .flags = 0x2000, .hide = "H3",
                .twistie = Image("twist"), .alias = "CommonDate"};
  return {subject, size, shared};
}

TEST(ViewFormat, LongerAndShorterPartsKeepEveryLengthConsistent) {
  std::vector<Column> columns = SampleColumns();
  // The two bits are set while `format3` and `format4` stay empty, so ViewFormat writes no such
  // records. They are inserted by hand below.
  columns[1].flags = 0x0040 | 0x0080;  // passed-through records ride along unread
  std::string value = ViewFormat(columns, {true, Image("bg!")});
  // Column formats 3 and 4 with the bytes they count, between table format 4 and format 5.
  std::string format3(30, '3'), format4(52, '\0');
  // Four one-byte lengths, 2 + 1 + 0 + 0, add up to the 3 bytes of "xyz". The 3 at offset 8 of
  // format 4 counts "pqr" in the same way.
  format3[15] = 2, format3[16] = 1, format3[17] = 0, format3[18] = 0;
  PutWord(format4, 0, 0x4359);
  PutWord(format4, 8, 3);
  // Format 5 begins with eight filler bytes before its length words at offset 8, so this finds its
  // start. Formats 3 and 4 belong directly before it.
  const size_t extensions = value.find("55555555");
  value.insert(extensions, format3 + "xyz" + format4 + "pqr");

  // Some parts grow and others shrink, so a length left at its old value would move the parts
  // behind it. "SHARED-FORMULA" has no replacement here because a shared column's formula is not
  // offered.
  Recorder recorder;
  recorder.replacements = {{"Topic", "A much longer title"}, {"Shared", "S"},     {"FORMULA-1", "F1"},
                           {"F2", "a longer formula"},      {"HIDE-1", "HID"},     {"H3", "a longer hide formula"},
                           {"online", "name online!"},      {"abc", "ab"},       {"attr", "attributes"},
                           {"CommonDate", "Alias"},         {"constant!", "c2"}, {"Subject", "Subj"}};
  const std::string rebuilt = Rewritten(value, kOfferAll, &recorder);

  // A find-only walk of the result offers the new parts and reproduces it byte for byte.
  Recorder again;
  // The second walk relies on the lengths the first one wrote. If one were wrong, it would offer
  // other texts or lose its place, and the bytes would differ.
  EXPECT_EQ(Rewritten(rebuilt, kOfferAll | REWRITE_FIND_ONLY, &again), rebuilt);
  std::vector<std::string> texts;
  for (const Offered& part : again.parts) texts.push_back(part.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Subj", "A much longer title", "F1", "Size", "", "a longer formula",
                                             "c2", "$3", "S", "HID", "a longer hide formula", "name online!", "Alias",
                                             "ab", "attributes"}));
  EXPECT_EQ(rebuilt.substr(rebuilt.size() - 4), "END!");
  // The records of formats 3 and 4 must come through as one unbroken run, with their counted
  // bytes, although the parts around them changed size.
  EXPECT_NE(rebuilt.find(format3 + "xyz" + format4 + "pqr"), std::string::npos);
  ViewFormatLayout layout;
  ASSERT_TRUE(ReadViewFormatLayout(reinterpret_cast<const uint8_t*>(rebuilt.data()),
                                   static_cast<uint32_t>(rebuilt.size()), &layout));
  // Reads the length words directly: "A much longer title" has 19 characters where "Topic" had 5.
  EXPECT_EQ(layout.columns[0].lengths[VIEW_PART_TITLE], 19);
  EXPECT_EQ(layout.columns[1].lengths[VIEW_PART_CONSTANT], 2 + 2);  // the constant's own rewrite
  EXPECT_EQ(layout.columns[2].lengths[VIEW_PART_FORMULA], 14);      // a shared column keeps its formula
}

TEST(ViewFormat, PartsAreOfferedUnderTheirColumnAndDetail) {
  CKRVLocationPath path;
  Recorder recorder;
  std::vector<Column> columns = SampleColumns();
  // An entirely empty column still has its item name and title offered, as empty parts, but no
  // formula or constant.
  columns.push_back({});
  const std::string value = ViewFormat(columns, {true, Image("bg!")});
  const std::string rebuilt = Rewritten(value, kOfferAll | REWRITE_FIND_ONLY, &recorder, &path);
  // Each entry put on the path for a column has to be taken off again, or later parts would be
  // reported under the wrong column.
  EXPECT_EQ(path.GetDepth(), 0u);
  // A column goes by its title, or by its item name when the title is empty, as with "Size". Hide
  // formulas come after the texts of all columns but still under their column, while the texts of
  // formats 5 and 6 and the alias are offered with no column on the path.
  const std::vector<Offered> expected = {
      {3, 8, "Topic", "Subject"}, {2, 13, "Topic", "Topic"},   {1, 4, "Topic", "FORMULA-1"},
      {3, 8, "Size", "Size"},     {2, 13, "Size", ""},         {1, 4, "Size", "F2"},
      {2, 83, "Size", "constant!"}, {3, 8, "Shared", "$3"},    {2, 13, "Shared", "Shared"},
      {3, 8, "", ""},             {2, 13, "", ""},             {1, 7, "Topic", "HIDE-1"},
      {1, 7, "Shared", "H3"},     {2, 142, "", "online"},      {2, 161, "", "CommonDate"},
      {2, 160, "", "abc"},        {2, 159, "", "attr"},
  };
  EXPECT_EQ(recorder.parts, expected);
  // Find-only gives the stored bytes back, except the background image's pad byte.
  std::string expectedBytes = value;
  // The image is 7 bytes, so the byte right behind it is its pad. The rewrite puts '?' there where
  // the stored value has a NUL.
  const size_t pad = value.find(Image("bg!")) + Image("bg!").size();
  expectedBytes[pad] = '?';
  EXPECT_EQ(rebuilt, expectedBytes);
}

TEST(ViewFormat, FindFormat2PartsLocatesEachColumnsData) {
  const std::string value = ViewFormat(SampleColumns());
  CKRVItemViewFormat view;
  ASSERT_EQ(view.SetData(value.data(), static_cast<uint16_t>(value.size())), 0u);
  const uint8_t *format2 = nullptr, *hide = nullptr, *twistie = nullptr;
  // Columns count from 0, so 2 is the shared one. Reaching its data means stepping over the hide
  // formula and twistie of the first column and the empty data of the second.
  ASSERT_EQ(view.FindFormat2Parts(2, &format2, &hide, &twistie), 0u);
  EXPECT_EQ(ReadLittleWord(format2 + VIEW_FORMAT2_FLAGS_OFFSET), 0x2000);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(hide), 2), "H3");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(twistie), 9), Image("twist"));
  // The pointers still hold the results of the previous call. A column without a hide formula or
  // twistie must set them to null, not leave the old ones standing.
  ASSERT_EQ(view.FindFormat2Parts(1, &format2, &hide, &twistie), 0u);
  EXPECT_EQ(hide, nullptr);
  EXPECT_EQ(twistie, nullptr);

  // Without table format 2 there is no column format to point to, so even column 0 is reported as
  // not found.
  const std::string bare = ViewFormat(SampleColumns(), {false, ""});
  ASSERT_EQ(view.SetData(bare.data(), static_cast<uint16_t>(bare.size())), 0u);
  EXPECT_EQ(view.FindFormat2Parts(0, &format2, &hide, &twistie), MSG_ENTRY_NOT_FOUND);
}

TEST(ViewFormat, ValuesWithoutLaterGroupsOrWithOtherLayoutsOrDamage) {
  // No table format 2: every column part is still offered, shared or not.
  Recorder bare;
  const std::string noFormat2 = ViewFormat(SampleColumns(), {false, ""});
  bare.replacements = {{"SHARED-FORMULA", "X"}};
  const std::string rebuilt = Rewritten(noFormat2, kOfferAll, &bare);
  // The bit that marks a column as shared is in column format 2. Without that record the third
  // column's formula is offered like the others, and replacing its 14 bytes with one makes the
  // value 13 bytes shorter.
  EXPECT_EQ(rebuilt.size(), noFormat2.size() - 13);
  // The first and third columns offer an item name, title and formula each. The second offers a
  // constant as well, which makes 3 + 4 + 3 = 10.
  EXPECT_EQ(bare.parts.size(), 10u);

  // A header with a non-zero second byte: copied whole, nothing offered.
  std::string other = ViewFormat(SampleColumns());
  other[1] = 1;
  Recorder none;
  EXPECT_EQ(Rewritten(other, kOfferAll, &none), other);
  EXPECT_TRUE(none.parts.empty());

  // Lengths past the value: nothing is read past it and the bytes come back unchanged.
  struct Damage {
    size_t offset;
    uint16_t value;
  };
  // This value has no background image, so there is no pad byte to change and the bytes can be
  // compared in full.
  const std::string good = ViewFormat(SampleColumns());
  const size_t format2At = good.find(std::string("\x57\x43", 2));
  const size_t twistieAt = good.find(Image("tw"));
  // Each entry spoils one length: the column count, the first column's title, its constant, its
  // hide formula and the size inside its twistie image. A constant of 1 byte is too short for its
  // own type word, and it also shifts the texts behind it.
  for (const Damage& damage : {Damage{2, 400}, Damage{10 + 6, 9000}, Damage{10 + 10, 1},
                               Damage{format2At + 26, 60000}, Damage{twistieAt + 2, 9000}}) {
    std::string bad = good;
    PutWord(bad, damage.offset, damage.value);
    Recorder seen;
    // The helper also expects a zero status, so a damaged value is passed through rather than
    // reported as an error.
    EXPECT_EQ(Rewritten(bad, kOfferAll | REWRITE_FIND_ONLY, &seen), bad) << damage.offset;
  }
}

TEST(ViewFormat, ReferencePassTurnsAliasesIntoSharedColumnReferences) {
  DesignReferenceList references;
  CKRVLocationPath path;
  ReferenceCollector collector;
  // The collector and the rewrite have to share one path object: the rewrite keeps the path up to
  // date, and the collector reads the position from it.
  collector.path = &path;
  collector.references = &references;
  const std::string value = ViewFormat(SampleColumns(), {true, Image("bg!")});
  CKRVItemViewFormat view;
  ASSERT_EQ(view.SetData(value.data(), static_cast<uint16_t>(value.size())), 0u);
  std::unique_ptr<CKRVGrowBuffer> out;
  ASSERT_EQ(CKRVGrowBuffer::Create(&out), 0u);
  // No offer flag is given, only find-only, and the alias still reaches the callback. It must be
  // the single reference found, although the first column has texts in formats 5 and 6.
  ASSERT_EQ(view.Rewrite(REWRITE_FIND_ONLY, out.get(), &path, CollectTextReferences, &collector, nullptr), 0u);
  ASSERT_EQ(references.GetCount(), 1u);
  EXPECT_EQ(references.GetReference(0).Kind, 33);
  EXPECT_STREQ(references.GetReference(0).Name.GetText(), "CommonDate");
}


// The parts the walk hands out, as "kind:column[piece lengths]", then how it ended.
struct Walked {
  // The parts in the order the walk gave them. `damaged` and `damagedColumn` mean something only
  // when `status` is not zero.
  std::vector<ViewFormatPart> parts;
  KRVSTATUS status = 0;
  ViewFormatPartKind damaged = VIEW_LATER_TABLE2;
  uint16_t damagedColumn = 0;
  std::string text;
};

Walked Walk(const std::string& value) {
  // Indexed by the part kind, so the labels have to stay in the order of the ViewFormatPartKind
  // values.
  static const char* const kNames[] = {"T2", "F2", "T5", "D", "T6", "BG", "F3", "F4", "F5", "AL", "F6"};
  const auto* bytes = reinterpret_cast<const uint8_t*>(value.data());
  const auto length = static_cast<uint32_t>(value.size());
  Walked walked;
  ViewFormatLayout layout;
  EXPECT_TRUE(ReadViewFormatLayout(bytes, length, &layout));
  ViewFormatPartWalk walk(bytes, length, layout);
  ViewFormatPart part;
  while (walk.Next(&part)) {
    EXPECT_LE(part.end, length);
    walked.parts.push_back(part);
    // Table records and the background image belong to the whole view, so their label carries no
    // column number.
    const bool ofColumn = part.kind != VIEW_LATER_TABLE2 && part.kind != VIEW_LATER_TABLE5 &&
                          part.kind != VIEW_LATER_TABLE6 && part.kind != VIEW_LATER_BACKGROUND;
    walked.text += kNames[part.kind];
    if (ofColumn) walked.text += ":" + std::to_string(part.column);
    // Lengths are listed between brackets, as in "D:0[6,6]". A part without pieces, such as a
    // column format 2, gets no brackets, which sets it apart from one with a single empty piece,
    // "[0]".
    for (uint32_t i = 0; i < part.pieceCount; ++i)
      walked.text += (i ? "," : "[") + std::to_string(part.pieces[i].length) + (i + 1 == part.pieceCount ? "]" : "");
    walked.text += " ";
  }
  walked.status = walk.GetStatus();
  walked.damaged = walk.GetDamagedKind();
  walked.damagedColumn = walk.GetDamagedColumn();
  walked.text += walked.status ? std::string("damaged ") + kNames[walked.damaged] : "end";
  return walked;
}

// Column 0 has name formats and last display settings with odd texts; column 1 extended date
// and number formats (its format 4 lengths in the low bytes of 32-bit values) and an alias.
std::vector<Column> WalkColumns() {
  std::string format3(30, '3'), format4(52, '\0');
  format3[15] = 2, format3[16] = 1, format3[17] = 0, format3[18] = 0;
  PutWord(format4, 0, 0x4359);
  // The high byte is set on purpose: only the low byte counts as the length, so 0x0103 has to be
  // read as 3 and not as 259.
  PutWord(format4, 8, 0x0103);
  // Gives the fourth piece a length of 1. With the 3 above it covers the four bytes of "pqr$", so
  // the walk has to print [3,0,0,1].
  format4[33] = 1;
  // "names" and "abc" are odd, so the texts of both records need a pad between them unless a test
  // turns `padTexts` off.
  Column names{.item = "A", .flags = 0x0800 | 0x8000, .hide = "HIDE-1", .twistie = Image("tw"),
               .onlineName = "names", .nameAlias = "abc", .composite = "abc", .attributes = "attr"};
  Column dates{.item = "B", .flags = 0x0040 | 0x0080 | 0x2000, .format3 = format3 + "xyz",
               .format4 = format4 + "pqr$", .alias = "CommonDate"};
  return {names, dates};
}

TEST(ViewFormatPartWalk, HandsOutEachPartByItsRules) {
  // The lengths are those stored, without pads: "names" shows as 5 although it takes 6 bytes. A
  // column without a hide formula or twistie still gets a data part, with one empty piece, hence
  // D:1[0].
  const std::string every = "T2 F2:0 F2:1 T5 D:0[6,6] D:1[0] T6 BG[7] F3:1[2,1,0,0] F4:1[3,0,0,1] F5:0[5,3] "
                            "AL:1[10] F6:0[3,4] end";
  std::vector<Column> columns = WalkColumns();
  const std::string value = ViewFormat(columns, {true, Image("bg!")});
  std::string noFormat4Signature = value, noFormat6Signature = value, unsigned2 = value, noTwistie = value;
  const size_t format2At = value.find(std::string("\x57\x43", 2));
  // Column format 2 is 46 bytes long, so this overwrites the signature of the second one. The walk
  // then stops after the first without reporting damage.
  PutWord(unsigned2, format2At + 46, 0x1234);
  // The record goes but its bit stays set in the column's flags. The walk must notice that the
  // next bytes lack the signature, skip format 4 and go on with format 5.
  noFormat4Signature.erase(value.find(columns[1].format4), columns[1].format4.size());
  // Takes out the 84-byte record with both of its texts: "abc" and its pad make 4 bytes, and
  // "attr" makes another 4.
  noFormat6Signature.erase(value.find(std::string("\x61\x43", 2)), 84 + 4 + 4);
  std::vector<Column> twistieless = columns;
  twistieless[0].twistie.clear();
  noTwistie = ViewFormat(twistieless, {true, Image("bg!")});
  // Nothing before this word changed with the twistie gone, so the offset found in the first value
  // still holds. Taken as a real length, 0xFFFF would run far past the end.
  PutWord(noTwistie, format2At + 28, 0xFFFF);
  std::vector<Column> unpadded = columns;
  unpadded[0].padTexts = false;
  const struct {
    const char* what;
    std::string value;
    std::string parts;
  } cases[] = {
      {"every kind of part, NUL pads stepped over", value, every},
      {"odd texts without pads", ViewFormat(unpadded, {true, Image("bg!")}), every},
      {"no later parts", ViewFormat(columns, {false, ""}), "end"},
      {"a column format 2 without its signature ends the walk", unsigned2, "T2 F2:0 end"},
      {"a format 4 without its signature is not read",  noFormat4Signature,
       "T2 F2:0 F2:1 T5 D:0[6,6] D:1[0] T6 BG[7] F3:1[2,1,0,0] F5:0[5,3] AL:1[10] F6:0[3,4] end"},
      {"a format 6 without its signature is not read", noFormat6Signature,
       "T2 F2:0 F2:1 T5 D:0[6,6] D:1[0] T6 BG[7] F3:1[2,1,0,0] F4:1[3,0,0,1] F5:0[5,3] AL:1[10] end"},
      {"a twistie length of 0xFFFF stands for none", noTwistie,
       "T2 F2:0 F2:1 T5 D:0[6] D:1[0] T6 BG[7] F3:1[2,1,0,0] F4:1[3,0,0,1] F5:0[5,3] AL:1[10] F6:0[3,4] end"},
  };
  for (const auto& test : cases) EXPECT_EQ(Walk(test.value).text, test.parts) << test.what;

  // An odd text followed by a byte that is not NUL keeps that byte: it is the next text's.
  const Walked walked = Walk(ViewFormat(unpadded, {true, Image("bg!")}));
  // The last three parts are formats 5, the alias and format 6, so the third from the end is the
  // format 5 of column 0.
  const ViewFormatPart& format5 = walked.parts[walked.parts.size() - 3];
  EXPECT_FALSE(format5.pieces[0].padded);
  // The second text has to start 5 bytes on, at the 'a' of "abc". Stepping over a pad that is not
  // there would lose that letter.
  EXPECT_EQ(format5.pieces[1].offset, format5.pieces[0].offset + 5);
}

// Cut at every length, the walk hands out the parts that fit whole, in order, and names the
// part that the cut damaged.
TEST(ViewFormatPartWalk, CutValuesEndInsideTheValue) {
  std::string value = ViewFormat(WalkColumns(), {true, Image("bg!")});
  // Without these four bytes the value ends exactly with its last part, so each cut, even of a
  // single byte, takes something from a part. The last text, "attr", is even and has no pad that
  // could be lost unnoticed.
  value.resize(value.size() - 4);  // without the trailing bytes no part claims
  const Walked whole = Walk(value);
  ASSERT_EQ(whole.status, 0u);
  for (size_t cut = 0; cut < value.size(); ++cut) {
    const std::string bytes = value.substr(0, cut);
    ViewFormatLayout layout;
    // A cut within the table format, the column formats or their texts leaves no layout to start a
    // walk from, so those lengths are passed over.
    if (!ReadViewFormatLayout(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(cut), &layout))
      continue;
    const Walked walked = Walk(bytes);
    ASSERT_LT(walked.parts.size(), whole.parts.size()) << cut;
    for (size_t i = 0; i < walked.parts.size(); ++i) {
      EXPECT_EQ(walked.parts[i].kind, whole.parts[i].kind) << cut;
      EXPECT_EQ(walked.parts[i].offset, whole.parts[i].offset) << cut;
    }
    // The first part of the whole value that the cut one did not deliver. It is where damage has
    // to be reported, and the index is in range because fewer parts were found.
    const ViewFormatPart& next = whole.parts[walked.parts.size()];
    if (walked.status) {
      EXPECT_EQ(walked.status, STATUS_RECORD_PAST_END) << cut;
      EXPECT_GE(walked.damaged, next.kind) << cut;  // later only past a format 4 too cut to show its signature
      if (walked.damaged == next.kind) EXPECT_EQ(walked.damagedColumn, next.column) << cut;
    } else {
      // A quiet end leaves at most a byte too short for a signature; a pad cut off is not missed.
      const uint32_t read = walked.parts.empty() ? layout.dataEnd : walked.parts.back().end;
      EXPECT_GE(read + 1, cut) << cut;
    }
  }
}

// Format 5 holds two texts, but only the name is offered. The alias behind it is carried over
// unread and has to move up when the name gets shorter.
TEST(ViewFormat, AColumnFormat5KeepsItsSharedAliasBehindTheName) {
  Column named{.item = "A", .flags = 0x0800 | 0x8000, .onlineName = "names", .nameAlias = "Common",
               .composite = "abc", .attributes = "attr"};
  const std::string value = ViewFormat({named});
  CKRVLocationPath path;
  Recorder recorder;
  recorder.replacements = {{"names", "nm"}, {"abc", "xyz!"}};
  const std::string rebuilt = Rewritten(value, kOfferAll, &recorder, &path);
  std::vector<std::pair<int32_t, std::string>> offered;
  // Keeps the texts of formats 5 and 6. The item name and title are offered under detail kinds 8
  // and 13, which are below 142.
  for (const Offered& part : recorder.parts)
    if (part.detail >= 142) offered.push_back({part.detail, part.text});
  EXPECT_EQ(offered, (std::vector<std::pair<int32_t, std::string>>{{142, "names"}, {160, "abc"}, {159, "attr"}}));
  // "names" needed a pad and "nm" does not, so the alias must follow directly. An old pad left in
  // place would stand between the two.
  EXPECT_NE(rebuilt.find("nmCommon"), std::string::npos);
  EXPECT_NE(rebuilt.find("xyz!attr"), std::string::npos);
  EXPECT_EQ(rebuilt.substr(rebuilt.size() - 4), "END!");
  // Walking the result checks the stored lengths as well as the text: format 5 goes from 5 and 6
  // to 2 and 6, format 6 from 3 and 4 to 4 and 4. The trailing four bytes are cut off first
  // because the walk reads only parts.
  EXPECT_EQ(Walk(rebuilt.substr(0, rebuilt.size() - 4)).text, "T2 F2:0 T5 D:0[0] T6 F5:0[2,6] F6:0[4,4] end");
}

}  // namespace
