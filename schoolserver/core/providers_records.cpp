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

} // namespace

void AppendRecordProviders(std::vector<ProviderDecl>& out) {
    out.insert(out.end(),
               {PresencaData(), Presenca(), Conteudo(), NotasAvaliacao(), FaltasBimestre(), Notas(),
                NotaFaltas(), DigitacaoNotas(), Entregue(), EntregueProfessor(), ConsultaHorario()});
}

} // namespace cadernal::providers
