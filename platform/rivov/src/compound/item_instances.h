// Reading every instance of a record-structured item through the item calls: the values
// joined in note order, and the blocks of the instances.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rivov/types.h"

namespace rivov {

// The records of every instance of `name`, type words dropped, each instance padded to
// an even length so records stay aligned when joined; 546 when there is no instance,
// 4322 when an instance is not rich text.
STATUS ReadJoinedRecords(NOTEHANDLE note, const std::string& name, std::vector<uint8_t>* records);

// The blocks of every instance of `name`, in note order (empty when there is none).
std::vector<BLOCKID> InstanceBlocks(NOTEHANDLE note, const std::string& name);

// Deletes the instances of `blocks`; the first failure is answered after trying all.
STATUS DeleteInstances(NOTEHANDLE note, const std::vector<BLOCKID>& blocks);

}  // namespace rivov
