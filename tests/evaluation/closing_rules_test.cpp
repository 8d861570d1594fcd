// The closing of one subject as a rule over values: what it stores for each student, the lessons
// given, and the subjects it refuses.
#include "evaluation/closing_rules.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

Currency M(const char* text) {
    return Currency::parse(text);
}

// Fills the marks in order from the first evaluation; marks not given keep the defaults of
// NotasDoAluno.
NotasDoAluno Pontos(std::initializer_list<const char*> pontos) {
    NotasDoAluno n;
    int k = 0;
    for (const char* p : pontos)
        n.pontos[k++] = M(p);
    return n;
}

// Builds a student with the given marks, or with none for a student without a marks record; tf is
// the absence count that the closing reports back as faltasDaTurma or as the grade's absences.
AlunoDoFechamento Aluno(int32_t id, std::optional<NotasDoAluno> notas, std::optional<int32_t> tf = {}) {
    return {id, "0" + std::to_string(id), "ALUNO", std::move(notas), tf, {}, false, {}};
}

// A points subject of the 1st bimester: factor, points and the fourth evaluation an extra.
MateriaDoFechamento Materia(const char* fator, std::optional<Currency> pontos, bool arredondar15 = false) {
    MateriaDoFechamento m;
    m.idTurma = 40;
    m.sala = "6A";
    m.idMateria = 7;
    m.materia = "CIÊNCIAS";
    m.bimestre = "1";
    m.poncon = "P";
    m.fator = M(fator);
    m.temAulas = true;
    m.pontosDoBimestre = pontos;
    // Lessons given per bimester, with only the first at 2; aulasComPresenca, 3, is what the
    // closing reports as the lessons given.
    m.aulasDadas = {2, 0, 0, 0};
    m.aulasComPresenca = 3;
    // The fourth evaluation is added after the division by the factor instead of being averaged
    // with the others.
    m.extra[3] = true;
    m.arredondar15 = arredondar15;
    return m;
}

TEST(CalculaFechamento, GradeOfEachStudentFromTheMarks) {
    struct Case {
        const char* name;
        MateriaDoFechamento materia;
        NotasDoAluno notas;
        const char* nota;
    };
    // In the first case 30 + 28 + 15 = 73 is divided by factor 4 to give 18.25, and the extra 2.3
    // is added afterwards. 3.1 + 4.2 stays 7.3 unless half-point rounding is set, which makes it
    // 7.5. A sum that passes the bimester's points is capped: 9.5 + 2 gives 10, and 100 / 4 + 5
    // gives 25.
    const Case cases[] = {
        {"factor 4, 25 points: H(R1(73 / 4)) + H(R1(2.3))", Materia("4", M("25")),
         Pontos({"30", "28", "15", "2.3"}), "21"},
        {"factor 1, 10 points: 3.25 + 4.2", Materia("1", M("10")), Pontos({"3.25", "4.2"}), "7.5"},
        {"factor 1: 3.1 + 4.2", Materia("1", M("10")), Pontos({"3.1", "4.2"}), "7.3"},
        {"factor 1: 3.1 + 4.2 with the half point", Materia("1", M("10"), true), Pontos({"3.1", "4.2"}),
         "7.5"},
        {"an extra never lifts the grade above the points", Materia("1", M("10")),
         Pontos({"9.5", "0", "0", "2"}), "10"},
        {"factor 4 capped at 25", Materia("4", M("25")), Pontos({"40", "40", "20", "5"}), "25"},
    };
    for (const Case& c : cases) {
        MateriaDoFechamento m = c.materia;
        m.alunos = {Aluno(1, c.notas)};
        const FechamentoDaMateria f = CalculaFechamento(m);
        // A failing ASSERT ends the whole test, not only this case, so a refusal is reported
        // before alunos is indexed.
        ASSERT_FALSE(f.recusada()) << c.name << ": " << f.recusa;
        ASSERT_EQ(f.alunos.size(), 1u);
        EXPECT_EQ(f.alunos[0].depois.pontos, M(c.nota)) << c.name;
        EXPECT_EQ(f.alunos[0].depois.faltas, 0) << c.name;
    }
}

TEST(CalculaFechamento, RefusesAPointsSubjectItCannotGrade) {
    struct Case {
        const char* name;
        MateriaDoFechamento materia;
        const char* motivo;
    };
    MateriaDoFechamento semAulas = Materia("1", M("10"));
    semAulas.temAulas = false;
    MateriaDoFechamento vazio = Materia("1", M("10"));
    vazio.fator.reset();
    // 0.04 rounds to 0.0 at one decimal and counts as no factor; points of 0, no points at all,
    // and a missing lessons row all give the points message.
    const Case cases[] = {
        {"factor 0 would divide by zero", Materia("0", M("10")), "Fator de Nota"},
        {"factor 0.04 is 0 at one decimal", Materia("0.04", M("10")), "Fator de Nota"},
        {"no factor", vazio, "Fator de Nota"},
        {"no points for the bimester would cap every grade at 0", Materia("1", M("0")),
         "Pontos do 1º Bimestre"},
        {"points empty", Materia("1", std::nullopt), "Pontos do 1º Bimestre"},
        {"no lessons row", semAulas, "Pontos do 1º Bimestre"},
    };
    for (const Case& c : cases) {
        MateriaDoFechamento m = c.materia;
        m.alunos = {Aluno(1, Pontos({"3"}))};
        const FechamentoDaMateria f = CalculaFechamento(m);
        EXPECT_NE(f.recusa.find(c.motivo), std::string::npos) << c.name << ": " << f.recusa;
        EXPECT_NE(f.recusa.find("CIÊNCIAS da Sala 6A"), std::string::npos) << c.name << ": names the subject";
        EXPECT_TRUE(f.alunos.empty()) << c.name << ": nothing to store";
    }
    // A concept subject is not refused with factor 0 and no points, because concepts are not
    // divided; only the bimester lock refuses it, with the full message below.
    MateriaDoFechamento conceitos = Materia("0", std::nullopt);
    conceitos.poncon = "C";
    EXPECT_FALSE(CalculaFechamento(conceitos).recusada()) << "concepts divide by nothing";
    conceitos.travado = true;
    EXPECT_EQ(
        CalculaFechamento(conceitos).recusa,
        "Atenção, o 1º Bimestre da Matéria CIÊNCIAS da Sala 6A está travado pela Secretaria: não foi fechada "
        "!!!...")
        << "the server would refuse every write of a locked bimester";
}

TEST(CalculaFechamento, AbsencesLessonsAndStudentsWithoutMarks) {
    MateriaDoFechamento m = Materia("1", M("10"));
    NotasDoAluno lancadas = Pontos({"9"});
    lancadas.lancado = true;
    // Student 1 has marks and 2 absences. Student 2 has no marks record, a stored grade and 4
    // absences. Student 3 has marks already launched, a stored 8 with 3 absences, and a class
    // record of 1 absence but no count. Student 4 has nothing.
    m.alunos = {Aluno(1, Pontos({"5"}), 2), Aluno(2, std::nullopt, 4), Aluno(3, lancadas),
                Aluno(4, std::nullopt)};
    m.alunos[1].gravada = NotaDoCanhoto{M("6"), "", 1};
    m.alunos[2].gravada = NotaDoCanhoto{M("8"), "", 3};
    m.alunos[2].temFaltasDaTurma = true;
    m.alunos[2].faltasDaTurma = 1;

    // Absences in the class's record, the subject having lessons given.
    FechamentoDaMateria f = CalculaFechamento(m);
    EXPECT_EQ(f.aulasDadas, 3) << "the lessons with attendance";
    ASSERT_EQ(f.alunos.size(), 4u);
    EXPECT_EQ(f.alunos[0].depois, (NotaDoCanhoto{M("5"), "", 0}));
    EXPECT_EQ(f.alunos[0].faltasDaTurma, 2);
    EXPECT_EQ(f.alunos[0].mudanca, Mudanca::Nova);
    EXPECT_FALSE(f.alunos[1].comNotas) << "no marks record: no grade";
    EXPECT_EQ(f.alunos[1].depois, (NotaDoCanhoto{M("6"), "", 1})) << "the stored grade kept";
    EXPECT_EQ(f.alunos[1].faltasDaTurma, 4) << "absences still stored";
    EXPECT_EQ(f.alunos[1].mudanca, Mudanca::Alterada) << "its class absences are new";
    EXPECT_EQ(f.alunos[2].depois.pontos, M("8")) << "marks already launched: kept";
    // Without a count the class absences become 0, and the 1 stored before makes the change
    // Alterada.
    EXPECT_EQ(f.alunos[2].faltasDaTurma, 0) << "no count: 0";
    EXPECT_EQ(f.alunos[2].faltasAntes, 1);
    EXPECT_EQ(f.alunos[2].mudanca, Mudanca::Alterada);
    EXPECT_EQ(f.alunos[3].depois, NotaDoCanhoto{}) << "a record with nothing in it yet";

    // Absences with the grade: the count, or what the record holds without one.
    m.faltasComNota = true;
    f = CalculaFechamento(m);
    EXPECT_EQ(f.alunos[0].depois.faltas, 2);
    EXPECT_EQ(f.alunos[1].depois.faltas, 4);
    // Student 3 has no count, so the stored 3 stays; with both grade and absences kept, the record
    // is Igual.
    EXPECT_EQ(f.alunos[2].depois.faltas, 3) << "no count: kept";
    EXPECT_EQ(f.alunos[2].mudanca, Mudanca::Igual);
    EXPECT_FALSE(f.alunos[0].faltasDaTurma) << "the class's record is left alone";
    EXPECT_EQ(f.alunos[0].faltasDepois, 2);

    // A subject without lessons given yet keeps its lessons and its class absences.
    m.faltasComNota = false;
    // With no lessons given in any bimester, aulasDadas and the class absences are left unset.
    m.aulasDadas = {0, 0, 0, 0};
    f = CalculaFechamento(m);
    EXPECT_FALSE(f.aulasDadas);
    EXPECT_FALSE(f.alunos[0].faltasDaTurma);
}

TEST(CalculaFechamento, ConceptOfTheAverageLetterOrTheStoredOne) {
    MateriaDoFechamento m = Materia("1", M("10"));
    m.poncon = "C";
    // Each entry reads as a letter, the lower and upper bound of the average, and the letter's
    // value: B (6) and A (10) average 8, which falls in B's range of 0 to 8.4999.
    m.conceitos = {{"A", M("8.5"), M("10"), M("10")}, {"B", M("0"), M("8.4999"), M("6")}};
    NotasDoAluno bA, nenhuma;
    bA.conceitos[0] = "B";
    bA.conceitos[1] = "A";
    nenhuma.conceitos[0] = "X";
    // Student 2's only letter, X, is not in the table, so no letter counts and the stored A is
    // kept.
    m.alunos = {Aluno(1, bA), Aluno(2, nenhuma)};
    m.alunos[1].gravada = NotaDoCanhoto{{}, "A", 0};
    const FechamentoDaMateria f = CalculaFechamento(m);
    EXPECT_EQ(f.alunos[0].depois.conceito, "B") << "average 8";
    EXPECT_EQ(f.alunos[1].depois.conceito, "A") << "no letter counts: the stored one stays";
    EXPECT_EQ(TextoDaNota(f.alunos[0].depois, "C"), "B");
}

TEST(MateriaElegivel, ByTheClosingMode) {
    struct Case {
        EstadoDaMateria estado;
        bool completo;
        bool elegivel;
    };
    // The state reads fechado, lancado, fechadoFalta. Being closed for entry is required. A
    // subject already launched is not eligible in either mode, and the complete mode also requires
    // fechadoFalta.
    const Case cases[] = {
        {{1, 0, 0}, false, true},  {{1, 0, 0}, true, false},  {{1, 0, 1}, true, true},
        {{0, 0, 1}, false, false}, {{1, 1, 1}, false, false}, {{1, 1, 1}, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MateriaElegivel(c.estado, c.completo), c.elegivel)
            << c.estado.fechado << c.estado.lancado << c.estado.fechadoFalta << " " << c.completo;
    // 20 against 18 leaves 2 pending; 20 against 21 leaves none and sets fechadoFalta to 1;
    // without a lessons row there is no pending count.
    EXPECT_EQ(AulasPendentes(true, 20, 18).pendentes, 2);
    EXPECT_EQ(AulasPendentes(true, 20, 21).fechadoFalta, 1);
    EXPECT_FALSE(AulasPendentes(false, 0, 0).pendentes);
}

} // namespace
} // namespace cadernal
