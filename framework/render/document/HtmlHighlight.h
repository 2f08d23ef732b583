// The process-wide switch that marks new text runs as highlighted: set by a begin-HTML
// record, cleared by an end-HTML record, kept from one build to the next.
#pragma once

bool GetHighlightSwitch();
void SetHighlightSwitch(bool on);
