/*
 * Lays out each printed diary of a period (attendance, legend, evaluation and grade stub) and
 * hands the finished report to a SaidaDoRelatorio, which previews or writes it. Each function
 * creates its form on the stack and copies the caller's period, teacher and lesson captions onto
 * it. The shared Fechamento step fills the closing captions from the period's diary date and
 * switches the conference mark, while the stub sets only the mark. Because the form dies when the
 * function returns, the output callback must finish with the report before then.
 */
#include "reports/emissao_diario.h"

#include "classroom/period_rules.h"
#include "report/label.h"
#include "report/report_preview.h"
#include "reports/frm_quick_diario_avaliacao50.h"
#include "reports/frm_quick_diario_legenda50.h"
#include "reports/frm_quick_diario_nota_canhoto50.h"
#include "reports/frm_quick_diario_presenca50.h"

namespace cadernal {

namespace {

// The closing captions and the conference mark every diary takes from its period.
void Fechamento(report::Report& r, const DataSet& configuracao, const EmissaoDoDiario& e) {
    // With no diary date for the period the captions keep the design's blanks, e.g. the legend's
    // "ENCERRADO EM: ____/ ____/ _____".
    if (const auto fecha = DataDiario(configuracao, e.bimestre)) {
        const QString data = QString::fromStdString(fecha->dateText());
        r.item<report::Label>(QStringLiteral("QrDataEncerramento"))
            .setCaption(QStringLiteral("ENCERRADO EM: ") + data);
        // Looked up with find and a cast rather than item, so a design without
        // QrDataEncerramento1, such as the legend's, is simply skipped.
        if (auto* dataAssinatura =
                dynamic_cast<report::Label*>(r.find(QStringLiteral("QrDataEncerramento1"))))
            dataAssinatura->setCaption(QStringLiteral("DATA: ") + data);
    }
    // The mark shows only for a bimester code, never for a semester or the final result, even when
    // the caller asks for conference.
    r.item<report::Label>(QStringLiteral("QrConferencia"))
        .setEnabled(e.conferencia && PeriodoBimestral(e.bimestre));
}

} // namespace

SaidaDoRelatorio NaVisualizacao(QWidget* parent) {
    // The lambda keeps `parent` as a raw pointer, so the widget must outlive every use of the
    // returned callback.
    return [parent](report::Report& r) { report::ReportPreview::preview(r, parent); };
}

void EmiteDiarioPresenca(TDM& dm, const LoginContext& login, const EmissaoDoDiario& e,
                         const SaidaDoRelatorio& saida) {
    TFrmQuickDiarioPresenca50 diario(dm, login, e.pastaDoPrograma);
    diario.aBimestre = e.bimestre;
    diario.aNOMEPROFESSOR = e.nomeProfessor;
    Fechamento(diario.QuickDiarioPresenca50(), dm.Cds_Configuracao, e);
    saida(diario.QuickDiarioPresenca50());
}

void EmiteLegenda(TDM& dm, const EmissaoDoDiario& e, const SaidaDoRelatorio& saida) {
    TFrmQuickDiarioLegenda50 legenda(dm);
    legenda.aBIMESTRE = e.bimestre;
    report::Report& r = legenda.QuickDiarioLegenda50();
    r.item<report::Label>(QStringLiteral("QrAulasPrevistas"))
        .setCaption(QStringLiteral("Aulas Prevista: ") + QString::fromStdString(e.aulasPrevistas));
    r.item<report::Label>(QStringLiteral("QrAulasDadas"))
        .setCaption(QStringLiteral("Aulas Dadas: ") + QString::fromStdString(e.aulasDadas));
    Fechamento(r, dm.Cds_Configuracao, e);
    saida(r);
}

void EmiteDiarioAvaliacao(TDM& dm, const LoginContext& login, const EmissaoDoDiario& e,
                          const DiarioAvaliacao& diario, const SaidaDoRelatorio& saida) {
    TFrmQuickDiarioAvaliacao50 form(dm, login, e.pastaDoPrograma);
    form.aBimestre = e.bimestre;
    form.aNOMEPROFESSOR = e.nomeProfessor;
    form.diario = diario;
    Fechamento(form.QuickDiarioAvaliacao50(), dm.Cds_Configuracao, e);
    saida(form.QuickDiarioAvaliacao50());
}

void EmiteCanhoto(TDM& dm, const ClassContext& ctx, const std::string& bimestre, bool conferencia,
                  const SaidaDoRelatorio& saida) {
    TFrmQuickDiarioNotaCanhoto50 canhoto(dm, ctx);
    canhoto.aBimestre = bimestre;
    report::Report& r = canhoto.QuickDiarioNotaCanhoto50();
    // Unlike the other diaries, the stub's mark is taken straight from `conferencia` with no
    // bimester check and no closing captions.
    r.item<report::Label>(QStringLiteral("QrConferencia")).setEnabled(conferencia);
    saida(r);
}

} // namespace cadernal
