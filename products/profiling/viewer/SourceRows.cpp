/*
 * Cuts a text at its line feeds and then tests just the first row for the module marker.
 */
#include "viewer/SourceRows.h"

#include <cstring>

#include "core/items/ScriptHeader.h"

std::vector<std::string> SourceRows(const char* text) {
  std::vector<std::string> rows;
  const char* line = text;
  for (const char* feed; (feed = std::strchr(line, '\n')) != nullptr; line = feed + 1) rows.emplace_back(line, feed);
  // The rest after the last line feed; it guarantees at least one row for front().
  rows.emplace_back(line);
  const std::string marker(SCRIPT_HEADER_MARKER, SCRIPT_HEADER_MARKER_COMPARED);
  if (rows.front().find(marker) != std::string::npos) rows.erase(rows.begin());
  return rows;
}
