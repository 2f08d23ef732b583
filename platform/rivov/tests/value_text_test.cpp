// Typed values rendered as text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rivov/status.h"
#include "rivov/time.h"
#include "rivov/value.h"

namespace {

// Little-endian value builder.
struct Value {
  std::vector<uint8_t> bytes;
  // The type always comes first, so bytes never holds fewer than two and Render can read the type
  // back out of it.
  explicit Value(uint16_t type) { U16(type); }
  Value& U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  // Copies memory as it lies, so doubles and TIMEDATEs keep the host's layout; U16 alone fixes the
  // byte order itself.
  Value& Raw(const void* data, size_t size) {
    bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return *this;
  }
  Value& Text(const std::string& text) { return Raw(text.data(), text.size()); }
  Value& Number(double d) { return Raw(&d, sizeof d); }
  Value& Time(const char* text) {
    TIMEDATE time;
    EXPECT_EQ(TextToTime(nullptr, nullptr, text, static_cast<uint16_t>(std::strlen(text)), &time), NOERROR);
    return Raw(&time, sizeof time);
  }
};

// The type goes to ValueToText both as an argument and as the value's first two bytes. The length
// starts at zero, so a failed call that doesn't set it yields empty text.
STATUS Render(const Value& value, const char* separator, std::string* text, uint32_t size = 1024) {
  std::vector<char> buffer(size);
  uint32_t length = 0;
  const uint16_t type = static_cast<uint16_t>(value.bytes[0] | value.bytes[1] << 8);
  STATUS status = ValueToText(type, value.bytes.data(), static_cast<uint32_t>(value.bytes.size()),
                              separator, buffer.data(), size, &length);
  *text = std::string(buffer.data(), length);
  return status;
}

std::string Rendered(const Value& value, const char* separator = nullptr) {
  std::string text;
  EXPECT_EQ(Render(value, separator, &text), NOERROR);
  return text;
}

}  // namespace

TEST(ValueTest, EachTypeRenders) {
  EXPECT_EQ(Rendered(Value(TYPE_TEXT).Text("plain")), "plain");
  // The count 3, the lengths 0, 1 and 2, then the bytes: "", "b" and "cc" joined by the default
  // ";" give ";b;cc".
  EXPECT_EQ(Rendered(Value(TYPE_TEXT_LIST).U16(3).U16(0).U16(1).U16(2).Text("bcc")), ";b;cc");
  EXPECT_EQ(Rendered(Value(TYPE_TEXT_LIST).U16(2).U16(1).U16(1).Text("ab"), " "), "a b");
  EXPECT_EQ(Rendered(Value(TYPE_TEXT_LIST).U16(0)), "");
  EXPECT_EQ(Rendered(Value(TYPE_NUMBER).Number(1.5)), "1.5");
  EXPECT_EQ(Rendered(Value(TYPE_NUMBER).Number(1.0 / 3)), "0.333333333333333");
  EXPECT_EQ(Rendered(Value(TYPE_NUMBER).Number(-42)), "-42");
  // Two single numbers and one pair are announced, so four doubles follow: 1 and 2 stand alone, 3
  // and 4 become "3 - 4".
  EXPECT_EQ(Rendered(Value(TYPE_NUMBER_RANGE).U16(2).U16(1).Number(1).Number(2).Number(3).Number(4)),
            "1;2;3 - 4");
  EXPECT_EQ(Rendered(Value(TYPE_TIME).Time("2024-05-06 07:08:09")), "2024-05-06 07:08:09");
  EXPECT_EQ(Rendered(Value(TYPE_TIME_RANGE).U16(1).U16(1).Time("2024-01-01").Time("2024-01-02").Time("2024-01-03"),
                     ", "),
            "2024-01-01, 2024-01-02 - 2024-01-03");
  EXPECT_EQ(Rendered(Value(TYPE_COMPOSITE).Text("records")), "");
  const TIMEDATE unset{};
  EXPECT_EQ(Rendered(Value(TYPE_TIME).Raw(&unset, sizeof unset)), "");
}

TEST(ValueTest, DamagedValuesGiveAStatus) {
  // Each one ends before its type is complete, for instance seven bytes for a double, or a list of
  // two with only one length.
  const Value damaged[] = {
      Value(TYPE_NUMBER).Text("1234567"),
      Value(TYPE_TIME).Text("1234"),
      Value(TYPE_TEXT_LIST).U16(2).U16(1),
      Value(TYPE_TEXT_LIST).U16(1).U16(9).Text("short"),
      Value(TYPE_NUMBER_RANGE).U16(1).U16(1).Number(1),
      Value(TYPE_TIME_RANGE).U16(0xFFFF),
      Value(TYPE_TIME_PAIR).Time("2024-01-01"),
  };
  for (const Value& value : damaged) {
    std::string text;
    EXPECT_EQ(Render(value, nullptr, &text), STATUS_VALUE_DAMAGED) << value.bytes.size();
  }
  char buffer[8];
  // Called directly because Render needs two bytes to read a type, and this value has one.
  EXPECT_EQ(ValueToText(TYPE_TEXT, "\x00", 1, nullptr, buffer, sizeof buffer, nullptr), STATUS_VALUE_DAMAGED);
}

TEST(ValueTest, TextIsCutToTheBuffer) {
  std::string text;
  // Five bytes of room give four characters, and cutting the text still counts as success.
  ASSERT_EQ(Render(Value(TYPE_TEXT).Text("abcdefgh"), nullptr, &text, 5), NOERROR);
  EXPECT_EQ(text, "abcd");
}
