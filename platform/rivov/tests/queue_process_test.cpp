// Message queues between real processes: a child puts into the queue the test created,
// delivery in order through 1131 answers, a stopping answer, an empty queue, a queue that
// dies with its creator, and messages too long for the reader.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "data_dir.h"
#include "rivov/rivov.h"
#include "second_process.h"

namespace {

constexpr const char* kQueue = "MQ$TESTQUEUE";

struct Reader {
  std::vector<std::string> messages;
  size_t stop_after = SIZE_MAX;  // answer something else than 1131 after this many
};

STATUS Collect(const char* text, uint16_t length, void* context) {
  auto* reader = static_cast<Reader*>(context);
  reader->messages.emplace_back(text, length);
  return reader->messages.size() >= reader->stop_after ? STATUS_UPDATE_REFUSED : STATUS_QUEUE_GO_ON;
}

class QueueProcessTest : public rivov::testkit::PlatformTest {
 protected:
  STATUS Get(MQHANDLE queue, Reader* reader) {
    char buffer[QUEUE_MESSAGE_MAX];
    return QueueGet(queue, buffer, sizeof buffer, Collect, reader);
  }
};

TEST_F(QueueProcessTest, ChildPutsAndTheCreatorReadsInOrder) {
  ASSERT_EQ(QueueCreate(kQueue, 0, 0, nullptr, 0), NOERROR);
  EXPECT_EQ(QueueCreate(kQueue, 0, 0, nullptr, 0), STATUS_QUEUE_EXISTS);
  MQHANDLE queue = NULLHANDLE;
  ASSERT_EQ(QueueOpen(kQueue, 0, &queue), NOERROR);
  Reader empty;
  EXPECT_EQ(Get(queue, &empty), NOERROR);  // nothing waiting: no call
  EXPECT_TRUE(empty.messages.empty());

  ASSERT_EQ(ExitCode(SpawnSecondProcess(data_dir_.path(), {"put", kQueue, "ENABLE,1,0,2", "SETFILTER,a b", "QUIT"})), 0);
  Reader all;
  EXPECT_EQ(Get(queue, &all), NOERROR);
  EXPECT_EQ(all.messages, (std::vector<std::string>{"ENABLE,1,0,2", "SETFILTER,a b", "QUIT"}));

  ASSERT_EQ(ExitCode(SpawnSecondProcess(data_dir_.path(), {"put", kQueue, "one", "two", "three"})), 0);
  Reader stopping;
  stopping.stop_after = 1;
  EXPECT_EQ(Get(queue, &stopping), STATUS_UPDATE_REFUSED);  // another answer stops and is returned
  EXPECT_EQ(stopping.messages, std::vector<std::string>{"one"});
  Reader rest;
  EXPECT_EQ(Get(queue, &rest), NOERROR);
  EXPECT_EQ(rest.messages, (std::vector<std::string>{"two", "three"}));

  EXPECT_EQ(QueueClose(queue), NOERROR);  // the creator's last handle: the queue goes
  EXPECT_EQ(QueueOpen(kQueue, 0, &queue), STATUS_QUEUE_NOT_FOUND);
}

TEST_F(QueueProcessTest, QueueOfAKilledCreatorCannotBeOpened) {
  int output = -1;
  const pid_t child = SpawnSecondProcess(data_dir_.path(), {"create", kQueue}, &output);
  char ready[6] = {};
  ASSERT_EQ(read(output, ready, 5), 5);
  close(output);
  MQHANDLE queue = NULLHANDLE;
  ASSERT_EQ(QueueOpen(kQueue, 0, &queue), NOERROR);
  EXPECT_EQ(QueuePut(queue, 0xFFFF, "hello", 5, 0), NOERROR);
  EXPECT_EQ(QueueClose(queue), NOERROR);  // not the creator: the queue stays

  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(QueueOpen(kQueue, 0, &queue), STATUS_QUEUE_NOT_FOUND);
  EXPECT_EQ(QueueCreate(kQueue, 0, 0, nullptr, 0), NOERROR);  // the name is free again
  ASSERT_EQ(QueueOpen(kQueue, 0, &queue), NOERROR);
  Reader reader;
  EXPECT_EQ(Get(queue, &reader), NOERROR);
  EXPECT_TRUE(reader.messages.empty());  // the dead queue's messages went with it
  QueueClose(queue);
}

TEST_F(QueueProcessTest, LongMessagesAreRefusedNeverCut) {
  ASSERT_EQ(QueueCreate(kQueue, 0, 0, nullptr, 0), NOERROR);
  MQHANDLE queue = NULLHANDLE;
  ASSERT_EQ(QueueOpen(kQueue, 0, &queue), NOERROR);
  const std::string longest(QUEUE_MESSAGE_MAX, 'x');
  const std::string too_long(QUEUE_MESSAGE_MAX + 1, 'x');
  EXPECT_EQ(QueuePut(queue, 0, too_long.data(), static_cast<uint16_t>(too_long.size()), 0),
            STATUS_QUEUE_MESSAGE_TOO_LONG);
  ASSERT_EQ(QueuePut(queue, 0, longest.data(), static_cast<uint16_t>(longest.size()), 0), NOERROR);

  char small[100];
  Reader reader;
  EXPECT_EQ(QueueGet(queue, small, sizeof small, Collect, &reader), STATUS_QUEUE_MESSAGE_TOO_LONG);
  EXPECT_TRUE(reader.messages.empty());
  EXPECT_EQ(Get(queue, &reader), NOERROR);  // still waiting for a reader with room
  ASSERT_EQ(reader.messages.size(), 1u);
  EXPECT_EQ(reader.messages[0], longest);
  EXPECT_EQ(QueueOpen("", 0, &queue), STATUS_QUEUE_NAME_INVALID);
  QueueClose(queue);
}

}  // namespace
