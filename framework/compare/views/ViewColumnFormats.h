// The printers of a view column's extension records (extended date, number and name
// formatting and the last display settings). Each holds a copy of its record and the column
// walk's position, which it moves over the texts that follow the record; the field
// extension's routines print the shared settings.
#pragma once
#include <cstdint>
#include <vector>

#include "compare/records/FieldTableExtensionRecordNodes.h"
#include "design/itemvalues/ViewFormatLayout.h"
#include "richtext/buffer/RecordReader.h"

class CDIFFViewColumnFormatData : public CDIFFCDExt2FieldNodeData {
 public:
  // `record` holds the record's raw bytes; `position` stands after them.
  CDIFFViewColumnFormatData(const uint8_t* record, CKRVRecordReader* position);
  ~CDIFFViewColumnFormatData() override;
  // Prints into the own list and moves the position; null `lines` hands nothing out (the
  // walk steps over another column's texts).
  void GetPropertyLines(std::vector<const char*>& lines) override;
  void StepOver();

 protected:
  virtual void AddRecordLines() = 0;
  uint8_t Byte(uint16_t offset) const { return m_record[offset]; }
  uint16_t Word(uint16_t offset) const { return ReadLittleWord(m_record + offset); }
  uint32_t Dword(uint16_t offset) const { return ReadLittleDword(m_record + offset); }
  // A text of `length` bytes at the position, when `length` is not 0; `padded` steps over
  // the byte after a text of odd length.
  void AddText(KRVSTATUS label, uint16_t length, bool padded = false);

  const uint8_t* m_record;
  CKRVRecordReader* m_position;
};

#define DIFF_VIEW_COLUMN_FORMAT_CLASS(name)                                                           \
  class name : public CDIFFViewColumnFormatData {                                                     \
   public:                                                                                            \
    using CDIFFViewColumnFormatData::CDIFFViewColumnFormatData;                                      \
    ~name() override;                                                                                 \
                                                                                                      \
   protected:                                                                                         \
    void AddRecordLines() override;                                                                   \
  };
DIFF_VIEW_COLUMN_FORMAT_CLASS(CDIFFViewColumnFmt3Data)
DIFF_VIEW_COLUMN_FORMAT_CLASS(CDIFFViewColumnFmt4Data)
DIFF_VIEW_COLUMN_FORMAT_CLASS(CDIFFViewColumnFmt5Data)
DIFF_VIEW_COLUMN_FORMAT_CLASS(CDIFFViewColumnFmt6Data)
#undef DIFF_VIEW_COLUMN_FORMAT_CLASS
