// A property whose value is a text of any length, shown as its lines one level deeper: the
// multi-line formatter reads at most 64 KB, a script module or a library may hold more.
#pragma once
#include <string_view>

#include "compare/lines/PropertyLineList.h"

// LABEL alone and the text's lines; an empty text shows LABEL with "<Empty>".
void AddTextProperty(PropertyLineList& lines, KRVSTATUS label, std::string_view text);
