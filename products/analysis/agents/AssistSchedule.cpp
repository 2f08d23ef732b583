// Reading $AssistInfo and writing the trigger, documents and schedule items.
#include "agents/AssistSchedule.h"

#include <cstring>
#include <span>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "helpers/AnalyzerText.h"
#include "model/QordMessageIds.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/ods.h"
#include "rivov/time.h"
#include "writers/KeywordTables.h"

namespace {

// Reads the stored schedule structure into an AssistInfo and writes it out as words, numbers and
// times. LoadAssistInfo accepts the value only at its exact length, and WriteSchedule then lets
// the interval type decide which items appear and what the second time field means. Codes become
// words through tables indexed by the code, with a fallback for codes past their end.
// DeleteScheduleItems belongs before WriteSchedule, since items that a new interval type doesn't
// use are not touched by the writing.
constexpr char kAssistInfoItem[] = "$AssistInfo";

// Field offsets in the memory form of $AssistInfo.
enum : uint16_t {
  // Offsets count from the start of the structure, after the type word that precedes it in the
  // item's value.
  INFO_TRIGGER = 2,
  INFO_DOCUMENTS = 4,
  INFO_INTERVAL_TYPE = 6,
  INFO_INTERVAL = 8,
  INFO_TIME1 = 10,
  INFO_TIME2 = 14,
  INFO_START_DATE = 18,
  INFO_END_DATE = 26,
  INFO_OPTIONS = 34,
};

// Trigger codes with a meaning beyond their word, and the interval types (stored values).
enum : uint16_t { TRIGGER_SCHEDULE = 1, TRIGGER_MENU = 4, TRIGGER_NEW_MAIL = 6 };
// Daily, value 2, needs no constant: it gets the start time that every type but "never" has, and
// no item of its own.
enum : uint16_t { INTERVAL_NEVER = 0, INTERVAL_HOURLY = 1, INTERVAL_WEEKLY = 3, INTERVAL_MONTHLY = 4 };
// Documents code 8: the agent runs once, its formula is no selection.
enum : uint16_t { DOCUMENTS_RUN_ONCE = 8 };
// An hourly schedule from midnight to the day's end (hundredths of a second).
constexpr uint32_t kDayEnd = 8640000;

// Words by code; triggers 1 and 4 are replaced by the schedule and menu words.
constexpr const char* kTriggerWords[] = {"None",   "",     "Mail",   "Paste",        "",
                                         "Modify", "Synchronous new mail", "Server Event", "Server Start"};
// Indexed by interval type, so the order is fixed: 0 is never and 4 is monthly.
constexpr const char* kScheduleWords[] = {"Schedule_Never", "Schedule_Hourly", "Schedule_Daily", "Schedule_Weekly",
                                          "Schedule_Months"};
// Indexed by the documents code; entry 8 has to stay in step with DOCUMENTS_RUN_ONCE.
constexpr const char* kDocumentWords[] = {"None",     "Database", "New",    "Modified", "Selected",
                                          "View",     "Unread",   "Prompt", "Run_Once", "Combined"};
// Weekdays 1-7; any other value is "Unknown".
constexpr const char* kWeekdays[] = {"Unknown",  "Sunday", "Monday",  "Tuesday",
                                     "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr BitKeyword kOptionBits[] = {{0x01, "Hidden"},        {0x02, "Not_Weekends"},  {0x04, "Highlights"},
                                      {0x08, "Mail_Paste"},    {0x10, "Choose_Server"}, {0x20, "Search"}};

// Has to list every item WriteSchedule can write. Without "fageWeekday", for example, a schedule
// changed from weekly to daily would keep its old weekday.
constexpr const char* kScheduleItems[] = {"fageType",      "fageDocuments", "fageOptions",   "fageFrequency",
                                          "fageWeekday",   "fageMonthDay",  "fageStartTime", "fageEndTime",
                                          "fageStartDate", "fageEndDate"};

TIMEDATE TimeAt(const RecordFixedPart& part, uint16_t offset) {
  TIMEDATE time{};
  // Copied bytewise because an offset such as 18 need not be aligned for the time structure.
  std::memcpy(&time, part.GetBytes() + offset, sizeof time);
  return time;
}

CKRVString TriggerWord(const AssistInfo& info, const ScheduleStyle& style) {
  switch (info.trigger) {
    case TRIGGER_SCHEDULE:
      // For a scheduled trigger the interval type gives the word: 2 gives "Schedule_Daily", while
      // 5 is past the table and gives "Schedule_Unknown".
      return info.intervalType < std::size(kScheduleWords) ? CKRVString(kScheduleWords[info.intervalType])
                                                           : CKRVString("Schedule_Unknown");
    case TRIGGER_MENU: return CKRVString(style.hidden ? "Agent_List" : "Menu");
    case TRIGGER_NEW_MAIL:
      // Only agents go on to the table, where entry 6 is "Synchronous new mail"; a web service
      // with this trigger shows the unknown word.
      if (!style.agent) return UnknownWord();
      [[fallthrough]];
    default: return WordOf(kTriggerWords, info.trigger);
  }
}

// A time of day as a time value without a date.
void WriteTimeOfDay(NOTEHANDLE note, const char* item, uint32_t hundredths) {
  TIMEDATE time{};
  // Half past nine arrives as 3420000 hundredths. If the conversion fails, the item is left out.
  if (TimeValueConvert(-1, static_cast<int32_t>(hundredths), &time) == 0) ItemSetTime(note, item, &time);
}

}  // namespace

CKRVString UnknownWord() {
  CKRVString text;
  LoadMessageString(MSG_QORD_UNKNOWN, &text);
  return text;
}

KRVSTATUS LoadAssistInfo(NOTEHANDLE designNote, AssistInfo* out, bool* sized) {
  *sized = false;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  if (const KRVSTATUS status =
          ItemInfo(designNote, kAssistInfoItem, ItemNameLength(kAssistInfoItem), nullptr, nullptr, &value, &length))
    return status;
  const auto* bytes = static_cast<const uint8_t*>(OSLockObject(value));
  // The value is a type word followed by the structure, so its length must be the structure's plus
  // 2. With any other length `out` keeps what it had and `sized` stays false, though the status is
  // 0.
  if (bytes && length == sizeof(uint16_t) + OdsLength(ODS_ASSIST_INFO)) {
    const RecordFixedPart part(std::span<const uint8_t>(bytes + sizeof(uint16_t), length - sizeof(uint16_t)),
                               ODS_ASSIST_INFO);
    *sized = part.IsRead();
    out->trigger = part.Word(INFO_TRIGGER);
    out->documents = part.Word(INFO_DOCUMENTS);
    out->intervalType = part.Word(INFO_INTERVAL_TYPE);
    out->interval = part.Word(INFO_INTERVAL);
    out->time1 = part.Dword(INFO_TIME1);
    out->time2 = part.Dword(INFO_TIME2);
    out->startDate = TimeAt(part, INFO_START_DATE);
    out->endDate = TimeAt(part, INFO_END_DATE);
    out->options = part.Byte(INFO_OPTIONS);
  }
  // Reached for a value of the wrong length too, so that the lock is released on both paths.
  OSUnlockObject(value);
  return 0;
}

void DeleteScheduleItems(NOTEHANDLE note) {
  for (const char* item : kScheduleItems) DeleteItemAll(note, item);
}

void WriteSchedule(NOTEHANDLE note, const AssistInfo& info, const ScheduleStyle& style, bool* selection) {
  WriteTextItem(note, "fageType", TriggerWord(info, style));
  WriteTextItem(note, "fageDocuments", WordOf(kDocumentWords, info.documents));
  // Only cleared, never set, so the caller has to start it as true.
  if (info.documents == DOCUMENTS_RUN_ONCE) *selection = false;
  std::vector<CKRVString> options;
  if (info.intervalType == INTERVAL_HOURLY) {
    WriteNumberItem(note, "fageFrequency", info.interval);
    WriteTimeOfDay(note, "fageEndTime", info.time2);
    // The whole day runs from 0 to 24 * 60 * 60 * 100 = 8640000 hundredths. The word goes in
    // before the option bits are added, so it stands first in the list.
    if (style.agent && info.time1 == 0 && info.time2 == kDayEnd) options.emplace_back("AllDay");
  }
  AddBitKeywords(info.options, kOptionBits, &options);
  WriteTextListFromList(note, "fageOptions", options);
  if (info.intervalType != INTERVAL_NEVER) WriteTimeOfDay(note, "fageStartTime", info.time1);
  if (info.intervalType == INTERVAL_WEEKLY) {
    // For a weekly schedule this field is a weekday and not a time: 2 is "Monday", while 0, 8 and
    // above are "Unknown".
    const char* weekday = info.time2 < std::size(kWeekdays) ? kWeekdays[info.time2] : kWeekdays[0];
    WriteTextItem(note, "fageWeekday", CKRVString(weekday));
  }
  // Here the same field is the day of the month, written as a plain number.
  if (info.intervalType == INTERVAL_MONTHLY) WriteNumberItem(note, "fageMonthDay", info.time2);
  WriteStoredTimeItem(note, "fageStartDate", info.startDate);
  WriteStoredTimeItem(note, "fageEndDate", info.endDate);
}
