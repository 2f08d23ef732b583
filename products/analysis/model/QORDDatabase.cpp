// The root's path: the source database's title alone.
#include "model/QORDDatabase.h"

KRVSTATUS CQORDDatabase::GetPath(CKRVString* out, bool includeSelf) const {
  *out = includeSelf ? m_dbTitle : CKRVString("");
  return 0;
}
