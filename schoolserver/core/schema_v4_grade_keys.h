#pragma once

#include "school_log.h"
#include "storage.h"

namespace cadernal::schema {

// Version 4: the unique keys of the grade records, so that a save sent twice under other ids
// never doubles one: one marks record per class, subject, student, call number and bimester, one
// grade record per class, subject, student, call number and period code, one absence record per
// class, student, call number and period code. Rows an older server stored twice are merged
// first, keeping the most complete one, and each table that had any is reported to `log`.
void AddGradeKeys(Storage& storage, const SchoolLog& log);

} // namespace cadernal::schema
