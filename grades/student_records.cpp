/*
 * Reads what the grade entry needs of one bimester and opens one student's grade and absence
 * records on it. LeBimestreDaDigitacao takes the lock flag from the subject list and the maximum,
 * concept and lessons given from the lessons dataset; each value keeps its default when its row is
 * not found. AbreRegistrosDoAluno drops pending edits, then either reopens the student's record or
 * appends one with its keys. Both locate rows in the shared TDM datasets.
 */
#include "grades/student_records.h"

#include "grades/grade_sheet_builder.h"
#include "grades/stub_summary.h"

namespace cadernal {

BimestreDaDigitacao LeBimestreDaDigitacao(TDM& dm, const ClassContext& ctx, const std::string& codigo,
                                          bool digitaFalta) {
    BimestreDaDigitacao b;
    // The lock is read only when LocalizaMateriaDoCanhoto finds the subject; otherwise travado
    // stays false.
    if (LocalizaMateriaDoCanhoto(dm, ctx))
        b.travado = dm.Cds_MateriaProfessor.FieldByName("TRAVADO" + codigo).asInteger() == 1;
    DataSet& aulas = dm.Cds_Aulas;
    const ClassSelection& s = ctx.selection;
    // Field names carry the bimester code, so codigo "2" reads PONTOS2 and PONTOC2. An inactive
    // dataset or a missing row leaves both values empty.
    if (aulas.active() && aulas.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)})) {
        const Field& pontos = aulas.FieldByName("PONTOS" + codigo);
        // A null PONTOSn leaves maximo empty rather than 0, so an unset maximum stays apart from a
        // zero one.
        if (!pontos.isNull())
            b.maximo = pontos.asCurrency();
        b.conceito = aulas.FieldByName("PONTOC" + codigo).asString();
    }
    // Lessons given come from the row LocalizaLinhaDeAulas picks for digitaFalta, so the lessons
    // dataset is located again.
    if (LocalizaLinhaDeAulas(dm, ctx, digitaFalta))
        b.aulasDadas = aulas.FieldByName("AULASDADAS" + codigo).asInteger();
    return b;
}

int AbreRegistrosDoAluno(TDM& dm, const ClassContext& ctx, const std::string& codigo, int32_t aluno,
                         const std::string& chamada, const std::string& poncon, bool digitaFalta) {
    DataSet& notas = dm.Cds_Notas;
    DataSet& faltas = dm.Cds_NotaFaltas;
    // Cancelling first keeps the edit or append below from acting on a record left pending from
    // another student.
    if (notas.state() == DataSetState::Edit || notas.state() == DataSetState::Insert)
        notas.cancel();
    if (faltas.state() == DataSetState::Edit || faltas.state() == DataSetState::Insert)
        faltas.cancel();
    const Value turma(ctx.selection.idTurma);
    const Value b(codigo);
    if (notas.locate("ID_TURMA;ID_ALUNO;ID_MATERIA;CHAMADA;BIMESTRE",
                     {turma, Value(aluno), Value(ctx.selection.idMateria), Value(chamada), b})) {
        notas.edit();
    } else {
        notas.append();
        const DataSet& m = dm.Cds_MateriaProfessor;
        notas.FieldByName("ID_TURMA").setValue(turma);
        notas.FieldByName("ID_MATERIA").setAsInteger(ctx.selection.idMateria);
        // Series and course are copied only when the subject row is found.
        if (LocalizaMateriaDoCanhoto(dm, ctx)) {
            notas.FieldByName("ID_SERIE").setValue(m.FieldByName("ID_SERIE").value());
            notas.FieldByName("ID_CURSO").setValue(m.FieldByName("ID_CURSO").value());
        }
        notas.FieldByName("ID_ALUNO").setAsInteger(aluno);
        notas.FieldByName("CHAMADA").setAsString(chamada);
        notas.FieldByName("BIMESTRE").setValue(b);
        notas.FieldByName("TIPONOTA").setAsString(poncon);
    }
    // The absences counted from attendance are proposed every time the student is opened.
    DataSet& fb = dm.Cds_FaltasBimestre;
    const int contadas =
        fb.active() && fb.locate("ID_ALUNO", {Value(aluno)}) ? fb.FieldByName("TF").asInteger() : 0;
    // When absences are typed, no absence record is opened, but the counted absences are still
    // answered.
    if (!digitaFalta) {
        if (faltas.locate("ID_TURMA;ID_ALUNO;CHAMADA;BIMESTRE", {turma, Value(aluno), Value(chamada), b})) {
            faltas.edit();
        } else {
            faltas.append();
            faltas.FieldByName("ID_TURMA").setValue(turma);
            faltas.FieldByName("ID_ALUNO").setAsInteger(aluno);
            faltas.FieldByName("CHAMADA").setAsString(chamada);
            faltas.FieldByName("BIMESTRE").setValue(b);
        }
    }
    return contadas;
}

} // namespace cadernal
