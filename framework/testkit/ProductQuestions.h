// Where a product library's questions go. Under the desktop client (krvrun in a process of
// its own, which loads the workspace library) they are boxes the scripted user answers; in
// a process without a user (the test program, which never loads the workspace) nothing is
// shown and the platform's console routine takes them.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "QuestionSteps.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"
#include "tool_run.h"

namespace product_questions {

inline std::string ConsoleLog(const rivov::testkit::ScopedDataDir& dataDir) {
  std::ifstream in(dataDir.File("console.log"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the console routine writes for a question.
inline std::string ConsoleLine(const QuestionStep& step) { return "MESSAGE: " + step.text; }

}  // namespace product_questions

// Runs `library` on `database` as krvrun does, under the client and then in this process,
// the user taking `steps` (ASCII box texts): under the client every step must come and the
// console log keep none of the questions; here no box may show and the console log must
// hold each question.
inline void ExpectQuestionRoutes(const rivov::testkit::ScopedDataDir& dataDir, const std::string& library,
                                 const std::string& database, const std::string& steps) {
  using namespace product_questions;
  const std::vector<QuestionStep> parsed = ParseQuestionSteps(steps);
  const std::string report = dataDir.File("question-script.txt");
  const std::string environment = "QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME='" + dataDir.path() +
                                  "' MFC_DRIVER_SCRIPT='" + TestProgramFolder() + "/libkrvquestionscript.so" +
                                  "' QUESTION_SCRIPT_STEPS='" + steps + "' QUESTION_SCRIPT_REPORT='" + report + "'";
  const ToolRun run = RunTool("./krvrun " + library + " '" + database + "'", dataDir.path(), dataDir.File("krvrun.err"),
                              environment);
  EXPECT_EQ(run.code, 0) << run.Printed();
  std::ifstream reported(report, std::ios::binary);
  ASSERT_TRUE(reported) << "the scripted user never came: " << run.Printed();
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reported), std::istreambuf_iterator<char>()), "");
  for (const QuestionStep& step : parsed)
    if (step.box) EXPECT_EQ(ConsoleLog(dataDir).find(ConsoleLine(step)), std::string::npos) << step.text;

  CScriptedDriver driver;
  QueueQuestionSteps(driver, parsed, false);
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  EXPECT_EQ(DriverRun(library.c_str(), database.c_str(), &result, &length), NOERROR);
  if (result) MemFree(result);
  EXPECT_EQ(driver.Finish(), "");
  for (const QuestionStep& step : parsed)
    if (step.box) EXPECT_NE(ConsoleLog(dataDir).find(ConsoleLine(step)), std::string::npos) << step.text;
}
