// The record objects of a compiled formula: one class per record type, each a view of the
// record's bytes inside the caller's formula (never copied or owned). Every reader makes one
// object per record with CreateFMMRecord, calls one operation and drops it.
#pragma once
#include <cstdint>
#include <memory>

#include "core/string/KRVString.h"
#include "richtext/rewrite/TextRewrite.h"

class CKRVGrowBuffer;
class CKRVLocationPath;
class FormulaEvalContext;
class FormulaInstructionList;

// Type 4, 5 and every unknown type: opaque, copied unchanged.
class CFMMFormulaRecord {
 public:
  explicit CFMMFormulaRecord(const uint8_t* record) : m_record(record) {}
  virtual ~CFMMFormulaRecord() = default;

  // The four operations of every record.
  virtual KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                            void* userData);
  virtual KRVSTATUS Validate();
  virtual KRVSTATUS ScanCode(uint8_t* flag);
  virtual KRVSTATUS Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter);

 protected:
  uint16_t RecordLength() const;
  const uint8_t* m_record;
};

// Type 7: a comment text.
class CFMMRemRecord : public CFMMFormulaRecord {
 public:
  using CFMMFormulaRecord::CFMMFormulaRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  KRVSTATUS Validate() override;
};

// Type 8: code whose value goes to a fresh temporary.
class CFMMExpressionRecord : public CFMMFormulaRecord {
 public:
  using CFMMFormulaRecord::CFMMFormulaRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  KRVSTATUS Validate() override;
  KRVSTATUS ScanCode(uint8_t* flag) override;
  KRVSTATUS Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) override;

 protected:
  // The code's place in the record; false when the record cannot hold it.
  virtual bool GetCode(const uint8_t** code, uint16_t* length) const;
};

// Type 0: the formula's value, assigned to "*RETURN".
class CFMMMainRecord : public CFMMExpressionRecord {
 public:
  using CFMMExpressionRecord::CFMMExpressionRecord;
  KRVSTATUS Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) override;
};

// Types 1, 2, 3 and 6: a name, then code assigning it.
class CFMMNamedExpressionRecord : public CFMMExpressionRecord {
 public:
  using CFMMExpressionRecord::CFMMExpressionRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;

  // The operations of named records. EvaluateAssignment assigns the record's name as a
  // variable of `kind`, or a fresh temporary for kind 0.
  KRVSTATUS GetName(CKRVString* name) const;
  bool IsSelfReference() const;
  KRVSTATUS EvaluateAssignment(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter,
                               uint16_t kind);

 protected:
  bool GetCode(const uint8_t** code, uint16_t* length) const override;
  uint16_t NameLength() const;
  const char* NameText() const { return reinterpret_cast<const char*>(m_record + 6); }
};

class CFMMTempFieldRecord : public CFMMNamedExpressionRecord {
 public:
  using CFMMNamedExpressionRecord::CFMMNamedExpressionRecord;
  KRVSTATUS Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) override;
};
class CFMMFieldRecord : public CFMMNamedExpressionRecord {
 public:
  using CFMMNamedExpressionRecord::CFMMNamedExpressionRecord;
  KRVSTATUS Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) override;
};
class CFMMColumnFormulaRecord : public CFMMNamedExpressionRecord {
 public:
  using CFMMNamedExpressionRecord::CFMMNamedExpressionRecord;
  KRVSTATUS Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) override;
};
class CFMMEnvironmentRecord : public CFMMNamedExpressionRecord {
 public:
  using CFMMNamedExpressionRecord::CFMMNamedExpressionRecord;
  KRVSTATUS Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) override;
};

// The object for the record at `record` (whose head and length fit), by its type word.
std::unique_ptr<CFMMFormulaRecord> CreateFMMRecord(const uint8_t* record);

// Checks every record of a compiled formula of `available` bytes with its record object: 0,
// or STATUS_FORMULA_INVALID for every kind of damage.
KRVSTATUS ValidateCompiledFormula(const uint8_t* formula, uint16_t available);
