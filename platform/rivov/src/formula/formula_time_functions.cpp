// Date functions: the current time, the parts of a time, times built from parts, the
// note's creation and modification times, and text read as a time.
#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/formula_functions.h"
#include "formula/formula_time.h"
#include "rivov/formula.h"
#include "rivov/time.h"

namespace rivov::formula {

namespace {

// Implements the date functions as handlers that read lists of times or numbers and write their
// result to `out`. Work on calendar fields goes from ToCivil through a change of the fields to
// FromCivil, which carries days past the end of a month, so Today can simply add its offset.
// Simpler handlers set or copy the two Innards words directly: [0] is the time of day, [1] the day
// number. Created and Modified need a note in the context. TimeFunctions hands out the table that
// ties function ids to handlers.
TIMEDATE Today(int64_t offset_days) {
  TIMEDATE now;
  TimeNow(&now);
  CivilTime civil = ToCivil(now);
  civil.day += offset_days;
  civil.has_time = false;
  return FromCivil(civil);
}

STATUS Now(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  TIMEDATE now;
  TimeNow(&now);
  *out = FormulaValue::Time(now);
  return NOERROR;
}

template <int Offset>
STATUS Day(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Time(Today(Offset));
  return NOERROR;
}

// One calendar part of every entry; -1 for an entry without that part.
template <int64_t CivilTime::*Part, bool kDatePart>
STATUS TimePart(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kTime, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Numbers({});
  for (const auto& time : args[0].times) {
    const CivilTime civil = ToCivil(time);
    // ToCivil leaves the fields of an absent part at 0, so the flag is needed to tell a missing
    // time from midnight.
    const bool present = kDatePart ? civil.has_date : civil.has_time;
    out->numbers.push_back(present ? static_cast<double>(civil.*Part) : -1);
  }
  return NOERROR;
}

STATUS Weekday(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kTime, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Numbers({});
  // Day numbers run on without gaps, so the remainder by 7 gives the weekday: 2440588 (1970-01-01)
  // gives 2440589 % 7 + 1 = 5, a Thursday.
  for (const auto& time : args[0].times)  // 1 = Sunday
    out->numbers.push_back(time.Innards[1] == TIME_PART_ABSENT ? -1 : (time.Innards[1] + 1) % 7 + 1);
  return NOERROR;
}

// Reads the first entry as a whole number, cut towards zero; an empty list or a value that is not
// finite counts as 0. The limit of 1e9 either way keeps the later sums in seconds within 64 bits.
int64_t Whole(const FormulaValue& value) {
  return value.numbers.empty() || !std::isfinite(value.numbers[0])
             ? 0
             : static_cast<int64_t>(std::fmax(-1e9, std::fmin(1e9, value.numbers[0])));
}

// @Date(time) keeps the date part; @Date(y; m; d [; h; mi; s]) builds a date.
STATUS Date(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args.size() == 1) {
    if (Require(ValueKind::kTime, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
    *out = args[0];
    for (auto& time : out->times) time.Innards[0] = TIME_PART_ABSENT;
    return NOERROR;
  }
  if (args.size() < 3) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  // Fields out of range are carried by FromCivil, so 2024; 2; 30 gives 1 March 2024. Arguments
  // after the third must be numbers but do not enter the date.
  CivilTime civil{Whole(args[0]), Whole(args[1]), Whole(args[2]), 0, 0, 0, true, false};
  *out = FormulaValue::Time(FromCivil(civil));
  return NOERROR;
}

// @Time(time) keeps the time part; @Time(h; mi; s) builds one; six numbers a whole time.
STATUS Time(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args.size() == 1) {
    if (Require(ValueKind::kTime, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
    *out = args[0];
    for (auto& time : out->times) time.Innards[1] = TIME_PART_ABSENT;
    return NOERROR;
  }
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  if (args.size() == 6) {
    CivilTime civil{Whole(args[0]), Whole(args[1]), Whole(args[2]),
                    Whole(args[3]), Whole(args[4]), Whole(args[5]), true, true};
    *out = FormulaValue::Time(FromCivil(civil));
    return NOERROR;
  }
  if (args.size() != 3) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
  // Wraps round the clock, so 25; 0; 0 gives 01:00. The remainder keeps the sign in C++, hence the
  // second step: -1; 0; 0 gives -3600, then 82800, which is 23:00.
  const int64_t seconds = ((Whole(args[0]) * 3600 + Whole(args[1]) * 60 + Whole(args[2])) % 86400 + 86400) % 86400;
  TIMEDATE time{{static_cast<uint32_t>(seconds * 100), TIME_PART_ABSENT}};
  *out = FormulaValue::Time(time);
  return NOERROR;
}

// @Adjust(time; years; months; days; hours; minutes; seconds [; keywords]): times are
// kept in UTC, so the local-time keyword changes nothing.
STATUS Adjust(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  // subspan(1, 6) needs seven arguments to be there, so the count must be settled before the call.
  if (args[0].kind != ValueKind::kTime || Require(ValueKind::kNumber, args.subspan(1, 6)) != NOERROR)
    return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Times({});
  for (const auto& time : args[0].times) {
    // All the changes are added first and carried once in FromCivil. One month after 2024-01-31 is
    // therefore 31 February, which becomes 2 March.
    CivilTime civil = ToCivil(time);
    civil.year += Whole(args[1]);
    civil.month += Whole(args[2]);
    civil.day += Whole(args[3]);
    civil.hour += Whole(args[4]);
    civil.minute += Whole(args[5]);
    civil.second += Whole(args[6]);
    // An entry without a date has no day to carry into and is returned unchanged.
    out->times.push_back(civil.has_date ? FromCivil(civil) : time);
  }
  return NOERROR;
}

// @TimeMerge(date; time [; zone]): the zone names how the parts were meant; times are
// kept in UTC.
STATUS TimeMerge(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kTime, args.first(2)) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Times({});
  // Each result takes its day from the first list and its time of day from the second; ForEachPair
  // decides which entries meet.
  ForEachPair(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
    out->times.push_back(TIMEDATE{{args[1].times[j].Innards[0], args[0].times[i].Innards[1]}});
  });
  return NOERROR;
}

STATUS Created(FunctionContext& context, std::span<FormulaValue>, FormulaValue* out) {
  // A formula may run without a note, and then there is no time to give.
  if (context.note == nullptr) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Time(context.note->Oid().Note);
  return NOERROR;
}

STATUS Modified(FunctionContext& context, std::span<FormulaValue>, FormulaValue* out) {
  if (context.note == nullptr) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Time(context.note->Modified());
  return NOERROR;
}

// Entries that do not read as a time are left out.
STATUS TextToTimeList(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind == ValueKind::kTime) return *out = args[0], NOERROR;
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  INTLSETTINGS intl;
  IntlSettingsGet(&intl);
  *out = FormulaValue::Times({});
  for (const auto& text : args[0].texts) {
    TIMEDATE time;
    // The length is passed in 16 bits, so a longer text is left out here and not cut short by the
    // cast.
    if (text.size() <= 0xFFFF &&
        TextToTime(&intl, nullptr, text.data(), static_cast<uint16_t>(text.size()), &time) == NOERROR)
      out->times.push_back(time);
  }
  return NOERROR;
}

// @ToTime: times as they are; texts must read as times.
STATUS ToTime(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind == ValueKind::kNumber) return STATUS_FORMULA_WRONG_TYPE;
  const STATUS status = TextToTimeList(context, args, out);
  // TextToTimeList drops what it cannot read, so a shorter result means that at least one text was
  // no time. One bad entry fails the whole call.
  return status == NOERROR && out->size() != args[0].size() ? STATUS_TIME_TEXT_INVALID : status;
}

// Days from `first` to `last` (day numbers, both counted) on none of the weekdays
// (1 Sunday .. 7) in `skipped_weekdays` nor in `skipped_days`.
double CountBusinessDays(uint32_t first, uint32_t last, const std::vector<double>& skipped_weekdays,
                         std::vector<uint32_t> skipped_days) {
  // Weekdays are numbered as in Weekday. The comparison is between doubles, so a value such as 1.5
  // in the list skips nothing.
  auto open = [&](uint32_t day) {
    const double weekday = (day + 1) % 7 + 1;
    return std::find(skipped_weekdays.begin(), skipped_weekdays.end(), weekday) == skipped_weekdays.end();
  };
  int open_per_week = 0;
  // Any seven days in a row hold each weekday once, so days 0 to 6 serve for every week.
  for (uint32_t day = 0; day < 7; ++day) open_per_week += open(day);
  // Needs last >= first, as the subtraction is unsigned; BusinessDays sees to that. Ten days from
  // a Thursday with 1 and 7 skipped make one week of 5, and the remaining Thursday, Friday and
  // Saturday add 2, giving 7.
  const uint32_t weeks = (last - first + 1) / 7;
  double count = static_cast<double>(weeks) * open_per_week;
  for (uint32_t day = first + weeks * 7; day <= last; ++day) count += open(day);
  // A date listed twice must be taken off only once. The list is this function's own copy, so
  // sorting it leaves the caller's list alone for the next pair.
  std::sort(skipped_days.begin(), skipped_days.end());
  skipped_days.erase(std::unique(skipped_days.begin(), skipped_days.end()), skipped_days.end());
  // Only a day that was counted is taken off: one inside the range and not already left out for
  // its weekday.
  for (uint32_t day : skipped_days) count -= day >= first && day <= last && open(day);
  return count;
}

// @BusinessDays(starts; ends [; weekdays to skip [; dates to skip]]): -1 for a pair that
// ends before it starts.
STATUS BusinessDays(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kTime, args.first(2)) != NOERROR ||
      (args.size() > 2 && args[2].kind != ValueKind::kNumber) || (args.size() > 3 && args[3].kind != ValueKind::kTime))
    return STATUS_FORMULA_WRONG_TYPE;
  const std::vector<double> weekdays = args.size() > 2 ? args[2].numbers : std::vector<double>{};
  std::vector<uint32_t> days;
  if (args.size() > 3)
    for (const auto& time : args[3].times) days.push_back(time.Innards[1]);
  *out = FormulaValue::Numbers({});
  // Once a pair lacks a date this stays false, and the whole call fails, whatever the other pairs
  // gave.
  bool dated = true;
  ForEachPair(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
    const uint32_t first = args[0].times[i].Innards[1], last = args[1].times[j].Innards[1];
    dated = dated && first != TIME_PART_ABSENT && last != TIME_PART_ABSENT;
    out->numbers.push_back(!dated ? 0 : last < first ? -1 : CountBusinessDays(first, last, weekdays, days));
  });
  return dated ? NOERROR : STATUS_FORMULA_WRONG_TYPE;
}

// @Accessed shares the handler of @Modified, so both give the note's modification time.
constexpr FunctionEntry kTimeFunctions[] = {
    {FORMULA_FN_NOW, Now},
    {FORMULA_FN_TODAY, Day<0>},
    {FORMULA_FN_YESTERDAY, Day<-1>},
    {FORMULA_FN_TOMORROW, Day<1>},
    {FORMULA_FN_YEAR, TimePart<&CivilTime::year, true>},
    {FORMULA_FN_MONTH, TimePart<&CivilTime::month, true>},
    {FORMULA_FN_DAY, TimePart<&CivilTime::day, true>},
    {FORMULA_FN_HOUR, TimePart<&CivilTime::hour, false>},
    {FORMULA_FN_MINUTE, TimePart<&CivilTime::minute, false>},
    {FORMULA_FN_SECOND, TimePart<&CivilTime::second, false>},
    {FORMULA_FN_WEEKDAY, Weekday},
    {FORMULA_FN_DATE, Date},
    {FORMULA_FN_TIME, Time},
    {FORMULA_FN_ADJUST, Adjust},
    {FORMULA_FN_TIMEMERGE, TimeMerge},
    {FORMULA_FN_CREATED, Created},
    {FORMULA_FN_MODIFIED, Modified},
    {FORMULA_FN_ACCESSED, Modified},
    {FORMULA_FN_TEXTTOTIME, TextToTimeList},
    {FORMULA_FN_TOTIME, ToTime},
    {FORMULA_FN_BUSINESSDAYS, BusinessDays},
};

}  // namespace

std::span<const FunctionEntry> TimeFunctions() { return kTimeFunctions; }

}  // namespace rivov::formula
