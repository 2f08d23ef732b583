// Controls inside paragraphs: field boxes sized from the font's metrics on both platform
// releases with their corner pictures, buttons that wrap their captions, and the sizes of
// the placeholders of embedded objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderObjectRecords.h"
#include "RenderTestSupport.h"
#include "render/document/RTDoc.h"
#include "render/objects/InlineObjects.h"
#include "render/objects/RenderObjectSupport.h"
#include "render/routines/RenderContext.h"

namespace {

constexpr uint32_t kFont = 0x0A000001;
constexpr COLORREF kWhite = RGB(255, 255, 255);

class InlineObjectsTest : public testing::Test {
 protected:
  void SetUp() override { SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH); }
  void TearDown() override { SetRenderPlatformRelease(0); }

  // Builds one paragraph of the records and lays it out 600 pixels wide.
  CKRVRO& Layout(const std::vector<std::string>& records) {
    m_composite = Composite(RichTextValue(records));
    m_document = std::make_unique<CKRVRORTDoc>(nullptr);
    KRVRecordCursor cursor = KRVRecordCursor::Begin(*m_composite);
    EXPECT_EQ(m_document->Build(m_composite.get(), &cursor), 0u);
    EXPECT_EQ(m_document->Layout(m_context.get(), 600, 0), 0u);
    return *m_document->GetChildren().front();
  }
  // The first object of the paragraph that is not a record wrapper.
  CKRVRO& Object(CKRVRO& paragraph, size_t index = 0) {
    for (auto& child : paragraph.GetChildren())
      if (child->GetKind() != RO_KIND_RECORD && index-- == 0) return *child;
    ADD_FAILURE() << "no such object";
    return paragraph;
  }
  SIZE Extent(const std::u16string& text, uint32_t fontId = kFont) {
    m_document->GetFont(fontId, m_context.get());
    SIZE size{};
    GetTextExtentPoint32W(m_canvas->dc(), text.c_str(), static_cast<int>(text.size()), &size);
    m_context->ResetFont();
    return size;
  }
  void Draw() { m_document->Draw(0, m_context.get()); }
  COLORREF At(int x, int y) const { return m_canvas->At(x, y); }
  void Clear() {
    m_canvas = std::make_unique<RenderCanvas>(640, 400);
    m_context = std::make_unique<CKRVRenderContext>(m_canvas->dc());
  }

  std::unique_ptr<RenderCanvas> m_canvas = std::make_unique<RenderCanvas>(640, 400);
  std::unique_ptr<CKRVRenderContext> m_context = std::make_unique<CKRVRenderContext>(m_canvas->dc());
  int m_oldWidth = 0;
  std::unique_ptr<CKRVItemComposite> m_composite;
  std::unique_ptr<CKRVRORTDoc> m_document;
};

TEST_F(InlineObjectsTest, FieldBoxesTakeTheFontsMetrics) {
  for (uint16_t release : {4, 5}) {
    SetRenderPlatformRelease(release);
    CKRVRO& paragraph = Layout({ParagraphRecord(), FieldRecordOf("Subject"), FieldRecordOf("Subject", 0x0880)});
    CKRVRO& thin = Object(paragraph, 0);
    CKRVRO& wide = Object(paragraph, 1);
    const int h = Extent(u"Subject").cy;
    EXPECT_EQ(thin.height, static_cast<int>(1.25 * h) + 4) << release;
    EXPECT_EQ(wide.height, thin.height + 2) << release;
    EXPECT_EQ(wide.width, thin.width + 2) << release;
    if (release == 4) m_oldWidth = thin.width;
    else EXPECT_EQ(thin.width, m_oldWidth + 40) << "room for the pictures";
  }
}

TEST_F(InlineObjectsTest, FieldPicturesOnlyOnNewerReleasesAndWideBoxes) {
  const struct {
    uint16_t release;
    int width;
    bool pictures;
  } cases[] = {{5, 80, true}, {5, 42, false}, {4, 80, false}};
  for (const auto& c : cases) {
    SetRenderPlatformRelease(c.release);
    Clear();
    CKRVRO& field = Object(Layout({ParagraphRecord(), FieldRecordOf("")}));
    field.x = 100;
    field.y = 100;
    field.width = c.width + 2;
    Draw();
    // The corner mark's ink two pixels inside the box's top-left corner.
    EXPECT_EQ(At(103, 103) != kWhite, c.pictures) << c.release << " " << c.width;
  }
}

TEST_F(InlineObjectsTest, ButtonsWrapLongCaptionsAndShowTheirReleasesFace) {
  SetRenderPlatformRelease(4);
  CKRVRO& paragraph = Layout({ParagraphRecord(), HotspotRecord(3), ButtonRecord(1440, ""), HotspotEndRecord(),
                              HotspotRecord(3), ButtonRecord(720, "A caption far wider than half an inch"),
                              HotspotEndRecord(), HotspotRecord(3), ButtonRecord(2880, "OK"), HotspotEndRecord()});
  CKRVRO& empty = Object(paragraph, 0);
  CKRVRO& wrapped = Object(paragraph, 1);
  CKRVRO& single = Object(paragraph, 2);
  EXPECT_EQ(empty.width, 25);
  EXPECT_GT(wrapped.height, single.height + Extent(u"OK").cy / 2) << "several lines";
  EXPECT_LT(wrapped.width, Extent(u"A caption far wider than half an inch").cx);

  // Up to release 4 the raised face's black border; above it the flat face's white edge.
  for (uint16_t release : {4, 5}) {
    SetRenderPlatformRelease(release);
    Clear();
    CKRVRO& button = Object(Layout({ParagraphRecord(), HotspotRecord(3), ButtonRecord(2880, "OK"), HotspotEndRecord()}));
    button.x = 50;
    button.y = 50;
    Draw();
    EXPECT_EQ(At(50, 60), release == 4 ? RGB(0, 0, 0) : kWhite) << release;
  }
}

TEST_F(InlineObjectsTest, PlaceholdersTakeTheirSizes) {
  // Embedded-object size records: 1440 x 720 twips, and half of the width as a share.
  const std::string twips = WordRecord(0xFFEA, WordBytes(0) + WordBytes(1440) + WordBytes(720) + WordBytes(0));
  const std::string share = WordRecord(0xFFEA, WordBytes(1) + WordBytes(0) + WordBytes(720) + WordBytes(50));
  // Applet sizes behind the hotspot's data: width mode 1 / 2, height mode 0 (30 pixels).
  auto applet = [](uint16_t mode) {
    return WordRecord(0xFFAD, WordBytes(15) + LongBytes(0) + WordBytes(0) + WordBytes(mode) + WordBytes(999) +
                                  WordBytes(0) + WordBytes(0) + WordBytes(30) + WordBytes(0));
  };
  // The paragraph's style: margins at 1 and 5 inches (a share counts from the left margin).
  StyleSpec style;
  style.right = 7200;
  CKRVRO& paragraph = Layout({ParagraphRecord(), StyleDefinition(style), StyleReference(1), HotspotRecord(20), HotspotEndRecord(),
                              HotspotRecord(24), HotspotEndRecord(), HotspotRecord(19), twips, HotspotEndRecord(),
                              HotspotRecord(19), share, HotspotEndRecord(), applet(1), HotspotEndRecord(), applet(2),
                              HotspotEndRecord()});
  const struct {
    const char* object;
    int width, height;
  } cases[] = {
      {"folder pane", 81, 118},
      {"file upload", 127, 23},
      {"view in twips", 96, 48},
      {"view as a share", (7200 - 1440) * 50 / 100 * 96 / 1440, 48},
      {"applet mode 1", 200, 30},
      {"applet mode 2", 200, 30},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CKRVRO& object = Object(paragraph, i);
    EXPECT_EQ(object.width, cases[i].width) << cases[i].object;
    EXPECT_EQ(object.height, cases[i].height) << cases[i].object;
  }
}

}  // namespace
