// Every status the text, names, directory, location and ACL calls return has a text.
#include <gtest/gtest.h>

#include "rivov/acl.h"
#include "rivov/directory.h"
#include "rivov/location.h"
#include "rivov/names.h"
#include "rivov/text.h"

namespace {

// A status added to one of these areas has to be added to this list by hand; nothing here collects
// them.
TEST(TextTest, EveryStatusOfTheAreaHasAText) {
  const STATUS statuses[] = {
      STATUS_TEXT_LAST_CHAR_CUT, STATUS_TEXT_TOO_LONG, STATUS_TEXT_NO_CHARSET,
      STATUS_TEXT_PATTERN_NOT_FOUND, STATUS_NAME_INVALID, STATUS_NETWORK_PATH_INVALID,
      STATUS_ACL_ENTRY_NOT_FOUND, STATUS_ACL_ENTRY_EXISTS, STATUS_ACL_DAMAGED,
      STATUS_ACL_NO_ADMIN_SERVER, STATUS_ACL_LEVEL_INVALID, STATUS_DIRECTORY_NAME_SPACE,
      STATUS_LOCATION_NOT_SET, STATUS_NO_SUCH_ROLE,
      STATUS_NO_MORE_DIRECTORY_VALUES, STATUS_SERVER_NOT_FOUND, STATUS_SERVER_NOT_RESPONDING,
  };
  for (STATUS status : statuses) {
    // The buffer is fresh and zeroed for each status, so no text carries over from the one before.
    char text[256] = {};
    // EXPECT keeps the loop going, so one run names each status without a text.
    EXPECT_GT(StatusTextLoad(0, status, text, sizeof text), 0) << status;
  }
}

}  // namespace
