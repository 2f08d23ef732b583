// Damaged bodies: every truncation and a few hundred mutated copies of a body that holds
// each kind of record the tree treats itself build, lay out, draw, rewrite and write back
// without looping or reading past a record (the sanitizer build reports any such read).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "damage_mutator.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "render/document/RTDoc.h"
#include "render/routines/RenderContext.h"
#include "richtext/buffer/GrowBuffer.h"
#include "rivov/rivov.h"

namespace {

// A valid body is damaged over and over, and each copy goes through the whole life of a document:
// build, layout, draw, rewrite, a second layout and writing to a note. A copy that the composite
// or the build refuses is simply left. Results of the later steps are ignored, because the test
// only asks that each step comes back. Database, note, canvas and output buffer are shared by all
// copies, while the composite and the document are made anew for each.
constexpr int kMutatedCopies = 400;

// Copies the text unchanged, so the rewrite runs without any conversion of its own; length counts
// bytes.
KRVSTATUS PassThrough(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                      void*) {
  return out->AppendBytes(text, length);
}

std::string ValidBody() {
  StyleSpec style;
  style.styleId = 2;
  style.tabs = {2000, -3000};
  std::string field(32, '\0');
  // The length of "Name", which is appended to this fixed part below.
  field[26] = 4;
  std::string event(28, '\0');
  event[6] = 4;
  std::string view(28, '\0');
  view[12] = 7;
  // The hotspot and HTML records come as begin and end pairs around a run, so damage can also
  // remove or spoil one half of a pair.
  return RichTextValue({
      StyleDefinition(style), ParagraphRecord(), StyleReference(2), TextRecord(0x0A000101, std::string("A\tb c\0d", 7)),
      WordRecord(0xFF8A, field + "Name"), WordRecord(0xFFAD, WordBytes(14) + LongBytes(0) + WordBytes(3) + "Sub"),
      TextRecord(0x0A000001, "inside"), ByteRecord(0xAE, ""), WordRecord(0xFFCC, ""), TextRecord(0x0A000001, "html"),
      WordRecord(0xFFCD, ""), WordRecord(0xFFF9, event), WordRecord(0xFFDC, std::string(14, '\0') + "code"),
      WordRecord(0xFFED, view), WordRecord(0xFF64, std::string(26, '\0')),
      LongRecord(0x7D, std::string(22, '\0')), WordRecord(0xFFF6, std::string(22, '\0') + "Logo"),
      ByteRecord(0xA4, std::string(20, '\0')), ParagraphRecord(), TextRecord(0x14000009, "end")});
}

class RenderDamage : public rivov::testkit::PlatformTest {};

TEST_F(RenderDamage, DamagedBodiesBuildLayOutDrawAndWriteBack) {
  DBHANDLE db = rivov::testkit::CreateDatabase("damage.nsf", "Damage");
  ASSERT_NE(db, NULLHANDLE);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db, &note), NOERROR);
  RenderCanvas canvas(300, 200);
  CKRVRenderContext context(canvas.dc());
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  int built = 0;
  const std::string valid = ValidBody();
  damage::ForEachDamage(
      damage::Bytes(valid.begin(), valid.end()),
      [&](const damage::Bytes& bytes) {
        KRVSTATUS status = 0;
        CKRVItemComposite composite(bytes.data(), static_cast<uint32_t>(bytes.size()), &status);
        if (status) return;
        composite.MarkSubformContents();
        CKRVRORTDoc document(nullptr);
        KRVRecordCursor cursor = KRVRecordCursor::Begin(composite);
        if (document.Build(&composite, &cursor)) return;
        ++built;
        document.Layout(&context, 200, 0);
        document.Draw(0, &context);
        document.Rewrite(0x0007, &out, nullptr, PassThrough, nullptr);
        document.Layout(&context, 200, 4);
        document.WriteToNote(note, "Body");
      },
      kMutatedCopies, 2);
  // Guards against an empty success: if nearly all copies were refused early, the later steps
  // would hardly run. More than 400 / 2 = 200 have to build, and truncated bodies count too.
  EXPECT_GT(built, kMutatedCopies / 2);
  NoteClose(note);
  DbClose(db);
}

}  // namespace
