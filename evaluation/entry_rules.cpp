/*
 * Gathers what the mark-entry screen shows and checks what the teacher types. It covers the
 * bimester's points and distributed total, each evaluation's definition, typed evaluation values
 * and marks, and the dates that decide which students count for a stage. Lessons and distribution
 * fields are read only after LocalizaAulas or LocalizaDistribuicao succeeds. The checks return
 * either the form to store or a message for the teacher.
 */
#include "evaluation/entry_rules.h"

#include "classroom/concept_table.h"
#include "classroom/period_rules.h"
#include "classroom/situation_text.h"
#include "evaluation/evaluation_sheet.h"
#include "evaluation/points_summary.h"
#include "evaluation/subject_rows.h"
#include "grading/distribution_rules.h"
#include "grading/mark_entry_rules.h"

#include <vector>

namespace cadernal {

namespace {

// A day of the configuration; 0 when it is not set, as the movement rules compare it.
DateTime DiaOuZero(const DataSet& config, const std::string& campo) {
    // An inactive or empty list, a missing field or a null value all give the zero day; date()
    // drops the time.
    if (!config.active() || config.isEmpty() || config.FindField(campo) == nullptr)
        return DateTime();
    const Field& f = config.FieldByName(campo);
    return f.isNull() ? DateTime() : f.asDateTime().date();
}

} // namespace

PontosDaDigitacao LePontosDaDigitacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                      Currency fator, const std::string& poncon) {
    PontosDaDigitacao p;
    // The lessons row is only consulted for bimestral periods.
    const bool aulas = PeriodoBimestral(bimestre) && LocalizaAulas(dm, ctx);
    const bool distribuida = LocalizaDistribuicao(dm, ctx, bimestre);
    // Concepts show the bimester's letter and the first evaluation's letter, with no sums.
    if (poncon == "C") {
        if (aulas)
            p.pontos = dm.Cds_Aulas.FieldByName("PONTOC" + bimestre).asString();
        if (distribuida)
            p.distribuido = dm.Cds_AvaliacaoDistribuidaTurma.FieldByName("AVALIACAOC1").asString();
        return p;
    }
    std::optional<Currency> pontos;
    // A null PONTOSn reaches ResumoDoBimestre as nullopt.
    if (aulas && !dm.Cds_Aulas.FieldByName("PONTOS" + bimestre).isNull())
        pontos = dm.Cds_Aulas.FieldByName("PONTOS" + bimestre).asCurrency();
    const ResumoDePontos resumo = ResumoDoBimestre(pontos, fator, ValoresDistribuidos(dm, ctx, bimestre));
    p.paraDistribuir = resumo.paraDistribuir;
    // The amount still to distribute shows two decimals; the distributed total shows one.
    if (resumo.paraDistribuir)
        p.pontos = resumo.paraDistribuir->text(2);
    if (distribuida)
        p.distribuido = resumo.distribuidos.text(1);
    return p;
}

DefinicaoDaAvaliacao LeDefinicao(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n,
                                 const std::string& poncon, bool lancaSemSomar) {
    DefinicaoDaAvaliacao d;
    // An n outside 1..kAvaliacoes or a missing distribution returns existe false.
    if (n < 1 || n > kAvaliacoes || !LocalizaDistribuicao(dm, ctx, bimestre))
        return d;
    d.existe = true;
    const DataSet& r = dm.Cds_AvaliacaoDistribuidaTurma;
    const std::string k = std::to_string(n);
    const Field& soma = r.FieldByName("SOMA" + k);
    // An empty sum flag reads as an extra only for the first evaluation, as the school's records
    // of the first evaluation were kept.
    d.extra = lancaSemSomar && (soma.isNull() ? n == 1 : soma.asInteger() == 0);
    if (poncon == "C") {
        d.valor = r.FieldByName("AVALIACAOC" + k).asString();
        d.definida = !d.valor.empty();
    } else {
        const Field& valor = r.FieldByName("AVALIACAO" + k);
        // A points evaluation is defined only by a non-null value above zero.
        d.definida = !valor.isNull() && valor.asCurrency() > Currency();
        // One decimal as the school shows values, two when the value has them (4.25 is no 4.3).
        const Currency v = valor.isNull() ? Currency() : valor.asCurrency();
        d.valor = d.definida ? v.text(v.units() % 1000 == 0 ? 1 : 2) : std::string();
    }
    // An undefined evaluation leaves nome empty and valor cleared.
    if (d.definida)
        d.nome = r.FieldByName("NOMECLATURAAV" + k).asString();
    else
        d.valor.clear();
    return d;
}

ValorChecado ChecaValor(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n,
                        const std::string& poncon, const std::string& texto, bool extra,
                        const std::optional<Currency>& paraDistribuir, const TabelaDeConceitos& conceitos) {
    if (poncon == "C") {
        const std::string letra = LetraDigitada(conceitos, texto);
        return !letra.empty() ? ValorChecado{letra, {}} : ValorChecado{{}, AvisoDigitacao::ConceitoInvalido};
    }
    const std::optional<Currency> valor = NumeroDigitado(texto);
    if (!valor)
        return {{}, AvisoDigitacao::ValorInvalido};
    if (!paraDistribuir)
        return {{}, AvisoDigitacao::SemPontos};
    std::vector<ValorDistribuido> outras;
    const std::array<ValorDistribuido, kAvaliacoes> valores = ValoresDistribuidos(dm, ctx, bimestre);
    // The other evaluations are gathered so the typed value replaces the n-th one in the total
    // check. Example: n 3 keeps the values at indexes 0, 1 and 3 to 7.
    for (int k = 1; k <= kAvaliacoes; ++k)
        if (k != n)
            outras.push_back(valores[k - 1]);
    if (!ValorDaAvaliacaoAceito(outras, *valor, extra, *paraDistribuir))
        return {{}, AvisoDigitacao::TotalDistribuido};
    // An accepted value is returned with two decimals.
    return {valor->text(2), {}};
}

NotaChecada ChecaNota(const std::string& texto, const std::string& poncon,
                      const std::optional<Currency>& maximo, const std::string& valorTexto,
                      int digitoAvaliacao, const TabelaDeConceitos& conceitos) {
    if (poncon == "C") {
        const std::string letra = LetraDigitada(conceitos, texto);
        return !letra.empty() ? NotaChecada{Value(letra), {}}
                              : NotaChecada{Value(), AvisoDigitacao::ConceitoInvalido};
    }
    const std::optional<Currency> nota = NumeroDigitado(texto);
    // A missing maximum makes any typed mark invalid.
    if (!nota || !maximo)
        return {Value(), AvisoDigitacao::NotaInvalida};
    const std::optional<Currency> guardada = NotaDigitada(*nota, *maximo, digitoAvaliacao);
    // An empty result gives the message that names the evaluation's value as the limit.
    if (!guardada)
        return {Value(), "Atenção, Nota não pode ser maior que [[ " + valorTexto +
                             " ]]\rTecle [ Enter ] para continuar !!!..."};
    return {Value(*guardada), {}};
}

std::optional<DateTime> DataCalendario(const DataSet& config, const std::string& bimestre) {
    if (!config.active() || config.isEmpty())
        return std::nullopt;
    // The diary date is used only for a bimestral period with DATAFIN_nB set; otherwise, or when
    // DataDiario finds none, the enrolment limit is used.
    const bool comFim =
        PeriodoBimestral(bimestre) && !config.FieldByName("DATAFIN_" + bimestre + "B").isNull();
    if (comFim)
        if (const std::optional<DateTime> diario = DataDiario(config, bimestre))
            return diario;
    return DataLimiteDeMatricula(config, bimestre);
}

bool MatriculadoNaEtapa(const DataSet& enturmacao, const std::optional<DateTime>& dataCalendario) {
    // With no date every student counts; a student enrolled on the date itself also counts.
    return !dataCalendario || enturmacao.FieldByName("DATAMATRICULA").asDateTime().date() <= *dataCalendario;
}

bool SaiuAntesDaEtapa(const DataSet& e, const DataSet& config, const std::string& bimestre) {
    const std::string movimento = e.FieldByName("MOVIMENTO").asString();
    // A relocation or a reclassification counts as leaving, whatever the dates.
    if (movimento == "Remanej." || e.FieldByName("RECLASSIFICADO").asInteger() == 1)
        return true;
    const std::string data = e.FieldByName("DATAMOVIMENTO").asString();
    DateTime quando;
    if (!movimento.empty() && !data.empty()) {
        // The day is read with the configuration's ANO; a date that cannot be read leaves quando
        // at zero.
        const Value v = DataDoMovimento(data, config.FieldByName("ANO").asString());
        if (!v.isNull())
            quando = v.asDateTime().date();
    }
    const DateTime inicio =
        PeriodoBimestral(bimestre) ? DiaOuZero(config, "DATAINI_" + bimestre + "B") : DateTime();
    // Compares the first seven characters. A transfer or withdrawal whose day is zero therefore
    // falls before any start day that is set.
    const std::string tipo = movimento.substr(0, 7);
    return (tipo == "Transf." || tipo == "Desist.") && quando < inicio;
}

} // namespace cadernal
