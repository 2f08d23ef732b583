// The framework's own message boxes: the system box for types 0-4, and the "to all" box
// (CKRVMBoxEx) for questions that offer "Yes to all" or "No to all". Both answer a box
// result (HUI_RESULT_*); in a process without a user they show nothing and answer as
// AnswerWithoutUser does.
#pragma once
#include <cstdint>

#include "core/hostui/HostUICallback.h"

// `text` is LMBCS; `type` a box type; `style` a box type with HUI_BOX_YES_TO_ALL/NO_TO_ALL.
HUIVALUE ShowMessageBox(const char* text, uint32_t type);
HUIVALUE ShowMessageBoxEx(const char* text, uint32_t style);

// The Windows box style of a box type (system-modal; any type above 4 is OK only).
uint32_t MessageBoxStyleForType(uint32_t type);
// Box results of a system box's answer and of a "to all" box's answer.
HUIVALUE BoxResultOfMessageBox(int windowsResult);
HUIVALUE BoxResultOfToAllBox(int dialogResult);
