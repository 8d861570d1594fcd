#include "provider_decl.h"

#include <string>

namespace cadernal::providers {

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Where the fields of the teacher's class-subject lists come from: the assignment (t), the
// class (c), the subject (m), the delivery record (e), the lessons record (a) and, for the
// closed flags, the evaluation distribution of each bimester.
std::string SubjectListExpression(const std::string& f) {
    if (f == "SALA" || f == "SERIE" || f == "ESCALA" || f == "CURSO" || f == "ID_SERIE" || f == "ID_CURSO" ||
        f == "TURNO")
        return "c." + f;
    if (f == "MATERIA")
        return "m.MATERIA";
    if (StartsWith(f, "TRAVADO") || StartsWith(f, "BIMESTRE"))
        return "COALESCE(e." + f + ", 0)";
    if (StartsWith(f, "AULAS"))
        return "a." + f;
    if (StartsWith(f, "FECHADO"))
        return "COALESCE((SELECT d.FECHADO FROM avaliacao_distribuida d WHERE d.ID_TURMA = t.ID_TURMA "
               "AND d.ID_MATERIA = t.ID_MATERIA AND d.BIMESTRE = '" +
               f.substr(7) + "'), 0)";
    return "";
}

ProviderDecl SubjectList(ProviderName provider) {
    return Declare(
        provider,
        "FROM turma_materia t JOIN turma c ON c.ID = t.ID_TURMA JOIN materia m ON m.ID = t.ID_MATERIA "
        "LEFT JOIN entregue e ON e.ID_TURMA = t.ID_TURMA AND e.ID_MATERIA = t.ID_MATERIA "
        "LEFT JOIN aulas a ON a.ID_TURMA = t.ID_TURMA AND a.ID_MATERIA = t.ID_MATERIA "
        "WHERE c.ID_EMPRESA = :pIDEMPRESA AND c.ID_EXERCICIO = :pIDEXERCICIO "
        "AND t.ID_PROFESSOR = :pIDPROFESSOR ORDER BY c.SALA, m.MATERIA",
        SubjectListExpression);
}

ProviderDecl EnturmacaoAluno() {
    return Declare(
        "Dsp_EnturmacaoAluno",
        std::string(
            "FROM enturmacao t JOIN aluno a ON a.ID = t.ID_ALUNO JOIN turma c ON c.ID = t.ID_TURMA WHERE ") +
            kClass + " ORDER BY t.CHAMADA",
        [](const std::string& f) -> std::string {
            if (f == "ID_ALUNOS")
                return "t.ID_ALUNO";
            if (f == "NOMEALUNO")
                return "a.NOME";
            if (f == "NOMESERIE")
                return "c.SERIE";
            if (f == "CURSO" || f == "VALORSERIE")
                return "c." + f;
            return f == "VALORARECEBER" ? "c.VALORSERIE - COALESCE(t.VALORDESCONTO, 0)" : "";
        });
}

// A transfer or drop-out has no destination class: its destination fields answer 0 and empty.
ProviderDecl Remanejamento() {
    return Declare(
        "Dsp_Remanejamento",
        std::string("FROM remanejamento t JOIN aluno a ON a.ID = t.ID_ALUNO "
                    "JOIN turma c ON c.ID = t.ID_TURMA LEFT JOIN turma d ON d.ID = t.ID_TURMA1 WHERE ") +
            kSchoolYear + " ORDER BY t.DATAREM, t.ID",
        [](const std::string& f) -> std::string {
            if (f == "NOMEALUNO")
                return "a.NOME";
            if (f == "SALA")
                return "c.SALA";
            if (f == "ID_TURMA1")
                return "COALESCE(t.ID_TURMA1, 0)";
            if (f == "SALA1")
                return "COALESCE(d.SALA, '')";
            return f == "CHAMADA1" ? "COALESCE(t.CHAMADA1, '')" : "";
        });
}

ProviderDecl AlunoMateria() {
    return Declare("Dsp_AlunoMateria", std::string("FROM aluno_materia t WHERE ") + kClass +
                                           " AND t.ID_ALUNO = :pIDALUNO AND t.ID_MATERIA = :pIDMATERIA");
}

// The subject registrations of a class's students in one subject: who of the students in
// adaptation or dependency takes it, for the whole class in one read.
ProviderDecl AlunoMateriaTurma() {
    return Declare("Dsp_AlunoMateriaTurma",
                   std::string("FROM aluno_materia t WHERE ") + kClassSubject + " ORDER BY t.ID_ALUNO");
}

ProviderDecl Aulas() {
    return DeclareWritten("Dsp_Aulas", "aulas", std::string("WHERE ") + kClass + " ORDER BY t.ID_MATERIA");
}

ProviderDecl AvaliacaoDistribuidaTurma() {
    return DeclareWritten("Dsp_AvaliacaoDistribuidaTurma", "avaliacao_distribuida",
                          std::string("WHERE ") + kClass +
                              " AND t.BIMESTRE = :pBIMESTRE ORDER BY t.ID_MATERIA");
}

// Every selected column is grouped (school, year, class and subject are one value under the filter):
// a column outside the GROUP BY is not SQL every backend takes.
const char* const kGroupedClassSubject = " GROUP BY t.ID_EMPRESA, t.ID_EXERCICIO, t.ID_TURMA, t.ID_MATERIA, ";

// The distinct lessons (date and lesson number) of the period that have stored presences.
ProviderDecl AgrupaPresenca() {
    return Declare("Dsp_AgrupaPresenca", std::string("FROM presenca t WHERE ") + kClassSubjectTerm +
                                             kGroupedClassSubject +
                                             "t.DATAAULA, t.GERMINADA ORDER BY t.DATAAULA, t.GERMINADA");
}

// The distinct lesson dates of the period that have stored presences; ID is the date's content row
// (the lowest id of the date's lessons), null while nothing was written of that date: the content
// screen marks such a date.
ProviderDecl AgrupaPresenca1() {
    return Declare("Dsp_AgrupaPresenca1",
                   std::string("FROM presenca t WHERE ") + kClassSubjectTerm + kGroupedClassSubject +
                       "t.DATAAULA ORDER BY t.DATAAULA",
                   [](const std::string& f) {
                       return f == "ID"
                                  ? "(SELECT MIN(c.ID) FROM conteudo c WHERE c.ID_EMPRESA = t.ID_EMPRESA "
                                    "AND c.ID_EXERCICIO = t.ID_EXERCICIO AND c.ID_TURMA = t.ID_TURMA "
                                    "AND c.ID_MATERIA = t.ID_MATERIA AND date(c.DATAAULA) = date(t.DATAAULA))"
                                  : "";
                   });
}

} // namespace

void AppendClassProviders(std::vector<ProviderDecl>& out) {
    out.insert(out.end(), {SubjectList("Dsp_MateriaProfessor"), SubjectList("Dsp_MateriaProfessorP"),
                           SubjectList("Dsp_MateriaProfessorA"), EnturmacaoAluno(), Remanejamento(),
                           AlunoMateria(), AlunoMateriaTurma(), Aulas(), AvaliacaoDistribuidaTurma(),
                           AgrupaPresenca(), AgrupaPresenca1()});
}

} // namespace cadernal::providers
