// The pictures of the twin result trees: which kind image a payload shows and which state
// image a pair's state selects. The indices are what bitmaps 608 (kinds) and 623 (states)
// are drawn for; no stored file depends on them.
#pragma once
#include <cstdint>

#include "core/design/DesignElementKind.h"

class CDIFFNodeData;

// The bitmaps the two image lists are made from.
enum : unsigned { IDB_DIFF_KIND_IMAGES = 608, IDB_DIFF_STATE_IMAGES = 623 };
// Kind images: 14 x 13 pixels, 43 of them in bitmap 608.
constexpr int KIND_IMAGE_WIDTH = 14;
constexpr int KIND_IMAGE_HEIGHT = 13;
constexpr int KIND_IMAGE_COUNT = 43;
// The kind images payloads of no particular kind, databases, ACLs and note information show.
enum : int { KIND_IMAGE_EMPTY = 22, KIND_IMAGE_DATABASE = 13, KIND_IMAGE_ACL = 23, KIND_IMAGE_NOTE_INFO = 30 };
// State images: 13 x 13 pixels; image 0 is the empty kind image, 1 to 6 come from bitmap 623.
constexpr int STATE_IMAGE_SIZE = 13;
constexpr int STATE_IMAGE_COUNT = 7;

// The kind image of a design kind (0 to 44; any other the empty one), and of a payload in
// the trees.
int DesignKindImage(DesignElementKind kind);
int KindImageOf(const CDIFFNodeData& payload);
