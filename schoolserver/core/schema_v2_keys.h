#pragma once

#include "school_log.h"
#include "storage.h"

namespace cadernal::schema {

// Version 2: the unique keys of the lesson and period records (one presence per student and
// lesson, one lesson-date row, one content row per lesson, one lessons and one delivery row per
// class and subject, one distribution row per period). Lesson dates are compared by calendar
// day. Rows an older server stored twice are merged first, keeping one row per key, and each
// table that had any is reported to `log`.
void AddUniqueKeys(Storage& storage, const SchoolLog& log);

} // namespace cadernal::schema
