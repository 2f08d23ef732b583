// A run's database, removed when the run made it and did not keep it.
#include "helpers/RunDatabase.h"

#include "rivov/db.h"

CQordRunDatabase::~CQordRunDatabase() {
  if (m_madePath.empty()) return;
  if (owns) DbClose(handle);
  owns = false;
  DbDelete(m_madePath.c_str());
}
