/*
 * Answers the setting from the settings file, or from a thread-local value while a run holds one.
 * The outermost run fills that value and clears it; nested runs leave it alone.
 */
#include "compare/options/ExpertMode.h"

#include <optional>

#include "compare/options/CompareOptions.h"
#include "core/settings/SuiteSettings.h"

namespace {
thread_local std::optional<int32_t> t_runValue;

int32_t ReadSetting() { return ReadIniInt(COMPARE_SETTINGS_SECTION, DIFF_EXPERT_MODE_KEY); }
}  // namespace

int32_t ReadCompareExpertMode() { return t_runValue ? *t_runValue : ReadSetting(); }

bool IsExpertMode() { return ReadCompareExpertMode() == 1; }

// Decided before the value is filled, so that a nested run's destructor does not clear what the
// outer run still needs.
ExpertModeRun::ExpertModeRun() : m_outermost(!t_runValue) {
  if (m_outermost) t_runValue = ReadSetting();
}

ExpertModeRun::~ExpertModeRun() {
  if (m_outermost) t_runValue.reset();
}
