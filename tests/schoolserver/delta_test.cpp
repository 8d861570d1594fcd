/*
 * Applies deltas of inserted, modified and deleted rows to a test school and reads back what was
 * stored. Most tests go through a session's applyUpdates, which returns the row errors, or apply,
 * which also returns the keys given to placeholders; one builds a DeltaApplier over a provider
 * declared on the spot. Results are checked either by opening the provider with the term's
 * parameters or by querying storage directly. The cases cover finding rows by key, fields never
 * written, refusals and their Portuguese messages, stopping after maxErrors, generator keys for
 * negative ids, and the school's lock flags for bimesters. Each test makes its own TestSchool, so
 * no write carries over between tests.
 */
#include "schoolserver/core/delta_applier.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <mutex>

namespace cadernal::testing {
namespace {

using Kind = DeltaRow::Kind;

// Opening Dsp_Presenca with these gives the 11 fixture presences of class 10, subject 1, 1st
// bimester; every row count below starts from that 11.
const ParamList kTermOne = P({{"pIDEMPRESA", Value(1)},
                              {"pIDEXERCICIO", Value(1)},
                              {"pIDTURMA", Value(10)},
                              {"pIDMATERIA", Value(1)},
                              {"pBIMESTRE", Value("1")},
                              {"pDATAAULA", Value()}});

// Field order matters: RowErrorsInPortuguese removes DATAAULA as the ninth entry and changes
// CHAMADA as the seventh, both by position.
NamedValues NewPresence(int id) {
    return {{"ID", Value(id)},
            {"ID_EMPRESA", Value(1)},
            {"ID_EXERCICIO", Value(1)},
            {"ID_TURMA", Value(10)},
            {"ID_MATERIA", Value(1)},
            {"ID_ALUNO", Value(2)},
            {"CHAMADA", Value("02")},
            {"BIMESTRE", Value("1")},
            {"DATAAULA", Value(DateTime::fromDate(2026, 3, 9))},
            {"PRESENTE", Value(0)},
            {"FECHADO", Value(0)},
            {"LANCADO", Value(0)},
            {"GERMINADA", Value(1)},
            {"STATUS", Value(0)}};
}

// Linear search on the ID column, returning null when no row has it, so a test can check a row was
// deleted.
const Row* RowWithId(const ResultSet& r, int id) {
    for (const Row& row : r.rows)
        if (row[Column(r, "ID")] == Value(id))
            return &row;
    return nullptr;
}

TEST(Delta, InsertsModifiesAndDeletesRowsLocatedByKey) {
    TestSchool db;
    auto s = db.session();
    // Each row is its kind, the values sent and the original values; the modify finds row 2 by its
    // key in the original values, which also carry PRESENTE as it was.
    const Delta delta{{
        {Kind::Insert, NewPresence(100), {}},
        {Kind::Modify, {{"PRESENTE", Value(2)}}, {{"ID", Value(2)}, {"PRESENTE", Value(0)}}},
        {Kind::Delete, {}, {{"ID", Value(3)}}},
    }};
    EXPECT_TRUE(s->applyUpdates("Dsp_Presenca", delta, 0).empty());
    const ResultSet r = s->open("Dsp_Presenca", kTermOne);
    ASSERT_NE(RowWithId(r, 100), nullptr);
    EXPECT_EQ((*RowWithId(r, 100))[Column(r, "DATAAULA")], Value(DateTime::fromDate(2026, 3, 9)));
    EXPECT_EQ((*RowWithId(r, 2))[Column(r, "PRESENTE")], Value(2));
    // CHAMADA was not sent, so it keeps its stored "02": a modify writes only the fields it
    // carries.
    EXPECT_EQ((*RowWithId(r, 2))[Column(r, "CHAMADA")], Value("02"));
    EXPECT_EQ(RowWithId(r, 3), nullptr);
    // The 11 fixture rows plus row 100 and minus row 3 give 11 again.
    EXPECT_EQ(r.rows.size(), 11u);
}

TEST(Delta, KeyAndReadOnlyFieldsAreNeverRewritten) {
    TestSchool db;
    auto s = db.session();
    // The new values also carry ID 9, yet no error comes back and row 1 is still found under ID 1
    // with its new AULASDADAS1: the key field is dropped from what is written.
    const Delta lessons{{{Kind::Modify, {{"AULASDADAS1", Value(7)}, {"ID", Value(9)}}, {{"ID", Value(1)}}}}};
    EXPECT_TRUE(s->applyUpdates("Dsp_Aulas", lessons, 0).empty());
    const ResultSet r = s->open(
        "Dsp_Aulas", P({{"pIDEMPRESA", Value(1)}, {"pIDEXERCICIO", Value(1)}, {"pIDTURMA", Value(10)}}));
    ASSERT_NE(RowWithId(r, 1), nullptr);
    EXPECT_EQ((*RowWithId(r, 1))[Column(r, "AULASDADAS1")], Value(7));
}

// The written datasets of the catalogue declare no not-written field, so the rule is pinned on
// a provider declared here over the people table, whose EMAIL comes "from another table".
TEST(Delta, ANotWrittenFieldSentByMistakeIsIgnored) {
    TestSchool db;
    auto storage = db.storage();
    const auto field = [](const char* name, ValueType type, bool key, bool notWritten) {
        CatalogueField f;
        f.def.name = name;
        f.def.type = type;
        f.def.key = key;
        f.def.notWritten = notWritten;
        return f;
    };
    // Name, provider, no parameters, the three fields and a written flag set to true.
    const RemoteDataset people{"Cds_Teste",
                               "Dsp_Teste",
                               {},
                               {field("ID", ValueType::Integer, true, false),
                                field("NOME", ValueType::Text, false, false),
                                field("EMAIL", ValueType::Text, false, true)},
                               true};
    // The declaration points the test dataset at the pessoa table directly, without the session's
    // provider registry.
    ProviderDecl decl;
    decl.dataset = &people;
    decl.table = "pessoa";
    const Delta delta{{
        {Kind::Insert, {{"ID", Value(300)}, {"NOME", Value("NOVA")}, {"EMAIL", Value("nao@grava")}}, {}},
        {Kind::Modify, {{"EMAIL", Value("nao@grava")}}, {{"ID", Value(101)}}},
        {Kind::Modify, {{"EMAIL", Value("nao@grava")}}, {{"ID", Value(999)}}},
    }};
    // No placeholders are sent, so the key map stays empty.
    PlaceholderKeys keys;
    // With maxErrors at -1 every failing row is reported and the other rows still apply.
    const auto errors = DeltaApplier(*storage, decl, keys).apply(delta, -1).errors;
    ASSERT_EQ(errors.size(), 1u);
    // Only the third row (index 2) fails, because ID 999 does not exist; the modify of 101 carries
    // only EMAIL, which is dropped, and still counts as applied.
    EXPECT_EQ(errors[0].row, 2u);
    const QueryResult r = storage->query("SELECT ID, EMAIL FROM pessoa WHERE ID IN (101, 300) ORDER BY ID");
    ASSERT_EQ(r.rows.size(), 2u);
    // Row 101 keeps its fixture email and the new row 300 has none: EMAIL was dropped from both
    // the modify and the insert.
    EXPECT_EQ(r.rows[0][1], Value("ana@escola"));
    EXPECT_TRUE(r.rows[1][1].isNull());
}

TEST(Delta, AFieldTheDatasetDoesNotHaveIsRefused) {
    TestSchool db;
    auto s = db.session();
    NamedValues row = NewPresence(101);
    row.emplace_back("CAMPO_INVENTADO", Value(1));
    const auto errors = s->applyUpdates("Dsp_Presenca", Delta{{{Kind::Insert, row, {}}}}, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("CAMPO_INVENTADO"), std::string::npos);
}

TEST(Delta, RowErrorsInPortuguese) {
    TestSchool db;
    auto s = db.session();
    NamedValues noDate = NewPresence(102);
    // Removes the ninth entry, DATAAULA, to test the required check.
    noDate.erase(noDate.begin() + 8);
    NamedValues longCall = NewPresence(103);
    // The seventh entry is CHAMADA; "123" has three characters against a limit of two.
    longCall[6].second = Value("123");
    const struct {
        const char* name;
        const char* provider;
        DeltaRow row;
        const char* message;
    } cases[] = {
        {"ModifyMissingRow",
         "Dsp_Presenca",
         {Kind::Modify, {{"PRESENTE", Value(1)}}, {{"ID", Value(999)}}},
         "Registro não encontrado"},
        {"ModifyOnlyUnchangedFieldsOfMissingRow",
         "Dsp_Presenca",
         {Kind::Modify, {}, {{"ID", Value(999)}}},
         "Registro não encontrado"},
        {"DeleteMissingRow",
         "Dsp_Conteudo",
         {Kind::Delete, {}, {{"ID", Value(999)}}},
         "Registro não encontrado"},
        {"KeyNotSent", "Dsp_Presenca", {Kind::Modify, {{"PRESENTE", Value(1)}}, {}}, "chave ID"},
        {"RequiredMissing", "Dsp_Presenca", {Kind::Insert, noDate, {}}, "DATAAULA é obrigatório"},
        {"RequiredCleared",
         "Dsp_Presenca",
         {Kind::Modify, {{"PRESENTE", Value()}}, {{"ID", Value(1)}}},
         "PRESENTE é obrigatório"},
        {"TextTooLong", "Dsp_Presenca", {Kind::Insert, longCall, {}}, "no máximo 2"},
        {"WrongType",
         "Dsp_Presenca",
         {Kind::Modify, {{"PRESENTE", Value("F")}}, {{"ID", Value(1)}}},
         "PRESENTE"},
        {"DuplicateKey", "Dsp_Presenca", {Kind::Insert, NewPresence(1), {}}, "Já existe um registro"},
    };
    // One row per delta with maxErrors 0, so each case yields exactly one error, at row index 0.
    for (const auto& c : cases) {
        const auto errors = s->applyUpdates(c.provider, Delta{{c.row}}, 0);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].row, 0u);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
            << c.name << ": " << errors[0].message;
    }
    // Still 11: none of the refused rows changed the term's presences.
    EXPECT_EQ(s->open("Dsp_Presenca", kTermOne).rows.size(), 11u);
}

// Teacher 101 teaches class 10 subject 1; teacher 102 class 10 subject 2.
TEST(Delta, ARowNamingAFieldTwiceIsRefusedWithoutWritingAnything) {
    TestSchool db;
    auto s = db.session(101);
    NamedValues intoOthersSubject = NewPresence(900);
    // NewPresence already carries ID_MATERIA 1; this adds a second entry with 2, so the row names
    // the field twice.
    intoOthersSubject.emplace_back("ID_MATERIA", Value(2));
    const struct {
        const char* name;
        const char* provider;
        DeltaRow row;
    } cases[] = {
        {"presence inserted with a second subject", "Dsp_Presenca", {Kind::Insert, intoOthersSubject, {}}},
        {"presence moved by a second subject",
         "Dsp_Presenca",
         {Kind::Modify, {{"ID_MATERIA", Value(1)}, {"ID_MATERIA", Value(2)}}, {{"ID", Value(1)}}}},
        {"message handed to a second teacher",
         "Dsp_MensagemProf",
         {Kind::Modify, {{"ID_PROFESSOR", Value(101)}, {"ID_PROFESSOR", Value(102)}}, {{"ID", Value(2)}}}},
        {"a key sent twice", "Dsp_Presenca", {Kind::Delete, {}, {{"ID", Value(1)}, {"ID", Value(2)}}}},
    };
    for (const auto& c : cases) {
        const auto errors = s->applyUpdates(c.provider, Delta{{c.row}}, 0);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].message.find("mais de uma vez"), std::string::npos)
            << c.name << ": " << errors[0].message;
    }
    const QueryResult stored =
        db.storage()->query("SELECT (SELECT COUNT(*) FROM presenca WHERE ID_MATERIA = 2), "
                            "(SELECT ID_MATERIA FROM presenca WHERE ID = "
                            "1), (SELECT ID_PROFESSOR FROM mensagem WHERE ID = 2), (SELECT "
                            "COUNT(*) FROM presenca WHERE ID IN (1, 2))");
    // No presence in subject 2, row 1 still in subject 1, message 2 still teacher 101 and rows 1
    // and 2 both present: none of the four rows wrote anything.
    EXPECT_EQ(stored.rows.at(0), (Row{Value(0), Value(1), Value(101), Value(2)}));
}

TEST(Delta, ADatabaseRefusalReachesTheClientInPortugueseAndItsDetailTheLog) {
    std::mutex mutex;
    std::vector<std::string> log;
    SchoolOptions options = TestSchool::FastHashing();
    // Lines go into the vector under the mutex, which the test takes again before reading them.
    options.log = [&](const std::string& line) {
        const std::lock_guard lock(mutex);
        log.push_back(line);
    };
    TestSchool db(true, options);
    const auto errors =
        db.session()->applyUpdates("Dsp_Presenca", Delta{{{Kind::Insert, NewPresence(1), {}}}}, 0);
    ASSERT_EQ(errors.size(), 1u);
    // rfind at position 0 returning 0 means the message starts with the given text.
    EXPECT_EQ(errors[0].message.rfind("Já existe um registro com esses dados", 0), 0u) << errors[0].message;
    // The client's message must not carry the database's own wording or the table name.
    for (const char* internal : {"UNIQUE", "constraint", "presenca"})
        EXPECT_EQ(errors[0].message.find(internal), std::string::npos) << errors[0].message;
    const std::lock_guard lock(mutex);
    // Each backend words the detail differently, so the expected log text depends on which one the
    // school runs on.
    const std::string detail =
        db.onPostgres() ? "\"presenca_pkey\"" : "UNIQUE constraint failed: presenca.ID";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        return line.find(detail) != std::string::npos;
    })) << "the detail is the administrator's";
}

TEST(Delta, StopsAfterMoreThanMaxErrorsAndKeepsTheRowsApplied) {
    const DeltaRow missing{Kind::Delete, {}, {{"ID", Value(999)}}};
    NamedValues secondLesson = NewPresence(201);
    // Changes GERMINADA so the second insert differs from row 200 in more than its ID.
    for (auto& [name, value] : secondLesson)
        if (name == "GERMINADA")
            value = Value(2);
    const Delta delta{
        {{Kind::Insert, NewPresence(200), {}}, missing, missing, {Kind::Insert, secondLesson, {}}}};
    const struct {
        int maxErrors;
        size_t errors;
        size_t rows;
    } cases[] = {{0, 1, 12}, {1, 2, 12}, {-1, 2, 13}};
    for (const auto& c : cases) {
        TestSchool db;
        auto s = db.session();
        EXPECT_EQ(s->applyUpdates("Dsp_Presenca", delta, c.maxErrors).size(), c.errors) << c.maxErrors;
        EXPECT_EQ(s->open("Dsp_Presenca", kTermOne).rows.size(), c.rows) << c.maxErrors;
    }
}

// New rows of one lesson of 2026-03-09 under placeholders -1, -2, ..., the call numbers "01" on
// (on the 2nd of March the fixture holds call "02").
Delta NewLesson(int rows, DateTime day = DateTime::fromDate(2026, 3, 9)) {
    Delta delta;
    for (int i = 1; i <= rows; ++i) {
        NamedValues row = NewPresence(-i);
        for (auto& [name, value] : row) {
            if (name == "CHAMADA")
                value = Value((i < 10 ? "0" : "") + std::to_string(i));
            if (name == "DATAAULA")
                value = Value(day);
        }
        delta.rows.push_back({Kind::Insert, std::move(row), {}});
    }
    return delta;
}

// The keys and call numbers stored above the fixture's presences, by key.
std::vector<Row> NewPresences(TestSchool& db) {
    // Keys above 100 are new, since the generator's next key in the fixture is 101.
    return db.storage()->query("SELECT ID, CHAMADA FROM presenca WHERE ID > 100 ORDER BY ID").rows;
}

// New rows sent together are stored as one by one: each with its own values under the next key
// of the generator, in the order sent, however many (they travel in statements of 64, 32, ...
// rows), and the generator goes on after the last.
TEST(Delta, NewRowsSentTogetherTakeTheNextKeysInTheirOrder) {
    for (int rows : {2, 45, 99}) {
        SCOPED_TRACE(rows);
        TestSchool db;
        auto s = db.session();
        const AppliedDelta applied = s->apply("Dsp_Presenca", NewLesson(rows), 0);
        EXPECT_TRUE(applied.errors.empty());
        std::vector<AssignedKey> keys;
        std::vector<Row> stored;
        for (int i = 1; i <= rows; ++i) {
            keys.push_back({-i, 100 + i});
            stored.push_back({Value(100 + i), Value((i < 10 ? "0" : "") + std::to_string(i))});
        }
        EXPECT_EQ(applied.keys, keys);
        EXPECT_EQ(NewPresences(db), stored);
        // The generator goes on after the last key given out: with 45 rows the keys run 101 to 145
        // and the next call gives 146.
        EXPECT_EQ(s->call("GeradordeID", {Value("CE_PRESENCA")}), std::vector<Value>{Value(101 + rows)});
    }
}

// A row among new rows sent together that fails is told alone, by its place, as when rows are
// stored one by one: the others are stored (the delta tolerates failures), and its key goes back
// to the generator for the row after it.
TEST(Delta, AFailingRowAmongNewRowsIsToldAloneAndItsKeyGoesBack) {
    TestSchool db;
    auto s = db.session();
    Delta delta = NewLesson(45);
    // Call "02" of the 2nd of March, a lesson the fixture already holds.
    for (auto& [name, value] : delta.rows[29].values) {
        if (name == "CHAMADA")
            value = Value("02");
        if (name == "DATAAULA")
            value = Value(DateTime::fromDate(2026, 3, 2));
    }
    const AppliedDelta applied = s->apply("Dsp_Presenca", delta, -1);
    ASSERT_EQ(applied.errors.size(), 1u);
    EXPECT_EQ(applied.errors[0].row, 29u);
    EXPECT_EQ(applied.errors[0].message.rfind("Já existe um registro", 0), 0u) << applied.errors[0].message;
    ASSERT_EQ(applied.keys.size(), 44u);
    // -29 takes 129 and -30 gets no key, so -31 takes 130 and -45 ends at 144; that makes 44 keys,
    // and the generator continues at 145.
    EXPECT_EQ(applied.keys[28], (AssignedKey{-29, 129}));
    EXPECT_EQ(applied.keys[29], (AssignedKey{-31, 130}));
    EXPECT_EQ(applied.keys[43], (AssignedKey{-45, 144}));
    EXPECT_EQ(NewPresences(db).size(), 44u);
    EXPECT_EQ(s->call("GeradordeID", {Value("CE_PRESENCA")}), std::vector<Value>{Value(145)});
}

TEST(Delta, ReadOnlyProvidersRefuseUpdates) {
    TestSchool db;
    auto s = db.session();
    // A read-only provider throws ServerError instead of returning row errors; FAIL() catches a
    // call that returns normally.
    try {
        s->applyUpdates("Dsp_FaltasBimestre", Delta{{{Kind::Delete, {}, {{"ID_ALUNO", Value(1)}}}}}, 0);
        FAIL();
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "ENotSupported");
    }
}

// What a row of a locked bimester's test tried and whether it was refused.
struct LockCase {
    const char* name;
    const char* provider;
    DeltaRow row;
    const char* refusal; // empty: the row is applied
};

// Applies the case's row alone with maxErrors 0 and checks it against the expected refusal text.
void ExpectApplied(SessionService& s, const LockCase& c) {
    const auto errors = s.applyUpdates(c.provider, Delta{{c.row}}, 0);
    // An empty refusal string means the row should apply with no error.
    if (*c.refusal == 0) {
        EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.at(0).message;
        return;
    }
    ASSERT_EQ(errors.size(), 1u) << c.name;
    // A refusal must start with "Acesso negado" and also contain the case's own detail.
    EXPECT_EQ(errors[0].message.rfind("Acesso negado", 0), 0u) << c.name << ": " << errors[0].message;
    EXPECT_NE(errors[0].message.find(c.refusal), std::string::npos) << c.name << ": " << errors[0].message;
}

// The fixture's delivery record 1 (class 10, subject 1) says the school locked the 1st bimester.
// The lock flags are the office's: a teacher's row that carries them has everything else stored
// and leaves them as they were; a delivery record that holds a lock is neither deleted nor moved
// to another class or subject (teacher 101 also teaches class 11, subject 2).
TEST(Delta, TheSchoolsLockFlagsAreNeverWrittenByATeacher) {
    TestSchool db;
    auto s = db.session(101);
    // Record 50 is for class 11, subject 2, with every delivered flag at 0 and every lock flag at
    // 1.
    NamedValues claimingLocks = {{"ID", Value(50)},          {"ID_EMPRESA", Value(1)},
                                 {"ID_EXERCICIO", Value(1)}, {"ID_TURMA", Value(11)},
                                 {"ID_MATERIA", Value(2)},   {"STATUS", Value(0)}};
    for (const char* flag : {"BIMESTRE1", "BIMESTRE2", "BIMESTRE3", "BIMESTRE4"})
        claimingLocks.emplace_back(flag, Value(0));
    for (const char* flag : {"TRAVADO1", "TRAVADO2", "TRAVADO3", "TRAVADO4"})
        claimingLocks.emplace_back(flag, Value(1));
    const LockCase cases[] = {
        {"lock lifted along with a delivered flag",
         "Dsp_Entregue",
         {Kind::Modify, {{"TRAVADO1", Value(0)}, {"BIMESTRE2", Value(1)}}, {{"ID", Value(1)}}},
         ""},
        {"locked record moved to another class-subject",
         "Dsp_Entregue",
         {Kind::Modify, {{"ID_TURMA", Value(11)}, {"ID_MATERIA", Value(2)}}, {{"ID", Value(1)}}},
         "a entrega da turma 10, matéria 1, tem bimestre travado pela escola"},
        {"locked record deleted",
         "Dsp_Entregue",
         {Kind::Delete, {}, {{"ID", Value(1)}}},
         "a entrega da turma 10, matéria 1, tem bimestre travado pela escola"},
        {"a new record claiming locks", "Dsp_Entregue", {Kind::Insert, claimingLocks, {}}, ""},
    };
    for (const LockCase& c : cases)
        ExpectApplied(*s, c);
    const QueryResult stored = db.storage()->query(
        "SELECT ID, ID_TURMA, TRAVADO1, BIMESTRE2, TRAVADO2 FROM entregue WHERE ID IN (1, 50) ORDER BY ID");
    ASSERT_EQ(stored.rows.size(), 2u);
    // Record 1 keeps TRAVADO1 at 1 though the row sent 0, and stores the BIMESTRE2 of 1 sent with
    // it; the refused move leaves it in class 10.
    EXPECT_EQ(stored.rows[0], (Row{Value(1), Value(10), Value(1), Value(1), Value(0)}));
    // Record 50 is stored with its delivered flags, but TRAVADO1 and TRAVADO2 are null: the lock
    // flags it carried were dropped.
    EXPECT_EQ(stored.rows[1], (Row{Value(50), Value(11), Value(), Value(0), Value()}));
}

// A grade of student 2, call "02", class 10, subject 1, worth 6.5 points, in the given bimester.
NamedValues NewGrade(int id, const char* bimestre) {
    return {{"ID", Value(id)},        {"ID_EMPRESA", Value(1)},      {"ID_EXERCICIO", Value(1)},
            {"ID_TURMA", Value(10)},  {"ID_MATERIA", Value(1)},      {"ID_ALUNO", Value(2)},
            {"CHAMADA", Value("02")}, {"BIMESTRE", Value(bimestre)}, {"ID_SERIE", Value(5)},
            {"ID_CURSO", Value(1)},   {"PONTOS", Value(6.5)},        {"STATUS", Value(0)}};
}

// Grades and marks of the locked 1st bimester of class 10, subject 1 are refused whatever the row
// says (grades 1 to 3 and marks 1 to 3 are of that bimester, grade 4 of the 2nd).
TEST(Delta, GradesAndMarksOfALockedBimesterAreRefused) {
    TestSchool db;
    auto s = db.session(101);
    const char* const locked = "o 1º bimestre da turma 10, matéria 1, está travado pela escola";
    const LockCase cases[] = {
        {"grade changed", "Dsp_Notas", {Kind::Modify, {{"PONTOS", Value(10.0)}}, {{"ID", Value(1)}}}, locked},
        {"grade deleted", "Dsp_Notas", {Kind::Delete, {}, {{"ID", Value(2)}}}, locked},
        {"grade inserted", "Dsp_Notas", {Kind::Insert, NewGrade(60, "1"), {}}, locked},
        {"grade moved into the bimester",
         "Dsp_Notas",
         {Kind::Modify, {{"BIMESTRE", Value("1")}}, {{"ID", Value(4)}}},
         locked},
        {"mark changed",
         "Dsp_NotasAvaliacao",
         {Kind::Modify, {{"PONTOS1", Value(10.0)}}, {{"ID", Value(1)}}},
         locked},
        {"mark deleted", "Dsp_NotasAvaliacao", {Kind::Delete, {}, {{"ID", Value(3)}}}, locked},
        {"grade of the open bimester changed",
         "Dsp_Notas",
         {Kind::Modify, {{"PONTOS", Value(9.5)}}, {{"ID", Value(4)}}},
         ""},
        {"grade inserted into the open bimester", "Dsp_Notas", {Kind::Insert, NewGrade(61, "2"), {}}, ""},
    };
    for (const LockCase& c : cases)
        ExpectApplied(*s, c);
    auto storage = db.storage();
    const QueryResult grades =
        storage->query("SELECT ID, BIMESTRE, PONTOS FROM notas WHERE ID_MATERIA = 1 ORDER BY ID");
    // Grades 1 to 3 keep their points, grade 4 takes 9.5 but stays in bimester "2", grade 60 is
    // absent and grade 61 is stored.
    EXPECT_EQ(grades.rows, (std::vector<Row>{{Value(1), Value("1"), Value(7.5)},
                                             {Value(2), Value("1"), Value(6.0)},
                                             {Value(3), Value("1"), Value(9.0)},
                                             {Value(4), Value("2"), Value(9.5)},
                                             {Value(61), Value("2"), Value(6.5)}}));
    const QueryResult marks = storage->query("SELECT ID, PONTOS1 FROM notas_avaliacao ORDER BY ID");
    // Every mark keeps its stored points and mark 3 is still there.
    EXPECT_EQ(marks.rows,
              (std::vector<Row>{{Value(1), Value(7.5)}, {Value(2), Value(6.0)}, {Value(3), Value(9.0)}}));
}

} // namespace
} // namespace cadernal::testing
