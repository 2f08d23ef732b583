// The placement items of an embedded element, from its embedded-control record.
#include "model/BodyParts.h"

KRVSTATUS WriteEmbeddedControlPlacement(std::span<const uint8_t>, NOTEHANDLE) { return 0; }
