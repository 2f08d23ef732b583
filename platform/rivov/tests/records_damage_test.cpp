// Damaged rich text: a value built by the compound-text calls, cut at every length and
// with bytes changed, walked by ItemValueScan, rendered by ValueToText and imported into
// another builder. No reader may read past the value; the walk answers a status.
#include <gtest/gtest.h>

#include <cstring>

#include "compound_test_note.h"
#include "damage_mutator.h"
#include "fixture_notes.h"
#include "rivov/compound_text.h"
#include "rivov/status.h"
#include "rivov/value.h"

namespace {

using damage::Bytes;

class RecordsDamageTest : public NoteFixture {
 protected:
  // A body with styles, a document face, paragraphs and runs, as the builder writes it
  // (type word first).
  Bytes BuiltBody() {
    const rivov::testkit::RichTextBody body =
        rivov::testkit::StartRichTextBody(note_, "$Body", "Normal", "Courier New", 0x31);
    const char text[] = "first line\r\nsecond, longer line\r\nthird";
    EXPECT_EQ(CompoundTextAddTextExt(body.builder, body.style, FONT_ID_MAKE(body.face, FONT_ATTRIB_BOLD, 4, 9), text,
                                     sizeof text - 1, "\r\n", COMPOUND_TEXT_DELIMITERS_END_PARAGRAPHS, nullptr),
              NOERROR);
    EXPECT_EQ(CompoundTextAddParagraph(body.builder, STYLE_ID_SAME, FONT_ID_DEFAULT, "tail", 4, nullptr), NOERROR);
    EXPECT_EQ(CompoundTextClose(body.builder), NOERROR);
    return Stored("$Body");
  }

  // The first instance of an item as stored (type word first).
  Bytes Stored(const char* name) {
    BLOCKID item;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    EXPECT_EQ(ItemInfo(note_, name, static_cast<uint16_t>(strlen(name)), &item, nullptr, &value, &length), NOERROR);
    const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
    Bytes stored(bytes, bytes + length);
    MemUnlock(value);
    return stored;
  }

  // Replaces every instance of `name` by `value` (type word first).
  static void Replace(NOTEHANDLE note, const char* name, const Bytes& value) {
    const auto name_length = static_cast<uint16_t>(strlen(name));
    ItemDelete(note, name, name_length);
    if (value.size() < 2) return;
    ASSERT_EQ(ItemAppend(note, 0, name, name_length, TYPE_COMPOSITE, value.data() + 2,
                         static_cast<uint32_t>(value.size() - 2)),
              NOERROR);
  }

  static STATUS TouchRecord(const uint8_t* record, uint16_t, uint32_t length, void* context) {
    *static_cast<uint32_t*>(context) += damage::Touch(record, length);
    return NOERROR;
  }

  // Walks `value` from a memory block of exactly its size.
  static STATUS Scan(const Bytes& value) {
    DHANDLE block = NULLHANDLE;
    EXPECT_EQ(MemAlloc(0, static_cast<uint32_t>(value.size()), &block), NOERROR);
    if (!value.empty()) std::memcpy(MemLock(block), value.data(), value.size()), MemUnlock(block);
    uint32_t sum = 0;
    const STATUS status = ItemValueScan(block, 0, static_cast<uint32_t>(value.size()), TouchRecord, &sum);
    MemFree(block);
    return status;
  }
};

constexpr STATUS kWalkAnswers[] = {NOERROR, STATUS_RECORD_PAST_END, STATUS_RECORD_TOO_SHORT,
                                   STATUS_VALUE_NOT_COMPOSITE};

bool IsWalkAnswer(STATUS status) {
  for (STATUS answer : kWalkAnswers)
    if (status == answer) return true;
  return false;
}

TEST_F(RecordsDamageTest, DamagedValuesWalkToAStatus) {
  const Bytes body = BuiltBody();
  ASSERT_EQ(Scan(body), NOERROR);
  int damaged = 0;
  damage::ForEachDamage(body, [&](const Bytes& value) {
    const STATUS status = Scan(value);
    EXPECT_TRUE(IsWalkAnswer(status)) << status;
    damaged += status != NOERROR;
  });
  EXPECT_GT(damaged, 0);  // cut values are reported, not walked as whole
}

TEST_F(RecordsDamageTest, DamagedValuesRenderAsTextWithinTheirBytes) {
  const Bytes body = BuiltBody();
  damage::ForEachDamage(body, [](const Bytes& value) {
    char text[256];
    uint32_t length = 0;
    ValueToText(TYPE_COMPOSITE, value.data(), static_cast<uint32_t>(value.size()), nullptr, text, sizeof text,
                &length);
    EXPECT_LT(length, sizeof text);
  });
}

TEST_F(RecordsDamageTest, DamagedBodiesAndFaceTablesImportIntoABuilderOrAreRefused) {
  const Bytes body = BuiltBody(), fonts = Stored("$Fonts");
  NOTEHANDLE source = NULLHANDLE, target = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &source), NOERROR);
  ASSERT_EQ(NoteCreate(db_, &target), NOERROR);
  // The source's body and faces are read by the import, the target's faces by the builder.
  auto import = [&] {
    DHANDLE builder = NULLHANDLE;
    if (CompoundTextCreate(target, "$Body", &builder) != NOERROR) return;
    CompoundTextAddRichText(builder, source, "$Body");
    uint8_t face = 0;
    CompoundTextFontDefine(builder, "Another Face", 0x21, &face);
    CompoundTextDiscard(builder);
  };
  Replace(source, "$Fonts", fonts);
  damage::ForEachDamage(body, [&](const Bytes& value) {
    Replace(source, "$Body", value);
    import();
  });
  Replace(source, "$Body", body);
  damage::ForEachDamage(fonts, [&](const Bytes& value) {
    Replace(source, "$Fonts", value);
    Replace(target, "$Fonts", value);
    import();
  });
  NoteClose(target);
  NoteClose(source);
}

}  // namespace
