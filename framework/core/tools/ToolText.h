// Text between a command-line tool's terminal and the platform: the terminal speaks UTF-8,
// while the database names, titles and search texts the platform takes and gives are LMBCS.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The argument in the platform's text; nullopt when it is not text the platform can hold
// (translated back it would not read the same, as with bytes that are not UTF-8).
std::optional<std::string> ToolArgumentText(const char* utf8);

// Every argument converted, index for index with argv (the program's name as given). On
// one that does not convert, prints "<tool>: argument <n> is not valid UTF-8" and answers
// nullopt. Call it after the platform started.
std::optional<std::vector<std::string>> ToolArguments(const char* tool, int argc, char** argv);

// UTF-8 text as a tool prints it: every control character (C0, DEL and C1) written as "\xHH"
// or "\u00HH", and every byte that is not part of well-formed UTF-8 as "\xHH", so that a
// name's bytes cannot act on the terminal or break a line.
std::string ToolShownText(std::string_view utf8);

// The platform's text as the terminal shows it: UTF-8, control characters written as
// ToolShownText writes them.
std::string ToolOutputText(const char* lmbcs);
