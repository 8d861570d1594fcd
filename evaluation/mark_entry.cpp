/*
 * Holds the per-student steps that the entry screen and the file import share. PreparaAluno
 * positions the enrolment and leaves the student's marks record in edit or insert, or cancels it.
 * ValorGuardado reads an evaluation's value from the distributed record. AnotaNota writes a
 * checked mark into the record PreparaAluno prepared, without posting it, so the caller posts or
 * cancels afterwards.
 */
#include "evaluation/mark_entry.h"

#include "common/numbers.h"
#include "evaluation/entry_rules.h"
#include "evaluation/points_summary.h"
#include "evaluation/subject_rows.h"
#include "grading/distribution_rules.h"

namespace cadernal {

PreparacaoDoAluno PreparaAluno(TDM& dm, const ClassContext& ctx, const AlunoDaFila& a,
                               const std::string& bimestre, const std::string& poncon,
                               const std::optional<DateTime>& dataCalendario) {
    PreparacaoDoAluno p;
    DataSet& e = dm.Cds_EnturmacaoAluno;
    DataSet& notas = dm.Cds_NotasAvaliacao;
    PosicionaAluno(e, a);
    // A student enrolled after the diary date returns here, before the marks record is touched.
    if (!MatriculadoNaEtapa(e, dataCalendario)) {
        p.situacao = AlunoDaDigitacao::NaoMatriculado;
        return p;
    }
    p.aluno = Mostra_DigitacaodaNotaAvaliacao(dm, ctx, a.chamada, bimestre, poncon);
    // Only the Edit or Insert state counts as a prepared record; any other state leaves the
    // student out.
    const bool preparado = notas.state() == DataSetState::Edit || notas.state() == DataSetState::Insert;
    const bool comNota = poncon == "P" || poncon == "C";
    if (!p.aluno.encontrado || !preparado || !comNota || SaiuAntesDaEtapa(e, dm.Cds_Configuracao, bimestre)) {
        // With no record opened, LANCADO is read from the student's existing record, so the caller
        // can tell a record already on the grade stub from the other exclusions.
        if (!preparado && notas.active() &&
            notas.locate("CHAMADA;ID_ALUNO", {Value(a.chamada), Value(a.aluno)}))
            p.lancado = notas.FieldByName("LANCADO").asInteger() != 0;
        // Cancelling means a left-out student leaves no pending edit in the marks dataset.
        notas.cancel();
        return p;
    }
    p.situacao = AlunoDaDigitacao::Preparado;
    return p;
}

std::string ValorGuardado(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n,
                          const std::string& poncon) {
    if (!LocalizaDistribuicao(dm, ctx, bimestre))
        return {};
    const DataSet& r = dm.Cds_AvaliacaoDistribuidaTurma;
    const std::string k = std::to_string(n);
    // Points use four decimals, so a value of 4 comes back as "4.0000". AnotaNota parses that text
    // again with NumeroDigitado.
    return poncon == "P" ? r.FieldByName("AVALIACAO" + k).asCurrency().text(4)
                         : r.FieldByName("AVALIACAOC" + k).asString();
}

void AnotaNota(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n,
               const std::string& poncon, const Value& nota, const std::string& valorDaAvaliacao,
               const std::optional<Currency>& paraDistribuir) {
    DataSet& notas = dm.Cds_NotasAvaliacao;
    const std::string k = std::to_string(n);
    if (poncon == "P") {
        notas.FieldByName("PONTOS" + k).setValue(nota);
        notas.FieldByName("AVALIACAO" + k).setAsCurrency(*NumeroDigitado(valorDaAvaliacao));
        // FECHADO is 1 only when a total to distribute is known and AlunoFechado agrees; without
        // paraDistribuir it is written as 0.
        const bool fechado =
            paraDistribuir &&
            AlunoFechado(MaximosDoAluno(notas, ValoresDistribuidos(dm, ctx, bimestre)), *paraDistribuir);
        notas.FieldByName("FECHADO").setAsInteger(fechado ? 1 : 0);
    } else {
        notas.FieldByName("PONTOC" + k).setValue(nota);
        notas.FieldByName("AVALIACAOC" + k).setAsString(valorDaAvaliacao);
    }
    // Every mark written resets LANCADO and STATUS to 0 for both points and concepts.
    notas.FieldByName("LANCADO").setAsInteger(0);
    notas.FieldByName("STATUS").setAsInteger(0);
}

} // namespace cadernal
