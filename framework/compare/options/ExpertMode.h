// The comparison's expert mode (key "DIFFExpertMode" of section "Varix"): read from the
// settings file at each call, or once for a whole comparison run while a run holds it,
// so building a tree of thousands of items does not read the file for each of them.
#pragma once
#include <cstdint>

// The ini key. 1 compares the scripts of records and items as one text; any value above 0
// shows records ungrouped.
constexpr char DIFF_EXPERT_MODE_KEY[] = "DIFFExpertMode";

// The setting's value (ReadIniInt's answer), and whether it is 1.
int32_t ReadCompareExpertMode();
bool IsExpertMode();

// While one lives on a thread, the setting read when the outermost one was made stands
// for the thread's readers; runs made inside it read nothing.
class ExpertModeRun {
 public:
  ExpertModeRun();
  ~ExpertModeRun();
  ExpertModeRun(const ExpertModeRun&) = delete;
  ExpertModeRun& operator=(const ExpertModeRun&) = delete;

 private:
  bool m_outermost;
};
