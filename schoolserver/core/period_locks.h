#pragma once

#include "storage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cadernal {

// The school office's locks of a class and subject's bimesters: TRAVADOn = 1 in its delivery
// record (table entregue) says the office has received bimester n's diary. A teacher's session
// never writes the office's fields, and nothing it sends changes the grades or marks of a locked
// bimester or undoes the lock.
namespace period_locks {

// Whether the field is the office's: a lock flag or its date (TRAVADOn, DATATRAVADOn).
bool IsOfficeField(std::string_view field);
// Whether the provider's rows are grades or marks of one bimester (column BIMESTRE), which the
// bimester's lock closes.
bool ClosesRowsOf(std::string_view provider);
// Raises ServerError "EAccessError" when the period code names a bimester of the class and subject
// that the office has locked; other codes (recoveries, semesters, finals) are never locked.
void RequireOpen(Storage& storage, int32_t turma, int32_t materia, const std::string& bimestre,
                 const std::string& what);
// Raises ServerError "EAccessError" when any bimester of the class and subject is locked: its
// delivery record is then neither deleted nor moved to another class or subject.
void RequireNoLock(Storage& storage, int32_t turma, int32_t materia, const std::string& what);

} // namespace period_locks

} // namespace cadernal
