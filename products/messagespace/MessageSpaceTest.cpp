// The suite's one message-id space: every table of every library the suite builds, loaded
// into one program, and no id held by two tables of one language.
#include <gtest/gtest.h>

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageTable.h"

namespace {

TEST(MessageSpace, NoIdIsHeldByTwoTablesOfOneLanguage) {
  for (const MessageIdClash& clash : MessageIdClashes())
    ADD_FAILURE() << "id " << clash.id << " of language " << clash.language << " is held by two tables";
  // The products' own tables are among them.
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  for (KRVSTATUS id : {MSG_ENTER_DATABASE_NAME, MSG_COMPARE_MENU_TEXT}) EXPECT_NE(FindMessageText(id), nullptr) << id;
}

}  // namespace
