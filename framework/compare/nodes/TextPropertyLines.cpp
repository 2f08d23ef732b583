/*
 * Writes a labelled text into a line list, raising the depth just around its lines so later
 * properties stay at the label's level.
 */
#include "compare/nodes/TextPropertyLines.h"

void AddTextProperty(PropertyLineList& lines, KRVSTATUS label, std::string_view text) {
  if (text.empty()) {
    lines.AddProperty(label, EMPTY_VALUE_TEXT);
    return;
  }
  lines.AddProperty(label, "");
  lines.RaiseDepth();
  lines.AddTextLines(text.data(), text.size());
  lines.LowerDepth();
}
