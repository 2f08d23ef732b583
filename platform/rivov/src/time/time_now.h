// The platform's clock, for stamping saves and modification times.
#pragma once
#include "rivov/types.h"

namespace rivov {

// The current time in hundredths of a second (UTC), later than any earlier answer.
TIMEDATE Now();

}  // namespace rivov
