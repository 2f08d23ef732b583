// LayerParts: what the body walk hands a layer's analysis, the raw bytes of the records that
// describe the layer. Everything is borrowed from the walk's record list.
#pragma once
#include <cstdint>
#include <span>

class CKRVCDRecord;

struct LayerParts {
  // The positioning record (z-index, top, left) and the box-size record (width, height).
  std::span<const uint8_t> position;
  std::span<const uint8_t> boxSize;
  // The HTML attributes (an id-name record), the background repeat, the background image (a
  // link record) and the background colour; each may be missing (empty, null).
  std::span<const uint8_t> htmlAttributes;
  std::span<const uint8_t> backgroundRepeat;
  const CKRVCDRecord* backgroundImage = nullptr;
  std::span<const uint8_t> colour;
};
