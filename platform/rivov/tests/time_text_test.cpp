// Times: constants, comparison, differences and the text forms.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// A refused text fails the test through EXPECT, but the function still returns, so a table of
// cases runs on to its end. The time starts zeroed.
TIMEDATE Parse(const std::string& text) {
  TIMEDATE time{};
  EXPECT_EQ(TextToTime(nullptr, nullptr, text.data(), static_cast<uint16_t>(text.size()), &time), NOERROR)
      << text;
  return time;
}

std::string Text(const TIMEDATE& time) {
  char buffer[80];
  uint16_t length = 0;
  EXPECT_EQ(TimeToText(nullptr, nullptr, &time, buffer, sizeof buffer, &length), NOERROR);
  // Building the string stops at the first zero byte, so this holds just when the output is
  // terminated and the length leaves the terminator out.
  EXPECT_EQ(std::string(buffer).size(), length);
  return buffer;
}

}  // namespace

TEST(TimeTest, TextFormsReadAndPrint) {
  // An offset is taken off to reach the printed time: 01:15 at +02:00 becomes 23:15 on the day
  // before, here a leap day, and 23:00 at -0130 becomes 00:30 on the next day. Fractions of a
  // second are read but not printed.
  const struct {
    const char* text;
    const char* printed;
  } cases[] = {
      {"2024-02-29 13:45:07", "2024-02-29 13:45:07"},
      {"1970-01-01 00:00:00", "1970-01-01 00:00:00"},
      {"  1999-12-31 23:59:59 ", "1999-12-31 23:59:59"},
      {"2024-02-29T13:45:07Z", "2024-02-29 13:45:07"},
      {"2024-02-29T13:45:07.25", "2024-02-29 13:45:07"},
      {"2024-03-01T01:15:00+02:00", "2024-02-29 23:15:00"},
      {"2024-02-29T23:00-0130", "2024-03-01 00:30:00"},
      {"2024-02-29", "2024-02-29"},
      {"08:30", "08:30:00"},
      {"0001-01-01 00:00:00", "0001-01-01 00:00:00"},
      {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(Parse(c.text)), c.printed) << c.text;
  // Innards[1] holds the Julian day number, which is 2440588 for the first day of 1970. Innards[0]
  // holds hundredths of a second since midnight, so 1.5 seconds are 150.
  EXPECT_EQ(Parse("1970-01-01").Innards[1], 2440588u);
  EXPECT_EQ(Parse("1970-01-01").Innards[0], TIME_PART_ABSENT);
  EXPECT_EQ(Parse("00:00:01.5").Innards[0], 150u);
}

// An unset time (eight zero bytes, the first day of the calendar at midnight) or its date
// alone prints as nothing, as no time does; midnight without a date and the next day print.
TEST(TimeTest, EmptyTimesPrintNothing) {
  const struct {
    uint32_t hundredths, day;
    const char* printed;
  } cases[] = {
      {0, 0, ""},
      {TIME_PART_ABSENT, 0, ""},
      {TIME_PART_ABSENT, TIME_PART_ABSENT, ""},
      {0, TIME_PART_ABSENT, "00:00:00"},
      {0, 1, "-4713-11-25 00:00:00"},
      {1, 0, "-4713-11-24 00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(TIMEDATE{{c.hundredths, c.day}}), c.printed) << c.hundredths << " " << c.day;
}

TEST(TimeTest, BadTextIsRefused) {
  // Some of these look plausible: 2023 has no 29 February, 24:00:00 is past the last time of a
  // day, and 23:00 at -05:00 on the last day of 9999 falls into the year 10000.
  for (const char* text : {"", "2023-02-29", "2024-13-01", "2024-01-01 24:00:00", "2024-01-01 10:60",
                           "2024-1-01", "12:00 tomorrow", "2024-01-01T", "9999-12-31T23:00-05:00",
                           "2024-01-01 10:00+15:00", "now"}) {
    TIMEDATE time;
    EXPECT_EQ(TextToTime(nullptr, nullptr, text, static_cast<uint16_t>(std::string(text).size()), &time),
              STATUS_TIME_TEXT_INVALID)
        << text;
  }
}

TEST(TimeTest, ConstantsOrderAndDifferences) {
  TIMEDATE none, earliest, latest;
  TimeConstantSet(TIME_CONSTANT_NONE, &none);
  TimeConstantSet(TIME_CONSTANT_EARLIEST, &earliest);
  TimeConstantSet(TIME_CONSTANT_LATEST, &latest);
  EXPECT_EQ(none.Innards[0], TIME_PART_ABSENT);
  EXPECT_EQ(none.Innards[1], TIME_PART_ABSENT);
  EXPECT_EQ(earliest.Innards[0], 0u);
  EXPECT_EQ(earliest.Innards[1], 0u);
  EXPECT_EQ(Text(none), "");
  EXPECT_EQ(Text(latest), "9999-12-31 23:59:59");

  // The two times lie on different days, so the difference has to combine both parts: one second
  // to midnight and four after it make 5.
  const TIMEDATE a = Parse("2024-01-01 23:59:59"), b = Parse("2024-01-02 00:00:04");
  EXPECT_LT(TimeCompare(&earliest, &a), 0);
  EXPECT_LT(TimeCompare(&a, &b), 0);
  EXPECT_GT(TimeCompare(&b, &a), 0);
  EXPECT_EQ(TimeCompare(&a, &a), 0);
  EXPECT_LT(TimeCompare(&b, &latest), 0);
  EXPECT_EQ(TimeDiffSeconds(&b, &a), 5);
  EXPECT_EQ(TimeDiffSeconds(&a, &b), -5);
  const TIMEDATE year_later = Parse("2025-01-01 23:59:59");
  // The year between the two dates contains 29 February 2024, hence 366 days.
  EXPECT_EQ(TimeDiffSeconds(&year_later, &a), 366 * 86400);
}

// Never behind the system clock, and strictly increasing. It may run ahead of the clock in
// a process that asked for more times than hundredths have passed (earlier tests here do).
TEST(TimeTest, NowFollowsTheSystemClock) {
  // The clock is read before TimeNow, so a later reading cannot be smaller. The check below leaves
  // one second of slack.
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  TIMEDATE now, next;
  TimeNow(&now);
  TimeNow(&next);
  // Days since 2440588, the first day of 1970, become seconds, and the hundredths of the day are
  // divided down to whole seconds.
  const int64_t unix_seconds = (static_cast<int64_t>(now.Innards[1]) - 2440588) * 86400 + now.Innards[0] / 100;
  EXPECT_GE(unix_seconds, before - 1);
  EXPECT_LT(now.Innards[0], TIME_HUNDREDTHS_PER_DAY);
  EXPECT_LT(TimeCompare(&now, &next), 0);
}

TEST(TimeTest, TimeOfDayValues) {
  TIMEDATE time;
  // A -1 marks the part as absent. An hour has 360000 hundredths and a minute 6000, so 08:30 is
  // 2880000 + 180000 = 3060000.
  ASSERT_EQ(TimeValueConvert(-1, 8 * 360000 + 30 * 6000, &time), NOERROR);
  EXPECT_EQ(time.Innards[1], TIME_PART_ABSENT);
  EXPECT_EQ(Text(time), "08:30:00");
  ASSERT_EQ(TimeValueConvert(2440588, -1, &time), NOERROR);
  EXPECT_EQ(Text(time), "1970-01-01");
  // Valid hundredths end one below the number in a day, and of the negative values -1 alone is
  // accepted, as the -2 below shows.
  EXPECT_EQ(TimeValueConvert(-1, TIME_HUNDREDTHS_PER_DAY, &time), STATUS_TIME_INVALID);
  EXPECT_EQ(TimeValueConvert(-2, 0, &time), STATUS_TIME_INVALID);
}

TEST(TimeTest, TextOutputChecksItsArguments) {
  const TIMEDATE damaged = {{TIME_HUNDREDTHS_PER_DAY, 2440588}};
  char buffer[80];
  // Starts at a nonzero value to show that a refused call sets the length to 0.
  uint16_t length = 7;
  EXPECT_EQ(TimeToText(nullptr, nullptr, &damaged, buffer, sizeof buffer, &length), STATUS_TIME_INVALID);
  EXPECT_EQ(length, 0);
  const TIMEDATE far = {{0, 0xFFFFFFFE}};
  EXPECT_EQ(TimeToText(nullptr, nullptr, &far, buffer, sizeof buffer, &length), STATUS_TIME_INVALID);
  const TIMEDATE fine = Parse("2024-01-01 10:00:00");
  // The printed form has 19 characters and needs one more byte for the terminator, so 19 is
  // refused and 20 is just enough.
  EXPECT_EQ(TimeToText(nullptr, nullptr, &fine, buffer, 19, &length), STATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(TimeToText(nullptr, nullptr, &fine, buffer, 20, &length), NOERROR);
}

TEST(TimeTest, SuccessiveTimesAlwaysDiffer) {
  TIMEDATE previous;
  TimeNow(&previous);
  // A thousand calls in a tight loop come faster than the hundredths of the clock, so a plain
  // clock reading would repeat itself.
  for (int i = 0; i < 1000; ++i) {
    TIMEDATE now;
    TimeNow(&now);
    ASSERT_GT(TimeCompare(&now, &previous), 0);
    previous = now;
  }
}
