// The readers of the rich-text records that carry links, one per kind of record, and what
// they share: the record kinds they meet, fixed parts read within the record, texts that
// stop at the record's end and the reading of a resource (link) record.
#pragma once
#include <cstdint>

#include "records/LinkRecord.h"
#include "richtext/buffer/RecordReader.h"

typedef CompositeRecordList::const_iterator RecordAt;

// Fixed parts of the platform's structures are read into a buffer this large (the
// view-map action's 72 bytes are the largest read).
enum : uint32_t { LINK_FIXED_PART_MAX = 128 };

// Record kinds (signed 16-bit signatures as stored) besides the composite's own: the text,
// hotspot begin and end and End records are its CD_KIND_* kinds.
enum : int16_t {
  LINK_CD_LINK2 = -111,              // 0xFF91
  LINK_CD_LINK_EXPORT2 = -110,       // 0xFF92
  LINK_CD_HOTSPOT_END_OLD = 170,     // 0x00AA
  LINK_CD_HOTSPOT_END_V5 = 127,      // 0x007F
  LINK_CD_AREA_ELEMENT = -11,        // 0xFFF5
  LINK_CD_RESOURCE = -10,            // 0xFFF6
  LINK_CD_ID_NAME = -134,            // 0xFF7A
  LINK_CD_VIEWMAP_ACTION = 181,      // 0x00B5
  LINK_CD_VIEWMAP_ACTION2 = -70,     // 0xFFBA
  LINK_CD_VIEWMAP_ACTION_OLD = 175,  // 0x00AF
};

// What reading a resource record gave: a link, a record that is no link, or stated
// lengths past its bytes.
enum class ResourceRead { kLink, kNotLink, kDamaged };

// Readers: each answers whether a link was read; `position` as ReadFromRecord says.
bool ReadTextRecord(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
                    const LinkReadContext& context);
bool ReadLink2(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
               const LinkReadContext& context);
bool ReadLinkExport2(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
                     const LinkReadContext& context);
bool ReadHotspot(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
                 const LinkReadContext& context);
bool ReadAreaElement(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
                     const LinkReadContext& context);
bool ReadViewMapAction(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
                       const LinkReadContext& context);
ResourceRead ReadResource(LinkRecord& link, const CKRVCDRecord& record, const LinkReadContext& context);

// Shared steps. RecordText: the bytes after a text record's fixed part up to the first NUL
// (empty for a record short of it).
CKRVString RecordText(const CKRVCDRecord& record);
// A NUL-terminated string at the reader, ending at the record's end when it has no NUL;
// the reader moves past it (and its NUL).
CKRVString TakeRecordString(CKRVRecordReader& reader);
