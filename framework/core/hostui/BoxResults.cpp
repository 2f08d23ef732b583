// Box types to Windows box styles, and Windows answers to box results.
#include <iterator>

#include "core/hostui/KRVMBoxEx.h"
#include "core/hostui/MessageBoxes.h"
#include "winuser.h"

namespace {

// Indexed by box type 0-4.
const uint32_t kStyleOfType[] = {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL};

struct AnswerResult {
  int answer;
  HUIVALUE result;
};

const AnswerResult kAnswerResults[] = {
    {IDOK, HUI_RESULT_OK},
    {IDYES, HUI_RESULT_YES},
    {IDNO, HUI_RESULT_NO},
    {IDRETRY, HUI_RESULT_RETRY},
    {IDC_KRV_MBOX_YES_TO_ALL, HUI_RESULT_YES_TO_ALL},
    {IDC_KRV_MBOX_NO_TO_ALL, HUI_RESULT_NO_TO_ALL},
};

// The "to all" answers exist only in the CKRVMBoxEx dialog.
HUIVALUE ResultOf(int answer, bool toAllAnswers) {
  for (const AnswerResult& entry : kAnswerResults) {
    if (entry.answer != answer) continue;
    if (!toAllAnswers && (answer == IDC_KRV_MBOX_YES_TO_ALL || answer == IDC_KRV_MBOX_NO_TO_ALL)) break;
    return entry.result;
  }
  return HUI_RESULT_CANCEL;
}

}  // namespace

uint32_t MessageBoxStyleForType(uint32_t type) {
  uint16_t boxType = static_cast<uint16_t>(type);
  uint32_t style = boxType < std::size(kStyleOfType) ? kStyleOfType[boxType] : MB_OK;
  return style | MB_SYSTEMMODAL;
}

HUIVALUE BoxResultOfMessageBox(int windowsResult) { return ResultOf(windowsResult, false); }

HUIVALUE BoxResultOfToAllBox(int dialogResult) { return ResultOf(dialogResult, true); }
