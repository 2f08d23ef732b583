// Kind images by payload kind, and for plain payloads by the design kind they stand for.
#include "compare/trees/TreeImages.h"

#include <iterator>

#include "compare/nodes/DIFFNodeData.h"

namespace {

// Design kind -> kind image, for the design kinds 0 to 44.
constexpr int kDesignKindImages[] = {
    22, 2,  4,  5,  3,  6,  1,  0,  0,  7,  8,  9,  10, 11, 22, 12, 15, 16, 17, 18, 19, 20, 21,
    22, 22, 24, 25, 26, 22, 22, 27, 28, 29, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 27, 27,
};

}  // namespace

int DesignKindImage(DesignElementKind kind) {
  const auto index = static_cast<size_t>(kind);
  return index < std::size(kDesignKindImages) ? kDesignKindImages[index] : KIND_IMAGE_EMPTY;
}

int KindImageOf(const CDIFFNodeData& payload) {
  switch (payload.GetKind()) {
    case NODE_KIND_PLAIN: return DesignKindImage(payload.GetDesignKind());
    case NODE_KIND_DATABASE:
    case NODE_KIND_DATABASE_INFO: return KIND_IMAGE_DATABASE;
    case NODE_KIND_ACL: return KIND_IMAGE_ACL;
    case NODE_KIND_NOTE_INFO: return KIND_IMAGE_NOTE_INFO;
    default: return KIND_IMAGE_EMPTY;
  }
}
