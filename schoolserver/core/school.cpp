#include "school.h"

#include "common/date_time.h"
#include "demo_school.h"
#include "schema.h"
#include "school_session.h"
#include "sqlite_storage.h"

namespace cadernal {

School::School(std::string dbPath) : dbPath_(std::move(dbPath)) {}
School::~School() = default;

std::unique_ptr<School> School::open(const std::string& dbPath) {
    if (dbPath.empty() || dbPath == ":memory:")
        throw StorageError(0, "Informe um arquivo para o banco de dados da escola: um banco em memória não é "
                              "compartilhado entre as conexões.");
    MigrateSchema(*SqliteStorage::open(dbPath));
    return std::unique_ptr<School>(new School(dbPath));
}

void School::initDemo() {
    auto storage = SqliteStorage::open(dbPath_);
    DemoSchool(*storage, DataAtual()).build();
}

std::unique_ptr<SessionService> School::newSession() {
    return std::make_unique<SchoolSession>(SqliteStorage::open(dbPath_));
}

} // namespace cadernal
