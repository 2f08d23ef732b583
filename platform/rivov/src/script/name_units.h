// Names in a module's string table: the platform's LMBCS text as the UTF-16 units the
// table stores, and back; names in upper case, as object code stores and compares them.
#pragma once
#include <string>

namespace rivov::script {

std::u16string NameUnits(const std::string& text);
std::string NameText(const std::u16string& units);
// A name with its ASCII letters in upper case.
std::string UpperName(std::string text);

}  // namespace rivov::script
