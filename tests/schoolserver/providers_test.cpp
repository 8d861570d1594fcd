/*
 * Opens each remote dataset over the small school with fixed parameters. Each open is checked for
 * the catalogue's fields, the expected row count, values that are null or of their field's type,
 * and one chosen value. Further tests check that every catalogued provider has a case and that the
 * timetable can be fetched through the data module. They also check that bad parameters are
 * refused by name, that parameter names ignore case, that text is bound as data, that parameter
 * lists equal the catalogue's, and that unknown providers are not found.
 */
#include "server/catalogue/catalogue.h"
#include "tests/support/data_module_fixture.h"
#include "tests/support/test_school.h"

#include <gtest/gtest.h>

#include <set>

namespace cadernal::testing {
namespace {

// One open of a provider over the small school: the rows expected and one value to check.
struct OpenCase {
    // Becomes the instantiated test's name through the naming lambda, so each must be unique and a
    // valid test name.
    const char* name;
    const char* provider;
    ParamList params;
    size_t rows;
    // When null, only the row count and the value types are checked.
    const char* field = nullptr; // checked in row `row` when set
    size_t row = 0;
    // Compared with ==; cases use a default Value to require a null, as for SENHA, which the
    // password check never returns even when the password matches.
    Value expected{};
    // Passed to db.session, so cases that read another teacher's data (102) open as that teacher.
    int teacher = 101; // the logged teacher, whose reach the parameters stay in
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

const Value kSchool(1), kYear(1), kClass(10), kSubject(1);

// The five-parameter term key of class 10, subject 1, school 1, year 1, with the term as text.
ParamList Term(const char* term) {
    return P({{"pIDEMPRESA", kSchool},
              {"pIDEXERCICIO", kYear},
              {"pIDTURMA", kClass},
              {"pIDMATERIA", kSubject},
              {"pBIMESTRE", Value(term)}});
}

// Adds a Date-typed pDATAAULA. A null date widens the open to the whole term: PresencesOfTerm
// expects 11 rows, against 8 for 2 March alone.
ParamList Lesson(const char* term, Value date) {
    ParamList p = Term(term);
    p.push_back(Param{"pDATAAULA", ValueType::Date, date});
    return p;
}

// Day first, then month: Day(2, 3) is 2 March 2026.
Value Day(int d, int m) {
    return Value::date(DateTime::fromDate(2026, m, d));
}

// The vector is a function-local static, built once on the first call; the local parameter lists
// are copied into it then and unused afterwards.
const std::vector<OpenCase>& Cases() {
    const ParamList year = P({{"pIDEMPRESA", kSchool}, {"pIDEXERCICIO", kYear}});
    const ParamList teacher =
        P({{"pIDEMPRESA", kSchool}, {"pIDEXERCICIO", kYear}, {"pIDPROFESSOR", Value(101)}});
    const ParamList cls = P({{"pIDEMPRESA", kSchool}, {"pIDEXERCICIO", kYear}, {"pIDTURMA", kClass}});
    const ParamList clsSubject =
        P({{"pIDEMPRESA", kSchool}, {"pIDEXERCICIO", kYear}, {"pIDTURMA", kClass}, {"pIDMATERIA", kSubject}});
    static const std::vector<OpenCase> cases = {
        {"PasswordMatches", "Dsp_SenhaProfConsulta",
         P({{"pIDPROFESSOR", Value(101)}, {"pSENHA", Value("abc123")}}), 1, "SENHA", 0, Value()},
        {"PasswordCheckServesNoEmail", "Dsp_SenhaProfConsulta",
         P({{"pIDPROFESSOR", Value(101)}, {"pSENHA", Value("abc123")}}), 1, "EMAIL", 0, Value()},
        {"PasswordWrong", "Dsp_SenhaProfConsulta",
         P({{"pIDPROFESSOR", Value(101)}, {"pSENHA", Value("xyz789")}}), 0},
        {"PasswordNeverDelivered", "Dsp_Senha", P({{"pIDPROFESSOR", Value(101)}}), 1, "SENHA", 0, Value()},
        {"YearOfSchool", "Dsp_Exercicio", P({{"pIDEMPRESA", kSchool}, {"pANO", Value("2026")}}), 1,
         "NOMEESCOLA", 0, Value("ESCOLA TESTE")},
        {"TeacherStamp", "Dsp_ProfessorLogadoporProf", P({{"pIDPROFESSOR", Value(102)}}), 1, "HORALOGADO", 0,
         Value::time(DateTime::fromTime(8, 15, 0)), 102},
        {"ConceptsOfYearOnly", "Dsp_Conceitos", year, 2, "LETCON", 1, Value("B")},
        {"Configuration", "Dsp_Configuracao", year, 1, "DATAFIN_1B", 0,
         Value(DateTime::fromDate(2026, 4, 17))},
        {"TeacherSubjects", "Dsp_MateriaProfessor", teacher, 2, "TRAVADO1", 0, Value(1)},
        {"TeacherSubjectsNoDelivery", "Dsp_MateriaProfessor", teacher, 2, "BIMESTRE1", 1, Value(0)},
        {"TeacherSubjectsP", "Dsp_MateriaProfessorP", teacher, 2, "AULASDADAS1", 0, Value(3)},
        {"TeacherSubjectsAClosed", "Dsp_MateriaProfessorA", teacher, 2, "FECHADO1", 0, Value(1)},
        {"EnrolmentWithGap", "Dsp_EnturmacaoAluno", cls, 3, "CHAMADA", 2, Value("04")},
        {"EnrolmentAmountDue", "Dsp_EnturmacaoAluno", cls, 3, "VALORARECEBER", 0, Value(90.0)},
        {"RelocationsOfYear", "Dsp_Remanejamento", year, 2, "SALA1", 0, Value("5B")},
        {"TransferWithoutDestination", "Dsp_Remanejamento", year, 2, "ID_TURMA1", 1, Value(0)},
        {"StudentSubject", "Dsp_AlunoMateria",
         P({{"pIDEMPRESA", kSchool},
            {"pIDEXERCICIO", kYear},
            {"pIDTURMA", kClass},
            {"pIDALUNO", Value(1)},
            {"pIDMATERIA", Value(2)}}),
         1, "ID", 0, Value(4), 102},
        {"ClassSubjectRegistrations", "Dsp_AlunoMateriaTurma", clsSubject, 3, "ID_ALUNO", 2, Value(4)},
        {"ClassLessons", "Dsp_Aulas", cls, 2, "AULASPREVISTAS1", 0, Value(20)},
        {"Distribution", "Dsp_AvaliacaoDistribuidaTurma",
         P({{"pIDEMPRESA", kSchool},
            {"pIDEXERCICIO", kYear},
            {"pIDTURMA", kClass},
            {"pBIMESTRE", Value("1")}}),
         2, "AVALIACAO1", 0, Value(10.0)},
        {"LessonsByDateThenNumber", "Dsp_AgrupaPresenca", Term("1"), 3, "GERMINADA", 1, Value(2)},
        // ID: the date's content row, null for a date with presences and no content.
        {"LessonDatesWithTheirContent", "Dsp_AgrupaPresenca1", Term("1"), 2, "ID", 1, Value(2)},
        {"LessonDateWithoutContent", "Dsp_AgrupaPresenca1", Term("2"), 1, "ID", 0, Value()},
        {"LessonRecords", "Dsp_PresencaData", Term("1"), 3, "GEMINADA", 1, Value(2)},
        {"PresencesOfDate", "Dsp_Presenca", Lesson("1", Day(2, 3)), 8, "PRESENTE", 1, Value(0)},
        {"PresencesOfTerm", "Dsp_Presenca", Lesson("1", Value()), 11},
        {"PresencesDateWithTime", "Dsp_Presenca",
         Lesson("1", Value(DateTime(DateTime::fromDate(2026, 3, 4).days(), 3600000))), 3},
        {"ContentsOfDate", "Dsp_Conteudo", Lesson("1", Day(4, 3)), 1, "OCORRENCIA", 0,
         Value::memo("Chuva forte")},
        {"ContentsOfTerm", "Dsp_Conteudo", Lesson("1", Value()), 2},
        {"Marks", "Dsp_NotasAvaliacao", Term("1"), 3, "PONTOS1", 0, Value(7.5)},
        {"AbsencesCountOnlyAbsent", "Dsp_FaltasBimestre", Term("1"), 4, "TF", 1, Value(2)},
        {"JustifiedNotCounted", "Dsp_FaltasBimestre", Term("1"), 4, "TF", 2, Value(0)},
        {"Grades", "Dsp_Notas", clsSubject, 4, "BIMESTRE", 1, Value("2")},
        {"ClassAbsences", "Dsp_NotaFaltas", cls, 2, "FALTAS", 1, Value(2)},
        {"GradeEntries", "Dsp_DigitacaoNotas", clsSubject, 4, "NOME", 0, Value("ANA ALUNA")},
        {"Delivery", "Dsp_Entregue", clsSubject, 1, "TRAVADO1", 0, Value(1)},
        {"TeacherDelivery", "Dsp_EntregueProfessor",
         P({{"pANO", Value("2026")},
            {"pIDEMPRESA", kSchool},
            {"pIDEXERCICIO", kYear},
            {"pIDPROFESSOR", Value(101)}}),
         2, "DATATRAVADO1", 0, Value(DateTime::fromDate(2026, 4, 25))},
        {"TimetableOfShift", "Dsp_ConsultaHorario",
         P({{"pTURNO", Value("MATUTINO")},
            {"pTURNO1", Value("M")},
            {"pIDEMPRESA", kSchool},
            {"pIDEXERCICIO", kYear},
            {"pIDPROFESSOR", Value(101)}}),
         3, "PROFESSOR", 0, Value("ANA PROFESSORA")},
        // 101's four timetable weekdays, three lesson days (the last, of the 2nd bimester, without
        // content) and the 2nd bimester's P1 unmarked for both students still in 5A (the transferred
        // one is not owed); the 1st bimester's P1 is marked for all.
        {"MissingRecordsEvaluation", "Dsp_Pendencias", teacher, 8, "ALUNOS", 0, Value(2)},
        {"MissingRecordsDayWithoutContent", "Dsp_Pendencias", teacher, 8, "CONTEUDOS", 7, Value(0)},
        {"MissingRecordsDayMarked", "Dsp_Pendencias", teacher, 8, "AULAS", 5, Value(2)},
        {"MessagesOfYear", "Dsp_MensagemProf",
         P({{"pIDEMPRESA", kSchool}, {"pIDPROFESSOR", Value(101)}, {"pANO", Value("2026")}}), 2, "ASSUNTO", 0,
         Value::memo("Prazo")},
        {"UnreadMessages", "Dsp_MensagemNaoVista",
         P({{"pIDEMPRESA", kSchool}, {"pIDPROFESSOR", Value(101)}, {"pANO", Value("2026")}}), 1, "TOTAL", 0,
         Value(1)},
    };
    return cases;
}

class ProviderOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(ProviderOpen, AnswersCatalogueFieldsAndTheRowsOfItsParameters) {
    TestSchool db;
    const OpenCase& c = GetParam();
    const ResultSet r = db.session(c.teacher)->open(c.provider, c.params);
    // The fields must equal the catalogue's definitions exactly, order and types included,
    // whatever rows come back.
    EXPECT_EQ(r.fields, FindRemoteDatasetByProvider(c.provider)->fieldDefs());
    ASSERT_EQ(r.rows.size(), c.rows);
    for (const Row& row : r.rows) {
        // ASSERT stops the test before a short or long row could be indexed past its fields.
        ASSERT_EQ(row.size(), r.fields.size());
        for (size_t i = 0; i < row.size(); ++i)
            EXPECT_TRUE(row[i].isNull() || row[i].type() == r.fields[i].type) << r.fields[i].name;
    }
    if (c.field) {
        // at() throws on a case whose row index is beyond the rows; gtest reports that as a
        // failure of the case.
        EXPECT_EQ(r.rows.at(c.row).at(Column(r, c.field)), c.expected) << c.field;
    }
}

INSTANTIATE_TEST_SUITE_P(SmallSchool, ProviderOpen, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProviderCatalogue, EveryRemoteDatasetHasAProviderCase) {
    // Dsp_ProfessorLogado is counted by hand because it opens only after a preparation.
    std::set<std::string> covered{"Dsp_ProfessorLogado"}; // needs a preparation: see the preparation tests
    for (const OpenCase& c : Cases())
        covered.insert(c.provider);
    // The exact count makes adding a remote dataset fail here until a case, or a hand-added name,
    // covers it.
    EXPECT_EQ(RemoteDatasets().size(), 32u);
    for (const RemoteDataset& d : RemoteDatasets())
        EXPECT_TRUE(covered.count(d.provider)) << d.provider;
}

// Through the data module's prepared fetch over a live server, as the timetable screen asks:
// entries without a shift letter (2: 5A on Wednesday, 4: 5B on Thursday) hold in every shift,
// whatever their class's own shift.
struct TimetableOverTheServer : DataModuleTest {
    // Calls the data module's prepared fetch for teacher 101 in school 1, year 1. It then walks
    // Cds_ConsultaHorario from first to eof, collecting each row's ID in the order the dataset
    // holds them.
    std::vector<int32_t> idsOfShift(const std::string& turno) {
        // The shift letter is the name's first letter: "MATUTINO" gives "M".
        EXPECT_TRUE(dm.Cds_Dados_HorarioProfessor(1, 1, 101, turno, turno.substr(0, 1)));
        std::vector<int32_t> ids;
        for (dm.Cds_ConsultaHorario.first(); !dm.Cds_ConsultaHorario.eof(); dm.Cds_ConsultaHorario.next())
            ids.push_back(dm.Cds_ConsultaHorario.FieldByName("ID").asInteger());
        return ids;
    }
};

TEST_F(TimetableOverTheServer, EntriesWithoutAShiftLetterHoldInEveryShift) {
    const struct {
        const char* turno;
        std::vector<int32_t> ids; // by period of the day
    } cases[] = {
        {"MATUTINO", {1, 2, 4}},
        {"VESPERTINO", {2, 3, 4}},
        {"NOTURNO", {2, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOfShift(c.turno), c.ids) << c.turno;
}

TEST(ProviderParameters, RefusedWithTheirNames) {
    TestSchool db;
    auto session = db.session();
    const struct {
        const char* provider;
        ParamList params;
        const char* expected;
    } cases[] = {
        {"Dsp_Aulas", P({{"pIDTURMA", Value("10")}}), "pIDTURMA"},
        {"Dsp_Presenca", P({{"pDATAAULA", Value(5)}}), "pDATAAULA"},
        {"Dsp_Aulas", P({{"pIDALUNO", Value(1)}}), "pIDALUNO"},
    };
    for (const auto& c : cases) {
        try {
            session->open(c.provider, c.params);
            // ADD_FAILURE rather than FAIL, so one accepted case does not hide the rest of the
            // loop.
            ADD_FAILURE() << c.expected << " accepted";
        } catch (const ServerError& e) {
            EXPECT_EQ(e.errorClass(), "EParamError");
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(ProviderParameters, NamesMatchIgnoringCaseAndTextIsNeverSql) {
    TestSchool db;
    auto session = db.session();
    // All-lower and all-upper spellings of the catalogue names still match, and the right password
    // finds the one row.
    EXPECT_EQ(
        session->open("Dsp_SenhaProfConsulta", P({{"pidprofessor", Value(101)}, {"PSENHA", Value("abc123")}}))
            .rows.size(),
        1u);
    // Text that looks like SQL is compared as a password value, so it matches no teacher and no
    // row comes back.
    EXPECT_TRUE(session
                    ->open("Dsp_SenhaProfConsulta",
                           P({{"pIDPROFESSOR", Value(101)}, {"pSENHA", Value("' OR '1'='1")}}))
                    .rows.empty());
}

TEST(ProviderParameters, ListIsTheCatalogues) {
    TestSchool db;
    auto session = db.session();
    // Every provider's parameter list must equal its catalogue entry, names, types and order
    // included.
    for (const RemoteDataset& d : RemoteDatasets())
        EXPECT_EQ(session->parameters(d.provider), d.params) << d.provider;
}

TEST(ProviderNames, UnknownProviderIsNotFound) {
    TestSchool db;
    auto session = db.session();
    try {
        session->open("Dsp_Inexistente", {});
        FAIL();
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "ENotFound");
        EXPECT_NE(std::string(e.what()).find("Dsp_Inexistente"), std::string::npos);
    }
    // Asking for the parameters of an unknown provider is refused as well.
    EXPECT_THROW(session->parameters("Dsp_Inexistente"), ServerError);
}

} // namespace
} // namespace cadernal::testing
