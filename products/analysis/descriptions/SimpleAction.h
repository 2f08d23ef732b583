// CQORDSimpleAction: the describers of simple-action records, one class per record kind,
// made by a factory from the record; each writes its action as one collapsible section. The
// entry points describe one action or a whole action list as instances of a rich-text item,
// and a navigator area's action as one line.
#pragma once
#include <cstdint>
#include <memory>

#include "core/messages/MessageTable.h"
#include "render/writer/RichTextFieldInterface.h"
#include "rivov/types.h"

class CKRVCDRecord;

// The item the code-part analyzer writes simple actions and navigator actions into.
constexpr char SIMPLE_ACTIONS_ITEM[] = "fmscSimpleActions";

class CQORDSimpleAction {
 public:
  // `record` is borrowed: the record list it came from outlives the describer.
  explicit CQORDSimpleAction(const CKRVCDRecord* record) : m_record(record) {}
  virtual ~CQORDSimpleAction() = default;
  // Appends the action's section to the builder.
  virtual void Describe(IKRVRichTextField* builder) = 0;

 protected:
  const CKRVCDRecord& Record() const { return *m_record; }

 private:
  const CKRVCDRecord* m_record;
};

// The describer of the record's kind; null for kinds without one and when memory runs out.
void CreateSimpleAction(const CKRVCDRecord* record, std::unique_ptr<CQORDSimpleAction>* out);

// Describes one action as one more instance of the item; false (nothing written) when the
// record's kind has no describer.
bool DescribeSimpleAction(const CKRVCDRecord* record, NOTEHANDLE analysisNote, const char* itemName);
// Describes every record of an action list (its bytes begin with the item's type word) but
// the header; the status of parsing it (STATUS_ITEM_NOT_FOUND when it holds no record).
KRVSTATUS DescribeSimpleActions(const void* value, uint32_t length, NOTEHANDLE analysisNote, const char* itemName);
// Writes the one-line text of a navigator area's action as the coloured item
// "fmscSimpleActions" (replacing it); 0.
KRVSTATUS DescribeNavigatorAction(const CKRVCDRecord* record, NOTEHANDLE analysisNote);
