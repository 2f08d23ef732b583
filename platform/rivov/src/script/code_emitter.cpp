// Emitting instructions and patching branches.
#include "script/code_emitter.h"

#include "bytes/little_endian.h"

namespace rivov::script {

// Appends instructions to a byte vector the caller owns and resolves branches in two steps. A
// branch writes a zero word and notes in its label where that word lies and where the instruction
// ends, while Bind notes the label's own offset, before or after the branches that use it. Patch
// has to run last, because until then the branch words hold zero.
CodeEmitter::Label CodeEmitter::NewLabel() {
  labels_.emplace_back();
  return labels_.size() - 1;
}

void CodeEmitter::Bind(Label label) { labels_[label].offset = Here(); }

void CodeEmitter::Op(uint8_t op) { code_->push_back(op); }

void CodeEmitter::OpWord(uint8_t op, uint16_t word) {
  code_->push_back(op);
  AppendU16(code_, word);
}

void CodeEmitter::OpByte(uint8_t op, uint8_t byte) {
  code_->push_back(op);
  code_->push_back(byte);
}

void CodeEmitter::OpTyped(uint8_t op, uint8_t type, uint16_t id) {
  OpByte(op, type);
  AppendU16(code_, id);
}

void CodeEmitter::OpByteWord(uint8_t op, uint8_t byte, uint16_t word) { OpTyped(op, byte, word); }

void CodeEmitter::OpWordByteByte(uint8_t op, uint16_t word, uint8_t first, uint8_t second) {
  OpWord(op, word);
  code_->push_back(first);
  code_->push_back(second);
}

// The displacement must be the instruction's last operand, because its end is taken as the field's
// start plus 2.
void CodeEmitter::UseLabel(Label target) {
  labels_[target].uses.push_back({code_->size(), code_->size() + 2});
  AppendU16(code_, 0);
}

void CodeEmitter::Branch(uint8_t op, Label target) {
  code_->push_back(op);
  UseLabel(target);
}

void CodeEmitter::BranchWithWord(uint8_t op, uint16_t word, Label target) {
  OpWord(op, word);
  UseLabel(target);
}

void CodeEmitter::OnErrorBranch(uint8_t op, Label target) {
  OpWord(op, 0);
  for (int i = 0; i < 4; ++i) code_->push_back(0);
  UseLabel(target);
}

bool CodeEmitter::Patch(std::string* error) {
  for (const Place& place : labels_) {
    for (const Use& use : place.uses) {
      // Only a label that some branch uses must be bound; an unused one is passed over.
      if (place.offset < 0) {
        *error = "A branch to a place never reached";
        return false;
      }
      // A branch ending at 10 with its label at 4 gets -6, stored as 0xFFFA.
      const int64_t displacement = place.offset - static_cast<int64_t>(use.end);
      if (displacement < -32768 || displacement > 32767) {
        *error = "A block too large to branch over";
        return false;
      }
      PutU16(code_, use.field, static_cast<uint16_t>(displacement));
    }
  }
  return true;
}

}  // namespace rivov::script
