// Image resources made from pictures at build time: each picture of a list (the suite's
// icon set, or a picture file drawn beside the list) placed in its cell of a strip and
// written as the image file the resource carries.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wrc {

// What the resource asks for: its size, cell width, transparent colour and file format.
struct StripLayout {
  int width = 0, height = 0, cellWidth = 0;
  bool masked = false;
  uint32_t maskRgb = 0;  // 0xRRGGBB
  enum class Format { Bmp24, Bmp32, Png } format = Format::Bmp24;
  bool enlarge = true;   // small pictures grow by a whole factor (not cursors)
};

// The pictures of a list's text: names apart by blanks or lines, "-" for an empty cell,
// "#" starting a comment to the line's end. A name is a PNG file in `beside` (name.png),
// else one of the icon set's. Answers each cell's file (empty for an empty cell) and adds
// every file it read to `read` (for the build's dependencies). Throws std::runtime_error
// naming a picture that is not there.
std::vector<std::filesystem::path> ResolvePictures(const std::string& text, const std::filesystem::path& beside,
                                                   const std::filesystem::path& iconSet,
                                                   std::vector<std::filesystem::path>* read);

// The same from a list file (name.pictures), its own pictures beside it.
std::vector<std::filesystem::path> ReadPictureList(const std::filesystem::path& list,
                                                   const std::filesystem::path& iconSet,
                                                   std::vector<std::filesystem::path>* read);

// The image file's bytes: pictures fill cells left to right, each centred in its cell
// (enlarged by a whole factor where that fits, its drawn part shrunk where the picture
// does not). Bitmaps are opaque: the mask colour (white when unmasked) shows around the
// pictures, whose pixels never take the mask colour or pure black (the colour the
// suite's image lists take as transparent). PNG keeps the pictures' transparency.
// Throws std::runtime_error on an unreadable picture or a list longer than the strip.
std::string ComposeStrip(const StripLayout& layout, const std::vector<std::filesystem::path>& pictures);

}  // namespace wrc
