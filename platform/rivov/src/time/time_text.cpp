// Times as text and back. Output is always "YYYY-MM-DD HH:MM:SS" in UTC; input also
// takes ISO 8601 forms ("T" separator, fractions, "Z" or a +hh:mm offset).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "rivov/formula.h"
#include "rivov/status.h"
#include "rivov/time.h"
#include "time/time_value.h"

namespace rivov {
namespace {

enum Half { kTimeOfDay = 0, kDay = 1 };

// A small cursor over the text being parsed; every read checks the end.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }
  // Exactly `width` digits.
  bool Digits(size_t width, int* out) {
    if (text_.size() - pos_ < width) return false;
    int value = 0;
    for (size_t i = 0; i < width; ++i) {
      const char c = text_[pos_ + i];
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + (c - '0');
    }
    pos_ += width;
    *out = value;
    return true;
  }
  // One or more digits read as a fraction of a second, in hundredths.
  bool Fraction(int* hundredths) {
    size_t count = 0;
    int value = 0;
    for (; pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])); ++pos_, ++count)
      if (count < 2) value = value * 10 + (text_[pos_] - '0');
    if (count == 0) return false;
    *hundredths = count == 1 ? value * 10 : value;
    return true;
  }
  // One to `most` digits.
  bool SomeDigits(size_t most, int* out, size_t* count) {
    *count = 0;
    *out = 0;
    while (*count < most && pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
      *out = *out * 10 + (text_[pos_++] - '0'), ++*count;
    return *count > 0;
  }
  // One of `separators` (a NUL-terminated set) into `*taken`.
  bool TakeAny(const char* separators, char* taken) {
    if (pos_ >= text_.size() || text_[pos_] == '\0' || !std::strchr(separators, text_[pos_])) return false;
    *taken = text_[pos_++];
    return true;
  }
  // A date starts with a four-digit year (perhaps negative) and a dash.
  bool LooksLikeDate() const {
    const size_t dash = pos_ + (Peek('-') ? 5 : 4);
    return dash < text_.size() && text_[dash] == '-';
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool ParseDate(Reader& in, uint32_t* day) {
  const bool negative = in.Take('-');
  int year, month, mday;
  if (!in.Digits(4, &year) || !in.Take('-') || !in.Digits(2, &month) || !in.Take('-') ||
      !in.Digits(2, &mday))
    return false;
  return DayFromCivil(negative ? -year : year, static_cast<unsigned>(month),
                      static_cast<unsigned>(mday), day);
}

bool ParseTimeOfDay(Reader& in, int64_t* hundredths) {
  int hour, minute, second = 0, fraction = 0;
  if (!in.Digits(2, &hour) || !in.Take(':') || !in.Digits(2, &minute)) return false;
  if (in.Take(':')) {
    if (!in.Digits(2, &second)) return false;
    if ((in.Take('.') || in.Take(',')) && !in.Fraction(&fraction)) return false;
  }
  if (hour > 23 || minute > 59 || second > 59) return false;
  *hundredths = ((hour * 60 + minute) * 60 + second) * 100LL + fraction;
  return true;
}

// "Z", "+hh:mm", "+hhmm", "+hh" or nothing: the offset east of UTC in hundredths.
bool ParseZone(Reader& in, int64_t* offset) {
  *offset = 0;
  if (in.Take('Z')) return true;
  const bool east = in.Peek('+');
  if (!in.Take('+') && !in.Take('-')) return true;
  int hours, minutes = 0;
  if (!in.Digits(2, &hours)) return false;
  if (in.Take(':') ? !in.Digits(2, &minutes) : (!in.AtEnd() && !in.Digits(2, &minutes)))
    return false;
  if (hours > 14 || minutes > 59) return false;
  *offset = (hours * 60 + minutes) * 6000LL * (east ? 1 : -1);
  return true;
}

// A date in the machine's own order: three groups of digits between one separator (the
// configured one, "/" or "."). A first group of four digits is the year; otherwise the
// year comes last, after the day and month in the configured order (month first unless
// day first is configured). Two-digit years are 1950 to 2049.
bool ParseLocalDate(Reader& in, const INTLSETTINGS& intl, uint32_t* day) {
  std::string separators = "/.";
  separators.append(intl.DateSeparator, strnlen(intl.DateSeparator, sizeof intl.DateSeparator));
  int parts[3];
  size_t digits[3];
  char first = 0, second = 0;
  for (int i = 0; i < 3; ++i)
    if ((i > 0 && !in.TakeAny(separators.c_str(), i == 1 ? &first : &second)) ||
        !in.SomeDigits(4, &parts[i], &digits[i]))
      return false;
  if (first != second) return false;
  int year, month, mday;
  if (digits[0] == 4) {
    year = parts[0], month = parts[1], mday = parts[2];
  } else {
    const bool day_first = (intl.Flags & INTL_DATE_DMY) != 0;
    year = parts[2], month = parts[day_first ? 1 : 0], mday = parts[day_first ? 0 : 1];
    if (digits[2] <= 2) year += year < 50 ? 2000 : 1900;
  }
  return DayFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(mday), day);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

STATUS FormatTime(const TIMEDATE& time, std::string* out) {
  const uint32_t day = time.Innards[kDay], centis = time.Innards[kTimeOfDay];
  out->clear();
  // The empty time (eight zero bytes, as an unset time reads), or its date alone.
  if (day == 0 && (centis == 0 || centis == TIME_PART_ABSENT)) return NOERROR;
  const bool has_day = day != TIME_PART_ABSENT, has_time = centis != TIME_PART_ABSENT;
  if ((has_day && day > kLastValidDay) || (has_time && centis >= TIME_HUNDREDTHS_PER_DAY))
    return STATUS_TIME_INVALID;
  const CivilTime c = CivilFromTime(has_day ? day : kUnixEpochDay, has_time ? centis : 0);
  char text[48];
  int length = 0;
  if (has_day) length = std::snprintf(text, sizeof text, "%04d-%02u-%02u", c.year, c.month, c.day);
  if (has_day && has_time) text[length++] = ' ';
  if (has_time)
    length += std::snprintf(text + length, sizeof text - length, "%02u:%02u:%02u", c.hour, c.minute, c.second);
  out->assign(text, static_cast<size_t>(length));
  return NOERROR;
}

STATUS ParseTime(std::string_view text, TIMEDATE* out, const INTLSETTINGS* intl) {
  Reader in(Trimmed(text));
  Reader local = in;
  uint32_t day = TIME_PART_ABSENT;
  int64_t centis = -1, offset = 0;
  if (in.LooksLikeDate()) {
    if (!ParseDate(in, &day)) return STATUS_TIME_TEXT_INVALID;
    if ((in.Take('T') || in.Take('t') || in.Take(' ')) && !ParseTimeOfDay(in, &centis))
      return STATUS_TIME_TEXT_INVALID;
  } else if (intl != nullptr && ParseLocalDate(local, *intl, &day)) {
    in = local;
    if (in.Take(' ') && !ParseTimeOfDay(in, &centis)) return STATUS_TIME_TEXT_INVALID;
  } else if (!ParseTimeOfDay(in, &centis)) {
    return STATUS_TIME_TEXT_INVALID;
  }
  if (centis >= 0 && !ParseZone(in, &offset)) return STATUS_TIME_TEXT_INVALID;
  if (!in.AtEnd()) return STATUS_TIME_TEXT_INVALID;
  if (centis >= 0) {
    // Move to UTC; a date-less time wraps within the day.
    centis -= offset;
    const int64_t per_day = TIME_HUNDREDTHS_PER_DAY;
    const int64_t carry = centis < 0 ? -1 : centis / per_day;
    centis -= carry * per_day;
    if (day != TIME_PART_ABSENT) {
      const int64_t moved = static_cast<int64_t>(day) + carry;
      if (moved < 0 || moved > kLastValidDay) return STATUS_TIME_TEXT_INVALID;
      day = static_cast<uint32_t>(moved);
    }
  }
  out->Innards[kDay] = day;
  out->Innards[kTimeOfDay] = centis >= 0 ? static_cast<uint32_t>(centis) : TIME_PART_ABSENT;
  return NOERROR;
}

}  // namespace rivov

RIVOV_API STATUS TimeToText(const void* intl, const void* format, const TIMEDATE* time,
                            char* buffer, uint16_t size, uint16_t* length) {
  if (length) *length = 0;
  if (!time || !buffer || size == 0) return STATUS_ARGUMENT_INVALID;
  buffer[0] = '\0';
  std::string text;
  if (STATUS status = rivov::FormatTime(*time, &text)) return status;
  if (text.size() >= size) return STATUS_BUFFER_TOO_SMALL;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  if (length) *length = static_cast<uint16_t>(text.size());
  return NOERROR;
}

RIVOV_API STATUS TextToTime(const void* intl, const void* format, const char* text,
                            uint16_t length, TIMEDATE* out) {
  if (!text || !out) return STATUS_ARGUMENT_INVALID;
  return rivov::ParseTime(std::string_view(text, length), out, static_cast<const INTLSETTINGS*>(intl));
}
