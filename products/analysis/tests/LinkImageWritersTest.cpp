// The link and image-resource reference writers, picture records copied out of a rich text
// and image resources of a real source database inserted in their place.
#include <gtest/gtest.h>

#include "LinkRecordBuilders.h"
#include "PictureRecords.h"
#include "WriterNote.h"
#include "design/notesets/NoteSet.h"
#include "gdiplus.h"
#include "writers/ImageRecords.h"
#include "writers/LinkProperties.h"

namespace qord_test {
namespace {

// The low half goes first in the record, while the text form puts the high half first: 0x11223344
// and 0xAABBCCDD are expected as AABBCCDD:11223344.
std::string ReplicaPrefix(uint32_t low, uint32_t high) { return LongBytes(low) + LongBytes(high); }

// A 1 by 1 GIF.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF\x21\xF9\x04\x01\x00\x00\x00\x00"
                       "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
                       43);

// Runs the writers on note_ with a design database behind them. AddImageResource saves a resource,
// rebuilds the note set and publishes it in context_, so a resource has to be added before the
// call that looks it up by title.
class LinkImageWriters : public WriterNote {
 protected:
  void SetUp() override {
    WriterNote::SetUp();
    Gdiplus::GdiplusStartupInput input;
    // GDI+ has to be started before any picture is encoded or decoded with it, and the token is
    // kept for the shutdown.
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr), Gdiplus::Ok);
    element_ = AddElement(root_.get(), "Home");
  }
  void TearDown() override {
    // The set was opened on sourceDb_, so it goes before the base class takes the fixture down;
    // the steps undo SetUp in reverse.
    noteSet_.reset();
    Gdiplus::GdiplusShutdown(gdiplus_);
    WriterNote::TearDown();
  }
  void WriteLink(const std::string& record) {
    WriteLinkProperties(note_, "flnk", *Record(record), nullptr);
  }
  // An image resource of the source database holding one picture; stacked counts when > 0.
  void AddImageResource(const char* title, const std::string& picture, int high = 0, int wide = 0) {
    const NOTEID id = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM, title, "i");
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(sourceDb_, id, 0, &note), NOERROR);
    std::string records = Graphic() + ImageHeader(2, 0, 0) + Segment(picture);
    // Records in a composite item start at even offsets, and a picture such as kGif has an odd 43
    // bytes, so a zero evens out the length.
    if (records.size() % 2) records += '\0';
    ASSERT_EQ(ItemAppend(note, 0, "$ImageData", 10, TYPE_COMPOSITE, records.data(),
                         static_cast<uint32_t>(records.size())),
              NOERROR);
    if (high) ItemSetNumber(note, "$ImagesHigh", high);
    if (wide) ItemSetNumber(note, "$ImagesWide", wide);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    // A set made by an earlier search does not know the note just saved, so it is dropped and a
    // new one is made after the save. context_ keeps a plain pointer and must be given the new set
    // each time.
    noteSet_.reset();
    ASSERT_EQ(CKRVNoteSet::Create(sourceDb_, NOTESET_BY_SEARCH, &noteSet_), 0u);
    context_.noteSet = noteSet_.get();
  }
  static std::string Kinds(const CompositeRecordList& records) {
    std::string kinds;
    // The kind is printed as an unsigned word in decimal, followed by a space: 0xFF85 shows up as
    // 65413, and the expected strings need the trailing space too.
    for (const auto& record : records) kinds += std::to_string(static_cast<uint16_t>(record->GetKind())) + " ";
    return kinds;
  }
  static uint16_t WordOf(const CKRVCDRecord& record, size_t at) {
    return static_cast<uint16_t>(record.GetData()[at] | record.GetData()[at + 1] << 8);
  }

  ULONG_PTR gdiplus_ = 0;
  TestElement* element_ = nullptr;
  std::unique_ptr<CKRVNoteSet> noteSet_;
};

TEST_F(LinkImageWriters, LinksDescribeTheirTargets) {
  const std::string formula = CompiledFormula("\"http://\" + Host");
  ASSERT_FALSE(formula.empty());
  // A null type means that no link may be written, and a null repId that no replica id is
  // expected. The prefix 5, 6 appears twice: with flags 0 the file name other.nsf is taken as the
  // database, with flag 1 the same file name gives way to Current. Under flag 0x80 the prefix 3585
  // yields the word NAB. Only the row with a nonzero prefix, no flags and no file name ends up
  // with a replica id.
  struct Case {
    const char* name;
    std::string record;
    const char *type, *className, *database, *server, *value, *repId;
  } cases[] = {
      {"URL", ResourceRecord(0, 1, 0, "http://a"), "URL", "", "", "", "http://a", nullptr},
      {"URL by formula", ResourceRecord(1, 1, 0, formula), "URL", "", "", "", "\"http://\" + Host", nullptr},
      {"link", ResourceRecord(0, 2, 0, "", WordBytes(1), "S1", "db.nsf"), "RivovLink", "", "db.nsf", "S1", "", nullptr},
      {"current database", ResourceRecord(0, 3, 3, "Order", ReplicaPrefix(0, 0)), "NamedElement", "Form", "Current",
       "", "Order", nullptr},
      {"by hint", ResourceRecord(0, 3, 2, "All", ReplicaPrefix(5, 6), "S2", "other.nsf"), "NamedElement", "View",
       "other.nsf", "S2", "All", nullptr},
      {"by formula", ResourceRecord(1, 3, 7, formula, ReplicaPrefix(5, 6), "", "other.nsf"), "NamedElement", "Page",
       "Current", "", "\"http://\" + Host", nullptr},
      {"special database", ResourceRecord(0x80, 3, 20, "People", ReplicaPrefix(3585, 0)), "NamedElement", "Folder",
       "NAB", "", "People", nullptr},
      {"another replica", ResourceRecord(0, 3, 22, "Nav", ReplicaPrefix(0x11223344, 0xAABBCCDD)), "NamedElement",
       "Outline", "", "", "Nav", "AABBCCDD:11223344"},
      {"action", ResourceRecord(0, 5, 0, "Save"), "Action", "", "", "", "Save", nullptr},
      {"unknown class", ResourceRecord(0, 3, 99, "X", ReplicaPrefix(0, 0)), "NamedElement", "Unknown", "Current", "",
       "X", nullptr},
      {"parts past the record", ResourceRecord(0, 1, 0, "http://a", "", "", "", 300), nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLink(c.record);
    if (!c.type) {
      // The rows share note_, and the row before wrote flnkType there, so it must be gone again by
      // now.
      EXPECT_FALSE(Has("flnkType"));
      continue;
    }
    EXPECT_EQ(TextOf("flnkType"), c.type);
    EXPECT_EQ(TextOf("flnkClass"), c.className);
    EXPECT_EQ(TextOf("flnkDatabase"), c.database);
    EXPECT_EQ(TextOf("flnkServer"), c.server);
    EXPECT_EQ(Code("flnkValue"), c.value);
    EXPECT_EQ(Has("flnkDbLink"), c.repId != nullptr);
    if (c.repId) {
      EXPECT_EQ(TextOf("flnkRepID"), c.repId);
      EXPECT_TRUE(Has("$Links"));
    } else {
      EXPECT_FALSE(Has("flnkRepID"));
    }
  }
}

TEST_F(LinkImageWriters, ImageReferencesByFormulaNameOrMissingResource) {
  AddImageResource("Logo", EncodedPicture("PNG", 5, 7));
  // The formula would yield Logo, a resource that exists, yet a computed name is stored as a
  // formula only and no picture is inserted.
  const std::string formula = CompiledFormula("\"Lo\" + \"go\"");
  WriteImageResourceReference(element_, note_, "fimg", *Record(ResourceRecord(1, 3, 0, formula, ReplicaPrefix(0, 0))),
                              nullptr);
  EXPECT_EQ(TextOf("fimgName"), "<Computed>");
  EXPECT_EQ(Code("fimgFormula"), "\"Lo\" + \"go\"");
  EXPECT_FALSE(Has("fimg"));

  WriteImageResourceReference(element_, note_, "fimg", *Record(ResourceRecord(0, 3, 0, "Logo", ReplicaPrefix(0, 0))),
                              nullptr);
  EXPECT_EQ(TextOf("fimgName"), "Logo");
  EXPECT_EQ(TextOf("fimgDatabase"), "Current");
  EXPECT_FALSE(Has("fimgFormula"));
  KRVSTATUS status = 0;
  CKRVItemComposite image(note_, "fimg", &status);
  ASSERT_EQ(status, 0u);
  EXPECT_EQ(Kinds(image.GetRecords()), "153 125 124 ");  // graphic, header, segment: the resource's order
  const CKRVCDRecord& header = **std::next(image.GetRecords().begin());
  EXPECT_EQ(WordOf(header, 8), 5);  // measured from the picture
  EXPECT_EQ(WordOf(header, 10), 7);
  EXPECT_EQ(image.GetRecords().front()->GetData()[25] & 0x02, 0x02);

  WriteImageResourceReference(element_, note_, "fimg", *Record(ResourceRecord(0, 3, 0, "Gone", ReplicaPrefix(0, 0))),
                              nullptr);
  EXPECT_EQ(TextOf("fimgName"), "Gone (Not found)");
  // The picture from the previous call must not stay behind when its replacement cannot be found.
  EXPECT_FALSE(Has("fimg"));
}

TEST_F(LinkImageWriters, ResourceHeadersAreScaledByTheStackedCountsOfRealPictures) {
  struct Case {
    const char* format;
    std::string picture;
    uint16_t width, height;
  } cases[] = {{"PNG", EncodedPicture("PNG", 5, 7), 5, 7},
               {"JPEG", EncodedPicture("JPEG", 5, 7), 5, 7},
               {"GIF", kGif, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    AddImageResource(c.format, c.picture, 2, 3);
    CompositeRecordList target;
    auto at = target.begin();
    uint32_t high = 0, wide = 0, flags = 0;
    ASSERT_EQ(InsertImageResourceRecords(element_, c.format, 0, 0, target, &at, &high, &wide, true, &flags,
                                         IMAGE_INSERT_HEADER),
              0u);
    EXPECT_EQ(Kinds(target), "125 124 ");
    // The stacked counts multiply the measured size: 2 high and 3 wide turn a 5 by 7 picture into
    // a header of 15 by 14, and the 1 by 1 GIF into 3 by 2.
    EXPECT_EQ(WordOf(*target.front(), 8), 3 * c.width);
    EXPECT_EQ(WordOf(*target.front(), 10), 2 * c.height);
    EXPECT_EQ(flags, IMAGE_HEADER_TYPE_2);
  }
  AddImageResource("Broken", "not a picture");
  CompositeRecordList target;
  auto at = target.begin();
  uint32_t high = 0, wide = 0, flags = 0;
  EXPECT_EQ(InsertImageResourceRecords(element_, "Broken", 0, 0, target, &at, &high, &wide, false, &flags, 3),
            MSG_UNSUPPORTED_DATATYPE);
  // The failed call must leave the target as it was, with no header or segment inserted ahead of
  // the error.
  EXPECT_TRUE(target.empty());
}

TEST_F(LinkImageWriters, GraphicCopiesTakeTheirPictureRecords) {
  AddImageResource("Logo", EncodedPicture("PNG", 5, 7), 2, 3);
  const std::string text = WordRecord(0xFF85, "text");
  // lastTaken is the index of the last source record used, counted from 0. Outside a block the
  // copy stops before the first record that is no picture data, such as text. Between 0xDD and
  // 0xDE text is copied too, but the two enclosing records are not. In the last row the resource
  // record is replaced by the header and segment of the resource it names, which is why 125
  // appears twice.
  struct Case {
    const char* name;
    std::vector<std::string> source;
    std::string copied;
    int lastTaken;
    uint32_t flags;
    bool insideBlock;
  } cases[] = {
      {"graphic data outside a block", {Graphic(), ByteRecord(0x95), ByteRecord(0xA0), text, ByteRecord(0x96)},
       "153 149 160 ", 2, IMAGE_HAS_DATA, false},
      {"graphic data inside a block",
       {ByteRecord(0xDD), Graphic(), ByteRecord(0x9F), text, ByteRecord(0xDE), ByteRecord(0x95)},
       "153 159 65413 ", 3, IMAGE_HAS_DATA, true},
      {"header and segments", {Graphic(), ImageHeader(1, 4, 4), Segment("ab"), Segment("cd"), text},
       "153 125 124 124 ", 3, IMAGE_HEADER_TYPE_1, false},
      {"a resource picture", {ByteRecord(0xDD), Graphic(), ImageHeader(2, 40, 30), ResourceRecord(0, 3, 0, "Logo",
       ReplicaPrefix(0, 0)), ByteRecord(0xDE)},
       "153 125 125 124 ", 3, IMAGE_FROM_RESOURCE | IMAGE_HEADER_TYPE_2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompositeRecordList source, target;
    for (const std::string& bytes : c.source) source.push_back(Record(bytes));
    // Passing end() makes the search start at the first record. The call moves this iterator to
    // the last record it took, which the distance check below reads.
    auto sourceAt = source.end();
    auto at = target.begin();
    uint32_t flags = 0;
    uint16_t width = 0, height = 0;
    bool insideBlock = false;
    ASSERT_EQ(CopyGraphicRecords(element_, source, &sourceAt, target, &at, &flags, &width, &height, nullptr,
                                 &insideBlock),
              0u);
    EXPECT_EQ(Kinds(target), c.copied);
    EXPECT_EQ(std::distance(source.begin(), sourceAt), c.lastTaken);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(insideBlock, c.insideBlock);
  }
}

TEST_F(LinkImageWriters, AResourcePictureTakesTheStackedCountsAndScalesItsHeader) {
  AddImageResource("Logo", EncodedPicture("PNG", 5, 7), 2, 3);
  CompositeRecordList source, target;
  // The list starts without an opening 0xDD, so insideBlock is set to true beforehand to tell the
  // call that it is already in a block.
  for (const std::string& bytes : {Graphic(), ImageHeader(2, 40, 30),
                                   ResourceRecord(0, 3, 0, "Logo", ReplicaPrefix(0, 0)), ByteRecord(0xDE)})
    source.push_back(Record(bytes));
  auto sourceAt = source.begin();
  auto at = target.begin();
  uint32_t flags = 0;
  uint16_t width = 0, height = 0;
  const CKRVCDRecord* reference = nullptr;
  bool insideBlock = true;
  ASSERT_EQ(CopyGraphicRecords(element_, source, &sourceAt, target, &at, &flags, &width, &height, &reference,
                               &insideBlock),
            0u);
  EXPECT_EQ(reference, std::next(source.begin(), 2)->get());
  EXPECT_EQ(height, 2);  // the resource's stacked counts replace the header's size
  EXPECT_EQ(width, 3);
  // The header copied, then the resource's header scaled and its segment.
  const CKRVCDRecord& scaled = **std::next(target.begin(), 2);
  // The base is the 40 by 30 of the header in the source, not the 5 by 7 of the picture, so the
  // results are 120 and 60.
  EXPECT_EQ(WordOf(scaled, 8), 3 * 40);
  EXPECT_EQ(WordOf(scaled, 10), 2 * 30);

  // A graphic record with no picture records after it is an error rather than an empty copy.
  CompositeRecordList alone;
  alone.push_back(Record(Graphic()));
  auto aloneAt = alone.end();
  EXPECT_EQ(CopyGraphicRecords(element_, alone, &aloneAt, target, &at, &flags, &width, &height, nullptr,
                               &insideBlock),
            MSG_ENTRY_NOT_FOUND);
}

TEST_F(LinkImageWriters, SharedFieldBodiesHandOutTheirLastFieldRecords) {
  const NOTEID id = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FIELD, "Address", "");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(sourceDb_, id, 0, &note), NOERROR);
  // Two field records surround one extended record. The last field is handed out, together with
  // the extended record that comes before it, and the second extended record stays null.
  const std::string body = WordRecord(0xFF8A, "fir1") + WordRecord(0xFFB0, "ext1") + WordRecord(0xFF8A, "las1");
  ASSERT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
            NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  ASSERT_EQ(CKRVNoteSet::Create(sourceDb_, NOTESET_BY_SEARCH, &noteSet_), 0u);
  context_.noteSet = noteSet_.get();
  std::unique_ptr<CKRVItemComposite> records;
  BodyFieldRecords found;
  ASSERT_EQ(ReadBodyRecords(&records, &context_, "Address", &found), 0u);
  ASSERT_EQ(records->GetRecordCount(), 3u);
  EXPECT_EQ(found.field, records->GetRecords().back().get());
  EXPECT_EQ(found.extendedField, std::next(records->GetRecords().begin())->get());
  EXPECT_EQ(found.secondExtendedField, nullptr);
  // The pointers in found lead into records, so they are checked before this call, which reuses
  // both.
  EXPECT_NE(ReadBodyRecords(&records, &context_, "Nothing", &found), 0u);
}

}  // namespace
}  // namespace qord_test
