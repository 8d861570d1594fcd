#include "provider_decl.h"

#include <string>

namespace cadernal::providers {

namespace {

// A lesson's records: the whole period when no date is given (the bimester preparation),
// else the records of that date, whatever time of day came with it.
const char* const kLessonDate = " AND (:pDATAAULA IS NULL OR date(t.DATAAULA) = date(:pDATAAULA))";

ProviderDecl PresencaData() {
    return DeclareWritten("Dsp_PresencaData", "presenca_data",
                          std::string("WHERE ") + kClassSubjectTerm +
                              " ORDER BY t.DATAAULA, t.GEMINADA, t.ID");
}

ProviderDecl Presenca() {
    return DeclareWritten("Dsp_Presenca", "presenca",
                          std::string("WHERE ") + kClassSubjectTerm + kLessonDate +
                              " ORDER BY t.DATAAULA, t.GERMINADA, t.CHAMADA, t.ID");
}

ProviderDecl Conteudo() {
    return DeclareWritten("Dsp_Conteudo", "conteudo",
                          std::string("WHERE ") + kClassSubjectTerm + kLessonDate +
                              " ORDER BY t.DATAAULA, t.GERMINADA, t.ID");
}

ProviderDecl NotasAvaliacao() {
    return DeclareWritten("Dsp_NotasAvaliacao", "notas_avaliacao",
                          std::string("WHERE ") + kClassSubjectTerm + " ORDER BY t.CHAMADA, t.ID");
}

// Absences of the period per student: lessons marked absent (0). A justified absence (2)
// and a lesson without a mark (3) do not count.
ProviderDecl FaltasBimestre() {
    return Declare("Dsp_FaltasBimestre",
                   std::string("FROM presenca t WHERE ") + kClassSubjectTerm +
                       " GROUP BY t.ID_ALUNO ORDER BY t.ID_ALUNO",
                   [](const std::string& f) {
                       return f == "TF" ? "SUM(CASE WHEN t.PRESENTE = 0 THEN 1 ELSE 0 END)" : "";
                   });
}

ProviderDecl Notas() {
    return DeclareWritten("Dsp_Notas", "notas",
                          std::string("WHERE ") + kClassSubject + " ORDER BY t.CHAMADA, t.BIMESTRE");
}

ProviderDecl NotaFaltas() {
    return DeclareWritten("Dsp_NotaFaltas", "nota_faltas",
                          std::string("WHERE ") + kClass + " ORDER BY t.CHAMADA, t.BIMESTRE");
}

// The stored grades of the class and subject with the student's name, for the stub: the class's
// own records and those of each student moved out of it, read in the class and under the call
// number the student went to (the teacher may teach neither). FALTAS are the period's absences as
// the subject keeps them: on the grade record (DIGFALTAGRA 1) or on the class's absence record.
ProviderDecl DigitacaoNotas() {
    return Declare(
        "Dsp_DigitacaoNotas",
        "FROM notas t JOIN aluno a ON a.ID = t.ID_ALUNO "
        "WHERE t.ID_EMPRESA = :pIDEMPRESA AND t.ID_EXERCICIO = :pIDEXERCICIO AND t.ID_MATERIA = :pIDMATERIA "
        "AND (t.ID_TURMA = :pIDTURMA OR EXISTS (SELECT 1 FROM remanejamento r WHERE r.ID_TURMA = :pIDTURMA "
        "AND r.ID_EXERCICIO = t.ID_EXERCICIO AND r.ID_ALUNO = t.ID_ALUNO AND r.ID_TURMA1 = t.ID_TURMA "
        "AND r.CHAMADA1 = t.CHAMADA)) ORDER BY t.ID_TURMA, t.CHAMADA, t.BIMESTRE",
        [](const std::string& f) -> std::string {
            if (f == "NOME")
                return "a.NOME";
            if (f == "FALTAS")
                return "CASE WHEN (SELECT m.DIGFALTAGRA FROM turma_materia m WHERE m.ID_TURMA = :pIDTURMA "
                       "AND m.ID_MATERIA = :pIDMATERIA) = 1 THEN t.FALTAS ELSE (SELECT f.FALTAS FROM "
                       "nota_faltas f WHERE f.ID_TURMA = t.ID_TURMA AND f.ID_ALUNO = t.ID_ALUNO AND "
                       "f.CHAMADA = t.CHAMADA AND f.BIMESTRE = t.BIMESTRE) END";
            return "";
        });
}

ProviderDecl Entregue() {
    return DeclareWritten("Dsp_Entregue", "entregue", std::string("WHERE ") + kClassSubject);
}

// One row per class and subject the teacher teaches in that school year, with the delivery
// and lock flags (0 when no delivery record exists yet) and the bimesters' last days.
ProviderDecl EntregueProfessor() {
    return Declare(
        "Dsp_EntregueProfessor",
        "FROM turma_materia t JOIN turma c ON c.ID = t.ID_TURMA JOIN materia m ON m.ID = t.ID_MATERIA "
        "JOIN exercicio x ON x.ID = c.ID_EXERCICIO "
        "LEFT JOIN entregue e ON e.ID_TURMA = t.ID_TURMA AND e.ID_MATERIA = t.ID_MATERIA "
        "LEFT JOIN configuracao g ON g.ID_EXERCICIO = c.ID_EXERCICIO "
        "WHERE c.ID_EMPRESA = :pIDEMPRESA AND c.ID_EXERCICIO = :pIDEXERCICIO AND x.ANO = :pANO "
        "AND t.ID_PROFESSOR = :pIDPROFESSOR ORDER BY c.SALA, m.MATERIA",
        [](const std::string& f) -> std::string {
            if (f == "SALA")
                return "c.SALA";
            if (f == "MATERIA")
                return "m.MATERIA";
            if (f.rfind("DATAFIN", 0) == 0)
                return "g." + f;
            if (f.rfind("DATATRAVADO", 0) == 0)
                return "e." + f;
            return f == "QUANTBIM" ? "" : "COALESCE(e." + f + ", 0)";
        });
}

// The teacher's timetable of one shift: entries marked with the shift's letter, and entries
// without a letter, which hold in every shift whatever the class's own shift (the client shows
// them under each one).
ProviderDecl ConsultaHorario() {
    return Declare("Dsp_ConsultaHorario",
                   "FROM horario t JOIN turma c ON c.ID = t.ID_TURMA JOIN materia m ON m.ID = t.ID_MATERIA "
                   "JOIN pessoa p ON p.ID = t.ID_PROFESSOR "
                   "WHERE t.ID_EMPRESA = :pIDEMPRESA AND t.ID_EXERCICIO = :pIDEXERCICIO "
                   "AND t.ID_PROFESSOR = :pIDPROFESSOR "
                   "AND (t.TURNO = :pTURNO1 OR COALESCE(t.TURNO, '') = '') "
                   "ORDER BY t.HORARIO, t.ID",
                   [](const std::string& f) -> std::string {
                       if (f == "SALA")
                           return "c.SALA";
                       if (f == "PROFESSOR")
                           return "p.NOME";
                       if (f == "TURNOTURMA")
                           return "c.TURNO";
                       return f == "NOMECLATURA" ? "m.NOMECLATURA" : "";
                   });
}

// What the teacher still owes, for the panel of missing records (see the catalogue's Cds_Pendencias):
// the timetable's lessons per weekday, each day with stored presences with its lessons marked and
// its content rows, each launched bimester, and each defined evaluation of a bimester not yet launched with
// the number of the class's students (those who take the subject) without its mark. Only the teacher's own
// class-subjects; NULLs are cast so that every backend types the union alike.
std::string PendenciasBranch(const std::string& tipo, const std::string& columns, const std::string& rest) {
    return "SELECT '" + tipo + "' AS TIPO, " + columns + " " + rest;
}

std::string EvaluationGaps(int n) {
    const std::string N = std::to_string(n);
    return PendenciasBranch(
        "A",
        "d.ID_TURMA AS ID_TURMA, d.ID_MATERIA AS ID_MATERIA, d.BIMESTRE AS BIMESTRE, "
        "CAST(NULL AS TEXT) AS DATAAULA, CAST(NULL AS TEXT) AS DIASEMANA, CAST(NULL AS INTEGER) AS AULAS, "
        "CAST(NULL AS INTEGER) AS CONTEUDOS, " +
            N + " AS AVALIACAO, d.NOMECLATURAAV" + N +
            " AS NOMECLATURA, "
            "(SELECT COUNT(*) FROM enturmacao e WHERE e.ID_TURMA = d.ID_TURMA AND e.ID_EXERCICIO = "
            "d.ID_EXERCICIO "
            "AND e.TRANSFERIDO = 0 AND e.DESATIVADO = 0 "
            "AND (e.ADAPTACAO = 0 AND e.DEPENDENCIA = 0 OR EXISTS (SELECT 1 FROM aluno_materia s "
            "WHERE s.ID_TURMA = e.ID_TURMA AND s.ID_ALUNO = e.ID_ALUNO AND s.ID_MATERIA = d.ID_MATERIA)) "
            "AND NOT EXISTS (SELECT 1 FROM notas_avaliacao a WHERE a.ID_TURMA = d.ID_TURMA "
            "AND a.ID_MATERIA = d.ID_MATERIA AND a.ID_EXERCICIO = d.ID_EXERCICIO AND a.BIMESTRE = d.BIMESTRE "
            "AND a.ID_ALUNO = e.ID_ALUNO AND a.CHAMADA = e.CHAMADA AND (a.PONTOS" +
            N + " IS NOT NULL OR COALESCE(a.PONTOC" + N + ", '') <> ''))) AS ALUNOS",
        "FROM avaliacao_distribuida d JOIN turma_materia m ON m.ID_TURMA = d.ID_TURMA "
        "AND m.ID_MATERIA = d.ID_MATERIA WHERE d.ID_EMPRESA = :pIDEMPRESA AND d.ID_EXERCICIO = :pIDEXERCICIO "
        "AND m.ID_PROFESSOR = :pIDPROFESSOR AND d.LANCADO = 0 AND COALESCE(d.NOMECLATURAAV" +
            N + ", '') <> ''");
}

ProviderDecl Pendencias() {
    std::string branches = PendenciasBranch(
        "H",
        "h.ID_TURMA AS ID_TURMA, h.ID_MATERIA AS ID_MATERIA, CAST(NULL AS TEXT) AS BIMESTRE, "
        "CAST(NULL AS TEXT) AS DATAAULA, h.DIASEMANA AS DIASEMANA, COUNT(*) AS AULAS, "
        "CAST(NULL AS INTEGER) AS CONTEUDOS, CAST(NULL AS INTEGER) AS AVALIACAO, "
        "CAST(NULL AS TEXT) AS NOMECLATURA, CAST(NULL AS INTEGER) AS ALUNOS",
        "FROM horario h JOIN turma_materia m ON m.ID_TURMA = h.ID_TURMA AND m.ID_MATERIA = h.ID_MATERIA "
        "WHERE h.ID_EMPRESA = :pIDEMPRESA AND h.ID_EXERCICIO = :pIDEXERCICIO AND h.ID_PROFESSOR = "
        ":pIDPROFESSOR "
        "AND m.ID_PROFESSOR = :pIDPROFESSOR GROUP BY h.ID_TURMA, h.ID_MATERIA, h.DIASEMANA");
    branches +=
        " UNION ALL " +
        PendenciasBranch(
            "P",
            "p.ID_TURMA AS ID_TURMA, p.ID_MATERIA AS ID_MATERIA, p.BIMESTRE AS BIMESTRE, "
            "p.DATAAULA AS DATAAULA, CAST(NULL AS TEXT) AS DIASEMANA, p.AULAS AS AULAS, "
            "(SELECT COUNT(*) FROM conteudo c WHERE c.ID_EMPRESA = :pIDEMPRESA "
            "AND c.ID_EXERCICIO = :pIDEXERCICIO AND c.ID_TURMA = p.ID_TURMA AND c.ID_MATERIA = p.ID_MATERIA "
            "AND date(c.DATAAULA) = date(p.DATAAULA)) AS CONTEUDOS, CAST(NULL AS INTEGER) AS AVALIACAO, "
            "CAST(NULL AS TEXT) AS NOMECLATURA, CAST(NULL AS INTEGER) AS ALUNOS",
            "FROM (SELECT x.ID_TURMA AS ID_TURMA, x.ID_MATERIA AS ID_MATERIA, x.BIMESTRE AS BIMESTRE, "
            "MIN(x.DATAAULA) AS DATAAULA, COUNT(DISTINCT x.GERMINADA) AS AULAS FROM presenca x "
            "JOIN turma_materia m ON m.ID_TURMA = x.ID_TURMA AND m.ID_MATERIA = x.ID_MATERIA "
            "WHERE x.ID_EMPRESA = :pIDEMPRESA AND x.ID_EXERCICIO = :pIDEXERCICIO "
            "AND m.ID_PROFESSOR = :pIDPROFESSOR "
            "GROUP BY x.ID_TURMA, x.ID_MATERIA, x.BIMESTRE, date(x.DATAAULA)) p");
    branches +=
        " UNION ALL " +
        PendenciasBranch("B",
                         "d.ID_TURMA AS ID_TURMA, d.ID_MATERIA AS ID_MATERIA, d.BIMESTRE AS BIMESTRE, "
                         "CAST(NULL AS TEXT) AS DATAAULA, CAST(NULL AS TEXT) AS DIASEMANA, "
                         "CAST(NULL AS INTEGER) AS AULAS, CAST(NULL AS INTEGER) AS CONTEUDOS, "
                         "CAST(NULL AS INTEGER) AS AVALIACAO, CAST(NULL AS TEXT) AS NOMECLATURA, "
                         "CAST(NULL AS INTEGER) AS ALUNOS",
                         "FROM avaliacao_distribuida d JOIN turma_materia m ON m.ID_TURMA = d.ID_TURMA "
                         "AND m.ID_MATERIA = d.ID_MATERIA WHERE d.ID_EMPRESA = :pIDEMPRESA "
                         "AND d.ID_EXERCICIO = :pIDEXERCICIO AND m.ID_PROFESSOR = :pIDPROFESSOR "
                         "AND d.LANCADO = 1");
    for (int n = 1; n <= 8; ++n)
        branches += " UNION ALL " + EvaluationGaps(n);
    return Declare(
        "Dsp_Pendencias",
        "FROM (" + branches +
            ") t WHERE t.TIPO <> 'A' OR t.ALUNOS > 0 "
            "ORDER BY t.TIPO, t.ID_TURMA, t.ID_MATERIA, t.BIMESTRE, t.DATAAULA, t.DIASEMANA, t.AVALIACAO");
}

} // namespace

void AppendRecordProviders(std::vector<ProviderDecl>& out) {
    out.insert(out.end(), {PresencaData(), Presenca(), Conteudo(), NotasAvaliacao(), FaltasBimestre(),
                           Notas(), NotaFaltas(), DigitacaoNotas(), Entregue(), EntregueProfessor(),
                           ConsultaHorario(), Pendencias()});
}

} // namespace cadernal::providers
