// The queue a design-build job reports on: the caller's named platform queue, opened for
// the job and closed with it, and the text records the Designer plug-in parses (a tag and
// fields separated by "^|^"). A design refresh's messages reach the queue of the refresh
// running on the same thread.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/queue.h"

// Record formats, one per record the plug-in knows; the numbers the plug-in selects them by
// are in the comments.
namespace BuildRecord {
constexpr char kError[] = "ERROR^|^%s";                                   // 240
constexpr char kGeneric[] = "GENERIC^|^%s";                               // 241
constexpr char kQuit[] = "QUIT^|^%s";                                     // 0xFFFF
constexpr char kDebugPreparing[] = "DBGPREPARING^|^%s^|^%X";              // 3841
constexpr char kDebugClass[] = "DBGCLASS^|^%X^|^%d^|^%d^|^%s";            // 3842
constexpr char kDebugSave[] = "DBGSAVE1^|^%s^|^%X^|^%d^|^%s";             // 3843
constexpr char kFailSignature[] = "FAILSIG^|^%s^|^%s";                    // 3844
constexpr char kFailUpdatedBy[] = "FAILUPDTBY^|^%s^|^%s";                 // 3845
constexpr char kSignatureVerified[] = "SIGVERIFIED^|^%s^|^%X^|^%s^|^%s";  // 3846
constexpr char kSignSimple[] = "SIGNSIMPLE^|^%s^|^%X";                    // 3847
constexpr char kSignVerify[] = "SIGNVERIFY^|^%.4X^|^%s^|^%s";             // 3848
constexpr char kSignError[] = "SIGNERROR^|^%X^|^%s^|^%.4X";               // 3849
constexpr char kCompiling[] = "COMPILING^|^%s^|^(%.4X)";                  // 1
constexpr char kErrorCompiling[] = "ERRORCOMPILING^|^%X^|^%s^|^%s^|^%.4X";  // 2
constexpr char kStartTime[] = "STARTTIME^|^%s";                           // 242
}  // namespace BuildRecord

// The closing texts of the QUIT record per job.
namespace BuildQuitText {
constexpr char kSign[] = "Exiting sign...";
constexpr char kCompile[] = "Exiting compile...";
constexpr char kRefresh[] = "...";
}  // namespace BuildQuitText

class CBuildQueue {
 public:
  CBuildQueue() = default;
  ~CBuildQueue();
  CBuildQueue(const CBuildQueue&) = delete;
  CBuildQueue& operator=(const CBuildQueue&) = delete;

  // Opening by name; the platform's status (nothing is sent while the queue is closed).
  KRVSTATUS Open(const char* name);
  bool IsOpen() const { return m_queue != 0; }
  MQHANDLE GetHandle() const { return m_queue; }

  // One record from a BuildRecord format, cut to the longest message a queue takes.
  void Send(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The same on a queue held elsewhere (0: nothing).
  static void SendOn(MQHANDLE queue, const char* format, ...) __attribute__((format(printf, 2, 3)));
  // An ERROR record with the status's text.
  void SendError(KRVSTATUS status);

 private:
  MQHANDLE m_queue = 0;
};

// The status's text, as the records and the printed errors carry it.
class CStatusText {
 public:
  explicit CStatusText(KRVSTATUS status);
  const char* Get() const { return m_text; }

 private:
  char m_text[256];
};

// The queue of the design refresh running on this thread, for the refresh's message
// callback: set for the scope's life, 0 again after it.
class CRefreshQueueScope {
 public:
  explicit CRefreshQueueScope(MQHANDLE queue);
  ~CRefreshQueueScope();
  CRefreshQueueScope(const CRefreshQueueScope&) = delete;
  CRefreshQueueScope& operator=(const CRefreshQueueScope&) = delete;
};

// A record of one text field (GENERIC, ERROR) on this thread's refresh queue; nothing when
// none is open.
void SendRefreshRecord(const char* format, const char* text);
