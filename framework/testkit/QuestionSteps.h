// A scripted user's steps written as text, so that a test can hand them to a process of
// its own. "dialog ID ACTION..." waits for the dialog with template id ID and acts in it
// in order: a number clicks that control, "m" and a number chooses that menu command,
// "close" closes the dialog as its user would (the last action should end the dialog).
// "box ANSWER TEXT" waits for a message box whose text holds TEXT and answers it with the
// button id ANSWER. Steps are separated by ";".
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "win/text.h"

struct QuestionStep {
  bool box = false;
  UINT id = 0;                       // the dialog's template id, or the box's answer
  std::vector<std::string> actions;  // a dialog's actions, in order
  std::string text;                  // a box's text part (UTF-8)
};

inline std::vector<QuestionStep> ParseQuestionSteps(const std::string& text) {
  std::vector<QuestionStep> steps;
  std::istringstream all(text);
  for (std::string line; std::getline(all, line, ';');) {
    std::istringstream words(line);
    std::string kind;
    QuestionStep step;
    if (!(words >> kind >> step.id)) continue;
    step.box = kind == "box";
    if (step.box) {
      std::getline(words >> std::ws, step.text);
    } else {
      for (std::string action; words >> action;) step.actions.push_back(action);
    }
    steps.push_back(step);
  }
  return steps;
}

inline void ActInDialog(CDialogHandle& dialog, const std::string& action) {
  if (action == "close")
    dialog.Close();
  else if (action[0] == 'm')
    dialog.ChooseMenuCommand(static_cast<UINT>(std::stoul(action.substr(1))));
  else
    dialog.Click(static_cast<UINT>(std::stoul(action)));
}

// Queues the steps on `driver`, the boxes only when `withBoxes` (a process without a user
// shows none).
inline void QueueQuestionSteps(CScriptedDriver& driver, const std::vector<QuestionStep>& steps, bool withBoxes) {
  for (const QuestionStep& step : steps) {
    if (step.box) {
      if (withBoxes) driver.ExpectBox(static_cast<int>(step.id), win::ToUtf16(step.text));
    } else {
      driver.ExpectDialog(step.id, [actions = step.actions](CDialogHandle& dialog) {
        for (const std::string& action : actions) ActInDialog(dialog, action);
      });
    }
  }
}
