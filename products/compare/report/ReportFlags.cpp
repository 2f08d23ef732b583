// The flags-to-options table of the scripted reports.
#include "report/ReportFlags.h"

#include "compare/options/CompareOptions.h"

namespace {

// Each rule sets its option when its flag is given (or, reversed, when it is not) and
// clears it otherwise; a design report sets or clears the display flag with the flag.
struct ReportFlagRule {
  uint32_t flag;
  uint32_t option;
  bool setWithFlag;
  uint32_t display;
};

constexpr ReportFlagRule kRules[] = {
    {REPORT_FLAG_SINGLE_DOCUMENT, REPORT_ONE_DOCUMENT_PER_ELEMENT, false, 0},
    {REPORT_FLAG_SMART_FILTER, REPORT_SMART_FILTER, true, DISPLAY_SMART_FILTER},
    {REPORT_FLAG_HIDE_IDENTICAL, REPORT_HIDE_IDENTICAL, true, DISPLAY_HIDE_IDENTICAL},
    {REPORT_FLAG_HIDE_PROPERTIES, REPORT_HIDE_PROPERTIES, true, 0},
    {REPORT_FLAG_HIDE_IDENTICAL_PROPERTIES, REPORT_HIDE_IDENTICAL_PROPERTIES, true, 0},
    {REPORT_FLAG_NO_CD_RECORD_FILTER, REPORT_CD_RECORD_FILTER, false, 0},
};

void SetBits(uint32_t& word, uint32_t bits, bool on) { word = on ? word | bits : word & ~bits; }

}  // namespace

ScopedReportOptions::ScopedReportOptions(CompareOptions& options, uint32_t flags, bool designReport)
    : m_options(options), m_userOptions(options.m_reportOptions), m_userDisplay(options.m_displayFlags) {
  for (const ReportFlagRule& rule : kRules) {
    const bool given = (flags & rule.flag) != 0;
    SetBits(options.m_reportOptions, rule.option, given == rule.setWithFlag);
    if (designReport && rule.display) SetBits(options.m_displayFlags, rule.display, given);
  }
}

ScopedReportOptions::~ScopedReportOptions() {
  m_options.m_reportOptions = m_userOptions;
  m_options.m_displayFlags = m_userDisplay;
}
