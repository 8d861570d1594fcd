#include "attendance/diary_printing.h"

#include "classroom/period_rules.h"
#include "report/label.h"
#include "reports/frm_quick_diario_legenda50.h"
#include "reports/frm_quick_diario_presenca50.h"

#include <QCoreApplication>

namespace cadernal {

namespace {

// The closing captions and the conference mark both documents take from the lesson.
void Fechamento(report::Report& r, const DataSet& configuracao, const AulaImpressa& aula) {
    // Without a closing date the design's blanks stay, to be filled in by hand.
    if (const auto fecha = DataDiario(configuracao, aula.bimestre)) {
        const QString data = QString::fromStdString(fecha->dateText());
        r.item<report::Label>(QStringLiteral("QrDataEncerramento"))
            .setCaption(QStringLiteral("ENCERRADO EM: ") + data);
        if (auto* dataAssinatura =
                dynamic_cast<report::Label*>(r.find(QStringLiteral("QrDataEncerramento1"))))
            dataAssinatura->setCaption(QStringLiteral("DATA: ") + data);
    }
    r.item<report::Label>(QStringLiteral("QrConferencia"))
        .setEnabled(aula.alteravel && PeriodoBimestral(aula.bimestre));
}

void PosicionaMateria(TDM& dm, const ClassSelection& s) {
    DataSet& materia = dm.Cds_MateriaProfessorP;
    if (materia.active())
        materia.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)});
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

bool ImprimeLegenda(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula, QWidget* parent) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    dm.Cds_Dados_ConteudoBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aula.bimestre);
    if (dm.Cds_Conteudo.isEmpty())
        return false;
    PosicionaMateria(dm, s);
    TFrmQuickDiarioLegenda50 legenda(dm);
    legenda.aBIMESTRE = aula.bimestre;
    report::Report& r = legenda.QuickDiarioLegenda50();
    r.item<report::Label>(QStringLiteral("QrAulasPrevistas"))
        .setCaption(QStringLiteral("Aulas Prevista: ") + QString::fromStdString(aula.aulasPrevistas));
    r.item<report::Label>(QStringLiteral("QrAulasDadas"))
        .setCaption(QStringLiteral("Aulas Dadas: ") + QString::fromStdString(aula.aulasDadas));
    Fechamento(r, dm.Cds_Configuracao, aula);
    legenda.preview(parent);
    return true;
}

} // namespace cadernal
