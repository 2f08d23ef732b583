// Design-build records on the caller's queue.
#include "nolva/designbuild/BuildQueue.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/messages/MessageText.h"

namespace {

// The platform reports a priority it accepts and ignores; the plug-in's reader expects it.
constexpr uint16_t kRecordPriority = 0xFFFF;

// The refresh queue of each thread: the refresh's message callback carries no context.
thread_local MQHANDLE t_refreshQueue = 0;

void SendBuildRecordV(MQHANDLE queue, const char* format, va_list arguments) {
  if (!queue) return;
  // The message's length counts its NUL, and a queue takes at most QUEUE_MESSAGE_MAX.
  char record[QUEUE_MESSAGE_MAX];
  const int written = std::vsnprintf(record, sizeof record, format, arguments);
  if (written < 0) return;
  const size_t length = std::strlen(record) + 1;
  QueuePut(queue, kRecordPriority, record, static_cast<uint16_t>(length), 0);
}

}  // namespace

CBuildQueue::~CBuildQueue() {
  if (m_queue) QueueClose(m_queue);
}

KRVSTATUS CBuildQueue::Open(const char* name) {
  MQHANDLE queue = 0;
  if (const STATUS status = QueueOpen(name ? name : "", 0, &queue)) return status;
  m_queue = queue;
  return 0;
}

void CBuildQueue::Send(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  SendBuildRecordV(m_queue, format, arguments);
  va_end(arguments);
}

void CBuildQueue::SendOn(MQHANDLE queue, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  SendBuildRecordV(queue, format, arguments);
  va_end(arguments);
}

void CBuildQueue::SendError(KRVSTATUS status) { Send(BuildRecord::kError, CStatusText(status).Get()); }

CStatusText::CStatusText(KRVSTATUS status) { LoadMessageText(status, m_text, sizeof m_text); }

CRefreshQueueScope::CRefreshQueueScope(MQHANDLE queue) { t_refreshQueue = queue; }

CRefreshQueueScope::~CRefreshQueueScope() { t_refreshQueue = 0; }

void SendRefreshRecord(const char* format, const char* text) {
  CBuildQueue::SendOn(t_refreshQueue, format, text ? text : "");
}
