#include "attendance/diary_printing.h"

#include "reports/emissao_diario.h"

#include <QCoreApplication>

namespace cadernal {

namespace {

void PosicionaMateria(TDM& dm, const ClassSelection& s) {
    DataSet& materia = dm.Cds_MateriaProfessorP;
    if (materia.active())
        materia.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)});
}

EmissaoDoDiario Emissao(const ClassContext& ctx, const AulaImpressa& aula) {
    return {.bimestre = aula.bimestre,
            .nomeProfessor = ctx.login.nomeProfessor,
            .conferencia = aula.alteravel,
            .aulasPrevistas = aula.aulasPrevistas,
            .aulasDadas = aula.aulasDadas,
            .pastaDoPrograma = QCoreApplication::applicationDirPath()};
}

} // namespace

void ImprimeDiarioPresenca(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula, QWidget* parent) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    dm.fetchTogether([&] {
        dm.Cds_Dados_PresencaBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre);
        dm.Cds_Dados_AgrupaPresenca(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre);
    });
    PosicionaMateria(dm, s);
    EmiteDiarioPresenca(dm, l, Emissao(ctx, aula), NaVisualizacao(parent));

    dm.Cds_Dados_Presenca(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre, aula.dataAula);
    dm.Cds_DigitacaoPresenca.first();
}

bool ImprimeLegenda(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula, QWidget* parent) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    dm.Cds_Dados_ConteudoBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre);
    if (dm.Cds_Conteudo.isEmpty())
        return false;
    PosicionaMateria(dm, s);
    EmiteLegenda(dm, Emissao(ctx, aula), NaVisualizacao(parent));
    return true;
}

} // namespace cadernal
