// The totals of one note or pass: logged under the element (two blanks in front, not through
// the location path) and added to the run's totals.
#pragma once

struct SearchRun;

// Logs "Total Found on note" and, unless `foundOnly`, "Total Replaced on note" when the
// note had finds, and adds both to the run's totals.
void LogNoteTotals(SearchRun* run, bool foundOnly = false);
