/*
 * Works out a bimester's points summary and the values of its eight evaluations from the
 * distributed-evaluation record of the class. Monta_PontosdaAvaliacao joins the lessons' points
 * for the bimester, the subject's FATORNOTA and the distributed values in ResumoDoBimestre, then
 * turns the result into text. AvaliacoesExtras and MaximosDoAluno reuse the array built by
 * ValoresDistribuidos.
 */
#include "evaluation/points_summary.h"

#include "classroom/period_rules.h"
#include "evaluation/evaluation_sheet.h"
#include "evaluation/subject_rows.h"
#include "grading/distribution_rules.h"

#include <array>
#include <optional>

namespace cadernal {

namespace {

// A null field becomes nullopt, so an unset value stays apart from a real 0.00.
std::optional<Currency> Valor(const Field& field) {
    return field.isNull() ? std::nullopt : std::optional<Currency>(field.asCurrency());
}

// The field name is the prefix plus n, as "SOMA" and 3 give SOMA3. It reads the list's current
// row, so the caller must position the distributed record first.
const Field& Distribuida(TDM& dm, const char* campo, int n) {
    return dm.Cds_AvaliacaoDistribuidaTurma.FieldByName(campo + std::to_string(n));
}

// Evaluation n of the distributed record is an extra: SOMAn is 0 (empty counts as summed).
bool Extra(TDM& dm, int n) {
    const Field& soma = Distribuida(dm, "SOMA", n);
    // Only an explicit 0 marks an evaluation as extra.
    return !soma.isNull() && soma.asInteger() == 0;
}

std::string Texto(const std::optional<Currency>& valor) {
    return valor ? valor->text(2) : std::string();
}

} // namespace

PontosdaAvaliacao Monta_PontosdaAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE) {
    const bool materia = LocalizaMateria(dm, ctx);
    const DataSet& m = dm.Cds_MateriaProfessorA;
    std::optional<Currency> pontos;
    // Points are read only for a bimestral period with the subject and the class's lessons found.
    // For bimester "2" the field is PONTOS2. In any other case the points stay unset, and TP and
    // PF come out empty.
    if (materia && PeriodoBimestral(fBIMESTRE) && LocalizaAulas(dm, ctx))
        pontos = Valor(dm.Cds_Aulas.FieldByName("PONTOS" + fBIMESTRE));
    const std::array<ValorDistribuido, kAvaliacoes> valores = ValoresDistribuidos(dm, ctx, fBIMESTRE);
    // Without the subject the factor is a zero Currency.
    const Currency fator = materia ? m.FieldByName("FATORNOTA").asCurrency() : Currency();
    const ResumoDePontos resumo = ResumoDoBimestre(pontos, fator, valores);
    const bool emPontos = materia && m.FieldByName("PONCON").asString() == "P";
    // A subject not graded in points has nothing to distribute, so nothing is left either.
    return PontosdaAvaliacao{emPontos ? Texto(resumo.paraDistribuir) : std::string(),
                             resumo.distribuidos.text(2),
                             emPontos ? Texto(resumo.faltaDistribuir) : std::string("0")};
}

std::vector<int> AvaliacoesExtras(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE) {
    std::vector<int> extras;
    const std::array<ValorDistribuido, kAvaliacoes> valores = ValoresDistribuidos(dm, ctx, fBIMESTRE);
    for (int n = 1; n <= kAvaliacoes; ++n)
        if (valores[n - 1].extra)
            extras.push_back(n);
    return extras;
}

std::array<ValorDistribuido, kAvaliacoes> ValoresDistribuidos(TDM& dm, const ClassContext& ctx,
                                                              const std::string& fBIMESTRE) {
    std::array<ValorDistribuido, kAvaliacoes> valores;
    if (LocalizaDistribuicao(dm, ctx, fBIMESTRE))
        for (int n = 1; n <= kAvaliacoes; ++n)
            valores[n - 1] = ValorDistribuido{Valor(Distribuida(dm, "AVALIACAO", n)), Extra(dm, n)};
    return valores;
}

std::array<ValorDistribuido, kAvaliacoes>
MaximosDoAluno(const DataSet& notas, const std::array<ValorDistribuido, kAvaliacoes>& distribuidos) {
    std::array<ValorDistribuido, kAvaliacoes> maximos;
    for (int n = 1; n <= kAvaliacoes; ++n)
        maximos[n - 1] = ValorDistribuido{Valor(notas.FieldByName("AVALIACAO" + std::to_string(n))),
                                          distribuidos[n - 1].extra};
    return maximos;
}

} // namespace cadernal
