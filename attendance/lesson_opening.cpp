/*
 * Turns a typed lesson request into an AberturaAula for the attendance screen. It checks, in
 * order: the first empty header field, the lesson number, the date, a day locked by absence, and a
 * subject with no planned lessons. A refusal carries a message and the field to focus. The
 * datasets for the sheet and the writes are fetched in one batch before the locked-day test. An
 * accepted opening carries the period counters, the release flag, whether the period is marked
 * LANCADO, and a warning that lists the roll numbers left without a stored presence.
 */
#include "attendance/lesson_opening.h"

#include "attendance/lesson_writer.h"
#include "attendance/presence_sheet.h"
#include "classroom/period_rules.h"

namespace cadernal {

namespace {

std::optional<int32_t> Germinada(const std::string& text) {
    // Exactly one digit from 1 to kUltimaGerminada: "1" gives 1, while "0", "12" and " 1" give
    // nothing.
    if (text.size() == 1 && text[0] >= '1' && text[0] - '0' <= kUltimaGerminada)
        return text[0] - '0';
    return std::nullopt;
}

// The sheet's students without a stored presence of a lesson that has some: a save
// that stopped part way (or an old one) left them; empty when the lesson is whole or new.
std::vector<std::string> ChamadasSemPresenca(TDM& dm, int32_t germinada) {
    DataSet& p = dm.Cds_Presenca;
    // If no presence is stored for this lesson number, the lesson is new, and nothing is reported
    // as missing.
    if (!p.locate("GERMINADA", {Value(germinada)}))
        return {};
    std::vector<std::string> faltando;
    DataSet& f = dm.Cds_DigitacaoPresenca;
    for (f.first(); !f.eof(); f.next()) {
        if (f.FieldByName("DATAAULA").isNull())
            continue;
        const std::string chamada = f.FieldByName("CHAMADA").asString();
        // A sheet row counts as missing when no presence matches its student, its roll number and
        // this lesson number.
        if (!p.locate("ID_ALUNO;CHAMADA;GERMINADA",
                      {f.FieldByName("ID_ALUNO").value(), Value(chamada), Value(germinada)}))
            faltando.push_back(chamada);
    }
    return faltando;
}

std::string AvisoMetade(const std::vector<std::string>& chamadas) {
    std::string lista;
    for (const std::string& c : chamadas)
        lista += (lista.empty() ? "" : ", ") + c;
    return "Atenção, esta aula foi gravada pela metade: sem presença gravada para a(s) chamada(s) " + lista +
           ".\nConfira as marcas e tecle F3 para completar a gravação !!!...";
}

AberturaAula Recusa(std::string mensagem, CampoAula foco) {
    AberturaAula a;
    a.mensagem = std::move(mensagem);
    a.foco = foco;
    return a;
}

// The first empty field of the header, in the header's order.
CampoAula CampoVazio(const PedidoAula& pedido) {
    // Fields are checked in header order, so an empty turma is reported even when the date is
    // empty too.
    if (pedido.turma.empty())
        return CampoAula::Turma;
    if (pedido.bimestre.empty())
        return CampoAula::Bimestre;
    if (DataEmBranco(pedido.data))
        return CampoAula::Data;
    if (pedido.germinada.empty())
        return CampoAula::Germinada;
    return CampoAula::Nenhum;
}

} // namespace

// The typed lesson's own record decides, not whichever record the period's list was
// left on; a lesson without a record has not been missed.
bool DiaTravado(TDM& dm, DateTime data, int32_t germinada) {
    if (!LessonWriter::LocateLessonRecord(dm, data, germinada))
        return false;
    const DataSet& pd = dm.Cds_PresencaData;
    // A lesson is locked when its BLOQUEADA and REPOSICAO flags differ. BLOQUEADA 1 with REPOSICAO
    // 0 is locked, but 1 with 1 is a substituted day and opens.
    return pd.FieldByName("BLOQUEADA").asInteger() != pd.FieldByName("REPOSICAO").asInteger();
}

AberturaAula AbreAula(TDM& dm, const ClassContext& ctx, const PedidoAula& pedido) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    // An empty header is asked for field by field before anything typed is judged.
    const CampoAula vazio = CampoVazio(pedido);
    if (vazio != CampoAula::Nenhum) {
        // Only the empty-field refusal clears the sheet. The lesson-number and date refusals leave
        // it as it was.
        Limpa_DigitacaoPresenca(dm);
        return Recusa("Atenção, Campo em BRANCO !!!...", vazio);
    }
    const auto germinada = Germinada(pedido.germinada);
    if (!germinada)
        return Recusa("Atenção, Aula Geminada Inválida !!!...", CampoAula::Germinada);
    const auto data = DataDigitada(pedido.data);
    if (!data)
        return Recusa(MensagemDataInvalida(pedido.data), CampoAula::Data);
    DataSet& aulas = dm.Cds_Aulas;
    // Everything the opening, the sheet and the lesson's writes read, in one round trip.
    dm.fetchTogether([&] {
        dm.Cds_Dados_PresencaData(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, pedido.bimestre);
        if (PeriodoSemestral(pedido.bimestre))
            dm.Cds_Dados_Notas(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
        // Cds_Aulas is kept from an earlier opening when it is already active.
        if (!aulas.active())
            dm.Cds_Dados_AulasTurma(l.idEmpresa, l.idExercicio, s.idTurma);
        dm.Cds_Dados_AvalicaoDistribuidaTurma(l.idEmpresa, l.idExercicio, s.idTurma, pedido.bimestre);
        dm.Cds_Dados_AgrupaPresenca(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, pedido.bimestre);
        Leituras_PresencadaTurma(dm, ctx, pedido.bimestre, *data);
    });
    // The locked-day test comes after the fetch because it reads the freshly loaded lesson-date
    // records.
    if (DiaTravado(dm, *data, *germinada))
        return Recusa("Atenção, Dia travado por FALTA e sem Substituto !!!...", CampoAula::Turma);
    Limpa_DigitacaoPresenca(dm);
    // With no lesson record for the subject, the result is a default AberturaAula with no message.
    if (!aulas.locate("ID_MATERIA", {Value(s.idMateria)}))
        return {};
    // The field name is built from the period code, so a code of 2 reads AULASPREVISTAS2. Semester
    // periods skip this test and get no counters.
    if (!PeriodoSemestral(pedido.bimestre) &&
        aulas.FieldByName("AULASPREVISTAS" + pedido.bimestre).asInteger() < 1)
        return Recusa("Atenção, Presença somente será lançada na Matéria Principal ou \n"
                      "Encontrou Aulas Previstas Zerada !!!...",
                      CampoAula::Nenhum);

    AberturaAula a;
    DataSet& av = dm.Cds_AvaliacaoDistribuidaTurma;
    const bool aberto = PeriodoAberto(av, s.idMateria);
    // The LANCADO mark is shown only for a period that is no longer open.
    a.lancado = !aberto && av.FieldByName("LANCADO").asInteger() == 1;
    if (!PeriodoSemestral(pedido.bimestre)) {
        const int32_t previstas = aulas.FieldByName("AULASPREVISTAS" + pedido.bimestre).asInteger();
        a.contadores = Contadores{previstas, aulas.FieldByName("AULASDADAS" + pedido.bimestre).asInteger()};
    }
    // This parses as (semester || open) ? 1 : 0, so semester periods are always released.
    a.aLiberadoDig = PeriodoSemestral(pedido.bimestre) || aberto ? 1 : 0;
    a.aviso = Monta_PresencaLida(dm, ctx, pedido.bimestre, *data, *germinada).aviso();
    // The half-saved warning follows any existing warning after a blank line.
    if (const auto faltando = ChamadasSemPresenca(dm, *germinada); !faltando.empty())
        a.aviso += (a.aviso.empty() ? "" : "\n\n") + AvisoMetade(faltando);
    // Puts the sheet's cursor back on its first row after the presence lookups have moved it.
    dm.Cds_DigitacaoPresenca.first();
    a.temPresencas = !dm.Cds_Presenca.isEmpty();
    a.aberta = true;
    a.data = *data;
    a.germinada = *germinada;
    return a;
}

} // namespace cadernal
