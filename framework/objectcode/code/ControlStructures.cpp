// The control-structure pass, step by step over the instruction list.
#include "objectcode/code/ControlStructures.h"

#include <algorithm>
#include <cstring>

#include "core/string/LmbcsText.h"
#include "objectcode/module/ScriptModule.h"

namespace {

// Typed views of an instruction, null when it is something else; the row's model names
// the class the reader made.
bool Made(const COpCode* op, OpModel model) { return op && op->GetRow().model == model; }
// OpLongJmp derives from OpJmp, so both models can be cast here and every step treats long jumps
// like plain ones.
OpJmp* Jump(COpCode* op) {
  return Made(op, OpModel::kJump) || Made(op, OpModel::kLongJump) ? static_cast<OpJmp*>(op) : nullptr;
}
OpLine* Line(COpCode* op) { return Made(op, OpModel::kLine) ? static_cast<OpLine*>(op) : nullptr; }
// The model test is what makes the cast valid; the opcode alone would not show which class the
// reader made.
OpMarked* Marked(COpCode* op, int opcode) {
  return Made(op, OpModel::kMarked) && op->GetOpcode() == opcode ? static_cast<OpMarked*>(op) : nullptr;
}
bool Is(const COpCode* op, int opcode) { return op && op->GetOpcode() == opcode; }
bool IsLineOrSeparator(const COpCode* op) { return Is(op, OPCODE_LINE) || Is(op, OPCODE_STATEMENT_SEPARATOR); }

bool HoldsText(const OpLine& line, const char* text) {
  return std::any_of(line.GetTexts().begin(), line.GetTexts().end(), [&](const auto& entry) {
    return SameText(entry.second.GetText(), static_cast<uint32_t>(entry.second.GetLength()), text,
                    static_cast<uint32_t>(std::strlen(text)), COMPARE_TEXT_NOCASE);
  });
}

// Texts left at the line where a statement ends.
constexpr char kEndIf[] = "End If";
constexpr char kEndSelect[] = "End Select";

}  // namespace

// The order matters, as later steps read the kinds and markers set by earlier ones. Exits are
// recognised by the loop ends marked before them, case dispatches are sought only among jumps
// still JUMP_FORWARD, and MarkCondition takes only conditions whose marker is still 0, so
// MarkNeighbour must have gone over the whole list first. Annotations are set in place, so a throw
// leaves the list partly marked.
void ControlStructureMarker::Mark() {
  MarkLabelJumps();
  MarkBackwardConditions(OPCODE_JZ);
  MarkBackwardConditions(OPCODE_JNZ);
  MarkBackwardJumps();
  MarkExits();
  MarkCaseDispatches();
  for (size_t index = 0; index < m_list.GetCount(); ++index) MarkNeighbour(index);
  for (size_t index = 0; index < m_list.GetCount(); ++index) MarkCondition(index);
}

// The offsets of the labels the procedure declares: its local chain, each entry's label
// index translated through the label offset table. A chain that leaves the table or comes
// back on itself ends there.
std::vector<int64_t> ControlStructureMarker::LabelOffsets() const {
  const CSymbolTableView view = m_module.GetSymbolView();
  std::vector<int64_t> offsets;
  uint16_t local = 0;
  view.Word(m_procedure, SYMBOL_FIELD_LOCALS, &local);
  // The step count is bounded by the table length, so a chain that loops back ends; the offsets it
  // then repeats do not matter to a search.
  for (uint32_t steps = 0; local != 0 && steps < view.GetTableLength(); ++steps) {
    uint16_t label = 0, next = 0;
    if (!view.Word(local, SYMBOL_FIELD_CONTAINER, &label) || !view.GetNextIndex(local, &next)) break;
    offsets.push_back(m_module.GetLabelOffsetTable().Translate(label));
    local = next;
  }
  return offsets;
}

// A new jump has kind 0, JUMP_TO_LABEL, so only jumps that hit no label are changed. Backward ones
// also become JUMP_FORWARD here, until MarkBackwardJumps sorts them out.
void ControlStructureMarker::MarkLabelJumps() {
  const std::vector<int64_t> labels = LabelOffsets();
  for (size_t index = 0; index < m_list.GetCount(); ++index)
    if (OpJmp* jump = Jump(m_list.At(index)))
      if (std::find(labels.begin(), labels.end(), jump->GetTarget()) == labels.end()) jump->SetKind(JUMP_FORWARD);
}

void ControlStructureMarker::MarkBackwardConditions(int opcode) {
  for (size_t index = 0; index < m_list.GetCount(); ++index) {
    OpMarked* condition = Marked(m_list.At(index), opcode);
    // A condition aimed at itself is not backward; only a strictly smaller target can close a
    // loop.
    if (!condition || condition->GetTarget() >= condition->GetOffset()) continue;
    if (OpMarked* separator = Marked(m_list.InstructionAt(condition->GetTarget()), OPCODE_STATEMENT_SEPARATOR)) {
      condition->SetMarker(CONDITION_LOOP_END);
      separator->SetMarker(SEPARATOR_LOOP_START);
    }
  }
}

void ControlStructureMarker::MarkBackwardJumps() {
  for (size_t index = 0; index < m_list.GetCount(); ++index) {
    OpJmp* jump = Jump(m_list.At(index));
    if (!jump || jump->GetTarget() >= jump->GetOffset()) continue;
    const size_t at = m_list.IndexOf(jump->GetTarget());
    OpMarked* separator = Marked(m_list.At(at), OPCODE_STATEMENT_SEPARATOR);
    if (!separator) continue;
    jump->SetKind(JUMP_LOOP_BACK);
    // A line or separator right after the loop's first separator means no condition is tested at
    // the top. Index at + 1 exists because the target lies before the jump.
    if (IsLineOrSeparator(m_list.At(at + 1))) {
      separator->SetMarker(SEPARATOR_LOOP_START);
      continue;
    }
    // Otherwise the loop's test is under way, and the first JZ or JNZ from here on is taken as its
    // condition; the separator itself stays unmarked.
    for (size_t next = at + 1; next < m_list.GetCount(); ++next) {
      COpCode* op = m_list.At(next);
      OpMarked* condition = Marked(op, OPCODE_JZ);
      if (!condition) condition = Marked(op, OPCODE_JNZ);
      if (condition) {
        condition->SetMarker(CONDITION_LOOP_TOP);
        break;
      }
    }
  }
}

// An exit lands just behind the instruction that closes its loop, so the one before the target
// tells the loop's sort. With OPCODE_NEXT at index 9, a forward jump to index 10 becomes
// JUMP_EXIT_FOR.
void ControlStructureMarker::MarkExits() {
  for (size_t index = 0; index < m_list.GetCount(); ++index) {
    OpJmp* jump = Jump(m_list.At(index));
    if (!jump || jump->GetKind() != JUMP_FORWARD) continue;
    const size_t at = m_list.IndexOf(jump->GetTarget());
    // Nothing precedes the first instruction, and at - 1 would wrap around.
    if (at == 0) continue;
    COpCode* before = m_list.At(at - 1);
    const OpJmp* loop = Jump(before);
    const OpMarked* jz = Marked(before, OPCODE_JZ);
    const OpMarked* jnz = Marked(before, OPCODE_JNZ);
    if (Is(before, OPCODE_NEXT))
      jump->SetKind(JUMP_EXIT_FOR);
    else if (Is(before, OPCODE_NEXT_FOR_ALL))
      jump->SetKind(JUMP_EXIT_FOR_ALL);
    else if ((loop && loop->GetKind() == JUMP_LOOP_BACK) || (jz && jz->GetMarker() == CONDITION_LOOP_END) ||
             (jnz && jnz->GetMarker() == CONDITION_LOOP_END))
      jump->SetKind(JUMP_EXIT_LOOP);
  }
}

void ControlStructureMarker::MarkCaseDispatches() {
  for (size_t index = 0; index < m_list.GetCount(); ++index) {
    const OpJmp* jump = Jump(m_list.At(index));
    if (jump && jump->GetKind() == JUMP_FORWARD) MarkCases(index);
  }
}

// A forward jump over the cases to a dispatch whose closing jump comes back right after it.
void ControlStructureMarker::MarkCases(size_t jump) {
  // With the jump at index 4 aimed at a separator at 20, the scan starts at 21. If the first jump
  // found is at 25 and aims at index 5, items 21 to 24 become the cases and 25 gets
  // JUMP_CASES_END.
  OpJmp* dispatch = Jump(m_list.At(jump));
  size_t first = m_list.IndexOf(dispatch->GetTarget());
  if (Is(m_list.At(first), OPCODE_STATEMENT_SEPARATOR)) ++first;
  const bool hasAfter = jump + 1 < m_list.GetCount();
  for (size_t scan = first; scan < m_list.GetCount(); ++scan) {
    COpCode* op = m_list.At(scan);
    // A line, separator or condition before any jump shows that ordinary statements follow, not a
    // dispatch.
    if (IsLineOrSeparator(op) || Is(op, OPCODE_JZ) || Is(op, OPCODE_JNZ)) return;
    OpJmp* closing = Jump(op);
    if (!closing) continue;
    if (hasAfter && closing->GetTarget() == m_list.At(jump + 1)->GetOffset()) {
      std::vector<COpCode*> cases;
      for (size_t item = first; item < scan; ++item) cases.push_back(m_list.At(item));
      dispatch->SetCases(std::move(cases), m_procedure);
      closing->SetKind(JUMP_CASES_END);
    }
    // The first jump met decides; later ones are not tried.
    return;
  }
}

void ControlStructureMarker::MarkNeighbour(size_t index) {
  COpCode* op = m_list.At(index);
  COpCode* next = index + 1 < m_list.GetCount() ? m_list.At(index + 1) : nullptr;
  // These conditions keep their value on the stack for the next instruction; the nonzero marker
  // keeps MarkCondition from taking such a JZ for an If.
  if (OpMarked* jz = Marked(op, OPCODE_JZ); jz && Is(next, OPCODE_POP)) jz->SetMarker(CONDITION_STACKED);
  if (OpMarked* jnz = Marked(op, OPCODE_JNZ); jnz && Is(next, OPCODE_DUP)) jnz->SetMarker(CONDITION_STACKED);
  // A jump followed by a pop overrides whatever kind it had, and its target is where the Select
  // ends.
  if (OpJmp* jump = Jump(op); jump && Is(next, OPCODE_POP)) {
    jump->SetKind(JUMP_SELECT_END);
    COpCode* end = m_list.InstructionAt(jump->GetTarget());
    if (OpLine* line = Line(end)) line->AddText(jump->GetOffset(), CKRVString(kEndSelect));
    if (OpMarked* separator = Marked(end, OPCODE_STATEMENT_SEPARATOR)) separator->SetMarker(SEPARATOR_END_SELECT);
  }
  if (Is(op, OPCODE_DUP) && index >= 2) {
    const OpJmp* twoBack = Jump(m_list.At(index - 2));
    // Two back may be anything but a jump of another kind than JUMP_CASES, so the case dispatches
    // must be marked by now.
    if (!twoBack || twoBack->GetKind() == JUMP_CASES) {
      COpCode* before = m_list.At(index - 1);
      if (OpLine* line = Line(before)) line->SetFlag(LINE_BEFORE_DUP);
      if (OpMarked* separator = Marked(before, OPCODE_STATEMENT_SEPARATOR))
        separator->SetMarker(SEPARATOR_BEFORE_DUP);
    }
  }
  if (OpMarked* pop = Marked(op, OPCODE_POP); pop && index >= 1) {
    COpCode* before = m_list.At(index - 1);
    // After a jump or JZ the pop belongs to that branch; after anything else it throws a value
    // away.
    if (!Jump(before) && !Is(before, OPCODE_JZ)) pop->SetMarker(POP_DISCARDS);
  }
}

// An If's condition: the line or separator where the If ends gets "End If" once.
void ControlStructureMarker::MarkCondition(size_t index) {
  // Only a forward, still unmarked JZ with a line or separator right after it can be an If.
  OpMarked* condition = Marked(m_list.At(index), OPCODE_JZ);
  if (!condition || index + 1 >= m_list.GetCount() || !IsLineOrSeparator(m_list.At(index + 1)) ||
      condition->GetTarget() < condition->GetOffset() || condition->GetMarker() != 0)
    return;
  const size_t target = m_list.IndexOf(condition->GetTarget());
  // A plain forward jump just before the target skips an Else part. Without one the If ends at the
  // target itself; with a jump at index 7 aimed at index 13, it ends at 12.
  OpJmp* overElse = target > 0 ? Jump(m_list.At(target - 1)) : nullptr;
  if (overElse && overElse->GetKind() != JUMP_FORWARD) overElse = nullptr;
  size_t end = target;
  if (overElse) {
    const size_t elseEnd = m_list.IndexOf(overElse->GetTarget());
    if (elseEnd == 0) return;
    end = elseEnd - 1;
  }
  COpCode* ending = m_list.At(end);
  if (!IsLineOrSeparator(ending)) return;
  condition->SetMarker(CONDITION_IF);
  if (overElse) overElse->SetKind(JUMP_OVER_ELSE);
  // In a chain of Ifs with a common end, only the latest jump stays JUMP_OVER_ELSE. Say the first
  // If's jump at index 6 and the second's at 11 both aim at 15: handling the second sets 6 back to
  // JUMP_FORWARD.
  if (end + 1 < m_list.GetCount() && target >= 2) {
    const int64_t after = m_list.At(end + 1)->GetOffset();
    for (size_t back = target - 1; back-- > 0;) {
      OpJmp* earlier = Jump(m_list.At(back));
      if (earlier && earlier->GetKind() == JUMP_OVER_ELSE && earlier->GetTarget() == after) {
        earlier->SetKind(JUMP_FORWARD);
        break;
      }
    }
  }
  if (OpLine* line = Line(ending)) {
    // The earlier If has already left its text here, so this one is only marked as sharing the
    // end.
    if (HoldsText(*line, kEndIf))
      condition->SetMarker(CONDITION_IF_SHARED_END);
    else
      line->AddText(condition->GetOffset(), CKRVString(kEndIf));
  } else if (OpMarked* separator = Marked(ending, OPCODE_STATEMENT_SEPARATOR)) {
    if (separator->GetMarker() == SEPARATOR_END_IF)
      condition->SetMarker(CONDITION_IF_SHARED_END);
    else
      separator->SetMarker(SEPARATOR_END_IF);
  }
}
