/*
 * Holds the overview's rules over the evaluation sheet: which keys the sheet's state allows, the
 * bimester names and codes, the red colouring of low marks, and whether a row holds evaluation
 * marks. It also copies closing flags from the marks records and builds the evaluation names. Most
 * functions read TDM datasets after LocalizaMateria or LocalizaDistribuicao and return a value.
 * AtualizaEstadosdaFolha edits and posts sheet rows.
 */
#include "evaluation/notas_avaliacao_rules.h"

#include "classroom/concept_table.h"
#include "dataset/controls_suspended.h"
#include "evaluation/evaluation_sheet.h"
#include "evaluation/subject_rows.h"
#include "grading/mark_rounding.h"
#include "grading/pass_mark_rules.h"

#include <array>

namespace cadernal {

namespace {

// AvaliacaoEscolhida matches these texts exactly, so n = 3 corresponds to "3ª Avaliação".
const char* const kNomes[kAvaliacoes] = {"1ª Avaliação", "2ª Avaliação", "3ª Avaliação", "4ª Avaliação",
                                         "5ª Avaliação", "6ª Avaliação", "7ª Avaliação", "8ª Avaliação"};

std::optional<Currency> Valor(const Value& value) {
    return value.isNull() ? std::nullopt : std::optional<Currency>(value.asCurrency());
}

} // namespace

EstadoDaFolha LeEstadoDaFolha(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                              bool liberadoDig) {
    const DataSet& folha = dm.Cds_DigitacaoNotaAvaliacao;
    const DataSet& m = dm.Cds_MateriaProfessorA;
    const bool materia = LocalizaMateria(dm, ctx);
    // When the subject row is not found, poncon is empty and lancadoNoCanhoto is false.
    return {.aberta = folha.active(),
            .vazia = !folha.active() || folha.isEmpty(),
            .poncon = materia ? m.FieldByName("PONCON").asString() : std::string(),
            .liberadoDig = liberadoDig,
            .lancadoNoCanhoto = materia && m.FieldByName("BIMESTRE" + bimestre).asInteger() == 1};
}

Recusa ChecaTecla(TeclaAvaliacao tecla, const EstadoDaFolha& e) {
    // A closed sheet refuses every key, and the launching key also needs a note type.
    if (!e.aberta || (tecla == TeclaAvaliacao::Lancamento && e.poncon.empty()))
        return {false, AvisoAvaliacao::BuscarAntes};
    if (tecla == TeclaAvaliacao::Lancamento) {
        if (e.vazia)
            return {};
        // A launched bimester takes no marks: the stub already holds them.
        if (!e.liberadoDig || e.lancadoNoCanhoto)
            return {false, AvisoAvaliacao::JaLancado};
        return {true, {}};
    }
    // For the other keys a frequency-only subject (empty poncon) is refused; the exclusion key
    // gets its own message.
    if (e.poncon.empty())
        return {false, tecla == TeclaAvaliacao::Exclusao ? AvisoAvaliacao::SomenteFrequencia
                                                         : AvisoAvaliacao::MateriaFrequencia};
    // Past that point, the key needs rows on the sheet and released entry.
    if (e.vazia || !e.liberadoDig)
        return {false, AvisoAvaliacao::NaoPodeExcluir};
    return {true, {}};
}

std::vector<std::string> ListaBimestresAvaliacao(int quantBim) {
    switch (quantBim) {
    case 1:
        return {"1º Bimestre"};
    case 2:
        return {"1º Bimestre", "2º Bimestre"};
    case 3:
        return {"1º Trimestre", "2º Trimestre", "3º Trimestre"};
    case 4:
        return {"1º Bimestre", "2º Bimestre", "3º Bimestre", "4º Bimestre"};
    default:
        return {};
    }
}

std::string CodigoBimestre(int indice) {
    // Indexes 0 to 3 become "1" to "4", so index 2 gives "3"; any other index gives an empty code.
    return indice >= 0 && indice < 4 ? std::to_string(indice + 1) : std::string();
}

SituacaoDistribuicao LeSituacaoDistribuicao(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    if (!LocalizaDistribuicao(dm, ctx, bimestre))
        return {};
    const DataSet& d = dm.Cds_AvaliacaoDistribuidaTurma;
    // Without a distribution record the default SituacaoDistribuicao is returned.
    return {true, d.FieldByName("FECHADO").asInteger() != 0, d.FieldByName("LANCADO").asInteger() != 0};
}

CoresDasNotas LeCoresDasNotas(TDM& dm) {
    CoresDasNotas cores;
    const DataSet& config = dm.Cds_Configuracao;
    // Without configuration, the percentage and the minimum letter keep their defaults.
    if (config.active() && !config.isEmpty()) {
        cores.percentual = config.FieldByName("PERCAPR").asCurrency();
        cores.letraMinima = config.FieldByName("PONTOA_C").asString();
    }
    if (dm.Cds_Conceitos.active())
        cores.conceitos = LeTabelaDeConceitos(dm.Cds_Conceitos);
    return cores;
}

bool PontosVermelhos(const CoresDasNotas& cores, const Value& pontos, const Value& maximo) {
    // A null maximum counts as a zero Currency.
    const Currency max = maximo.isNull() ? Currency() : maximo.asCurrency();
    return NotaVermelha(Valor(pontos), NotaMinima(max, cores.percentual));
}

bool ConceitoEmVermelho(const CoresDasNotas& cores, const Value& letra) {
    // A null letter is never red.
    return !letra.isNull() && ConceitoVermelho(cores.conceitos, letra.asString(), cores.letraMinima);
}

bool TemNotasDeAvaliacao(const DataSet& folha, const std::string& poncon) {
    std::array<std::optional<Currency>, kAvaliacoes> maximos;
    bool conceito = false;
    for (int n = 1; n <= kAvaliacoes; ++n) {
        maximos[n - 1] = Valor(folha.FieldByName("AVALIACAO" + std::to_string(n)).value());
        conceito = conceito || !folha.FieldByName("AVALIACAOC" + std::to_string(n)).asString().empty();
    }
    if (poncon == "P")
        return SomaNotas(maximos) > Currency();
    return poncon == "C" && conceito;
}

void AtualizaEstadosdaFolha(TDM& dm, const std::string& bimestre) {
    DataSet& folha = dm.Cds_DigitacaoNotaAvaliacao;
    DataSet& notas = dm.Cds_NotasAvaliacao;
    if (!folha.active() || !notas.active())
        return;
    // Remembers the current row so the cursor can return to it after the scan.
    const int linha = folha.recNo();
    // The grid hears the sheet once, when every row is done.
    const ControlsSuspended suspensos(folha);
    for (folha.first(); !folha.eof(); folha.next()) {
        // Rows with no student id, or with no marks record for this bimester, keep their flags
        // unchanged.
        if (folha.FieldByName("ID_ALUNO").isNull() ||
            !notas.locate("ID_ALUNO;CHAMADA;BIMESTRE",
                          {folha.FieldByName("ID_ALUNO").value(), folha.FieldByName("CHAMADA").value(),
                           Value(bimestre)}))
            continue;
        folha.edit();
        for (const char* flag : {"FECHADO", "LANCADO", "STATUS"})
            folha.FieldByName(flag).setValue(notas.FieldByName(flag).value());
        folha.post();
    }
    // The row is restored only while its old number is still in range, so 0 from an empty sheet is
    // skipped.
    if (linha > 0 && linha <= folha.recordCount())
        folha.setRecNo(linha);
}

bool LiberacaoPermitida(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    if (!LocalizaMateria(dm, ctx))
        return false;
    const DataSet& m = dm.Cds_MateriaProfessorA;
    const Field* trava = m.FindField("TRAVADO" + bimestre);
    // A locked bimester refuses release whatever else holds; a subject without the TRAVADO field
    // counts as unlocked.
    if (trava && trava->asInteger() == 1)
        return false;
    const bool temNotas = dm.Cds_NotasAvaliacao.active() && !dm.Cds_NotasAvaliacao.isEmpty();
    // Otherwise release needs marks records, a frequency-only subject, or a launched distribution
    // record.
    return temNotas || m.FieldByName("PONCON").asString().empty() ||
           LeSituacaoDistribuicao(dm, ctx, bimestre).lancado;
}

std::string NomeDaAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n) {
    // n must lie between 1 and kAvaliacoes to index kNomes. With n = 2 and a stored name "Prova",
    // this returns "2ª Avaliação ( Prova )".
    std::string texto = kNomes[n - 1];
    if (LocalizaDistribuicao(dm, ctx, bimestre)) {
        const std::string nome =
            dm.Cds_AvaliacaoDistribuidaTurma.FieldByName("NOMECLATURAAV" + std::to_string(n)).asString();
        if (!nome.empty())
            texto += " ( " + nome + " )";
    }
    return texto;
}

std::optional<int> AvaliacaoEscolhida(const std::string& texto) {
    // Only the bare name matches, so a text with the appended "( … )" part gives nullopt.
    for (int n = 1; n <= kAvaliacoes; ++n)
        if (texto == kNomes[n - 1])
            return n;
    return std::nullopt;
}

} // namespace cadernal
