// Ids of the profiling messages the snapshot reader reports.
#pragma once
#include <cstdint>

// Values as the product's message table numbers them.
enum : uint32_t {
  MSG_SAMREL_CANNOT_OPEN_RESULTS = 75791,  // error number, path
  MSG_SAMREL_OTHER_VERSION = 75798,
  MSG_SAMREL_NOT_A_SNAPSHOT = 75803,  // the id itself as the number
};
