// Where the profile viewer's questions go: boxes its user answers under the desktop client, the platform's
// console routine in a process without a user.
#include "ProductQuestions.h"
#include "data_dir.h"

namespace {

class QuestionRoutes : public rivov::testkit::PlatformTest {};

TEST_F(QuestionRoutes, BoxesUnderTheClientTheConsoleWithoutAUser) {
  ExpectQuestionRoutes(data_dir_, "ndbsamrel", "", "box 1 Error: You must select a database to run Samrel on.");
}

}  // namespace
