#include "attendance/lesson_opening.h"

#include "attendance/lesson_writer.h"
#include "classroom/period_rules.h"
#include "attendance/presence_sheet.h"

namespace cadernal {

namespace {

std::optional<int32_t> Germinada(const std::string& text) {
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '5')
        return text[0] - '0';
    return std::nullopt;
}

AberturaAula Recusa(std::string mensagem, CampoAula foco) {
    AberturaAula a;
    a.mensagem = std::move(mensagem);
    a.foco = foco;
    return a;
}

} // namespace

// The typed lesson's own record decides, not whichever record the period's list was
// left on; a lesson without a record has not been missed.
bool DiaTravado(TDM& dm, DateTime data, int32_t germinada) {
    if (!LessonWriter::LocateLessonRecord(dm, data, germinada))
        return false;
    const DataSet& pd = dm.Cds_PresencaData;
    return pd.FieldByName("BLOQUEADA").asInteger() != pd.FieldByName("REPOSICAO").asInteger();
}

AberturaAula AbreAula(TDM& dm, const ClassContext& ctx, const PedidoAula& pedido) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    const auto germinada = Germinada(pedido.germinada);
    if (!germinada)
        return Recusa("Atenção, Aula Geminada Inválida !!!...", CampoAula::Germinada);
    const auto data = DataDigitada(pedido.data);
    if (data && !pedido.bimestre.empty()) {
        dm.Cds_Dados_PresencaData(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, pedido.bimestre);
        if (DiaTravado(dm, *data, *germinada))
            return Recusa("Atenção, Dia travado por FALTA e sem Substituto !!!...", CampoAula::Turma);
    }
    Limpa_DigitacaoPresenca(dm);
    if (PeriodoSemestral(pedido.bimestre))
        dm.Cds_Dados_Notas(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
    const CampoAula vazio = pedido.turma.empty()      ? CampoAula::Turma
                            : pedido.bimestre.empty() ? CampoAula::Bimestre
                            : !data                   ? CampoAula::Data
                                                      : CampoAula::Nenhum;
    if (vazio != CampoAula::Nenhum)
        return Recusa("Atenção, Campo em BRANCO !!!...", vazio);

    DataSet& aulas = dm.Cds_Aulas;
    if (!aulas.active())
        dm.Cds_Dados_AulasTurma(l.idEmpresa, l.idExercicio, s.idTurma);
    if (!aulas.locate("ID_MATERIA", {Value(s.idMateria)}))
        return {};
    if (!PeriodoSemestral(pedido.bimestre) &&
        aulas.FieldByName("AULASPREVISTAS" + pedido.bimestre).asInteger() < 1)
        return Recusa("Atenção, Presença somente será lançada na Matéria Principal ou \n"
                      "Encontrou Aulas Previstas Zerada !!!...",
                      CampoAula::Nenhum);

    AberturaAula a;
    DataSet& av = dm.Cds_AvaliacaoDistribuidaTurma;
    dm.Cds_Dados_AvalicaoDistribuidaTurma(l.idEmpresa, l.idExercicio, s.idTurma, pedido.bimestre);
    const bool temDistribuicao = av.locate("ID_MATERIA", {Value(s.idMateria)});
    a.lancado = temDistribuicao && av.FieldByName("LANCADO").asInteger() == 1;
    if (!PeriodoSemestral(pedido.bimestre)) {
        const int32_t previstas = aulas.FieldByName("AULASPREVISTAS" + pedido.bimestre).asInteger();
        a.contadores = Contadores{previstas, aulas.FieldByName("AULASDADAS" + pedido.bimestre).asInteger()};
    }
    a.aLiberadoDig =
        PeriodoSemestral(pedido.bimestre) || !temDistribuicao || av.FieldByName("LANCADO").asInteger() == 0
            ? 1
            : 0;
    a.aviso = Monta_PresencadaTurma(dm, ctx, pedido.bimestre, *data, *germinada).aviso();
    dm.Cds_DigitacaoPresenca.first();
    a.temPresencas = !dm.Cds_Presenca.isEmpty();
    a.aberta = true;
    a.data = *data;
    a.germinada = *germinada;
    return a;
}

} // namespace cadernal
