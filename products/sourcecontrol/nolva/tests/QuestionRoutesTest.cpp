// Where source control's questions go: boxes its user answers under the desktop client, the platform's
// console routine in a process without a user.
#include "ProductQuestions.h"
#include "data_dir.h"

namespace {

class QuestionRoutes : public rivov::testkit::PlatformTest {};

TEST_F(QuestionRoutes, BoxesUnderTheClientTheConsoleWithoutAUser) {
  ExpectQuestionRoutes(data_dir_, "ndbnolva", "", "box 1 The Nolva! hook is not running.;box 1 Nolva!: Please select a database first.");
}

}  // namespace
