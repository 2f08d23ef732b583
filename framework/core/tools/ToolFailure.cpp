#include "core/tools/ToolFailure.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "core/tools/ToolText.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "rivov/templates.h"

namespace {

// A message format as a sentence: each printf conversion becomes "...", "%%" a percent sign.
std::string WithoutPlaceholders(const std::string& format) {
  static constexpr char kConversions[] = "diouxXeEfFgGaAcspn";
  std::string text;
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%' || at + 1 == format.size()) {
      text += format[at];
    } else if (format[at + 1] == '%') {
      text += '%';
      ++at;
    } else {
      const size_t end = format.find_first_of(kConversions, at + 1);
      text += "...";
      at = end == std::string::npos ? format.size() : end;
    }
  }
  return text;
}

// The number the platform gives the status: without the "reported" and "ignored" bits.
KRVSTATUS StatusNumber(KRVSTATUS status) {
  return IsPlatformStatus(status) ? status & STATUS_CODE_BITS : status & ~(STATUS_REPORTED_BIT | STATUS_IGNORED_BIT);
}

// A tool has no language resource of its own: its messages are the English ones.
void SelectToolLanguage() {
  static const bool selected = [] {
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    return true;
  }();
  (void)selected;
}

std::string MessageOf(KRVSTATUS status) {
  char text[MESSAGE_TEXT_BUFFER] = {};
  LoadMessageText(StatusNumber(status), text, sizeof text);
  return WithoutPlaceholders(ToolOutputText(text));
}

// The framework's own line for a template the platform did not find, if it recorded one.
std::string MissingTemplateLine() {
  char name[DB_PATH_SIZE] = {}, folders[MESSAGE_TEXT_BUFFER] = {};
  if (!DbTemplateMissingWhere(name, sizeof name, folders, sizeof folders)) return {};
  CKRVString line;
  FormatMessageString(MSG_TEMPLATE_NOT_FOUND, &line, name, folders);
  return ToolOutputText(line.GetText());
}

std::string NoteIdText(NOTEID id) {
  char text[16];
  std::snprintf(text, sizeof text, "NT%08X", id);
  return text;
}

}  // namespace

std::string ToolFailureLines(const char* tool, const char* what, KRVSTATUS status) {
  SelectToolLanguage();
  const std::string prefix = std::string(tool) + ": ";
  std::string lines = prefix + ToolShownText(what) + ": " + MessageOf(status) + " (status " + std::to_string(StatusNumber(status)) + ")\n";
  char path[DB_PATH_SIZE] = {}, part[DB_PATH_SIZE] = {};
  NOTEID note = 0;
  if (DbDamageWhereExt(path, sizeof path, &note, part, sizeof part)) {
    lines += prefix + "damage found in " + ToolOutputText(path);
    if (note) lines += ", note " + NoteIdText(note);
    if (part[0]) lines += ", " + ToolOutputText(part);
    lines += "\n";
  }
  const std::string missingTemplate = MissingTemplateLine();
  if (!missingTemplate.empty()) lines += prefix + missingTemplate + "\n";
  return lines;
}

int PrintToolFailure(const char* tool, const char* what, KRVSTATUS status) {
  std::fputs(ToolFailureLines(tool, what, status).c_str(), stderr);
  return 1;
}
