/*
 * Builds the one School a server process shares: open() refuses a location no other connection
 * could reach, migrates the schema and forgets expired rows on a plain connection, then builds the
 * School and hashes passwords still in clear. From then on every write goes through writer(), a
 * new connection wrapped in GroupedStorage that joins the shared WriteGroup. Sessions, the demo
 * build, password changes and stamp clearing all use writer(). Backups copy the SQLite file
 * directly and refuse a PostgreSQL database.
 */
#include "school.h"

#include "common/date_time.h"
#include "demo_school.h"
#include "grouped_storage.h"
#include "password_store.h"
#include "resume_tokens.h"
#include "schema.h"
#include "school_session.h"
#include "sqlite_storage.h"
#include "storage_location.h"
#include "transaction.h"

namespace cadernal {

School::School(std::string location, SchoolOptions options)
    : location_(std::move(location)),
      hasher_(std::make_shared<const PasswordHasher>(options.passwordCost, options.parallelHashes,
                                                     std::move(options.beforeHashing))),
      throttle_(std::make_shared<LoginThrottle>(std::move(options.throttle))),
      forgetting_(std::make_shared<ForgetSchedule>()), log_(std::move(options.log)),
      resumeValidity_(options.resumeValidity),
      writes_(std::make_shared<WriteGroup>(
          [location = location_, sync = options.groupCommit.syncWal]() -> std::unique_ptr<Storage> {
              if (location.isPostgres())
                  return location.open();
              auto storage = SqliteStorage::open(location.text());
              // Every write of the server process passes through this connection: the pages it
              // wrote stay in its cache instead of being read again by each session's, and the
              // savepoints' undo records stay in memory.
              storage->executeScript("PRAGMA cache_size=-16384; PRAGMA temp_store=MEMORY;");
              storage->checkpointInBackground(location.text());
              storage->syncInBackground(location.text(), sync);
              return storage;
          },
          options.groupCommit)) {}
School::~School() = default;

std::unique_ptr<School> School::open(const std::string& location, SchoolOptions options) {
    // Every session opens the location again, so an empty or in-memory location would give each
    // connection a database of its own.
    if (location.empty() || location == ":memory:")
        throw StorageError(0, "Informe um arquivo para o banco de dados da escola: um banco em memória não é "
                              "compartilhado entre as conexões.");
    {
        // This connection lives only in this block and runs before the write group exists, so the
        // migration and cleanup are done before any session can write.
        auto storage = StorageLocation(location).open();
        MigrateSchema(*storage, options.log);
        Transaction tx(*storage);
        ForgetExpired(*storage);
        tx.commit();
    }
    std::unique_ptr<School> school(new School(location, std::move(options)));
    // This runs after construction because it needs writer() and hasher_.
    school->hashClearPasswords();
    return school;
}

std::unique_ptr<Storage> School::writer() {
    // Each call opens a new connection, owned by the caller.
    return std::make_unique<GroupedStorage>(location_.open(), writes_);
}

void School::initDemo() {
    DemoSchool(*writer(), DataAtual(), *hasher_).build();
}

std::unique_ptr<SessionService> School::newSession(const std::string& address, const std::string& label) {
    return std::make_unique<SchoolSession>(writer(), hasher_, throttle_, forgetting_, log_, resumeValidity_,
                                           address,
                                           label.empty() && !address.empty() ? "cliente=" + address : label);
}

void School::setPassword(int32_t person, const std::string& password) {
    password_store::Store(*writer(), *hasher_, person, password);
}

int64_t School::clearStamp(int32_t teacher) {
    auto storage = writer();
    Transaction tx(*storage);
    // Zero rows updated means no teacher has that ID_PESSOA; the throw leaves the transaction
    // uncommitted.
    if (storage->execute(
            "UPDATE professor SET LOGADO = 0, DATALOGADO = NULL, HORALOGADO = NULL, SERIALHD = NULL "
            "WHERE ID_PESSOA = :t",
            {{"t", Value(teacher)}}) == 0)
        throw ServerError("ENotFound", "Professor " + std::to_string(teacher) + " não encontrado.");
    // The revocation shares the stamp's transaction, so both commit together.
    const int64_t revoked = resume_tokens::RevokeAll(*storage, teacher);
    tx.commit();
    return revoked;
}

void School::backup(const std::string& path) {
    if (location_.isPostgres())
        throw ServerError(
            "ENotSupported",
            "A cópia de segurança de um banco PostgreSQL é feita pelo próprio PostgreSQL: use pg_dump "
            "(por exemplo, pg_dump -Fc -f copia.dump \"" +
                location_.shown() + "\").");
    // The copy uses a SQLite connection of its own, outside the write group.
    SqliteStorage::open(location_.text())->backupTo(path);
}

int School::hashClearPasswords() {
    return password_store::HashClearPasswords(*writer(), *hasher_);
}

} // namespace cadernal
