// The trigger, documents and schedule of an agent or web service as its $AssistInfo keeps
// them, and the words, times and options the analysis documents show of them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The fields of $AssistInfo the analyzers read (the platform's structure 318).
struct AssistInfo {
  uint16_t trigger = 0;
  uint16_t documents = 0;
  uint16_t intervalType = 0;  // 0 never, 1 hourly, 2 daily, 3 weekly, 4 monthly
  uint16_t interval = 0;
  uint32_t time1 = 0;  // start time of day, in hundredths of a second
  uint32_t time2 = 0;  // end time of day (hourly), weekday 1-7 (weekly), day of month (monthly)
  TIMEDATE startDate{};
  TIMEDATE endDate{};
  uint8_t options = 0;
};

// Loads $AssistInfo: the platform status of a missing or unreadable item; 0 with `sized`
// cleared when its value is not exactly the structure's length.
KRVSTATUS LoadAssistInfo(NOTEHANDLE designNote, AssistInfo* out, bool* sized);

// What the two analyzers read differently.
struct ScheduleStyle {
  bool hidden;  // a menu trigger shows "Agent_List" instead of "Menu"
  bool agent;   // trigger 6 has a word of its own, and all-day hourly runs are marked
};

// Removes the trigger, documents and schedule items ("fageType", "fageDocuments", "fageOptions"
// to "fageEndDate") an earlier analysis wrote.
void DeleteScheduleItems(NOTEHANDLE note);
// "fageType", "fageDocuments", then the schedule items the interval type has; `selection`
// is cleared for an agent that runs once on each document.
void WriteSchedule(NOTEHANDLE note, const AssistInfo& info, const ScheduleStyle& style, bool* selection);

// The text of message 74259 ("Unknown"), for codes without a word.
CKRVString UnknownWord();
// The word of `code` in a table indexed by code; `UnknownWord()` past its end.
template <size_t N>
CKRVString WordOf(const char* const (&words)[N], uint32_t code) {
  return code < N ? CKRVString(words[code]) : UnknownWord();
}
