// Names in a module's string table: the platform's LMBCS text as the UTF-16 units the
// table stores, and back.
#pragma once
#include <string>

namespace rivov::script {

std::u16string NameUnits(const std::string& text);
std::string NameText(const std::u16string& units);

}  // namespace rivov::script
