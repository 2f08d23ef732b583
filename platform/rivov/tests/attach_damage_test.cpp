// Damaged $FILE values: the value the attach call writes, cut at every length and with
// bytes changed, put back in the note and extracted. Extraction answers a status or writes
// the file; it never reads past the value or writes an object that is not the file's.
#include <gtest/gtest.h>

#include <fstream>

#include "compound_test_note.h"
#include "damage_mutator.h"
#include "rivov/attach.h"
#include "rivov/status.h"
#include "rivov/value.h"

namespace {

using damage::Bytes;

class AttachDamageTest : public NoteFixture {
 protected:
  Bytes AttachedValue() {
    std::ofstream(Path("report.txt"), std::ios::binary) << "attached bytes";
    EXPECT_EQ(NoteAttachFile(note_, ATTACH_ITEM_NAME, 5, Path("report.txt").c_str(), "report.txt",
                             FILE_COMPRESS_NONE),
              NOERROR);
    BLOCKID item;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    EXPECT_EQ(ItemInfo(note_, ATTACH_ITEM_NAME, 5, &item, nullptr, &value, &length), NOERROR);
    const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
    Bytes attached(bytes, bytes + length);
    MemUnlock(value);
    ItemDelete(note_, ATTACH_ITEM_NAME, 5);
    return attached;
  }
};

TEST_F(AttachDamageTest, DamagedFileValuesExtractOrAnswerAStatus) {
  const Bytes valid = AttachedValue();
  ASSERT_GT(valid.size(), 2u);
  const std::string out = Path("out.txt");
  int refused = 0;
  damage::ForEachDamage(valid, [&](const Bytes& value) {
    if (value.size() < 2) return;
    ASSERT_EQ(ItemAppend(note_, 0, ATTACH_ITEM_NAME, 5, static_cast<uint16_t>(value[0] | value[1] << 8),
                         value.data() + 2, static_cast<uint32_t>(value.size() - 2)),
              NOERROR);
    BLOCKID item;
    ASSERT_EQ(ItemInfo(note_, ATTACH_ITEM_NAME, 5, &item, nullptr, nullptr, nullptr), NOERROR);
    refused += AttachmentExtract(note_, item, out.c_str()) != NOERROR;
    char text[128];
    uint32_t length = 0;
    ValueToText(TYPE_OBJECT, value.data(), static_cast<uint32_t>(value.size()), nullptr, text, sizeof text, &length);
    ASSERT_EQ(ItemDelete(note_, ATTACH_ITEM_NAME, 5), NOERROR);
  }, damage::kMutations / 3);
  EXPECT_GT(refused, 0);
}

}  // namespace
