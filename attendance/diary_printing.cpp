#include "attendance/diary_printing.h"

#include "classroom/period_rules.h"
#include "report/label.h"
#include "reports/frm_quick_diario_presenca50.h"

#include <QCoreApplication>

namespace cadernal {

void ImprimeDiarioPresenca(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula, QWidget* parent) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    dm.fetchTogether([&] {
        dm.Cds_Dados_PresencaBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre);
        dm.Cds_Dados_AgrupaPresenca(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre);
    });
    DataSet& materia = dm.Cds_MateriaProfessorP;
    if (materia.active())
        materia.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)});

    TFrmQuickDiarioPresenca50 diario(dm, l, QCoreApplication::applicationDirPath());
    diario.aBimestre = aula.bimestre;
    diario.aNOMEPROFESSOR = l.nomeProfessor;
    report::Report& r = diario.QuickDiarioPresenca50();
    // Without a closing date the design's blanks stay, to be filled in by hand.
    if (const auto fecha = DataDiario(dm.Cds_Configuracao, aula.bimestre)) {
        const QString data = QString::fromStdString(fecha->dateText());
        r.item<report::Label>(QStringLiteral("QrDataEncerramento"))
            .setCaption(QStringLiteral("ENCERRADO EM: ") + data);
        r.item<report::Label>(QStringLiteral("QrDataEncerramento1"))
            .setCaption(QStringLiteral("DATA: ") + data);
    }
    r.item<report::Label>(QStringLiteral("QrConferencia"))
        .setEnabled(aula.alteravel && PeriodoBimestral(aula.bimestre));
    diario.preview(parent);

    dm.Cds_Dados_Presenca(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre, aula.dataAula);
    dm.Cds_DigitacaoPresenca.first();
}

} // namespace cadernal
