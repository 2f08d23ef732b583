// Render objects that draw other design elements of the database: a subform loaded by name
// into its form (and one that contains itself, which is not loaded again), and an image of
// a shared image resource stored as a strip of cells, of which only the first shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderObjectRecords.h"
#include "RenderTestSupport.h"
#include "TestImages.h"
#include "data_dir.h"
#include "design/notesets/NoteSet.h"
#include "fixture_notes.h"
#include "render/document/RTDoc.h"
#include "render/objects/InlineObjects.h"
#include "render/routines/RenderContext.h"
#include "rivov/rivov.h"

namespace {

// Checks objects that take their content from other design notes. Each test saves an element with
// AddElement, then passes records to Form, which builds and lays out a document over a note set of
// the same database. The elements have to be saved before Form runs, because the tests expect
// their content to be loaded once it returns. Find then picks the object out of the tree for size
// checks, and Draw paints it on the shared canvas for pixel checks.
constexpr uint32_t kFont = 0x0A000001;
constexpr uint16_t kSubformHotspot = 14;

class DesignElementObjectsTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("design.nsf", "Design");
    ASSERT_NE(db_, NULLHANDLE);
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override {
    // The note set was created over db_, so it is released while that handle is still open.
    set_.reset();
    Gdiplus::GdiplusShutdown(token_);
    if (db_) DbClose(db_);
  }

  // A design note of the form class: its name, design flags and a composite item.
  void AddElement(const char* name, const char* flags, const char* item, const std::vector<std::string>& records,
                  double across = 0) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
    const uint16_t formClass = NOTE_CLASS_FORM;
    ASSERT_EQ(NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass), NOERROR);
    ASSERT_EQ(ItemSetText(note, "$TITLE", name, static_cast<uint16_t>(strlen(name))), NOERROR);
    ASSERT_EQ(ItemSetText(note, "$Flags", flags, static_cast<uint16_t>(strlen(flags))), NOERROR);
    // With across left at 0 the item is not written at all, so only the image element carries it.
    if (across) ASSERT_EQ(ItemSetNumber(note, "$ImagesWide", across), NOERROR);
    // The two leading bytes are cut off because ItemAppend takes the type, TYPE_COMPOSITE, as an
    // argument of its own.
    const std::string value = RichTextValue(records).substr(2);
    ASSERT_EQ(ItemAppend(note, 0, item, static_cast<uint16_t>(strlen(item)), TYPE_COMPOSITE, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  // The form of the records, built over the database's design elements and laid out.
  CKRVRORTDoc& Form(const std::vector<std::string>& records) {
    // Created on the first call and kept, so another call in the same test would reuse the set.
    if (!set_) EXPECT_EQ(CKRVNoteSet::Create(db_, 0, &set_), 0u);
    // Composite and document are members so that they outlive this call; the returned reference
    // holds until Form runs again.
    composite_ = Composite(RichTextValue(records));
    document_ = std::make_unique<CKRVRORTDoc>(set_.get());
    KRVRecordCursor cursor = KRVRecordCursor::Begin(*composite_);
    EXPECT_EQ(document_->Build(composite_.get(), &cursor), 0u);
    EXPECT_EQ(document_->Layout(&context_, 600, 0), 0u);
    return *document_;
  }
  // Depth-first search that tests a child before its descendants, so an outer object is found
  // before one nested in it. The starting object itself is not tested, and null means no match.
  static CKRVRO* Find(CKRVRO& from, int kind) {
    for (auto& child : from.GetChildren()) {
      if (child->GetKind() == kind) return child.get();
      if (CKRVRO* found = Find(*child, kind)) return found;
    }
    return nullptr;
  }

  DBHANDLE db_ = NULLHANDLE;
  ULONG_PTR token_ = 0;
  std::unique_ptr<CKRVNoteSet> set_;
  std::unique_ptr<CKRVItemComposite> composite_;
  std::unique_ptr<CKRVRORTDoc> document_;
  // Must stay declared before context_, which is constructed from this canvas's dc.
  RenderCanvas canvas_{640, 400};
  CKRVRenderContext context_{canvas_.dc()};
};

TEST_F(DesignElementObjectsTest, SubformIsLoadedByNameAndDrawnInsideItsForm) {
  // The title has to equal the name in the hotspot record below, as that name is the only link
  // between the form and this element.
  AddElement("Address", "U", "$Body", {ParagraphRecord(), TextRecord(kFont, "Street and number")});
  CKRVRORTDoc& form = Form({ParagraphRecord(), TextRecord(kFont, "Before"), HotspotRecord(kSubformHotspot, "Address"),
                            HotspotEndRecord(), ParagraphRecord(), TextRecord(kFont, "After")});
  auto* subform = static_cast<CKRVROSubform*>(Find(form, RO_KIND_SUBFORM));
  ASSERT_NE(subform, nullptr);
  ASSERT_NE(subform->GetDocument(), nullptr);
  EXPECT_GT(subform->height, 0);
  EXPECT_GT(subform->width, 0);
  form.Draw(0, &context_);
  // The subform's y counts from its paragraph, here the first child of the form, so both are added
  // to get the canvas row.
  const int top = subform->y + form.GetChildren().front()->y;
  EXPECT_GT(canvas_.CountNot({0, top, 640, top + subform->height}, RGB(255, 255, 255)), 0);
}

TEST_F(DesignElementObjectsTest, SubformThatContainsItselfIsNotLoadedAgain) {
  // The body's own hotspot names the element it belongs to, so loading without a stop would never
  // end.
  AddElement("Loop", "U", "$Body",
             {ParagraphRecord(), TextRecord(kFont, "Inside"), HotspotRecord(kSubformHotspot, "Loop"), HotspotEndRecord()});
  CKRVRORTDoc& form = Form({ParagraphRecord(), HotspotRecord(kSubformHotspot, "Loop"), HotspotEndRecord()});
  auto* outer = static_cast<CKRVROSubform*>(Find(form, RO_KIND_SUBFORM));
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(outer->GetDocument(), nullptr);
  // Searching from the loaded document skips the outer subform. The second level must still exist
  // as an object, but with no document and no width.
  auto* inner = static_cast<CKRVROSubform*>(Find(*outer->GetDocument(), RO_KIND_SUBFORM));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetDocument(), nullptr) << "drawn as a subform without a document";
  EXPECT_EQ(inner->width, 0);
  // Nothing is checked afterwards; drawing just has to get through the subform whose document is
  // null.
  form.Draw(0, &context_);
}

TEST_F(DesignElementObjectsTest, ImageStripShowsOnlyItsFirstCell) {
  // 40 x 20 pixels: the left cell red, the right one blue; two cells across.
  const auto strip = rendertest::EncodeBmp(40, 20, [](int x, int) { return x < 20 ? 0xFF0000u : 0x0000FFu; });
  AddElement("Strip", "i", "$ImageData", ImageRecords(strip), 2);
  // The record ends in the name Strip, the title of the element saved above.
  const std::string reference = WordRecord(0xFFF6, LongBytes(0) + WordBytes(3) + WordBytes(19) + WordBytes(5) +
                                                       WordBytes(0) + WordBytes(0) + std::string(16, '\0') + "Strip");
  // Only the first record made for empty image data goes in, so the form holds no pixels and the
  // picture has to come from the element.
  CKRVRORTDoc& form = Form({ParagraphRecord(), GraphicRecord(), ImageRecords({})[0], reference});
  CKRVRO* graphic = Find(form, RO_KIND_GRAPHIC);
  ASSERT_NE(graphic, nullptr);
  // 40 pixels shared by two cells give a width of 20; the single row keeps the full height of 20.
  EXPECT_EQ(graphic->width, 20);
  EXPECT_EQ(graphic->height, 20);
  // Moving the graphic after layout gives known columns: the first cell covers 50 to 69, where 55
  // is read, and a second would cover 70 to 89, where 75 must stay white.
  graphic->x = 50;
  graphic->y = 50;
  form.Draw(0, &context_);
  const int top = 50 + form.GetChildren().front()->y;
  EXPECT_EQ(canvas_.At(55, top + 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas_.At(75, top + 5), RGB(255, 255, 255)) << "the second cell is not drawn";
}

}  // namespace
