// Where search and replace's questions go: boxes its user answers under the desktop client, the platform's
// console routine in a process without a user.
#include "ProductQuestions.h"
#include "data_dir.h"

namespace {

class QuestionRoutes : public rivov::testkit::PlatformTest {};

TEST_F(QuestionRoutes, BoxesUnderTheClientTheConsoleWithoutAUser) {
  ExpectQuestionRoutes(data_dir_, "ndbdaxr", "", "box 1 Pendax: Please select a database first.");
}

}  // namespace
