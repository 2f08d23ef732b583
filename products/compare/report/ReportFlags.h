// The flag word of the scripted report exports and what it sets in the compare options
// for one run. Callers pass these values, so they are fixed.
#pragma once
#include <cstdint>

class CompareOptions;

// Flags of DIFFReport and DIFFDataReport.
enum : uint32_t {
  REPORT_FLAG_SILENT = 0x01,                   // no callback: no progress, box or message
  REPORT_FLAG_SINGLE_DOCUMENT = 0x02,          // clears "One Document Per Design Element"
  REPORT_FLAG_SMART_FILTER = 0x04,
  REPORT_FLAG_HIDE_IDENTICAL = 0x08,
  REPORT_FLAG_HIDE_PROPERTIES = 0x10,
  REPORT_FLAG_HIDE_IDENTICAL_PROPERTIES = 0x20,
  REPORT_FLAG_NO_CD_RECORD_FILTER = 0x40,      // clears "CD Record Filter"
};

// Sets the report options (and, for a design report, the display flags) the flags name,
// for as long as it lives: the user's options and display flags come back afterwards.
class ScopedReportOptions {
 public:
  ScopedReportOptions(CompareOptions& options, uint32_t flags, bool designReport);
  ~ScopedReportOptions();
  ScopedReportOptions(const ScopedReportOptions&) = delete;
  ScopedReportOptions& operator=(const ScopedReportOptions&) = delete;

 private:
  CompareOptions& m_options;
  uint32_t m_userOptions;
  uint32_t m_userDisplay;
};
