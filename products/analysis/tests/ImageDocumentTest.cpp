// Image parts made from bodies of records built by hand: sizes and scale of bitmaps,
// metafiles and image headers, resource pictures, placement, caption and alternate text,
// layout graphics and graphic buttons, image maps, and where the walk goes on.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BodyRecordList.h"
#include "ImageMapRecords.h"
#include "PartDocumentFixture.h"
#include "PictureRecords.h"
#include "model/BodyParts.h"

namespace qord_test {
namespace {

// Serves both for the records of a body and for text lists read back from an item.
typedef std::vector<std::string> Lines;

// A graphic (fixed part 28 bytes): its destination size in twips and its flags byte.
std::string GraphicOf(uint16_t width, uint16_t height, uint8_t flags = 0) {
  // The 22 body bytes and the 6-byte long header make up the 28. The flags byte is at body offset
  // 19, right after a zero byte.
  return LongRecord(0x0099, RecordBody().Word(width).Word(height).Zeros(14).Byte(0).Byte(flags).Word(0).AsText());
}
// A bitmap header (38 bytes): width, height, bits per pixel, samples per pixel, bits per sample.
std::string BitmapHeader(uint16_t width, uint16_t height) {
  // Body of 32 bytes behind the 6-byte header. The last three words are 8, 3 and 4, all different,
  // so a mix-up between their items would show.
  return LongRecord(0x0095, RecordBody().Zeros(16).Word(width).Word(height).Word(8).Word(3).Word(4).Zeros(6).AsText());
}
// A Windows metafile header (22 bytes): its size at 12 and 14.
std::string MetafileHeader(uint16_t width, uint16_t height) {
  return LongRecord(0x009F, RecordBody().Zeros(6).Word(width).Word(height).Zeros(6).AsText());
}
std::string Placement(uint8_t kind, uint16_t value) { return ByteRecord(kind, WordBytes(value)); }
// The fixed body is 24 bytes: the text length, the position byte and 21 zeros. The caption text
// follows.
std::string Caption(const std::string& text, uint8_t position) {
  return WordRecord(0xFF76, RecordBody().Word(static_cast<uint16_t>(text.size())).Byte(position).Zeros(21).Text(text).AsText());
}
std::string PictureAltText(const std::string& text) {
  return WordRecord(0xFFCA, RecordBody().Word(static_cast<uint16_t>(text.size())).Zeros(6).Text(text).AsText());
}
std::string BlockBegin(uint16_t signature) { return ByteRecord(0xDD, WordBytes(0) + WordBytes(signature)); }
std::string Border() { return WordRecord(0xFFFC, std::string(44, '\0')); }
// A layout graphic (42 bytes): its element's position from 2 and its flags at 22.
std::string LayoutGraphic(uint32_t flags) {
  // 20 + 4 + 16 body bytes behind a 2-byte header give 42, and put the flags at offset 22 of the
  // record.
  return ByteRecord(0xC0, RecordBody().Zeros(20).Dword(flags).Zeros(16).AsText());
}
// A hotspot begin (12 bytes): its type, flags and data.
std::string HotspotBegin(uint16_t type, uint32_t flags, const std::string& data) {
  // The stated data length is that of `data`; the damaged case below builds its record by hand to
  // state more than it holds.
  return WordRecord(0xFFAD, RecordBody().Word(type).Dword(flags).Word(static_cast<uint16_t>(data.size())).Text(data).AsText());
}
std::string ReplicaPrefix(uint32_t low, uint32_t high) { return LongBytes(low) + LongBytes(high); }

// Runs AddImage on a body built from records and keeps what it works on alive: the body, the
// position in it and the two optional records. Tests then read the newest image document and the
// place where the position stopped.
class ImageDocuments : public PartDocuments {
 protected:
  // A body of the records, the position on record `at`.
  void MakeBody(const Lines& records, size_t at) { body_ = BodyOf(records, at, &at_); }
  // The position as an index into the records given to Image, so a test can say which record the
  // walk would go on from.
  size_t Index() const { return static_cast<size_t>(std::distance(body_->GetRecords().begin(), at_)); }
  // The image part of the picture at record `at`; the new document's id.
  NOTEID Image(const Lines& records, size_t at = 0, const std::string& layout = "", const std::string& hotspot = "",
               const char* javaScript = "") {
    MakeBody(records, at);
    // An empty string stands for "no such record" and is passed on as null. The records are
    // members because AddImage gets bare pointers to them.
    layout_ = layout.empty() ? nullptr : Record(layout);
    hotspot_ = hotspot.empty() ? nullptr : Record(hotspot);
    // The counter starts at 0 on each call and must come back as 1, which is why the names below
    // begin with "1" however many images a test has made.
    int32_t counter = 0;
    ORIGINATORID document{};
    name_ = CKRVString();
    EXPECT_EQ(element_->AddImage(BodyPosition{body_.get(), &at_}, &counter, layout_.get(), hotspot_.get(),
                                 BodyPartContext{}, &document, &name_, CKRVString(javaScript)),
              0u);
    EXPECT_EQ(counter, 1);
    CQORDNode* images = nullptr;
    EXPECT_EQ(element_->FindChildByName("Images", &images), 0u);
    // Images made earlier in the same test stay under the group, so the last child is the one just
    // added. Without a group the id is 0.
    return images ? images->GetChildren().back()->GetNoteId() : 0;
  }

  std::unique_ptr<CKRVItemComposite> body_;
  CompositeRecordList::iterator at_;
  std::unique_ptr<CKRVCDRecord> layout_, hotspot_;
  CKRVString name_;
};

TEST_F(ImageDocuments, SizesScaleAndFormat) {
  struct Case {
    const char* what;
    Lines records;
    const char* format;
    double width, height;  // -1: no item
    double scaleWidth, scaleHeight;
  };
  // Bitmap sizes are in pixels and the destination in twips, at 15 to a pixel: 200 pixels are 3000
  // twips, so a destination of 3000 is 100 percent. A metafile's size is compared directly: 1000
  // of 3000 is 33, without the fraction. A destination of 0 x 0 counts as full scale, and if one
  // picture side is zero neither scale is written.
  const Case cases[] = {
      {"bitmap at full scale", {GraphicOf(3000, 1500), BitmapHeader(200, 100)}, "Bitmap", 200, 100, 100, 100},
      {"destination 0 x 0", {GraphicOf(0, 0), BitmapHeader(50, 40)}, "Bitmap", 50, 40, 100, 100},
      {"zero picture width", {GraphicOf(3000, 1500), BitmapHeader(0, 100)}, "Bitmap", 0, 100, -1, -1},
      {"metafile", {GraphicOf(1000, 500), MetafileHeader(3000, 1500)}, "WINMETA", -1, -1, 33, 33},
      {"zero metafile size", {GraphicOf(1000, 500), MetafileHeader(3000, 0)}, "WINMETA", -1, -1, -1, -1},
      {"image header", {GraphicOf(0, 0), ImageHeader(1, 16, 8), Segment("GIF89a")}, "GIF", 16, 8, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NOTEID id = Image(c.records);
    EXPECT_EQ(Text(id, "Form"), "CGRA00");
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 17);
    EXPECT_EQ(Text(id, "fgraTitle"), "1 Image");
    EXPECT_EQ(Text(id, "fspvName_WB"), "1 Image");
    EXPECT_EQ(std::string(name_.GetText()), "1 Image");
    EXPECT_EQ(Text(id, "fgraImageFormat"), c.format);
    EXPECT_EQ(Text(id, "fgraImageSource"), "Inline");
    EXPECT_EQ(Text(id, "fgraLayout"), "None");
    EXPECT_TRUE(Has(id, "fgraImage"));
    // Checks both ways: a negative value demands that the item is missing, not merely that it is
    // unread.
    const auto expect = [&](const char* item, double value) {
      EXPECT_EQ(Has(id, item), value >= 0) << item;
      if (value >= 0) EXPECT_DOUBLE_EQ(Number(id, item), value) << item;
    };
    const bool metafile = std::string(c.format) == "WINMETA";
    expect("fgraWidth", c.width);
    expect("fgraHeight", c.height);
    // A metafile's width goes into its own twips item, written even when the height is zero and no
    // scale can be formed.
    expect("fgraWidthTwips", metafile ? 3000 : -1);
    expect("fgraScaleWidth", c.scaleWidth);
    expect("fgraScaleHeight", c.scaleHeight);
    EXPECT_EQ(Index(), c.records.size() - 1);  // on the picture's last record
  }
  // The depth items come from the bitmap header alone, so one bitmap is enough for them.
  const NOTEID bitmap = Image({GraphicOf(1, 1), BitmapHeader(1, 1)});
  EXPECT_EQ(Number(bitmap, "fgraBPP"), 8);
  EXPECT_EQ(Number(bitmap, "fgraSPP"), 3);
  EXPECT_EQ(Number(bitmap, "fgraBPS"), 4);
}

TEST_F(ImageDocuments, ResourcePicturesByNameAndFormula) {
  // A first argument of 0 makes a record whose text is the resource's name; with 1, further down,
  // the text is a compiled formula.
  const std::string byName = ResourceRecord(0, 3, 0, "Logo", ReplicaPrefix(7, 8), "", "pics.nsf");
  // The position starts at record 1, the graphic, with the block's begin before it.
  const NOTEID named = Image({BlockBegin(0), GraphicOf(0, 0), ImageHeader(1, 3, 2), byName, EndRecord(0), ByteRecord(129)}, 1);
  EXPECT_EQ(Text(named, "fgraImageSource"), "Resource");
  EXPECT_EQ(Text(named, "fgraImageName"), "Logo");
  EXPECT_EQ(Text(named, "fgraImageDatabase"), "pics.nsf");
  // The image header's 3 by 2 comes out here as images across and down.
  EXPECT_EQ(Number(named, "fgraImagesHigh"), 2);
  EXPECT_EQ(Number(named, "fgraImagesWide"), 3);
  for (const char* gone : {"fgraImageType", "fgraImageClass", "fgraImageValue", "fgraImageFormula"})
    EXPECT_FALSE(Has(named, gone)) << gone;
  EXPECT_EQ(Index(), 4u);  // on the block's end: the walk goes on at the paragraph

  // The name is computed at run time, so there is no name, picture or scale to write. The document
  // holds the formula's code instead, and the field it reads, Suffix, goes into the
  // cross-reference list.
  const std::string formula = CompiledFormula("\"logo\" + Suffix");
  const std::string byFormula = ResourceRecord(1, 3, 0, formula, ReplicaPrefix(0, 0));
  const NOTEID computed = Image({BlockBegin(0), GraphicOf(0, 0), ImageHeader(1, 3, 2), byFormula, EndRecord(0)}, 1);
  EXPECT_EQ(Text(computed, "fgraImageSource"), "Resource");
  EXPECT_EQ(Text(computed, "fgraImageFormat"), "Formula");
  EXPECT_EQ(Code(computed, "fgraImageFormula"), "\"logo\" + Suffix");
  EXPECT_FALSE(Has(computed, "fgraImage"));
  EXPECT_FALSE(Has(computed, "fgraImageName"));
  EXPECT_FALSE(Has(computed, "fgraScaleWidth"));
  EXPECT_EQ(List(computed, "fspvFieldXRef"), (Lines{"Suffix"}));
}

TEST_F(ImageDocuments, PlacementCaptionAltTextBorderAndEvents) {
  struct Case {
    Lines around;
    uint8_t graphicFlags;
    const char* alignment;  // null: no item
    const char* captionPosition;
  };
  // The first two cases share the same placement record; graphic flag 0x02 turns TOP into AROUND.
  // Values without a word, caption position 7 and placement 3, leave their items out.
  const Case cases[] = {
      {{Placement(0xDF, 2), Caption("Logo", 0)}, 0x02, "AROUND", "BELOW"},
      {{Placement(0xDF, 2), Caption("Logo", 1)}, 0, "TOP", "CENTER"},
      {{Placement(0xDF, 5), Caption("Logo", 7)}, 0, "BOTTOM", nullptr},
      {{Placement(0xE0, 2)}, 0, "RIGHT", nullptr},
      {{Placement(0xE0, 3)}, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment ? c.alignment : "none");
    // The placement and caption records follow the picture's own records, with no block around
    // them.
    Lines records = {GraphicOf(0, 0, c.graphicFlags), BitmapHeader(1, 1)};
    records.insert(records.end(), c.around.begin(), c.around.end());
    const NOTEID id = Image(records);
    EXPECT_EQ(Has(id, "fgraAlignment"), c.alignment != nullptr);
    if (c.alignment) EXPECT_EQ(Text(id, "fgraAlignment"), c.alignment);
    EXPECT_EQ(Has(id, "fgraCaptionPos"), c.captionPosition != nullptr);
    if (c.captionPosition) EXPECT_EQ(Text(id, "fgraCaptionPos"), c.captionPosition);
  }
  // In a block: events, a border, HTML attributes, a caption and alternate text (deleted
  // when empty).
  const NOTEID block = Image({BlockBegin(0), GraphicOf(0, 0), BitmapHeader(1, 1), EventRecord(1, "alert(1)"), Border(),
                              IdNameRecord("logo"), Caption("Our logo", 0), PictureAltText(""), EndRecord(0)},
                             1);
  EXPECT_EQ(Text(block, "fgraCaption"), "Our logo");
  EXPECT_TRUE(Has(block, "fbdrBorderStyles"));
  EXPECT_EQ(Text(block, "fhtmID"), "logo");
  EXPECT_FALSE(Has(block, "fgraAltText"));
  const NOTEID alt = Image({GraphicOf(0, 0), BitmapHeader(1, 1), PictureAltText("A logo")});
  EXPECT_EQ(Text(alt, "fgraAltText"), "A logo");
}

TEST_F(ImageDocuments, LayoutGraphicsAndGraphicButtons) {
  const Lines picture = {GraphicOf(0, 0), BitmapHeader(1, 1)};
  // No hotspot and no flags: the graphic keeps its ordinary name and gets the layout items on top.
  const NOTEID plain = Image(picture, 0, LayoutGraphic(0));
  EXPECT_EQ(Text(plain, "fgraTitle"), "1 Image");
  EXPECT_EQ(Text(plain, "fgraLayout"), "Graphic");
  EXPECT_EQ(Text(plain, "flopType"), "GRAPHIC");
  EXPECT_TRUE(Has(plain, "flopLeft"));

  struct Case {
    uint32_t flags;
    std::string data;
    const char* type;  // null: no item
    const char* code;  // null: no item
  };
  const std::string script = "Sub Click(Source As Button)\nEnd Sub\n";
  // The hotspot's flags choose the action type and its data gives the code. Flag 0x10 with no data
  // is Empty rather than Formula, and JavaScript takes its code from the separate argument, since
  // its data is empty. Flags of 0 give neither item.
  const Case cases[] = {
      {0x10, CompiledFormula("@Command([FileSave])"), "Formula", "@Command([FileSave])"},
      {0x10, "", "Empty", nullptr},
      {0x100, script, "Script", script.c_str()},
      {0x80, "", "Simple_Action", nullptr},
      {0x200000, "", "JavaScript", "window.close()"},
      {0, "", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // The same script text goes to all six cases, so a code item in the Empty, Simple_Action or
    // flagless case would show that it had been taken up wrongly.
    const NOTEID id = Image(picture, 0, LayoutGraphic(0x01), HotspotBegin(2, c.flags, c.data), "window.close()");
    EXPECT_EQ(Text(id, "fgraTitle"), "1. Graphic Button");
    EXPECT_EQ(Text(id, "fspvName_WB"), "1. Graphic Button");
    EXPECT_EQ(std::string(name_.GetText()), "1. Graphic Button");
    EXPECT_EQ(Text(id, "fgraLayout"), "GraphicButton");
    EXPECT_EQ(Text(id, "flopType"), "GRAPHICBUTTON");
    EXPECT_EQ(Has(id, "fgraLayoutActionType"), c.type != nullptr);
    if (c.type) EXPECT_EQ(Text(id, "fgraLayoutActionType"), c.type);
    EXPECT_EQ(Has(id, "fgraLayoutActionCode"), c.code != nullptr);
    // A prefix match: rfind with start 0 gives 0 only if the stored code begins with the expected
    // text, and whatever follows it is not compared.
    if (c.code) EXPECT_EQ(Code(id, "fgraLayoutActionCode").rfind(c.code, 0), 0u);
  }
}

TEST_F(ImageDocuments, ImageMapOfThreeAreas) {
  // The map's block comes right after the picture's records and is taken as part of the picture,
  // unlike the paragraph record at the end.
  Lines records = {GraphicOf(0, 0), BitmapHeader(1, 1), BlockBegin(0xFFF4)};
  for (int area = 0; area < 3; ++area) {
    records.push_back(Begin());
    records.push_back(Area(1, 0, Point(0, 0) + Point(4, 4)));
    records.push_back(End());
  }
  records.push_back(EndRecord(0xFFF4));
  records.push_back(ByteRecord(129));
  const NOTEID id = Image(records);
  EXPECT_EQ(Text(id, "fgraHasHotspots"), "1");
  // There are 14 records: two for the picture, the map's begin, three for each of the three areas,
  // the map's end and the paragraph. The position stops at index 12.
  EXPECT_EQ(Index(), records.size() - 2);  // on the map's end
  CQORDNode* images = nullptr;
  ASSERT_EQ(element_->FindChildByName("Images", &images), 0u);
  const CQORDNode& image = *images->GetChildren().back();
  ASSERT_EQ(image.GetChildCount(), 3u);
  int32_t sort = 0;
  for (const auto& hotspot : image.GetChildren()) {
    EXPECT_EQ(Text(hotspot->GetNoteId(), "Form"), "CIMH00");
    // Areas are numbered from 0 in the order of their records.
    EXPECT_EQ(Number(hotspot->GetNoteId(), "fspvSort_WB"), sort++);
  }
  // The links text carries one label per area, with the same numbering as the sort values.
  const std::string links = Code(id, "fgraLinks");
  for (const char* label : {"0. ", "1. ", "2. "}) EXPECT_NE(links.find(label), std::string::npos) << links;

  // A picture followed by anything else leaves that record to the walk.
  Image({GraphicOf(0, 0), BitmapHeader(1, 1), ByteRecord(129)});
  EXPECT_EQ(Index(), 1u);
  // A body ending inside an image map.
  Image({GraphicOf(0, 0), BitmapHeader(1, 1), BlockBegin(0xFFF4), Begin()});
  // Index 3 is the last record. The walk must stop there, not run on to the end of the list,
  // though neither the area nor the map is closed.
  EXPECT_EQ(Index(), 3u);
}

// Records shorter than their fixed parts or than the texts they state: nothing past them is
// read, and the walk still goes on after the picture.
TEST_F(ImageDocuments, DamagedRecords) {
  // States 90 bytes of text but holds 4; the alternate text after it states 90 and holds 1.
  const std::string shortText = WordRecord(0xFF76, RecordBody().Word(90).Byte(0).Zeros(21).Text("Logo").AsText());
  const std::string shortAlt = WordRecord(0xFFCA, RecordBody().Word(90).Zeros(6).Text("A").AsText());
  // The first four cases cut a fixed part short, in the graphic or in the header after it. The
  // last pairs a sound picture with overlong text lengths and with placement records that have no
  // value bytes.
  const Lines cases[] = {
      {LongRecord(0x0099, "ab"), BitmapHeader(1, 1)},
      {GraphicOf(10, 10), LongRecord(0x0095, "abcd")},
      {GraphicOf(10, 10), LongRecord(0x009F, "ab")},
      {GraphicOf(10, 10), LongRecord(0x007D, "ab"), Segment("x")},
      {GraphicOf(10, 10), BitmapHeader(1, 1), shortText, shortAlt, ByteRecord(0xDF), ByteRecord(0xE0)},
  };
  for (const Lines& records : cases) {
    Image(records);
    // Only the position is checked: it must still point at a record of the body, so the caller can
    // go on from it.
    EXPECT_LT(Index(), records.size());
  }
  // The layout record ends before its flags, so nothing marks it as a button and it comes out as a
  // plain graphic even though a hotspot is passed along. That hotspot states 300 data bytes and
  // holds one.
  const NOTEID button = Image({GraphicOf(0, 0), BitmapHeader(1, 1)}, 0, ByteRecord(0xC0, "ab"),
                              WordRecord(0xFFAD, RecordBody().Word(2).Dword(0x10).Word(300).Text("x").AsText()));
  EXPECT_EQ(Text(button, "fgraLayout"), "Graphic");
}

}  // namespace
}  // namespace qord_test
