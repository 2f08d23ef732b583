// Destroying the objects and arrays that values hold, in a loop rather than by recursion.
#include <memory>
#include <vector>

#include "script_run/script_value.h"

namespace rivov::script {
namespace {

// What is waiting to be let go on this thread, and whether a loop is letting it go.
struct PendingRelease {
  std::vector<std::shared_ptr<ScriptObject>> objects;
  std::vector<std::shared_ptr<ArrayData>> arrays;
  bool draining = false;
};
thread_local PendingRelease t_pending;

// Lets go of one reference; what it destroys hands its own values back to the list.
template <class T>
void LetGoOfLast(std::vector<std::shared_ptr<T>>& list) {
  std::shared_ptr<T> last = std::move(list.back());
  list.pop_back();
}

}  // namespace

void ReleaseLater(Value& value) {
  if (!value.object && !value.array) return;
  PendingRelease& pending = t_pending;
  if (value.object) pending.objects.push_back(std::move(value.object));
  if (value.array) pending.arrays.push_back(std::move(value.array));
  if (pending.draining) return;
  pending.draining = true;
  while (!pending.objects.empty() || !pending.arrays.empty()) {
    if (!pending.objects.empty()) LetGoOfLast(pending.objects);
    else LetGoOfLast(pending.arrays);
  }
  pending.draining = false;
}

}  // namespace rivov::script
