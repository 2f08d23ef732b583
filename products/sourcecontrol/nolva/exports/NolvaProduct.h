// What ndbnolva tells the entry frame about itself: its name, the source-control hook it
// pings, the message of an empty path, the level from which its log lines become boxes
// and its work, the main window. The C exports ping and report through it too.
#pragma once
#include "core/entry/ProductEntry.h"

extern const ProductEntryDescriptor kNolvaProduct;
