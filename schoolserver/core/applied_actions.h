#pragma once

#include "common/date_time.h"
#include "storage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cadernal {

// The actions each teacher's sessions applied, by the client's id, with the encoded reply they
// got (table acao_aplicada): an action sent again, its reply lost with a connection, is answered
// from here instead of applied twice. Read and written inside the action's own transaction.
namespace applied_actions {

// How long an applied action is remembered: far longer than a client retries one.
inline constexpr int kKeptDays = 7;

// The reply the teacher's action of that id got, when it was applied and is still remembered.
std::optional<std::string> Find(Storage& storage, int32_t teacher, const std::string& id);
// Find's statement, to be sent with others, and the reply read from its answer.
Statement Lookup(int32_t teacher, const std::string& id);
std::optional<std::string> StoredReply(const QueryResult& answer);
void Record(Storage& storage, int32_t teacher, const std::string& id, const std::string& reply, DateTime now);
// Forgets the actions applied more than kKeptDays before `now`; answers how many.
int64_t ForgetOld(Storage& storage, DateTime now);

} // namespace applied_actions

} // namespace cadernal
