// Where the library manager's questions go: boxes its user answers under the desktop
// client, the platform's console routine in a process without a user.
#include <string>

#include "ProductQuestions.h"
#include "data_dir.h"
#include "holb/CHOLBNMainDialog.h"

namespace {

class QuestionRoutes : public rivov::testkit::PlatformTest {};

// Synchronize with no target database selected asks for one; Exit then closes the window.
TEST_F(QuestionRoutes, BoxesUnderTheClientTheConsoleWithoutAUser) {
  const std::string window = "dialog " + std::to_string(IDD_HOLB_MAIN) + " m" + std::to_string(HOLB_CMD_SYNCHRONIZE) +
                             " m" + std::to_string(HOLB_CMD_EXIT);
  ExpectQuestionRoutes(data_dir_, "ndbholb", "", window + ";box 1 Please select a target database in database pane");
}

}  // namespace
