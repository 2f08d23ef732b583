// The view-format readers on values built part by part: a view without later parts, the
// running index of an extension kind, table format 2's odd first word, a view without a
// background image, and every cut of a value holding every part.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "ViewFormatValue.h"
#include "core/messages/FrameworkMessageIds.h"
#include "records/ViewFormat.h"

namespace qord_test {
namespace {

const std::vector<view_fixture::Column> kTwoColumns = {{"Subject", 0, {}, "Title"}, {"Date", 0, {}, ""}};

// The statuses of the readers in their order: texts of column 0, table 3, background,
// image, then each extension kind's first entry.
std::vector<KRVSTATUS> Statuses(const ViewFormat& format) {
  uint8_t columnFormat[VIEW_COLUMN_FORMAT_BYTES], table3[VIEW_TABLE3_BYTES], background[VIEW_BACKGROUND_BYTES],
      image[VIEW_IMAGE_BYTES], dateTime[VIEW_DATETIME_EXT_BYTES], number[VIEW_NUMBER_EXT_BYTES],
      names[VIEW_NAMES_EXT_BYTES], ext6[VIEW_EXT6_BYTES];
  std::span<const uint8_t> texts[VIEW_PART_COUNT];
  ViewEntryData data;
  uint16_t index[4] = {};
  return {format.GetColumnTexts(0, columnFormat, texts),
          format.ReadColumnFormats(table3),
          format.ReadColumnFormats2(background),
          format.ReadColumnFormats3(image, &data),
          format.ReadColumnFormats4(&index[0], dateTime, &data),
          format.ReadColumnFormats5(&index[1], number, &data),
          format.ReadColumnFormats6(&index[2], names, &data),
          format.ReadColumnFormats7(&index[3], ext6, &data)};
}

ViewFormat Reader(const std::string& bytes) {
  return ViewFormat(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint16_t>(bytes.size()));
}

constexpr KRVSTATUS kAbsent = MSG_ENTRY_NOT_FOUND;

// Both columns announce every extension; the first has a hide formula and a twistie, and the
// view a background image.
std::string RichValue() {
  const uint16_t all = VIEW_COLUMN_HAS_FORMAT3 | VIEW_COLUMN_HAS_FORMAT4 | VIEW_COLUMN_HAS_FORMAT5 |
                       VIEW_COLUMN_HAS_FORMAT6;
  const std::string twistie = ResourceRecord(0, 3, 0, "Twist", LongBytes(0) + LongBytes(0));
  return ViewValue(kTwoColumns)
      .Table2({{0, 2, 38}, {22, 2, 0x2BAD}})
      .Format2(all, 4, static_cast<uint16_t>(twistie.size()))
      .Format2(all)
      .Table3(0x0200)
      .Append("HIDE" + Padded(twistie))
      .Background(2)
      .Append(Padded(ResourceRecord(0, 3, 0, "Sky", LongBytes(0) + LongBytes(0))))
      .Append(DateTimeExtension({}, "/") + DateTimeExtension({}, "-"))
      .Append(NumberExtension(",", "EUR") + NumberExtension(".", ""))
      .Append(NamesExtension(1, "Who") + NamesExtension(2, ""))
      .Append(Extension6(4, 1, "p") + Extension6(8, 2))
      .bytes;
}

TEST(ViewFormatReaders, PartsAnsweredByWhatTheValueHolds) {
  const std::string columnsOnly = ViewValue(kTwoColumns).bytes;
  // An odd first word of table format 2: its reader alone steps over the 2 bytes after it.
  const std::string oddWithPad = ViewValue(kTwoColumns).Table2({{0, 2, 39}}).Append(std::string(2, '\0')).Format2(0).Format2(0)
                                     .Table3(0).Background(0).bytes;
  const std::string oddWithoutPad = ViewValue(kTwoColumns).Table2({{0, 2, 39}}).Format2(0).Format2(0)
                                        .Table3(0).Background(0).bytes;
  // Without the image flag the extensions stand where an image would have been.
  const std::string noImage = ViewValue(kTwoColumns).Table2().Format2(VIEW_COLUMN_HAS_FORMAT3).Format2(0)
                                  .Table3(0).Background(0).Append(DateTimeExtension({})).bytes;
  const struct {
    const char* label;
    std::string value;
    std::vector<KRVSTATUS> statuses;
  } cases[] = {
      {"ends after the column texts", columnsOnly, {0, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent}},
      {"odd word with its pad", oddWithPad, {0, 0, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent}},
      {"odd word without a pad", oddWithoutPad, {0, kAbsent, 0, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent}},
      {"no image flag", noImage, {0, 0, 0, kAbsent, 0, kAbsent, kAbsent, kAbsent}},
      {"every part", RichValue(), {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Statuses(Reader(c.value)), c.statuses);
  }
}

TEST(ViewFormatReaders, EntriesOfAKindFollowTheirIndex) {
  const std::string value = RichValue();
  const ViewFormat format = Reader(value);
  uint8_t fixed[VIEW_DATETIME_EXT_BYTES];
  ViewEntryData data;
  uint16_t index = 0;
  ASSERT_EQ(format.ReadColumnFormats4(&index, fixed, &data), 0u);
  ASSERT_EQ(data.textCount, 4u);
  EXPECT_EQ(std::string(data.texts[0].begin(), data.texts[0].end()), "/");
  ASSERT_EQ(format.ReadColumnFormats4(&index, fixed, &data), 0u);
  EXPECT_EQ(std::string(data.texts[0].begin(), data.texts[0].end()), "-");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(format.ReadColumnFormats4(&index, fixed, &data), kAbsent);
  EXPECT_EQ(index, 2);

  uint8_t ext6[VIEW_EXT6_BYTES];
  uint16_t ext6Index = 1;
  ASSERT_EQ(format.ReadColumnFormats7(&ext6Index, ext6, &data), 0u);
  EXPECT_EQ(ext6[4], 8);
  EXPECT_EQ(data.after, data.record.data() + VIEW_EXT6_BYTES);

  uint8_t image[VIEW_IMAGE_BYTES];
  ASSERT_EQ(format.ReadColumnFormats3(image, &data), 0u);
  ASSERT_EQ(data.textCount, 1u);
  EXPECT_EQ(std::string(data.texts[0].end() - 3, data.texts[0].end()), "Sky");
  EXPECT_EQ(data.record.data(), data.after - VIEW_IMAGE_BYTES);
}

// Each cut of the value, copied to a buffer of exactly its length: every reader answers 0
// or kAbsent and hands out nothing past the cut.
TEST(ViewFormatReaders, CutValuesReadNothingPastTheirEnd) {
  const std::string value = RichValue();
  for (size_t length = 0; length < value.size(); ++length) {
    SCOPED_TRACE(length);
    const auto copy = std::make_unique<uint8_t[]>(length + 1);
    std::memcpy(copy.get(), value.data(), length);
    const ViewFormat format(copy.get(), static_cast<uint16_t>(length));
    for (const KRVSTATUS status : Statuses(format)) EXPECT_TRUE(status == 0 || status == kAbsent);
    uint8_t fixed[VIEW_EXT6_BYTES];
    ViewEntryData data;
    uint16_t index = 1;
    if (format.ReadColumnFormats7(&index, fixed, &data) == 0)
      EXPECT_LE(data.record.data() + data.record.size(), copy.get() + length);
  }
}

}  // namespace
}  // namespace qord_test
