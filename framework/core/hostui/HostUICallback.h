// The host user-interface callback: two module-global slots through which framework code
// logs, shows progress, asks questions and checks for a user break. An entry point fills one
// slot before any work and clears all of them on every way out.
#pragma once
#include <cstdint>

// Arguments and results are pointer-sized: some carry texts, windows or functions.
typedef intptr_t HUIVALUE;
typedef HUIVALUE (*HostUICallbackProc)(uint16_t kind, HUIVALUE a, HUIVALUE b);
typedef HUIVALUE (*HostUICallbackWithDataProc)(uint16_t kind, HUIVALUE a, HUIVALUE b, void* userData);
// The function of a HUI_RUN_FUNCTION request (b), called with a; non-zero means true.
typedef int (*HostUIRunProc)(HUIVALUE argument);

// The module's slots; all start null.
extern HostUICallbackProc HostUICallback;
extern HostUICallbackWithDataProc HostUICallbackWithData;
extern void* HostUIUserData;

// Request kinds (a, b and the result of each are described beside it).
enum HostUICallbackKind : uint16_t {
  HUI_LOG = 1,                // a level 1-3 (3 errors), b LMBCS line
  HUI_PROGRESS_OPEN = 256,    // a 1, b title; result the progress window
  HUI_PROGRESS_RANGE = 258,   // a window, b maximum
  HUI_PROGRESS_POS = 259,     // a window, b position
  HUI_PROGRESS_STEP = 260,    // a window; advances by one
  HUI_PROGRESS_TEXT1 = 261,   // a window, b first line
  HUI_PROGRESS_TEXT2 = 262,   // a window, b second line
  HUI_PROGRESS_CLOSE = 263,   // a window (may be null); destroys it
  HUI_STATUS_TEXT = 512,      // a text for a status line ("" clears)
  HUI_MESSAGE_BOX = 513,      // a text, b box type 0-4; result a box result
  HUI_MESSAGE_BOX_ALL = 514,  // a text, b type | HUI_BOX_YES_TO_ALL / HUI_BOX_NO_TO_ALL
  HUI_RUN_FUNCTION = 515,     // a argument, b HostUIRunProc; 295 true, 298 false
  HUI_CHECK_BREAK = 516,      // non-zero when the user asked to stop
};

// Log levels of HUI_LOG.
enum : int { HUI_LEVEL_INFO = 1, HUI_LEVEL_WARNING = 2, HUI_LEVEL_ERROR = 3 };

// Box types (b of 513, low 12 bits of b of 514); any value above 4 is OK.
enum : uint32_t {
  HUI_BOX_OK = 0,
  HUI_BOX_OK_CANCEL = 1,
  HUI_BOX_YES_NO = 2,
  HUI_BOX_YES_NO_CANCEL = 3,
  HUI_BOX_RETRY_CANCEL = 4,
  HUI_BOX_TYPE_MASK = 0x0FFF,
  HUI_BOX_YES_TO_ALL = 0x1000,
  HUI_BOX_NO_TO_ALL = 0x2000,
  HUI_BOX_EXTENSION_MASK = 0xF000,
};

// Box results; products compare them, so the values are fixed.
enum : HUIVALUE {
  HUI_RESULT_OK = 295,
  HUI_RESULT_YES = 296,
  HUI_RESULT_NO = 297,
  HUI_RESULT_CANCEL = 298,
  HUI_RESULT_RETRY = 299,
  HUI_RESULT_YES_TO_ALL = 1987,
  HUI_RESULT_NO_TO_ALL = 1988,
};

// Sends a request: HostUICallback when set, else HostUICallbackWithData with HostUIUserData,
// else 0.
HUIVALUE SendHostUI(uint16_t kind, HUIVALUE a, HUIVALUE b);

// Installation for one run; the scope clears all three slots when it ends, on every path.
class CKRVHostUIScope {
 public:
  explicit CKRVHostUIScope(HostUICallbackProc callback);
  CKRVHostUIScope(HostUICallbackWithDataProc callback, void* userData);
  ~CKRVHostUIScope();
  CKRVHostUIScope(const CKRVHostUIScope&) = delete;
  CKRVHostUIScope& operator=(const CKRVHostUIScope&) = delete;
};

void InstallHostUICallback(HostUICallbackProc callback);
void InstallHostUICallbackWithData(HostUICallbackWithDataProc callback, void* userData);
void ClearHostUICallback();

// The framework's handling of kinds 513-516, to which hosts pass what they do not handle.
HUIVALUE DefaultHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b);
