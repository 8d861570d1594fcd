/*
 * Turns the evaluation sheet that was read, and the bimester's distributed record, into what the
 * screen shows. The names and panel routines first position Cds_AvaliacaoDistribuidaTurma with
 * LocalizaDistribuicao, so calling them moves that list's current row. The decimals routine reads
 * only Cds_Configuracao and changes field formats of Cds_DigitacaoNotaAvaliacao. The red test
 * looks at one grid cell and the other fields of its row.
 */
#include "evaluation/sheet_display.h"

#include "evaluation/subject_rows.h"
#include "ui/data/grid_cell.h"

#include <cstdio>

namespace cadernal {

namespace {

// snprintf bounds the write to the buffer, so a huge value is cut off rather than overrunning it;
// 7.5 gives "7.50".
std::string DuasCasas(double valor) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.2f", valor);
    return texto;
}

} // namespace

void FormataCasasDaFolha(TDM& dm) {
    const DataSet& config = dm.Cds_Configuracao;
    // An inactive or empty configuration counts as "not two decimals", and active() is tested
    // before the field is read.
    if (!config.active() || config.isEmpty() || config.FieldByName("DIGITOAVALIACAO").asInteger() != 2)
        return;
    DataSet& folha = dm.Cds_DigitacaoNotaAvaliacao;
    // The edit format is set with the display format so that a mark being typed shows the same
    // decimals as one at rest.
    for (int n = 1; n <= kAvaliacoes; ++n) {
        folha.FieldByName("PONTOS" + std::to_string(n)).setDisplayFormat("0.00");
        folha.FieldByName("PONTOS" + std::to_string(n)).setEditFormat("0.00");
    }
    folha.FieldByName("NOTATOTAL").setDisplayFormat("0.0");
    folha.FieldByName("NOTATOTAL").setEditFormat("0.0");
}

std::array<std::string, kAvaliacoes> NomesDasAvaliacoes(TDM& dm, const ClassContext& ctx,
                                                        const std::string& bimestre) {
    std::array<std::string, kAvaliacoes> nomes;
    if (!LocalizaDistribuicao(dm, ctx, bimestre))
        return nomes;
    for (int n = 1; n <= kAvaliacoes; ++n)
        nomes[n - 1] =
            dm.Cds_AvaliacaoDistribuidaTurma.FieldByName("NOMECLATURAAV" + std::to_string(n)).asString();
    return nomes;
}

bool CelulaVermelha(const CoresDasNotas& cores, const GridCell& cell) {
    const std::string& nome = cell.field.fieldName();
    // rfind at position 0 is a prefix test, and the text after the six letters names the matching
    // maximum: PONTOS3 is judged against AVALIACAO3 of the same row.
    if (nome.rfind("PONTOS", 0) == 0)
        return PontosVermelhos(cores, cell.value(),
                               cell.value(cell.dataSet.FieldByName("AVALIACAO" + nome.substr(6))));
    // Only a PONTOC prefix can still be red here, so NOTATOTAL and the student columns never are.
    return nome.rfind("PONTOC", 0) == 0 && ConceitoEmVermelho(cores, cell.value());
}

std::array<AvaliacaoNoPainel, kAvaliacoes>
AvaliacoesDoPainel(TDM& dm, const ClassContext& ctx, const std::string& bimestre, const std::string& poncon) {
    std::array<AvaliacaoNoPainel, kAvaliacoes> linhas;
    if (!LocalizaDistribuicao(dm, ctx, bimestre))
        return linhas;
    const DataSet& d = dm.Cds_AvaliacaoDistribuidaTurma;
    for (int n = 1; n <= kAvaliacoes; ++n) {
        const std::string k = std::to_string(n);
        // "P" reads the maximum in points (AVALIACAOn); any other type reads the concept field
        // AVALIACAOCn. A null value leaves that panel row empty.
        const Field& valor = d.FieldByName((poncon == "P" ? "AVALIACAO" : "AVALIACAOC") + k);
        if (valor.isNull())
            continue;
        linhas[n - 1].nome = d.FieldByName("NOMECLATURAAV" + k).asString();
        // Points go through currency to double, so 2.5 shows as "2.50"; a concept keeps its text.
        linhas[n - 1].valor = poncon == "P" ? DuasCasas(valor.asCurrency().toDouble()) : valor.asString();
    }
    return linhas;
}

} // namespace cadernal
