// Note ids from Java into a platform id table.
#include "core/java/JavaIdTable.h"

#include "rivov/idtable.h"

// Pins a Java int array while the object lives and copies its ids into an id table. A null array
// gives length 0, hence an empty table, not NULLHANDLE.
JavaIntArrayRef::JavaIntArrayRef(JNIEnv* env, jintArray array)
    : m_env(env), m_array(array), m_elements(env && array ? env->GetIntArrayElements(array, nullptr) : nullptr) {}

JavaIntArrayRef::~JavaIntArrayRef() {
  if (m_elements) m_env->ReleaseIntArrayElements(m_array, m_elements, JNI_ABORT);
}

jsize JavaIntArrayRef::Length() const { return m_elements ? m_env->GetArrayLength(m_array) : 0; }

DHANDLE BuildIdTableFromArray(const JavaIntArrayRef& ids) {
  DHANDLE table = NULLHANDLE;
  if (IdTableCreate(0, &table) != 0) return NULLHANDLE;
  const jsize count = ids.Length();
  for (jsize index = 0; index < count; ++index) {
    int changed = 0;
    if (IdTableInsert(table, static_cast<NOTEID>(ids.Elements()[index]), &changed) != 0) {
      // A partly filled table is destroyed here, since the caller receives only NULLHANDLE and
      // could not free it.
      IdTableDestroy(table);
      return NULLHANDLE;
    }
  }
  return table;
}
