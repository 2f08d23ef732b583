// Message queues: named first-in first-out queues shared by the threads of a process and
// by the processes of one data directory. A queue lives until the process that created
// it closes its last handle on it or ends.
#pragma once
#include "types.h"

typedef uint32_t MQHANDLE;

// The longest message: the size of the buffer readers hand QueueGet. Longer messages
// are refused, never cut.
#define QUEUE_MESSAGE_MAX 4095
// Longest queue name, in bytes.
#define QUEUE_NAME_MAX 128

// Statuses of the queues (4400-4409); 1131 is the callback's "taken, go on".
#define STATUS_QUEUE_EXISTS 4400            // QueueCreate: the name is taken
#define STATUS_QUEUE_NOT_FOUND 4401         // QueueOpen: no live queue of that name
#define STATUS_QUEUE_MESSAGE_TOO_LONG 4402  // longer than QUEUE_MESSAGE_MAX or the buffer
#define STATUS_QUEUE_NAME_INVALID 4403      // empty or longer than QUEUE_NAME_MAX
#define STATUS_QUEUE_STORE 4404             // the data directory's queue store failed

// Called by QueueGet for each message in turn: STATUS_QUEUE_GO_ON (1131) takes the next,
// any other answer stops the delivery and is returned.
typedef STATUS (*QUEUEPROC)(const char* text, uint16_t length, void* context);

// Creating and opening by name; the quota and the reserved arguments are accepted as 0.
RIVOV_API STATUS QueueCreate(const char* name, uint16_t quota, uint32_t reserved1, void* reserved2,
                             uint16_t reserved3);
RIVOV_API STATUS QueueOpen(const char* name, uint32_t options, MQHANDLE* queue);
// Appends a message (the priority is accepted and ignored).
RIVOV_API STATUS QueuePut(MQHANDLE queue, uint16_t priority, const char* text, uint16_t length, uint32_t options);
// Delivers the waiting messages in order through `buffer` of `size` bytes while the
// callback answers 1131; answers 0 without a call when the queue is empty; never waits.
RIVOV_API STATUS QueueGet(MQHANDLE queue, char* buffer, uint16_t size, QUEUEPROC callback, void* context);
RIVOV_API STATUS QueueClose(MQHANDLE queue);
