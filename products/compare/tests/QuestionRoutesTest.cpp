// Where the design compare's questions go: boxes its user answers under the desktop client,
// the platform's console routine in a process without a user.
#include <string>

#include "ProductQuestions.h"
#include "data_dir.h"
#include "dialogs/VarixDialogIds.h"

namespace {

class QuestionRoutes : public rivov::testkit::PlatformTest {};

// OK in the start dialog with no database named asks for one; Cancel then closes it.
TEST_F(QuestionRoutes, BoxesUnderTheClientTheConsoleWithoutAUser) {
  const std::string start = "dialog " + std::to_string(IDD_VARIX_START) + " " + std::to_string(IDOK) + " " +
                            std::to_string(IDCANCEL);
  ExpectQuestionRoutes(data_dir_, "ndbvarix", "", start + ";box 1 Please enter a database name first.");
}

}  // namespace
