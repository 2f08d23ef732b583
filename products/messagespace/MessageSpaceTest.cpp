// The suite's one message-id space: every table of every library the suite builds, loaded
// into one program; no id is held by two tables of one language, and every id can be
// found (a product id with bit 0x4000 or 0x8000 set is looked up without it).
#include <gtest/gtest.h>

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageTable.h"
#include "core/messages/MessageText.h"
#include "messages/DaxrMessageIds.h"
#include "model/QordMessageIds.h"

namespace {

TEST(MessageSpace, NoIdIsHeldByTwoTablesOfOneLanguage) {
  for (const MessageIdClash& clash : MessageIdClashes())
    ADD_FAILURE() << "id " << clash.id << " of language " << clash.language << " is held by two tables";
  for (const RegisteredMessageTable& registered : RegisteredMessageTables())
    for (const MessageTableEntry* entry = registered.table; entry->id != 0; ++entry)
      EXPECT_FALSE(entry->id > MESSAGE_ID_STATUS_MAX && (entry->id & (STATUS_REPORTED_BIT | STATUS_IGNORED_BIT))) << "id " << entry->id << " is never found";
  // The products' own tables are among them.
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  for (KRVSTATUS id : {MSG_ENTER_DATABASE_NAME, MSG_COMPARE_MENU_TEXT, MSG_QORD_DELETED_ITEMS, MSG_DAXR_NOT_REPORT_DATABASE}) EXPECT_NE(FindMessageText(id), nullptr) << id;
}

}  // namespace
