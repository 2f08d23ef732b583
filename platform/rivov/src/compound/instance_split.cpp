// Instance splitting. Greedy by record; when a record does not fit, the instance ends
// before the last paragraph record it holds (so paragraphs are not cut) when the rest of
// that paragraph fits the next instance, else before the record itself.
#include "compound/instance_split.h"

#include "records/record_walk.h"
#include "rivov/compound_text.h"
#include "rivov/ods.h"

namespace rivov {

STATUS SplitIntoInstances(std::span<const uint8_t> records, size_t capacity, std::vector<InstanceSpan>* instances) {
  instances->clear();
  size_t start = 0;          // of the instance being filled
  size_t last_paragraph = 0;  // latest paragraph start after `start`, 0 when none
  const uint8_t* base = records.data();
  const STATUS status = WalkRecords(base, static_cast<uint32_t>(records.size()), [&](const RecordView& record) {
    const size_t offset = static_cast<size_t>(record.bytes - base);
    const size_t end = offset + record.length + (record.length & 1);
    if (end - offset > capacity) return static_cast<STATUS>(STATUS_COMPOUND_RECORD_TOO_LARGE);
    if (end - start > capacity) {
      const bool paragraph_fits = last_paragraph > start && end - last_paragraph <= capacity;
      const size_t cut = paragraph_fits ? last_paragraph : offset;
      instances->push_back({start, cut - start});
      start = cut;
    }
    if (record.signature == RECSIG_PARAGRAPH) last_paragraph = offset;
    return static_cast<STATUS>(NOERROR);
  });
  if (status) return status;
  if (records.size() > start) instances->push_back({start, records.size() - start});
  return NOERROR;
}

}  // namespace rivov
