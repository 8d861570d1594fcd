#include "schoolserver/core/delta_applier.h"
#include "schoolserver/core/sqlite_storage.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <mutex>

namespace cadernal::testing {
namespace {

using Kind = DeltaRow::Kind;

const ParamList kTermOne = P({{"pIDEMPRESA", Value(1)},
                              {"pIDEXERCICIO", Value(1)},
                              {"pIDTURMA", Value(10)},
                              {"pIDMATERIA", Value(1)},
                              {"pBIMESTRE", Value("1")},
                              {"pDATAAULA", Value()}});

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

const Row* RowWithId(const ResultSet& r, int id) {
    for (const Row& row : r.rows)
        if (row[Column(r, "ID")] == Value(id))
            return &row;
    return nullptr;
}

TEST(Delta, InsertsModifiesAndDeletesRowsLocatedByKey) {
    TestSchool db;
    auto s = db.session();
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
    EXPECT_EQ((*RowWithId(r, 2))[Column(r, "CHAMADA")], Value("02"));
    EXPECT_EQ(RowWithId(r, 3), nullptr);
    EXPECT_EQ(r.rows.size(), 11u);
}

TEST(Delta, KeyAndReadOnlyFieldsAreNeverRewritten) {
    TestSchool db;
    auto s = db.session();
    const Delta password{
        {{Kind::Modify, {{"ID", Value(55)}, {"SENHA", Value("nova12")}}, {{"ID", Value(1)}}}}};
    EXPECT_TRUE(s->applyUpdates("Dsp_Senha", password, 0).empty());
    EXPECT_EQ(s->open("Dsp_SenhaProfConsulta", P({{"pIDPROFESSOR", Value(101)}, {"pSENHA", Value("nova12")}}))
                  .rows.size(),
              1u);
    EXPECT_EQ(s->open("Dsp_Senha", P({{"pIDPROFESSOR", Value(101)}})).rows.at(0).at(0), Value(1));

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
    auto storage = SqliteStorage::open(db.path());
    const auto field = [](const char* name, ValueType type, bool key, bool notWritten) {
        CatalogueField f;
        f.def.name = name;
        f.def.type = type;
        f.def.key = key;
        f.def.notWritten = notWritten;
        return f;
    };
    const RemoteDataset people{"Cds_Teste",
                               "Dsp_Teste",
                               {},
                               {field("ID", ValueType::Integer, true, false),
                                field("NOME", ValueType::Text, false, false),
                                field("EMAIL", ValueType::Text, false, true)},
                               true};
    ProviderDecl decl;
    decl.dataset = &people;
    decl.table = "pessoa";
    const Delta delta{{
        {Kind::Insert, {{"ID", Value(300)}, {"NOME", Value("NOVA")}, {"EMAIL", Value("nao@grava")}}, {}},
        {Kind::Modify, {{"EMAIL", Value("nao@grava")}}, {{"ID", Value(101)}}},
        {Kind::Modify, {{"EMAIL", Value("nao@grava")}}, {{"ID", Value(999)}}},
    }};
    const auto errors = DeltaApplier(*storage, decl).apply(delta, -1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].row, 2u);
    const QueryResult r = storage->query("SELECT ID, EMAIL FROM pessoa WHERE ID IN (101, 300) ORDER BY ID");
    ASSERT_EQ(r.rows.size(), 2u);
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
    noDate.erase(noDate.begin() + 8);
    NamedValues longCall = NewPresence(103);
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
    for (const auto& c : cases) {
        const auto errors = s->applyUpdates(c.provider, Delta{{c.row}}, 0);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].row, 0u);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
            << c.name << ": " << errors[0].message;
    }
    EXPECT_EQ(s->open("Dsp_Presenca", kTermOne).rows.size(), 11u);
}

// Teacher 101 teaches class 10 subject 1; teacher 102 class 10 subject 2.
TEST(Delta, ARowNamingAFieldTwiceIsRefusedWithoutWritingAnything) {
    TestSchool db;
    auto s = db.session(101);
    NamedValues intoOthersSubject = NewPresence(900);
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
        SqliteStorage::open(db.path())->query("SELECT (SELECT COUNT(*) FROM presenca WHERE ID_MATERIA = 2), "
                                              "(SELECT ID_MATERIA FROM presenca WHERE ID = "
                                              "1), (SELECT ID_PROFESSOR FROM mensagem WHERE ID = 2), (SELECT "
                                              "COUNT(*) FROM presenca WHERE ID IN (1, 2))");
    EXPECT_EQ(stored.rows.at(0), (Row{Value(0), Value(1), Value(101), Value(2)}));
}

TEST(Delta, ADatabaseRefusalReachesTheClientInPortugueseAndItsDetailTheLog) {
    std::mutex mutex;
    std::vector<std::string> log;
    SchoolOptions options = TestSchool::FastHashing();
    options.log = [&](const std::string& line) {
        const std::lock_guard lock(mutex);
        log.push_back(line);
    };
    TestSchool db(true, options);
    const auto errors =
        db.session()->applyUpdates("Dsp_Presenca", Delta{{{Kind::Insert, NewPresence(1), {}}}}, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message.rfind("Já existe um registro com esses dados", 0), 0u) << errors[0].message;
    for (const char* internal : {"UNIQUE", "constraint", "presenca"})
        EXPECT_EQ(errors[0].message.find(internal), std::string::npos) << errors[0].message;
    const std::lock_guard lock(mutex);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("UNIQUE constraint failed: presenca.ID") != std::string::npos;
    })) << "the detail is the administrator's";
}

TEST(Delta, StopsAfterMoreThanMaxErrorsAndKeepsTheRowsApplied) {
    const DeltaRow missing{Kind::Delete, {}, {{"ID", Value(999)}}};
    const Delta delta{
        {{Kind::Insert, NewPresence(200), {}}, missing, missing, {Kind::Insert, NewPresence(201), {}}}};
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

TEST(Delta, ReadOnlyProvidersRefuseUpdates) {
    TestSchool db;
    auto s = db.session();
    try {
        s->applyUpdates("Dsp_FaltasBimestre", Delta{{{Kind::Delete, {}, {{"ID_ALUNO", Value(1)}}}}}, 0);
        FAIL();
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "ENotSupported");
    }
}

} // namespace
} // namespace cadernal::testing
