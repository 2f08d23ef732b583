// Writes one procedure's instructions into the byte code: opcodes with their operands,
// and branches to labels that are bound before or after them, patched once every label
// has its place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rivov::script {

class CodeEmitter {
 public:
  using Label = size_t;

  explicit CodeEmitter(std::vector<uint8_t>* code) : code_(code) {}

  uint32_t Here() const { return static_cast<uint32_t>(code_->size()); }
  Label NewLabel();
  void Bind(Label label);
  bool IsBound(Label label) const { return labels_[label].offset >= 0; }
  uint32_t OffsetOf(Label label) const { return static_cast<uint32_t>(labels_[label].offset); }

  void Op(uint8_t op);
  void OpWord(uint8_t op, uint16_t word);
  void OpByte(uint8_t op, uint8_t byte);
  void OpTyped(uint8_t op, uint8_t type, uint16_t id);
  // byte, word: ReDim.
  void OpByteWord(uint8_t op, uint8_t byte, uint16_t word);
  // word, byte, byte: the element reference of an array variable.
  void OpWordByteByte(uint8_t op, uint16_t word, uint8_t first, uint8_t second);

  // A branch whose last two bytes are its displacement from the instruction's end:
  // jumps, For and Next, Resume to a label.
  void Branch(uint8_t op, Label target);
  // ForAll and its Next: a word, then the displacement.
  void BranchWithWord(uint8_t op, uint16_t word, Label target);
  // On Error GoTo: word 0, four bytes 0, then the displacement.
  void OnErrorBranch(uint8_t op, Label target);

  // Writes every branch's displacement; false (with the reason) when a label was never
  // bound or a displacement does not fit a signed word.
  bool Patch(std::string* error);

 private:
  struct Use {
    size_t field;  // where the displacement goes
    size_t end;    // the end of its instruction, the base of the displacement
  };
  struct Place {
    int64_t offset = -1;
    std::vector<Use> uses;
  };
  void UseLabel(Label target);

  std::vector<uint8_t>* code_;
  std::vector<Place> labels_;
};

}  // namespace rivov::script
