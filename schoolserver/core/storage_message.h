#pragma once

#include <string>

namespace cadernal {

// What a client is told of a database failure, by SQLite's (extended) result code: never the
// backend's own text, which names tables and columns. The PostgreSQL backend maps each SQLSTATE to
// the SQLite code of the same failure, so a client reads the same message whichever backend runs
// ("Já existe um registro com esses dados (código 2067).").
std::string StorageMessage(int sqliteCode);

} // namespace cadernal
