/*
 * Builds the printed evaluation diary from the evaluation sheet. LeRegras reads once the year's
 * configuration, the subject's PONCON and FATORNOTA, the bimester's points and the distributed
 * record, filling the diary's columns. Each sheet row then becomes a line whose type, name, marks,
 * total and absences come from SituacaoNoDiario and Notas. Regras is shared and changed across
 * rows: for points subjects, Notas overwrites every evaluation's points in r.nota before
 * NotaDoBimestre, so each row is totalled from its own marks only.
 */
#include "evaluation/evaluation_diary.h"

#include "classroom/concept_table.h"
#include "classroom/period_rules.h"
#include "dataset/controls_suspended.h"
#include "evaluation/subject_rows.h"
#include "grading/bimester_grade.h"
#include "grading/concept_rules.h"

#include <optional>

namespace cadernal {

namespace {

// A null field reads as no value rather than zero, so an empty mark is told apart from a mark of
// 0.
std::optional<Currency> Moeda(const Field& field) {
    return field.isNull() ? std::nullopt : std::optional<Currency>(field.asCurrency());
}

std::string N(int n) {
    return std::to_string(n);
}

// What every row of the diary is computed with.
struct Regras {
    std::string poncon;
    bool duasDecimais = false;
    TabelaDeConceitos conceitos;
    std::string letraMinima;    // PONTOR_C
    EntradaNotaDoBimestre nota; // factor, the bimester's points, rounding; marks per row
    DateTime fim;               // the bimester's last day
};

Regras LeRegras(TDM& dm, const ClassContext& ctx, const std::string& bimestre, DiarioAvaliacao& diario) {
    Regras r;
    const DataSet& config = dm.Cds_Configuracao;
    // Without a configuration row the defaults stand: one decimal, no minimum letter and no
    // half-point rounding.
    const bool comConfig = config.active() && !config.isEmpty();
    r.duasDecimais = comConfig && config.FieldByName("DIGITOAVALIACAO").asInteger() == 2;
    r.letraMinima = comConfig ? config.FieldByName("PONTOR_C").asString() : std::string();
    r.nota.arredondar15 = comConfig && config.FieldByName("ARREDONDAR15").asInteger() != 0;
    r.conceitos = LeTabelaDeConceitos(dm.Cds_Conceitos);
    // A year nobody configured leaves nobody out.
    r.fim = DataLimiteDeMatricula(config, bimestre).value_or(DateTime::fromDate(9999, 12, 31));
    if (LocalizaMateria(dm, ctx)) {
        r.poncon = dm.Cds_MateriaProfessorA.FieldByName("PONCON").asString();
        // The factor is set only when FATORNOTA holds a value; a null one keeps
        // EntradaNotaDoBimestre's own default.
        if (auto fator = Moeda(dm.Cds_MateriaProfessorA.FieldByName("FATORNOTA")))
            r.nota.fator = *fator;
    }
    // The bimester's points come from the field named PONTOS plus the bimester code, and only for
    // a bimestral period; otherwise they stay empty.
    if (PeriodoBimestral(bimestre) && LocalizaAulas(dm, ctx))
        r.nota.pontosDoBimestre = Moeda(dm.Cds_Aulas.FieldByName("PONTOS" + bimestre));

    const bool distribuida = LocalizaDistribuicao(dm, ctx, bimestre);
    const DataSet& d = dm.Cds_AvaliacaoDistribuidaTurma;
    // One entry per evaluation is pushed even when nothing is distributed, so r.nota.avaliacoes
    // keeps the index that Notas writes into.
    for (int n = 1; n <= kAvaliacoesDoDiario; ++n) {
        AvaliacaoDoDiario& av = diario.avaliacoes[size_t(n - 1)];
        const Field& soma = d.FieldByName("SOMA" + N(n));
        // An empty sum flag sums, as the closing reads it.
        r.nota.avaliacoes.push_back({std::nullopt, distribuida && !soma.isNull() && soma.asInteger() == 0});
        if (!distribuida)
            continue;
        av.nome = d.FieldByName("NOMECLATURAAV" + N(n)).asString();
        if (r.poncon == "C") {
            av.maximo = d.FieldByName("AVALIACAOC" + N(n)).asString();
            // A concept evaluation counts as distributed when its letter is set, a points one only
            // above zero; for example, AVALIACAO2 = 0 leaves column 2 without a header value or
            // marks.
            av.distribuida = !av.maximo.empty();
        } else {
            const std::optional<Currency> maximo = Moeda(d.FieldByName("AVALIACAO" + N(n)));
            av.distribuida = maximo && *maximo > Currency();
            // The column header shows the value with one decimal.
            av.maximo = av.distribuida ? maximo->text(1) : std::string();
        }
    }
    return r;
}

void Notas(const DataSet& folha, Regras& r, const DiarioAvaliacao& diario, LinhaAvaliacao& linha) {
    // Marks print only under distributed columns, but every stored point goes into r.nota, even
    // one under an undistributed column.
    if (r.poncon == "P") {
        bool algum = false;
        for (int n = 1; n <= kAvaliacoesDoDiario; ++n) {
            const std::optional<Currency> pontos = Moeda(folha.FieldByName("PONTOS" + N(n)));
            r.nota.avaliacoes[size_t(n - 1)].pontos = pontos;
            algum = algum || (pontos && *pontos > Currency());
            if (pontos && diario.avaliacoes[size_t(n - 1)].distribuida)
                linha.notas[size_t(n - 1)].texto = pontos->text(r.duasDecimais ? 2 : 1);
        }
        // The total stays empty until some mark is above zero; for example, marks that are all 0
        // or null print no total.
        if (algum)
            linha.total = NotaDoBimestre(r.nota).text(1);
    } else if (r.poncon == "C") {
        for (int n = 1; n <= kAvaliacoesDoDiario; ++n) {
            if (!diario.avaliacoes[size_t(n - 1)].distribuida)
                continue;
            const std::string letra = folha.FieldByName("PONTOC" + N(n)).asString();
            linha.notas[size_t(n - 1)] = {letra, ConceitoVermelho(r.conceitos, letra, r.letraMinima)};
        }
        // The concept total is the sheet's NOTATOTALC as read, not recomputed here.
        linha.total = folha.FieldByName("NOTATOTALC").asString();
    }
}

LinhaAvaliacao Linha(TDM& dm, const DataSet& folha, Regras& regras, const DiarioAvaliacao& diario) {
    LinhaAvaliacao linha;
    linha.chamada = folha.FieldByName("CHAMADA").asString();
    const LinhaDoDiario situacao = SituacaoNoDiario(
        dm.Cds_Remanejamento, folha.FieldByName("ID_TURMA").asInteger(), linha.chamada,
        folha.FieldByName("RESULTADO").asString(), folha.FieldByName("DATAMATRICULA").value(), regras.fim);
    linha.tipo = situacao.tipo;
    // A Vazia line keeps only its call number and type; the others get the name, marks and
    // absences, and a Riscada line also gets its framed strip.
    if (situacao.tipo != LinhaDoDiario::Tipo::Vazia) {
        linha.nome = folha.FieldByName("NOME").asString();
        if (situacao.tipo == LinhaDoDiario::Tipo::Riscada)
            linha.faixa = FaixaEmoldurada(situacao.faixa);
        Notas(folha, regras, diario, linha);
        linha.faltas = folha.FieldByName("FALTAST").asString();
    }
    return linha;
}

} // namespace

DiarioAvaliacao MontaDiarioAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    DiarioAvaliacao diario;
    Regras regras = LeRegras(dm, ctx, bimestre, diario);
    DataSet& folha = dm.Cds_DigitacaoNotaAvaliacao;
    // An unopened sheet yields the columns alone, with no lines.
    if (!folha.active())
        return diario;
    {
        const ControlsSuspended suspensos(folha); // the grid over the sheet need not follow the walk
        for (folha.first(); !folha.eof(); folha.next())
            diario.linhas.push_back(Linha(dm, folha, regras, diario));
        // Leaves the sheet on its first row, as the header states.
        folha.first();
    }
    CompletaListaDoDiario(diario.linhas);
    return diario;
}

void ImprimeDiarioAvaliacao(TDM& dm, const ClassContext& ctx, const EmissaoDoDiario& e,
                            const SaidaDoRelatorio& saida) {
    const DiarioAvaliacao diario = MontaDiarioAvaliacao(dm, ctx, e.bimestre);
    // Positions Cds_MateriaProfessorA on the class and subject again, since the diary's header is
    // read from that row.
    LocalizaMateria(dm, ctx);
    EmiteDiarioAvaliacao(dm, ctx.login, e, diario, saida);
}

} // namespace cadernal
