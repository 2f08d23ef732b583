// The lines of a report document's body as a reader of the report sees them: the text of
// each line and the side it stands for, which the report shows by the colour of its text.
#pragma once
#include <string>
#include <vector>

#include "rivov/types.h"

// Sides as the report colours them: both, the first (left) database, the second (right).
enum class ReportSide { BOTH, LEFT, RIGHT };

struct ReportBodyLine {
  ReportSide side = ReportSide::BOTH;
  std::string text;  // LMBCS, as stored
};

// Every line of the note's report body, instance after instance; what follows a damaged
// record of an instance is left out.
std::vector<ReportBodyLine> ReadReportBody(NOTEHANDLE note);
