// The control messages of the viewer: "ENABLE,enable,reset,mode", "SETFILTER,path" and
// "FINALIZERUN,path,number", the command word in any case; others are dropped.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/string/LmbcsText.h"
#include "hook/HKSamrelApp.h"
#include "rivov/status.h"

namespace {

// Turns one control message from the viewer into a call on the application object. The text is cut
// at its commas, the first token is looked up in a table of command words, and the matching action
// converts the remaining tokens and calls the object handed in as an untyped pointer. Actions
// index their tokens without checking, so the table's token count is what keeps those reads in
// range.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    tokens.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  // The text after the last comma is pushed even when empty, so tokens[0] exists for an empty
  // message too.
  tokens.push_back(text.substr(start));
  return tokens;
}

int32_t Number(const std::string& token) { return static_cast<int32_t>(std::strtol(token.c_str(), nullptr, 10)); }

void Enable(CHKSamrelApp& app, const std::vector<std::string>& tokens) {
  app.EnableRun(Number(tokens[1]) == 1, Number(tokens[2]) == 1, Number(tokens[3]));
}

void SetFilter(CHKSamrelApp& app, const std::vector<std::string>& tokens) { app.SetRunFilter(tokens[1].c_str()); }

void Finalize(CHKSamrelApp& app, const std::vector<std::string>& tokens) { app.FinalizeRun(tokens[1].c_str()); }

// The commands: word, token count, action.
struct ControlCommand {
  const char* word;
  size_t tokens;
  void (*act)(CHKSamrelApp&, const std::vector<std::string>&);
};
constexpr ControlCommand kCommands[] = {
    {"ENABLE", 4, Enable},
    {"SETFILTER", 2, SetFilter},
    {"FINALIZERUN", 3, Finalize},
};

bool SameWord(const std::string& token, const char* word) {
  return SameText(token.c_str(), static_cast<uint32_t>(token.size()), word,
                  static_cast<uint32_t>(std::char_traits<char>::length(word)), COMPARE_TEXT_NOCASE);
}

}  // namespace

STATUS DispatchControlMessage(const char* text, uint16_t length, void* app) {
  // The viewer sends a fixed length: the text ends at its first NUL.
  const std::vector<std::string> tokens = Tokens(std::string(text, strnlen(text, length)));
  // "enable,1,0,65535" gives four tokens and matches the first row, which calls EnableRun(true,
  // false, 65535).
  for (const ControlCommand& command : kCommands)
    if (tokens.size() == command.tokens && SameWord(tokens[0], command.word))
      command.act(*static_cast<CHKSamrelApp*>(app), tokens);
  return STATUS_QUEUE_GO_ON;
}
