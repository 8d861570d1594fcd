#include "grades/grade_entry_writer.h"

#include "classroom/delivery_flag.h"
#include "classroom/send_explained.h"
#include "grades/stub_summary.h"

namespace cadernal {

namespace {

// Sends the action; a failure is raised with the teacher's message ending with `depoisDaFalha`.
void Envia(ServerAction& acao, const char* depoisDaFalha = kDepoisDaFalhaNaDigitacao) {
    SendExplained([&] { return acao.send(); }, depoisDaFalha);
}

} // namespace

void GravaAulasnaDigitacaoNotas(TDM& dm, const ClassContext& ctx, const std::string& codigo,
                                std::optional<int> aulasDadas) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    DataSet& m = dm.Cds_MateriaProfessor;
    const bool materia =
        m.active() && m.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)});
    const bool digitaFalta = materia && m.FieldByName("DIGFALTAGRA").asInteger() == 1;
    DataSet& aulas = dm.Cds_Aulas;
    const std::string campo = "AULASDADAS" + codigo;
    if (aulasDadas && LocalizaLinhaDeAulas(dm, ctx, digitaFalta)) {
        const Field& f = aulas.FieldByName(campo);
        if (f.isNull() || f.asInteger() != *aulasDadas) {
            aulas.edit();
            aulas.FieldByName(campo).setAsInteger(*aulasDadas);
            aulas.post();
        }
    }
    ServerAction acao = dm.beginAction();
    acao.apply(aulas);
    dm.fetchWith(acao, [&] {
        dm.Cds_Dados_FaltasBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, codigo);
        dm.Cds_Dados_Entregue(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
        dm.Cds_Dados_Notas(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
        dm.Cds_Dados_NotaFaltas(l.idEmpresa, l.idExercicio, s.idTurma);
    });
    try {
        Envia(acao);
    } catch (...) {
        aulas.close(); // read again by the stub's next build
        throw;
    }
}

void GravaNotaDoAluno(TDM& dm, const ClassContext& ctx, const std::string& codigo, bool entrega,
                      const char* depoisDaFalha) {
    ServerAction acao = dm.beginAction();
    acao.apply(dm.Cds_Notas);
    acao.apply(dm.Cds_NotaFaltas);
    if (entrega) {
        DataSet& e = dm.Cds_Entregue;
        const Field* b = e.active() && e.locate("ID_TURMA;ID_MATERIA", {Value(ctx.selection.idTurma),
                                                                        Value(ctx.selection.idMateria)})
                             ? &e.FieldByName("BIMESTRE" + codigo)
                             : nullptr;
        if (!b || b->asInteger() != 1)
            MarcaEntregue(e, ctx, codigo[0] - '0', 1);
    }
    // A stamp whose save failed is still in the log: sent again with the grade, the very same
    // steps, so the server knows the action it may have stored.
    if (dm.Cds_Entregue.active())
        acao.apply(dm.Cds_Entregue);
    Envia(acao, depoisDaFalha);
}

void ExcluiNotaDoAluno(TDM& dm, bool comFaltas) {
    DataSet& notas = dm.Cds_Notas;
    DataSet& faltas = dm.Cds_NotaFaltas;
    // The opening put the student's records into edit (stored) or insert (never stored, nothing
    // to delete).
    if (notas.state() == DataSetState::Insert)
        notas.cancel();
    else if (notas.state() == DataSetState::Edit)
        notas.remove();
    if (faltas.state() == DataSetState::Insert || (faltas.state() == DataSetState::Edit && !comFaltas))
        faltas.cancel();
    else if (faltas.state() == DataSetState::Edit)
        faltas.remove();
    ServerAction acao = dm.beginAction();
    acao.apply(notas);
    acao.apply(faltas);
    if (!acao.empty())
        Envia(acao);
}

} // namespace cadernal
