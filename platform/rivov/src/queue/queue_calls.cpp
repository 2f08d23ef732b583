// The queue calls: handles on named queues of the data directory's store. This process
// remembers the queues it created and how many of its handles are open on each, so that
// closing its last handle on one of them removes the queue.
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "handles/handle_table.h"
#include "queue/queue_store.h"
#include "rivov/queue.h"
#include "rivov/status.h"
#include "status/status_registry.h"

namespace rivov {
namespace {

const StatusText kQueueStatuses[] = {
    {STATUS_QUEUE_EXISTS, "A message queue of that name already exists"},
    {STATUS_QUEUE_NOT_FOUND, "No message queue of that name is open"},
    {STATUS_QUEUE_MESSAGE_TOO_LONG, "The message is too long for the queue"},
    {STATUS_QUEUE_NAME_INVALID, "Invalid message queue name"},
    {STATUS_QUEUE_STORE, "The message queue store cannot be used"},
};
RIVOV_STATUS_TABLE(kQueueStatuses);

struct OpenQueue {
  std::mutex lock;  // the handle table's object lock; a queue handle has no state to guard
  std::string name;
};

HandleTable<OpenQueue>& Queues() {
  static HandleTable<OpenQueue> table(HandleKind::kQueue);
  return table;
}

// The queues this process created, with the number of its handles open on each.
struct CreatedQueues {
  std::mutex lock;
  std::map<std::string, int> open_handles;
};

CreatedQueues& Created() {
  static auto* created = new CreatedQueues;
  return *created;
}

STATUS NameOf(const char* text, std::string* name) {
  if (!text) return STATUS_QUEUE_NAME_INVALID;
  const size_t length = strnlen(text, QUEUE_NAME_MAX + 1);
  if (length == 0 || length > QUEUE_NAME_MAX) return STATUS_QUEUE_NAME_INVALID;
  name->assign(text, length);
  return NOERROR;
}

// Counts a handle of this process on `name` opened (+1) or closed (-1); answers true when
// the last handle on a queue this process created was closed.
bool CountHandle(const std::string& name, int change) {
  CreatedQueues& created = Created();
  std::lock_guard guard(created.lock);
  auto it = created.open_handles.find(name);
  if (it == created.open_handles.end()) return false;
  it->second += change;
  if (change > 0 || it->second > 0) return false;
  created.open_handles.erase(it);
  return true;
}

}  // namespace
}  // namespace rivov

using namespace rivov;

RIVOV_API STATUS QueueCreate(const char* name, uint16_t, uint32_t, void*, uint16_t) {
  std::string queue;
  if (STATUS status = NameOf(name, &queue)) return status;
  if (STATUS status = StoreCreateQueue(queue, ThisProcess())) return status;
  CreatedQueues& created = Created();
  std::lock_guard guard(created.lock);
  created.open_handles[queue] = 0;
  return NOERROR;
}

RIVOV_API STATUS QueueOpen(const char* name, uint32_t, MQHANDLE* queue) {
  if (!queue) return STATUS_ARGUMENT_INVALID;
  *queue = NULLHANDLE;
  auto open = std::make_shared<OpenQueue>();
  if (STATUS status = NameOf(name, &open->name)) return status;
  if (STATUS status = StoreFindQueue(open->name)) return status;
  const std::string opened = open->name;
  *queue = Queues().Add(std::move(open));
  if (!*queue) return STATUS_OUT_OF_MEMORY;
  CountHandle(opened, +1);
  return NOERROR;
}

RIVOV_API STATUS QueuePut(MQHANDLE queue, uint16_t, const char* text, uint16_t length, uint32_t) {
  auto open = Queues().Get(queue);
  if (!open) return STATUS_INVALID_HANDLE;
  if (length && !text) return STATUS_ARGUMENT_INVALID;
  if (length > QUEUE_MESSAGE_MAX) return STATUS_QUEUE_MESSAGE_TOO_LONG;
  return StorePut(open->name, std::string(text ? text : "", length));
}

RIVOV_API STATUS QueueGet(MQHANDLE queue, char* buffer, uint16_t size, QUEUEPROC callback, void* context) {
  auto open = Queues().Get(queue);
  if (!open) return STATUS_INVALID_HANDLE;
  if (!buffer || !callback) return STATUS_ARGUMENT_INVALID;
  for (;;) {
    std::string message;
    bool found = false;
    if (STATUS status = StoreTake(open->name, size, &message, &found)) return status;
    if (!found) return NOERROR;
    std::memcpy(buffer, message.data(), message.size());
    const STATUS answer = callback(buffer, static_cast<uint16_t>(message.size()), context);
    if (answer != STATUS_QUEUE_GO_ON) return answer;
  }
}

RIVOV_API STATUS QueueClose(MQHANDLE queue) {
  auto open = Queues().Remove(queue);
  if (!open) return STATUS_INVALID_HANDLE;
  return CountHandle(open->name, -1) ? StoreDeleteQueue(open->name) : NOERROR;
}
