// What ndbnolva tells the entry frame about itself: its name, the source-control hook it
// pings and the level from which its log lines become boxes.
#pragma once
#include "core/entry/ProductEntry.h"

extern const ProductEntryDescriptor kNolvaProduct;
