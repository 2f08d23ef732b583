// Box types to Windows box styles, and Windows answers to box results.
#include <iterator>

#include "core/hostui/MessageBoxes.h"

namespace {

// Windows box styles and answers (their Windows values).
enum : uint32_t {
  MB_OK_STYLE = 0x0000, MB_OKCANCEL_STYLE = 0x0001, MB_YESNOCANCEL_STYLE = 0x0003,
  MB_YESNO_STYLE = 0x0004, MB_RETRYCANCEL_STYLE = 0x0005, MB_SYSTEMMODAL_STYLE = 0x1000,
};
enum : int { ANSWER_OK = 1, ANSWER_RETRY = 4, ANSWER_YES = 6, ANSWER_NO = 7, ANSWER_YES_TO_ALL = 1816, ANSWER_NO_TO_ALL = 1817 };

// Indexed by box type 0-4.
const uint32_t kStyleOfType[] = {MB_OK_STYLE, MB_OKCANCEL_STYLE, MB_YESNO_STYLE, MB_YESNOCANCEL_STYLE,
                                 MB_RETRYCANCEL_STYLE};

struct AnswerResult {
  int answer;
  HUIVALUE result;
};

const AnswerResult kAnswerResults[] = {
    {ANSWER_OK, HUI_RESULT_OK},           {ANSWER_YES, HUI_RESULT_YES},
    {ANSWER_NO, HUI_RESULT_NO},           {ANSWER_RETRY, HUI_RESULT_RETRY},
    {ANSWER_YES_TO_ALL, HUI_RESULT_YES_TO_ALL}, {ANSWER_NO_TO_ALL, HUI_RESULT_NO_TO_ALL},
};

// The "to all" answers exist only in the CKRVMBoxEx dialog.
HUIVALUE ResultOf(int answer, bool toAllAnswers) {
  for (const AnswerResult& entry : kAnswerResults) {
    if (entry.answer != answer) continue;
    if (!toAllAnswers && (answer == ANSWER_YES_TO_ALL || answer == ANSWER_NO_TO_ALL)) break;
    return entry.result;
  }
  return HUI_RESULT_CANCEL;
}

}  // namespace

uint32_t MessageBoxStyleForType(uint32_t type) {
  uint16_t boxType = static_cast<uint16_t>(type);
  uint32_t style = boxType < std::size(kStyleOfType) ? kStyleOfType[boxType] : MB_OK_STYLE;
  return style | MB_SYSTEMMODAL_STYLE;
}

HUIVALUE BoxResultOfMessageBox(int windowsResult) { return ResultOf(windowsResult, false); }

HUIVALUE BoxResultOfToAllBox(int dialogResult) { return ResultOf(dialogResult, true); }
