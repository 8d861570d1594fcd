#include "schoolserver/core/schema.h"
#include "schoolserver/core/sqlite_storage.h"
#include "schoolserver/core/transaction.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace cadernal::testing {
namespace {

TEST(Schema, MigrationsRunOnceAndReopeningChangesNothing) {
    TestSchool db(false);
    auto storage = db.storage();
    EXPECT_EQ(SchemaVersion(*storage), SchemaLatestVersion());
    storage->execute("INSERT INTO materia VALUES (1, 'ARTE', 'ART')");
    db.reopen();
    MigrateSchema(*storage);
    EXPECT_EQ(SchemaVersion(*storage), SchemaLatestVersion());
    EXPECT_EQ(storage->query("SELECT COUNT(*) FROM materia").rows[0][0], Value(1));
    EXPECT_EQ(storage->query("SELECT COUNT(*) FROM schema_version").rows[0][0], Value(1));
}

TEST(Schema, ADatabaseFromANewerServerIsRefused) {
    TestSchool db(false);
    db.storage()->execute("UPDATE schema_version SET version = 99");
    EXPECT_THROW(db.reopen(), StorageError);
}

TEST(Schema, ASchoolNeedsAFileEverySessionCanOpen) {
    for (const char* path : {"", ":memory:"})
        EXPECT_THROW(School::open(path), StorageError) << path;
}

// A connection's every commit is synced to the disk before its COMMIT returns: it outlives a power
// cut too. (The write group's connection syncs its WAL beside the next group instead, and answers
// its writers after that sync: group_commit_test.)
TEST(Storage, TheJournalIsWalAndEveryCommitIsSynced) {
    if (!TestPostgres().empty())
        GTEST_SKIP() << "the SQLite file's journal";
    TestSchool db(false);
    auto storage = db.storage();
    EXPECT_EQ(storage->query("PRAGMA journal_mode").rows[0][0], Value("wal"));
    EXPECT_EQ(storage->query("PRAGMA synchronous").rows[0][0], Value(2)); // FULL
}

// How many times the WAL of the file at `path` started over: its header's checkpoint sequence.
uint32_t WalStarts(const std::string& path) {
    unsigned char header[16] = {};
    std::ifstream(path + "-wal", std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
    return uint32_t(header[12]) << 24 | uint32_t(header[13]) << 16 | uint32_t(header[14]) << 8 | header[15];
}

// Readers always at work and a writer that never pauses leave the WAL no idle moment to start
// over by itself: the checkpoints copy it into the database and then start it over, or it would
// grow without end (it did: gigabytes in a minute of saves, with the database never written).
TEST(Storage, UnderASteadyLoadTheWalIsCopiedIntoTheDatabaseAndStartsOver) {
    if (!TestPostgres().empty())
        GTEST_SKIP() << "the SQLite file's WAL";
    TestSchool db(false);
    auto writer = SqliteStorage::open(db.path());
    writer->checkpointInBackground(db.path());
    writer->execute("CREATE TABLE folha (DADOS BLOB)");
    std::atomic<bool> writing{true};
    std::thread reader([&] {
        auto storage = SqliteStorage::open(db.path());
        while (writing) {
            Transaction tx(*storage, TransactionKind::Read);
            storage->query("SELECT MAX(rowid) FROM folha");
            tx.commit();
        }
    });
    const Value page = Value::blob(std::string(4000, 'x'));
    // A page a row: the WAL passes 16 MB after about 80 of them, and the test gives up at 200 MB.
    int transactions = 0;
    for (; transactions < 1000 && WalStarts(db.path()) == 0; ++transactions) {
        Transaction tx(*writer);
        for (int row = 0; row < 50; ++row)
            writer->execute("INSERT INTO folha VALUES (:page)", {{"page", page}});
        tx.commit();
    }
    writing = false;
    reader.join();
    EXPECT_GT(WalStarts(db.path()), 0u) << transactions << " transactions";
    EXPECT_GT(std::filesystem::file_size(db.path()), 8u << 20) << "copied into the database";
}

TEST(Storage, TransactionRollsBackUnlessCommitted) {
    TestSchool db(false);
    auto storage = db.storage();
    {
        Transaction tx(*storage);
        storage->execute("INSERT INTO materia VALUES (1, 'ARTE', 'ART')");
    }
    EXPECT_EQ(storage->query("SELECT COUNT(*) FROM materia").rows[0][0], Value(0));
    {
        Transaction tx(*storage);
        storage->execute("INSERT INTO materia VALUES (2, 'ARTE', 'ART')");
        tx.commit();
    }
    EXPECT_EQ(storage->query("SELECT COUNT(*) FROM materia").rows[0][0], Value(1));
}

// Code that keeps its writes together (a row, a key taken) works inside a larger unit: its
// commit hands them to the outer transaction, its rollback undoes only its own.
TEST(Storage, ATransactionOpenedInsideAnotherNests) {
    TestSchool db(false);
    auto storage = db.storage();
    const auto subjects = [&] { return storage->query("SELECT ID FROM materia ORDER BY ID").rows.size(); };
    const auto insert = [&](int id) {
        storage->execute("INSERT INTO materia VALUES (:id, 'ARTE', 'ART')", {{"id", Value(id)}});
    };
    {
        Transaction outer(*storage);
        insert(1);
        {
            Transaction kept(*storage);
            insert(2);
            {
                Transaction undone(*storage);
                insert(3);
            }
            kept.commit();
        }
        {
            Transaction undone(*storage);
            insert(4);
        }
        EXPECT_EQ(subjects(), 2u);
    }
    EXPECT_EQ(subjects(), 0u) << "the outer rollback undoes what the nested ones committed";
    {
        Transaction outer(*storage);
        {
            Transaction kept(*storage);
            insert(5);
            kept.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(subjects(), 1u);
}

// A read transaction neither waits for a writer nor makes it wait, and may not turn into a write.
TEST(Storage, AReadTransactionSeesOneSnapshotWithoutTheWriteLock) {
    TestSchool db(false);
    auto reader = db.storage();
    auto writer = db.storage();
    Transaction writing(*writer);
    writer->execute("INSERT INTO materia VALUES (1, 'ARTE', 'ART')");
    Transaction reading(*reader, TransactionKind::Read);
    EXPECT_EQ(reader->query("SELECT COUNT(*) FROM materia").rows[0][0], Value(0));
    writing.commit();
    EXPECT_EQ(reader->query("SELECT COUNT(*) FROM materia").rows[0][0], Value(0)) << "one snapshot";
    EXPECT_THROW(Transaction(*reader, TransactionKind::Write), std::logic_error);
    Transaction nestedRead(*reader, TransactionKind::Read);
    nestedRead.commit();
    reading.commit();
    EXPECT_EQ(reader->query("SELECT COUNT(*) FROM materia").rows[0][0], Value(1));
}

// The administrator's backup while teachers write: the copy holds what was committed, never a
// transaction still running, replaces an older copy only when whole, and a failure leaves no file.
TEST(Storage, ABackupCopiesOneCommittedStateWhileOthersWrite) {
    TestSchool db(false);
    if (db.onPostgres()) {
        // PostgreSQL has its own tool for that; the administrator is told which.
        try {
            db.school().backup("copia.db");
            FAIL() << "a backup of a PostgreSQL database was made";
        } catch (const ServerError& e) {
            EXPECT_EQ(e.errorClass(), "ENotSupported");
            EXPECT_NE(std::string(e.what()).find("pg_dump"), std::string::npos) << e.what();
        }
        return;
    }
    const std::string copy = db.path() + ".copia";
    auto writer = SqliteStorage::open(db.path());
    writer->execute("INSERT INTO materia VALUES (1, 'ARTE', 'ART')");
    std::ofstream(copy) << "cópia de ontem";
    {
        Transaction writing(*writer);
        writer->execute("INSERT INTO materia VALUES (2, 'HISTÓRIA', 'HIS')");
        db.school().backup(copy);
        writing.commit();
    }
    {
        auto copied = SqliteStorage::open(copy);
        EXPECT_EQ(copied->query("SELECT ID FROM materia").rows, (std::vector<Row>{{Value(1)}}));
        EXPECT_EQ(copied->query("PRAGMA integrity_check").rows[0][0], Value("ok"));
    }
    EXPECT_FALSE(std::filesystem::exists(copy + ".parcial"));

    const std::string nowhere = db.path() + ".sem_pasta/copia.db";
    EXPECT_THROW(db.school().backup(nowhere), StorageError);
    EXPECT_FALSE(std::filesystem::exists(nowhere + ".parcial"));
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(copy + suffix);
}

TEST(Storage, ErrorsKeepTheNativeCodeAndValuesStayData) {
    TestSchool db(false);
    auto storage = db.storage();
    const std::string hostile = "x'); DROP TABLE materia; --";
    storage->execute("INSERT INTO materia VALUES (:id, :name, 'X')",
                     {{"id", Value(1)}, {"name", Value(hostile)}});
    EXPECT_EQ(storage->query("SELECT MATERIA FROM materia WHERE ID = :id", {{"id", Value(1)}}).rows[0][0],
              Value(hostile));
    try {
        storage->execute("INSERT INTO materia VALUES (1, 'DUP', 'D')");
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_EQ(e.nativeCode() & 0xff, SQLITE_CONSTRAINT);
        EXPECT_EQ(e.errorClass(), "EDatabaseError");
    }
    EXPECT_THROW(storage->query("SELECT * FROM materia WHERE ID = :id"), StorageError); // :id not given
}

// Queries sent together answer each as it would alone, in their order; one that fails raises,
// and its transaction undoes what those before it did.
TEST(Storage, QueriesSentTogetherAnswerInTheirOrder) {
    TestSchool db(false);
    auto storage = db.storage();
    storage->execute("INSERT INTO materia VALUES (1, 'ARTE', 'ART')");
    const auto subjects = [&] { return storage->query("SELECT COUNT(*) FROM materia").rows[0][0]; };
    {
        Transaction tx(*storage);
        const std::vector<QueryResult> answers = storage->queryAll(
            {{"INSERT INTO materia VALUES (:id, 'MUSICA', 'MUS') RETURNING ID", {{"id", Value(2)}}},
             {"SELECT MATERIA FROM materia ORDER BY ID", {}},
             {"SELECT ID FROM materia WHERE ID > :id", {{"id", Value(5)}}}});
        ASSERT_EQ(answers.size(), 3u);
        EXPECT_EQ(answers[0].rows, (std::vector<Row>{{Value(2)}}));
        EXPECT_EQ(answers[1].rows, (std::vector<Row>{{Value("ARTE")}, {Value("MUSICA")}}));
        EXPECT_EQ(answers[2].columns, std::vector<std::string>{"ID"});
        EXPECT_TRUE(answers[2].rows.empty());
        tx.commit();
    }
    EXPECT_EQ(subjects(), Value(2));
    {
        Transaction tx(*storage);
        EXPECT_THROW(storage->queryAll({{"INSERT INTO materia VALUES (3, 'DANCA', 'DAN') RETURNING ID", {}},
                                        {"INSERT INTO materia VALUES (1, 'DUP', 'D') RETURNING ID", {}},
                                        {"SELECT COUNT(*) FROM materia", {}}}),
                     StorageError);
    }
    EXPECT_EQ(subjects(), Value(2));
}

// Where statements are held to go with the next one, their failure is raised by that one, and
// nothing built on the level their work reached commits until that level is undone: not even when
// the savepoint the failure surfaced in is undone and the database itself would go on.
TEST(Storage, AHeldStatementsFailureSpoilsTheLevelItReachedUntilThatIsUndone) {
    if (TestPostgres().empty())
        GTEST_SKIP() << "SQLite runs held statements at once";
    TestSchool db(false);
    auto storage = db.storage();
    storage->execute("INSERT INTO materia VALUES (1, 'ARTE', 'ART')");
    const auto subjects = [&] { return storage->query("SELECT COUNT(*) FROM materia").rows[0][0]; };
    Transaction outer(*storage);
    {
        Transaction attempt(*storage);
        {
            Transaction rows(*storage);
            storage->executeHeld({{"INSERT INTO materia VALUES (2, 'MUSICA', 'MUS')", {}},
                                  {"INSERT INTO materia VALUES (1, 'DUP', 'D')", {}}});
            rows.commit();
        }
        {
            Transaction later(*storage);
            EXPECT_THROW(storage->execute("INSERT INTO materia VALUES (3, 'DANCA', 'DAN')"), StorageError);
        }
        EXPECT_THROW(subjects(), StorageError);
        EXPECT_THROW(attempt.commit(), StorageError);
    }
    EXPECT_EQ(subjects(), Value(1));
    storage->execute("INSERT INTO materia VALUES (3, 'DANCA', 'DAN')");
    outer.commit();
    EXPECT_EQ(subjects(), Value(2));
}

TEST(Storage, DatesTravelAsIsoTexts) {
    TestSchool db(false);
    auto storage = db.storage();
    const DateTime moment(DateTime::fromDate(2026, 3, 2).days(), DateTime::fromTime(7, 30, 5).msecs());
    storage->execute("CREATE TEMP TABLE t (d TEXT)");
    storage->execute("INSERT INTO t VALUES (:d)", {{"d", Value(moment)}});
    EXPECT_EQ(storage->query("SELECT d FROM t").rows[0][0], Value("2026-03-02T07:30:05.000"));
}

} // namespace
} // namespace cadernal::testing
