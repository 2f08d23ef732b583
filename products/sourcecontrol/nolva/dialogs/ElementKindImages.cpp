#include "nolva/dialogs/ElementKindImages.h"

#include <array>

namespace {

// The image of the "unknown" kinds.
constexpr int UNKNOWN_IMAGE = 22;
// Image by kind, 0 to 44.
constexpr std::array<int, 45> KIND_IMAGES = {
    22, 2,  4,  5,  3,  6,  1,  0,  0,  7,  8,  9,  10, 11, 22, 12, 15, 16, 17, 18, 19, 20, 21,
    22, 22, 24, 25, 26, 22, 22, 27, 28, 29, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 27, 27,
};

}  // namespace

int ElementKindImage(DesignElementKind kind) {
  const auto index = static_cast<size_t>(kind);
  return index < KIND_IMAGES.size() ? KIND_IMAGES[index] : UNKNOWN_IMAGE;
}
