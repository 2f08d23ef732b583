// The render tree over hand-built bodies: rewrites that remove a child, hidden records kept
// but neither drawn nor offered, write-back in pieces cut at record boundaries with the
// event and embedded-view fix-ups, bodies whose paragraph-ending records stand at document
// level, and the tab strip of tabbed tables.
#include <gtest/gtest.h>

#include <QBuffer>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "data_dir.h"
#include "design/notesets/NoteSet.h"
#include "fixture_notes.h"
#include "gdiplus.h"
#include "render/document/RTDoc.h"
#include "render/document/VMDoc.h"
#include "render/document/TextRun.h"
#include "render/routines/RenderContext.h"
#include "render/tree/PreviewTabs.h"
#include "render/tree/RecordWrapper.h"
#include "richtext/buffer/GrowBuffer.h"
#include "rivov/rivov.h"

namespace {

constexpr uint32_t kFont = 0x0A000001;

// A field record of the current layout named `name` (no formulas).
std::string FieldRecord(const std::string& name) {
  // What the test does not need stays zero. The word at byte 26 must equal the length of the name,
  // which follows the 32 fixed bytes directly.
  std::string fixed(32, '\0');
  WriteLittleWord(reinterpret_cast<uint8_t*>(&fixed[14]), 0x0A01);
  WriteLittleWord(reinterpret_cast<uint8_t*>(&fixed[26]), static_cast<uint16_t>(name.size()));
  return WordRecord(0xFF8A, fixed + name);
}

// A hotspot begin of `type` with `data`, and the hotspot end.
std::string HotspotBegin(uint16_t type, const std::string& data) {
  // After the type come four zero bytes and the length of the data, which has to match the bytes
  // that follow.
  return WordRecord(0xFFAD, WordBytes(type) + LongBytes(0) + WordBytes(static_cast<uint16_t>(data.size())) + data);
}
std::string HotspotEnd() { return ByteRecord(0xAE, ""); }

// The texts a rewrite is offered; a text listed in `remove` answers that its record goes.
struct Offers {
  std::vector<std::string> seen;
  std::string remove;

  // Static, because Rewrite takes a plain function pointer; the object travels in userData. Each
  // text is noted before the answer is chosen, so a removed text also appears in `seen`. Other
  // texts are appended unchanged, which leaves their records as they were.
  static KRVSTATUS Callback(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                            CKRVLocationPath*, void* userData) {
    auto* self = static_cast<Offers*>(userData);
    // The text comes with a length, so it is copied by that length and not up to a terminating
    // zero.
    self->seen.emplace_back(static_cast<const char*>(text), length);
    if (self->seen.back() == self->remove) return MSG_REMOVE_ITEM;
    return out->AppendBytes(text, length);
  }
};

class RenderTree : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("preview.nsf", "Preview");
    ASSERT_NE(db_, NULLHANDLE);
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  }
  // This runs even when an assertion in SetUp has failed, hence the tests of both handles. The
  // note is closed before the database it was created in.
  void TearDown() override {
    if (note_) NoteClose(note_);
    if (db_) DbClose(db_);
  }

  // The tests keep the composite in a local declared before the document, so it outlives the tree
  // built from it. A failed build is reported with EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  std::unique_ptr<CKRVRORTDoc> Build(CKRVItemComposite& composite) {
    auto document = std::make_unique<CKRVRORTDoc>(nullptr);
    KRVRecordCursor cursor = KRVRecordCursor::Begin(composite);
    EXPECT_EQ(document->Build(&composite, &cursor), 0u);
    return document;
  }

  KRVSTATUS Rewrite(CKRVRO& document, Offers* offers) {
    CKRVGrowBuffer out;
    EXPECT_EQ(out.InitFixed(), 0u);
    return document.Rewrite(0x0007, &out, nullptr, Offers::Callback, offers);
  }

  // The instances of "Body" after their type words.
  std::vector<std::string> Pieces() const {
    std::vector<std::string> pieces;
    for (const auto& item : rivov::testkit::DumpItems(note_))
      if (item.name == "Body") pieces.emplace_back(item.value.begin() + 2, item.value.end());
    return pieces;
  }
  std::string WrittenBack() const {
    std::string all;
    for (const std::string& piece : Pieces()) all += piece;
    return all;
  }

  DBHANDLE db_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;
};

std::vector<int> ChildKinds(const CKRVRO& object) {
  std::vector<int> kinds;
  for (const auto& child : object.GetChildren()) kinds.push_back(child->GetKind());
  return kinds;
}

TEST_F(RenderTree, ARewriteThatRemovesAFieldTakesOnlyItsObject) {
  auto composite = Composite(RichTextValue(
      {ParagraphRecord(), TextRecord(kFont, "One"), FieldRecord("Total"), TextRecord(kFont, "Two")}));
  auto document = Build(*composite);
  ASSERT_EQ(document->GetChildren().size(), 1u);
  CKRVRO& paragraph = *document->GetChildren().front();
  // The first child is the paragraph's own record; the field appears as RO_KIND_BASE between the
  // two text runs.
  ASSERT_EQ(ChildKinds(paragraph), (std::vector<int>{RO_KIND_RECORD, RO_KIND_TEXT_RUN, RO_KIND_BASE, RO_KIND_TEXT_RUN}));

  Offers offers;
  offers.remove = "Total";
  EXPECT_EQ(Rewrite(*document, &offers), 0u) << "the removal is not passed up";
  // The two runs stay separate objects although nothing stands between them any more.
  EXPECT_EQ(ChildKinds(paragraph), (std::vector<int>{RO_KIND_RECORD, RO_KIND_TEXT_RUN, RO_KIND_TEXT_RUN}));
  // The child after the paragraph record is the first run. Its record must still have the length
  // of "One" alone, so the removal has not disturbed its neighbour.
  auto first = std::next(paragraph.GetChildren().begin());
  EXPECT_EQ(static_cast<CKRVROTextRun&>(**first).GetRecord()->GetLength(), TextRecord(kFont, "One").size());
  EXPECT_EQ(document->GetRewriteOwner(), nullptr) << "the owner is restored";

  ASSERT_EQ(document->WriteToNote(note_, "Body"), 0u);
  EXPECT_EQ(WrittenBack(), RichTextValue({ParagraphRecord(), TextRecord(kFont, "One"), TextRecord(kFont, "Two")})
                               .substr(2));
}

TEST_F(RenderTree, HiddenRecordsAreWrittenBackButNeitherDrawnNorRewritten) {
  const std::vector<std::string> records = {ParagraphRecord(), HotspotBegin(14, "Address"),
                                            TextRecord(kFont, "Inside the subform"), HotspotEnd()};
  auto composite = Composite(RichTextValue(records));
  // The marking works on the records of the composite and has to come before the build, which
  // reads them. The text between the hotspot's begin and end is what becomes hidden here.
  ASSERT_EQ(composite->MarkSubformContents(), 0u);
  auto document = Build(*composite);

  RenderCanvas canvas(400, 60);
  CKRVRenderContext context(canvas.dc());
  ASSERT_EQ(document->Layout(&context, 300, 0), 0u);
  document->Draw(0, &context);
  EXPECT_EQ(canvas.CountNot({0, 0, 400, 60}, RGB(255, 255, 255)), 0);

  Offers offers;
  EXPECT_EQ(Rewrite(*document, &offers), 0u);
  // Other texts may be offered, or none; the only claim is that the hidden one is not among them.
  for (const std::string& text : offers.seen) EXPECT_EQ(text.find("Inside"), std::string::npos) << text;

  ASSERT_EQ(document->WriteToNote(note_, "Body"), 0u);
  EXPECT_EQ(WrittenBack(), RichTextValue(records).substr(2));

  // The same text, not hidden, draws.
  auto shown = Composite(RichTextValue({ParagraphRecord(), TextRecord(kFont, "Inside the subform")}));
  auto visible = Build(*shown);
  ASSERT_EQ(visible->Layout(&context, 300, 0), 0u);
  visible->Draw(0, &context);
  EXPECT_GT(canvas.CountNot({0, 0, 400, 60}, RGB(255, 255, 255)), 0);
}

TEST_F(RenderTree, ALongBodyGoesBackInPiecesCutAtRecordBoundaries) {
  std::vector<std::string> records;
  for (int i = 0; i < 400; ++i) {
    if (i % 10 == 0) records.push_back(ParagraphRecord());
    // The lengths run from 401 to 407, odd and even, so some records need a padding byte and the
    // cuts do not fall at regular distances. With a paragraph record before every tenth text there
    // are 440 records in all.
    records.push_back(TextRecord(kFont, std::string(401 + i % 7, static_cast<char>('a' + i % 26))));
  }
  const std::string value = RichTextValue(records);
  // More than twice the limit of one piece means that at least three pieces are needed, as
  // asserted below.
  ASSERT_GT(value.size(), 2u * GROW_BUFFER_FIXED_PIECE);
  auto composite = Composite(value);
  auto document = Build(*composite);
  ASSERT_EQ(document->WriteToNote(note_, "Body"), 0u);

  const std::vector<std::string> pieces = Pieces();
  ASSERT_GE(pieces.size(), 3u);
  size_t records_read = 0;
  for (const std::string& piece : pieces) {
    EXPECT_LE(piece.size(), GROW_BUFFER_FIXED_PIECE);
    // A piece that began or ended inside a record would not read back as the same records. Equal
    // sums, together with the byte comparison at the end, show that none is split, lost or
    // doubled.
    auto read = Composite(WordBytes(TYPE_COMPOSITE) + piece);  // each piece holds whole records
    records_read += read->GetRecordCount();
  }
  EXPECT_EQ(records_read, records.size());
  EXPECT_EQ(WrittenBack(), value.substr(2));
}

TEST_F(RenderTree, EventLengthsAndEmbeddedViewsAreFixedOnWriteBack) {
  // A JavaScript event stating 100 code bytes, followed by parts holding 5 and 4.
  std::string event(28, '\0');
  WriteLittleWord(reinterpret_cast<uint8_t*>(&event[6]), 4);
  WriteLittleDword(reinterpret_cast<uint8_t*>(&event[8]), 100);
  // The code follows its length and a run of fixed fields. "alert" has 5 bytes and "(1);" has 4,
  // which make the 9 that replace the stated 100.
  auto blob = [](const std::string& code) {
    return WordRecord(0xFFDC, WordBytes(0) + WordBytes(static_cast<uint16_t>(code.size())) + WordBytes(64) +
                                  std::string(8, '\0') + code);
  };
  // An embedded view whose word (7) and flag 0x1000 differ from its extra information's 0.
  std::string view(28, '\0');
  // Positions in these strings count from the end of the record header, while GetData below starts
  // at the header. With its 4 bytes the flags move from 0 to 4, the word from 12 to 16 and the
  // event's length from 8 to 12.
  WriteLittleDword(reinterpret_cast<uint8_t*>(&view[0]), 0x1001);
  WriteLittleWord(reinterpret_cast<uint8_t*>(&view[12]), 7);
  const std::string extra = WordRecord(0xFF64, std::string(26, '\0'));
  auto composite = Composite(RichTextValue({ParagraphRecord(), WordRecord(0xFFF9, event), blob("alert"),
                                            blob("(1);"), WordRecord(0xFFED, view), extra}));
  auto document = Build(*composite);
  ASSERT_EQ(document->WriteToNote(note_, "Body"), 0u);

  auto written = Composite(WordBytes(TYPE_COMPOSITE) + WrittenBack());
  const auto& back = written->GetRecords();
  // Record 0 is the paragraph, so this is the event; three further on, past the two code parts,
  // comes the embedded view.
  auto at = std::next(back.begin());
  EXPECT_EQ(ReadLittleDword((*at)->GetData() + 12), 10u) << "9 bytes of code, padded to even";
  at = std::next(at, 3);
  // Kinds are signed words: 0xFFED is 65517, and 65517 - 65536 = -19.
  ASSERT_EQ((*at)->GetKind(), -19);
  EXPECT_EQ(ReadLittleWord((*at)->GetData() + 16), 0u);
  EXPECT_EQ(ReadLittleDword((*at)->GetData() + 4), 0x1u) << "a word of 0 also clears the flag";
}

TEST_F(RenderTree, ParagraphEndingRecordsAtDocumentLevelBecomeParagraphsOfTheirOwn) {
  const std::vector<std::string> records = {ByteRecord(0xA4, std::string(20, '\0')), ByteRecord(0xA5, ""),
                                            ParagraphRecord(), TextRecord(kFont, "After"),
                                            ByteRecord(0xD0, std::string(20, '\0'))};
  auto composite = Composite(RichTextValue(records));
  auto document = Build(*composite);
  // Five records give four children: the first two and the last stand alone, while the text joins
  // the paragraph record before it.
  EXPECT_EQ(document->GetChildren().size(), 4u);
  ASSERT_EQ(document->WriteToNote(note_, "Body"), 0u);
  EXPECT_EQ(WrittenBack(), RichTextValue(records).substr(2));
}

// The query is a plain function pointer without user data, so the answer the test wants to give
// has to be a global.
bool g_allRows = false;
bool AllRows() { return g_allRows; }

TEST(RenderTabs, TabStripAboveARow) {
  SetAllTabRowsQuery(nullptr);
  EXPECT_EQ(TabStripHeightAboveRow(3), 21) << "without the comparison options: one page";
  SetAllTabRowsQuery(AllRows);
  // An installed query that answers false counts the same as none: the height of one strip.
  EXPECT_EQ(TabStripHeightAboveRow(3), 21);
  g_allRows = true;
  EXPECT_EQ(TabStripHeightAboveRow(0), 21);
  // Rows count from 0, so row 3 is the fourth and gets 4 * 21 = 84; row 0 gets a single strip
  // either way.
  EXPECT_EQ(TabStripHeightAboveRow(3), 84);
  // The query outlives the test, so it is removed again for whatever runs next.
  SetAllTabRowsQuery(nullptr);
}

}  // namespace

namespace {

// An image of `width` x `height` pixels encoded as PNG.
// A resource record naming a shared image resource (a named element of reference class 19).
std::string ImageResourceReference(const std::string& name) {
  // The length of the name stands ahead of the zero fields, and the name itself comes last.
  return WordRecord(0xFFF6, LongBytes(0) + WordBytes(3) + WordBytes(19) + WordBytes(static_cast<uint16_t>(name.size())) +
                                WordBytes(0) + WordBytes(0) + std::string(8, '\0') + std::string(8, '\0') + name);
}

TEST_F(RenderTree, AnImageOfASharedResourceTakesTheSizeOfOneCell) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  NOTEHANDLE resource = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &resource), NOERROR);
  const uint16_t formClass = NOTE_CLASS_FORM;
  ASSERT_EQ(NoteHeaderSet(resource, NOTE_FIELD_CLASS, &formClass), NOERROR);
  ASSERT_EQ(ItemSetText(resource, "$TITLE", "Logo", 4), NOERROR);
  ASSERT_EQ(ItemSetText(resource, "$Flags", "i", 1), NOERROR);
  // Four images across and two down divide the 80 x 40 picture into cells of 80 / 4 = 20 by 40 / 2
  // = 20 pixels, the size expected for "Logo".
  ASSERT_EQ(ItemSetNumber(resource, "$ImagesWide", 4), NOERROR);
  ASSERT_EQ(ItemSetNumber(resource, "$ImagesHigh", 2), NOERROR);
  // The type word is cut off because ItemAppend receives the type as an argument of its own.
  const std::string data = RichTextValue({ImageHeader(80, 40), ImageSegment(PngBytes(80, 40))}).substr(2);
  ASSERT_EQ(ItemAppend(resource, 0, "$ImageData", 10, TYPE_COMPOSITE, data.data(), static_cast<uint32_t>(data.size())),
            NOERROR);
  ASSERT_EQ(NoteSave(resource, 0), NOERROR);
  NoteClose(resource);
  std::unique_ptr<CKRVNoteSet> set;
  // The set is created only after the resource note has been saved, so that the note is in the
  // database by then.
  ASSERT_EQ(CKRVNoteSet::Create(db_, 0, &set), 0u);

  struct Case {
    std::string reference;
    uint16_t width, height;
  };
  // Each body states 7 x 9 in its image header. Only the reference that is found changes this; a
  // name without a resource leaves the stated size.
  const Case cases[] = {
      {ImageResourceReference("Logo"), 20, 20},
      {ImageResourceReference("Missing"), 7, 9},
      {ImageSegment(PngBytes(7, 9)), 7, 9},  // an image with its own data keeps its size
  };
  for (const Case& c : cases) {
    auto composite = Composite(RichTextValue({ParagraphRecord(), ImageHeader(7, 9), c.reference}));
    CKRVRORTDoc document(set.get());
    KRVRecordCursor cursor = KRVRecordCursor::Begin(*composite);
    ASSERT_EQ(document.Build(composite.get(), &cursor), 0u);
    // Each pass writes to the same note, and the checks read the start of what is there. They hold
    // only if the write replaces the Body of the pass before.
    ASSERT_EQ(document.WriteToNote(note_, "Body"), 0u);
    const std::string back = WrittenBack();
    // The paragraph record takes 2 bytes and the image header 28. In the header, 6 bytes of
    // signature and length and one word come before the width, which puts it at 8 and the height
    // at 10. The length is asserted first so that the reads stay inside the string.
    ASSERT_GE(back.size(), 2u + 28u);
    EXPECT_EQ(ReadLittleWord(reinterpret_cast<const uint8_t*>(back.data()) + 2 + 8), c.width);
    EXPECT_EQ(ReadLittleWord(reinterpret_cast<const uint8_t*>(back.data()) + 2 + 10), c.height);
  }
  Gdiplus::GdiplusShutdown(token);
}

}  // namespace

namespace {

// A shape of a fixed place that notes when it is drawn.
class NotedShape : public CKRVRO {
 public:
  NotedShape(std::vector<char>* order, char name, bool first, int left, int top)
      : m_order(order), m_name(name), m_first(first) {
    // The place is set here and kept, so the extent computed by the document can be worked out by
    // hand.
    x = left;
    y = top;
    width = 30;
    height = 20;
  }
  bool IsDrawnFirst() const override { return m_first; }
  void Draw(int, CKRVRenderContext*) override { m_order->push_back(m_name); }

 private:
  std::vector<char>* m_order;
  char m_name;
  bool m_first;
};

TEST(RenderNavigator, ShapesFirstInOrderAndTheExtentOfAllShapes) {
  // Action records are kept as records; shapes are added by hand below.
  auto composite = Composite(RichTextValue({ByteRecord(0xB5, std::string(20, '\0')), WordRecord(0xFFBA, "")},
                                           TYPE_VIEWMAP_LAYOUT));
  CKRVROVMDoc document(nullptr);
  KRVRecordCursor cursor = KRVRecordCursor::Begin(*composite);
  ASSERT_EQ(document.Build(composite.get(), &cursor), 0u);
  EXPECT_EQ(ChildKinds(document), (std::vector<int>{RO_KIND_RECORD, RO_KIND_RECORD}));
  EXPECT_EQ(document.GetItemType(), TYPE_VIEWMAP_LAYOUT);

  std::vector<char> order;
  document.AddChild(std::make_unique<NotedShape>(&order, 'a', false, 10, 5));
  document.AddChild(std::make_unique<NotedShape>(&order, 'b', true, 100, 40));
  document.AddChild(std::make_unique<NotedShape>(&order, 'c', false, 0, 0));
  RenderCanvas canvas(10, 10);
  CKRVRenderContext context(canvas.dc());
  ASSERT_EQ(document.Layout(&context, 0, 0), 0u);
  // The extent comes from the shape furthest out, 'b': 100 + 30 = 130 across, and 40 + 20 = 60
  // down plus the margin of 10.
  EXPECT_EQ(document.width, 130);
  EXPECT_EQ(document.height, 70) << "10 pixels below the lowest shape";
  document.Draw(0, &context);
  // 'b' was added second but asks to be drawn first; the other two keep the order in which they
  // were added.
  EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'c'}));
}

}  // namespace
