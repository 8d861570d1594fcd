#include "school.h"

#include "common/date_time.h"
#include "demo_school.h"
#include "password_store.h"
#include "resume_tokens.h"
#include "schema.h"
#include "school_session.h"
#include "sqlite_storage.h"
#include "transaction.h"

namespace cadernal {

School::School(std::string dbPath, SchoolOptions options)
    : dbPath_(std::move(dbPath)),
      hasher_(std::make_shared<const PasswordHasher>(options.passwordCost, options.parallelHashes,
                                                     std::move(options.beforeHashing))),
      throttle_(std::make_shared<LoginThrottle>(std::move(options.throttle))),
      forgetting_(std::make_shared<ForgetSchedule>()), log_(std::move(options.log)),
      resumeValidity_(options.resumeValidity) {}
School::~School() = default;

std::unique_ptr<School> School::open(const std::string& dbPath, SchoolOptions options) {
    if (dbPath.empty() || dbPath == ":memory:")
        throw StorageError(0, "Informe um arquivo para o banco de dados da escola: um banco em memória não é "
                              "compartilhado entre as conexões.");
    {
        auto storage = SqliteStorage::open(dbPath);
        MigrateSchema(*storage, options.log);
        Transaction tx(*storage);
        ForgetExpired(*storage);
        tx.commit();
    }
    std::unique_ptr<School> school(new School(dbPath, std::move(options)));
    school->hashClearPasswords();
    return school;
}

void School::initDemo() {
    auto storage = SqliteStorage::open(dbPath_);
    DemoSchool(*storage, DataAtual(), *hasher_).build();
}

std::unique_ptr<SessionService> School::newSession(const std::string& address, const std::string& label) {
    return std::make_unique<SchoolSession>(SqliteStorage::open(dbPath_), hasher_, throttle_, forgetting_,
                                           log_, resumeValidity_, address,
                                           label.empty() && !address.empty() ? "cliente=" + address : label);
}

void School::setPassword(int32_t person, const std::string& password) {
    password_store::Store(*SqliteStorage::open(dbPath_), *hasher_, person, password);
}

int64_t School::clearStamp(int32_t teacher) {
    auto storage = SqliteStorage::open(dbPath_);
    Transaction tx(*storage);
    if (storage->execute(
            "UPDATE professor SET LOGADO = 0, DATALOGADO = NULL, HORALOGADO = NULL, SERIALHD = NULL "
            "WHERE ID_PESSOA = :t",
            {{"t", Value(teacher)}}) == 0)
        throw ServerError("ENotFound", "Professor " + std::to_string(teacher) + " não encontrado.");
    const int64_t revoked = resume_tokens::RevokeAll(*storage, teacher);
    tx.commit();
    return revoked;
}

void School::backup(const std::string& path) {
    SqliteStorage::open(dbPath_)->backupTo(path);
}

int School::hashClearPasswords() {
    return password_store::HashClearPasswords(*SqliteStorage::open(dbPath_), *hasher_);
}

} // namespace cadernal
