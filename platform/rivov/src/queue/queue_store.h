// The store behind the message queues: one SQLite file in the data directory, readable
// by its user only, shared by every process of that directory. A queue row names the
// process that created it (id and start time), so a queue whose creator has ended is
// found dead and removed by the next process that looks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rivov/types.h"

namespace rivov {

// Who created a queue: the process id and its start time (which tells a reused id).
struct QueueOwner {
  int64_t pid = 0;
  int64_t start = 0;
};

// This process as a queue owner.
QueueOwner ThisProcess();

// Adds a queue; STATUS_QUEUE_EXISTS when a live one has the name.
STATUS StoreCreateQueue(const std::string& name, const QueueOwner& owner);
// Whether a live queue has the name (a dead one is removed); STATUS_QUEUE_NOT_FOUND if not.
STATUS StoreFindQueue(const std::string& name);
// Removes a queue and its messages.
STATUS StoreDeleteQueue(const std::string& name);
STATUS StorePut(const std::string& name, const std::string& message);
// Takes the oldest message of the queue; `*found` false when the queue is empty.
STATUS StoreTake(const std::string& name, size_t limit, std::string* message, bool* found);

}  // namespace rivov
