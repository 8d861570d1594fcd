/*
 * Checks the unique keys that schema migration adds. A version-1 SQLite file is filled with rows
 * stored twice and migrated. For each table, the rows sharing a key shrink to one, chosen by that
 * table's rule, and the merge is logged in one line. A further copy of the kept row is then
 * rejected by the key. A table without a key is left alone, and a second migration logs nothing.
 * Further tests check that a new school has nothing to merge, that a client's duplicate is a
 * Portuguese row error, and that reopening a version-3 school merges its grade tables.
 */
#include "schoolserver/core/schema.h"
#include "schoolserver/core/schema_v1.sql.h"
#include "schoolserver/core/sqlite_storage.h"
#include "tests/support/temp_path.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace cadernal::testing {
namespace {

// A school file as a version-1 server left it: no unique keys yet.
class VersionOneFile {
public:
    // The version-1 schema plus a schema_version row of 1 makes migration start from version 1.
    VersionOneFile() : path_(NewTempFile("cadernal_keys_", ".db")), storage_(SqliteStorage::open(path_)) {
        storage_->executeScript(schema::kVersion1);
        storage_->executeScript("CREATE TABLE schema_version (version INTEGER NOT NULL);"
                                "INSERT INTO schema_version VALUES (1);");
    }
    ~VersionOneFile() {
        // Closes the database before removing the file and its WAL and shared-memory side files.
        storage_.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path_ + suffix);
    }
    Storage& storage() { return *storage_; }

private:
    std::string path_;
    std::unique_ptr<SqliteStorage> storage_;
};

// Rows stored twice by an older server, per table: which stay after the merge and what the log
// says. Every table also holds rows that differ from a duplicate in one key column only (the
// lesson number, the school year, the subject, the class, the period, the call number): they stay.
struct MergeCase {
    const char* table;
    // For these tables the key compares DATAAULA by day only: a row at 10:00 on 2 March counts as
    // a duplicate of one at midnight.
    bool dated; // keyed by a lesson date (DATAAULA)
    const char* rows;
    // IDs left after migration, ascending, as Ids returns them.
    std::vector<int64_t> kept;
    // Expected log line. For notas_avaliacao, rows 1, 2 and 3 share a key; row 2's typed zero
    // gives it two marks, so it stays. Row 6 (LANCADO) beats row 7's two marks. Three rows go,
    // from two keys.
    const char* logged;
};

// In presenca, rows 1, 2 and 5 share a key (same day, 10:00 ignored) and 5, the highest ID, stays.
// Rows 3 and 4 differ in the lesson number and the year, and stay. In presenca_data, row 1 keeps
// its place over 2 because FEITO is 1. In notas, row 2 has PONTREC filled, while row 3's empty
// text counts as no value.
const MergeCase kMerges[] = {
    {"presenca",
     true,
     "INSERT INTO presenca (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, ID_ALUNO, CHAMADA, BIMESTRE, "
     "DATAAULA, PRESENTE, FECHADO, LANCADO, GERMINADA, STATUS) VALUES "
     "(1, 1, 1, 10, 1, 1, '01', '1', '2026-03-02T00:00:00.000', 1, 0, 0, 1, 0),"
     "(2, 1, 1, 10, 1, 1, '01', '1', '2026-03-02T10:00:00.000', 0, 0, 0, 1, 0)," // same day, a time of day
     "(3, 1, 1, 10, 1, 1, '01', '1', '2026-03-02T00:00:00.000', 1, 0, 0, 2, 0),"
     "(4, 1, 2, 10, 1, 1, '01', '1', '2026-03-02T00:00:00.000', 1, 0, 0, 1, 0),"
     "(5, 1, 1, 10, 1, 1, '01', '1', '2026-03-02T00:00:00.000', 2, 0, 0, 1, 0)",
     {3, 4, 5},
     "esquema 2: presenca: 2 registro(s) repetido(s) removido(s) em 1 chave(s); ficou o de maior ID."},
    {"presenca_data",
     true,
     "INSERT INTO presenca_data (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, BIMESTRE, DATAAULA, "
     "GEMINADA, FEITO, BLOQUEADA, REPOSICAO) VALUES "
     "(1, 1, 1, 10, 1, '1', '2026-03-02T00:00:00.000', 1, 1, 0, 0),"
     "(2, 1, 1, 10, 1, '1', '2026-03-02T07:30:00.000', 1, 0, 0, 0),"
     "(3, 1, 1, 10, 1, '1', '2026-03-02T00:00:00.000', 2, 0, 0, 0)",
     {1, 3},
     "esquema 2: presenca_data: 1 registro(s) repetido(s) removido(s) em 1 chave(s); ficou o de FEITO 1, "
     "depois o de maior ID."},
    {"conteudo",
     true,
     "INSERT INTO conteudo (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, BIMESTRE, DATAAULA, "
     "CONTEUDO, "
     "FECHADO, GERMINADA, STATUS) VALUES "
     "(1, 1, 1, 10, 1, '1', '2026-03-02T00:00:00.000', 'Antes', 0, 1, 0),"
     "(2, 1, 1, 10, 1, '1', '2026-03-02T00:00:00.000', 'Depois', 0, 1, 0),"
     "(3, 1, 1, 10, 2, '1', '2026-03-02T00:00:00.000', 'Outra', 0, 1, 0),"
     "(4, 1, 1, 10, 2, '1', '2026-03-02T00:00:00.000', 'Outra', 0, 1, 0)",
     {2, 4},
     "esquema 2: conteudo: 2 registro(s) repetido(s) removido(s) em 2 chave(s); ficou o de maior ID."},
    {"aulas",
     false,
     "INSERT INTO aulas (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, AULASDADAS1) VALUES "
     "(1, 1, 1, 10, 1, 3), (2, 1, 1, 10, 1, 4), (3, 1, 1, 11, 1, 3)",
     {2, 3},
     "esquema 2: aulas: 1 registro(s) repetido(s) removido(s) em 1 chave(s); ficou o de maior ID."},
    {"entregue",
     false,
     "INSERT INTO entregue (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, BIMESTRE1, BIMESTRE2, "
     "BIMESTRE3, "
     "BIMESTRE4, TRAVADO1, STATUS) VALUES "
     "(1, 1, 1, 10, 1, 1, 0, 0, 0, 1, 0), (2, 1, 1, 10, 1, 0, 0, 0, 0, NULL, 0), (3, 1, 1, 10, 2, 0, 0, 0, "
     "0, 0, 0)",
     {1, 3},
     "esquema 2: entregue: 1 registro(s) repetido(s) removido(s) em 1 chave(s); ficou o de mais bimestres "
     "travados, depois o de maior ID."},
    {"avaliacao_distribuida",
     false,
     "INSERT INTO avaliacao_distribuida (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, BIMESTRE, "
     "FECHADO, "
     "LANCADO, STATUS) VALUES "
     "(1, 1, 1, 10, 1, '1', 1, 1, 0), (2, 1, 1, 10, 1, '1', 1, 0, 0), (3, 1, 1, 10, 1, '1', 0, 0, 0),"
     "(4, 1, 1, 10, 1, '2', 0, 0, 0)",
     {1, 4},
     "esquema 2: avaliacao_distribuida: 2 registro(s) repetido(s) removido(s) em 1 chave(s); ficou o "
     "LANCADO, "
     "depois o FECHADO, depois o de maior ID."},
    {"notas_avaliacao",
     false,
     "INSERT INTO notas_avaliacao (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, ID_ALUNO, CHAMADA, "
     "BIMESTRE, TIPONOTA, PONTOS1, PONTOS2, FECHADO, LANCADO, STATUS) VALUES "
     "(1, 1, 1, 10, 1, 1, '01', '1', 'P', 7, NULL, 0, 0, 0),"
     "(2, 1, 1, 10, 1, 1, '01', '1', 'P', 7, 0, 0, 0, 0)," // a typed zero is a mark
     "(3, 1, 1, 10, 1, 1, '01', '1', 'P', NULL, NULL, 0, 0, 0),"
     "(4, 1, 1, 10, 1, 1, '31', '1', 'P', 7, NULL, 0, 0, 0)," // enrolled again under a new call number
     "(5, 1, 1, 10, 1, 1, '01', '2', 'P', 7, NULL, 0, 0, 0),"
     "(6, 1, 1, 10, 1, 2, '02', '1', 'P', NULL, NULL, 1, 1, 0),"
     "(7, 1, 1, 10, 1, 2, '02', '1', 'P', 5, 6, 0, 0, 0)",
     {2, 4, 5, 6},
     "esquema 4: notas_avaliacao: 3 registro(s) repetido(s) removido(s) em 2 chave(s); ficou o LANCADO, "
     "depois "
     "o FECHADO, depois o de mais notas, depois o de maior ID."},
    {"notas",
     false,
     "INSERT INTO notas (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, ID_ALUNO, CHAMADA, BIMESTRE, "
     "ID_SERIE, ID_CURSO, PONTOS, PONTOC, FALTAS, PONTREC, TIPONOTA, STATUS) VALUES "
     "(1, 1, 1, 10, 1, 1, '01', '1', 5, 1, 7.5, NULL, 1, NULL, 'P', 0),"
     "(2, 1, 1, 10, 1, 1, '01', '1', 5, 1, 7.5, NULL, 1, 8, 'P', 0),"
     "(3, 1, 1, 10, 1, 1, '01', '1', 5, 1, 7.5, '', 1, NULL, 'P', 0)," // an empty text is no value
     "(4, 1, 1, 10, 1, 1, '01', 'R', 5, 1, 7.5, NULL, 1, NULL, 'P', 0),"
     "(5, 1, 1, 10, 2, 1, '01', '1', 5, 1, 7.5, NULL, 1, NULL, 'P', 0),"
     "(6, 1, 1, 10, 1, 2, '02', '1', 5, 1, 6, NULL, 0, NULL, 'P', 0),"
     "(7, 1, 1, 10, 1, 2, '02', '1', 5, 1, 6, NULL, 0, NULL, 'P', 0)",
     {2, 4, 5, 7},
     "esquema 4: notas: 3 registro(s) repetido(s) removido(s) em 2 chave(s); ficou o de mais valores "
     "preenchidos, depois o de maior ID."},
    {"nota_faltas",
     false,
     "INSERT INTO nota_faltas (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_ALUNO, CHAMADA, BIMESTRE, FALTAS, "
     "STATUS) VALUES "
     "(1, 1, 1, 10, 1, '01', '1', 2, 0), (2, 1, 1, 10, 1, '01', '1', NULL, 0), (3, 1, 1, 11, 1, '01', '1', "
     "2, 0),"
     "(4, 1, 1, 10, 1, '01', '2', 0, 0)",
     {1, 3, 4},
     "esquema 4: nota_faltas: 1 registro(s) repetido(s) removido(s) em 1 chave(s); ficou o com FALTAS, "
     "depois "
     "o de maior ID."},
};

// Reads a table's IDs in ascending order to compare with `kept`.
std::vector<int64_t> Ids(Storage& storage, const std::string& table) {
    std::vector<int64_t> ids;
    for (const Row& row : storage.query("SELECT ID FROM " + table + " ORDER BY ID").rows)
        ids.push_back(row.front().asInteger());
    return ids;
}

TEST(SchemaKeys, MigrationMergesDuplicatesReportsThemAndHoldsTheKeys) {
    // Skipped when a PostgreSQL school is configured.
    if (!TestPostgres().empty())
        GTEST_SKIP()
            << "version-1 files exist only on SQLite: a PostgreSQL school starts at the latest schema";
    VersionOneFile file;
    Storage& storage = file.storage();
    for (const MergeCase& c : kMerges)
        storage.execute(c.rows);
    // A table without a key keeps even rows alike and is not reported.
    storage.execute(
        "INSERT INTO aluno_materia (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_ALUNO, ID_MATERIA, "
        "GERARBOLETA, STATUS) VALUES (1, 1, 1, 10, 1, 1, 0, 0), (2, 1, 1, 10, 1, 1, 0, 0)");

    std::vector<std::string> log;
    MigrateSchema(storage, [&](const std::string& line) { log.push_back(line); });

    EXPECT_EQ(SchemaVersion(storage), SchemaLatestVersion());
    std::vector<std::string> expectedLog;
    for (const MergeCase& c : kMerges) {
        SCOPED_TRACE(c.table);
        // SCOPED_TRACE names the table on a failure.
        EXPECT_EQ(Ids(storage, c.table), c.kept);
        expectedLog.push_back(c.logged);
        // The kept row stored once more, under a new id and a time of day, meets its key.
        storage.executeScript(std::string("CREATE TEMP TABLE copia AS SELECT * FROM ") + c.table +
                              " WHERE ID = " + std::to_string(c.kept.back()) + "; UPDATE copia SET ID = 99;");
        if (c.dated)
            storage.execute("UPDATE copia SET DATAAULA = substr(DATAAULA, 1, 11) || '23:59:59.000'");
        try {
            storage.execute(std::string("INSERT INTO ") + c.table + " SELECT * FROM copia");
            ADD_FAILURE() << "stored twice";
        } catch (const StorageError& e) {
            // The rejection must come from SQLite's unique constraint.
            EXPECT_EQ(e.nativeCode(), SQLITE_CONSTRAINT_UNIQUE);
        }
        // Dropped so the next table can create its own copy.
        storage.execute("DROP TABLE copia");
    }
    // One line per table, in the order of kMerges, and none for aluno_materia.
    EXPECT_EQ(log, expectedLog);
    EXPECT_EQ(Ids(storage, "aluno_materia"), (std::vector<int64_t>{1, 2}));

    log.clear();
    // The second run sees the latest version and merges nothing.
    MigrateSchema(storage, [&](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(log.empty()) << "a migrated file is migrated once";
}

TEST(SchemaKeys, ANewSchoolHasNothingToMerge) {
    std::vector<std::string> log;
    SchoolOptions options = TestSchool::FastHashing();
    options.log = [&](const std::string& line) { log.push_back(line); };
    TestSchool db(false, options);
    // A new school starts at the latest schema, so nothing is merged or logged.
    EXPECT_EQ(SchemaVersion(*db.storage()), SchemaLatestVersion());
    EXPECT_TRUE(log.empty());
}

// A second row of a stored key, sent by a client, is that row's error in the school's own words;
// the database's text (table, index, columns) stays in the server's log.
TEST(SchemaKeys, ASecondRowOfAKeyIsARowErrorInPortuguese) {
    TestSchool db;
    // The fixture's 1st bimester is locked, which would refuse its grades before their key does.
    db.execute("UPDATE entregue SET TRAVADO1 = 0");
    auto session = db.session();
    // Each list extends the previous one, building the keys the providers take: class, class with
    // subject, term, term with a null lesson date (the whole term), and a class term.
    const ParamList cls = P({{"pIDEMPRESA", Value(1)}, {"pIDEXERCICIO", Value(1)}, {"pIDTURMA", Value(10)}});
    ParamList clsSubject = cls;
    clsSubject.push_back(Param{"pIDMATERIA", ValueType::Integer, Value(1)});
    ParamList term = clsSubject;
    term.push_back(Param{"pBIMESTRE", ValueType::Text, Value("1")});
    ParamList lessons = term;
    lessons.push_back(Param{"pDATAAULA", ValueType::Date, Value()});
    ParamList distribution = cls;
    distribution.push_back(Param{"pBIMESTRE", ValueType::Text, Value("1")});
    const struct {
        const char* provider;
        ParamList params;
    } cases[] = {
        {"Dsp_Presenca", lessons},    {"Dsp_PresencaData", term},
        {"Dsp_Conteudo", lessons},    {"Dsp_Aulas", cls},
        {"Dsp_Entregue", clsSubject}, {"Dsp_AvaliacaoDistribuidaTurma", distribution},
        {"Dsp_NotasAvaliacao", term}, {"Dsp_Notas", clsSubject},
        {"Dsp_NotaFaltas", cls},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        const ResultSet stored = session->open(c.provider, c.params);
        ASSERT_FALSE(stored.rows.empty());
        // The first stored row again, under a new id; a lesson date later the same day.
        NamedValues again;
        for (size_t i = 0; i < stored.fields.size(); ++i) {
            const std::string& name = stored.fields[i].name;
            Value value = stored.rows[0][i];
            // Replaces the ID with 900 and moves DATAAULA to 15:00 (15 × 3600 × 1000 ms) on the
            // same day, so the key still applies.
            if (name == "ID")
                value = Value(900);
            else if (name == "DATAAULA")
                value = Value(DateTime(value.asDateTime().days(), 15 * 3600 * 1000));
            again.emplace_back(name, value);
        }
        const std::vector<ApplyError> errors =
            session->applyUpdates(c.provider, Delta{{{DeltaRow::Kind::Insert, again, {}}}}, 0);
        ASSERT_EQ(errors.size(), 1u);
        // rfind at position 0 tests that the message starts with the Portuguese text.
        EXPECT_EQ(errors[0].message.rfind("Já existe um registro com esses dados", 0), 0u)
            << errors[0].message;
        // The database's own wording must not reach the client.
        EXPECT_EQ(errors[0].message.find("UNIQUE"), std::string::npos) << errors[0].message;
        // The same row count shows the insert was refused, not stored.
        EXPECT_EQ(session->open(c.provider, c.params).rows.size(), stored.rows.size());
    }
}

// A school a version-3 server left, holding a grade and a class absence stored twice, is merged
// when the server opens it: one record of each stays, and the school's log says so.
TEST(SchemaKeys, AnOlderSchoolOpenedMergesItsGradeRecordsAndReportsThemInItsLog) {
    std::vector<std::string> log;
    SchoolOptions options = TestSchool::FastHashing();
    options.log = [&](const std::string& line) { log.push_back(line); };
    TestSchool db(true, options);
    // Version 4 only added these keys.
    db.execute(
        "DROP INDEX notas_avaliacao_chave; DROP INDEX notas_chave; DROP INDEX nota_faltas_chave;"
        "UPDATE schema_version SET version = 3;"
        "INSERT INTO notas SELECT 90, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, ID_ALUNO, CHAMADA, "
        "BIMESTRE, ID_SERIE, ID_CURSO, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, TIPONOTA, NULL, "
        "STATUS, NULL, NULL FROM notas WHERE ID = 4;"
        "INSERT INTO nota_faltas SELECT 91, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_ALUNO, CHAMADA, "
        "BIMESTRE, 5, STATUS FROM nota_faltas WHERE ID = 1;");
    // Clears the lines from the first opening, so only the reopening's merges are compared.
    log.clear();
    // Reopening runs the migration from version 3.
    db.reopen();

    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "esquema 4: notas: 1 registro(s) repetido(s) removido(s) em 1 chave(s); ficou o de mais "
                  "valores preenchidos, depois o de maior ID.",
                  "esquema 4: nota_faltas: 1 registro(s) repetido(s) removido(s) em 1 chave(s); ficou o "
                  "com FALTAS, depois o de maior ID."}));
    auto storage = db.storage();
    EXPECT_EQ(SchemaVersion(*storage), SchemaLatestVersion());
    // Row 4, which has values, stays over copy 90 despite 90's higher ID, since 90's values are
    // all null.
    EXPECT_EQ(Ids(*storage, "notas"), (std::vector<int64_t>{1, 2, 3, 4, 5})) << "the grade typed stays";
    // Rows 1 and 91 both have FALTAS, so the higher ID, 91, stays.
    EXPECT_EQ(Ids(*storage, "nota_faltas"), (std::vector<int64_t>{2, 91})) << "the latest absences stay";
}

} // namespace
} // namespace cadernal::testing
