// An install session of our own for the installer's custom actions: a property map, a
// message sink that answers questions from a script, and the lines written to the log.
// Its handle is what the installer would pass the action.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "msiquery.h"
#include "win/api.h"

namespace win {

// A message the session was given: its kind with buttons and icon, and its text.
struct InstallerMessage {
  DWORD type;
  std::u16string text;
};

class WIN_EXPORT InstallerSession {
 public:
  InstallerSession();
  ~InstallerSession();
  InstallerSession(const InstallerSession&) = delete;
  InstallerSession& operator=(const InstallerSession&) = delete;

  MSIHANDLE handle() const { return handle_; }

  // Properties ("" when missing).
  void SetProperty(const std::u16string& name, const std::u16string& value);
  std::u16string Property(const std::u16string& name) const;

  // Answers to the questions to come (IDYES 6, IDNO 7), in order; once they run out,
  // questions answer 0, as an install without a user interface.
  void ScriptAnswers(std::vector<int> answers);
  // Every message shown or logged, in order, and the text of the log messages alone.
  std::vector<InstallerMessage> Messages() const;
  std::vector<std::u16string> LogLines() const;

  // The message sink's side (MsiProcessMessage): records the message and answers it.
  int Process(DWORD type, const std::u16string& text);

 private:
  MSIHANDLE handle_;
  mutable std::mutex lock_;
  std::map<std::u16string, std::u16string> properties_;
  std::deque<int> answers_;
  std::vector<InstallerMessage> messages_;
};

}  // namespace win
