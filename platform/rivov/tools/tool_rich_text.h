// Rich text as a reader sees it: the text of a rich-text item value, paragraphs on their
// own lines and line breaks kept, tabs as tabs, links, hotspots and sections marked in
// brackets. The value comes from the database, so every record is checked to fit.
#pragma once
#include <cstdint>
#include <string>

namespace rivov_tool {

// The text (LMBCS, as stored) of a rich-text value of `length` bytes, its type word
// first; a damaged record ends the text with "[damaged: ...]" naming what was wrong.
std::string RichTextText(const uint8_t* value, uint32_t length);

}  // namespace rivov_tool
