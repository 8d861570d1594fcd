/*
 * Builds the attendance diary of one period as blocks of lesson columns. The lessons, the period's
 * stored presences and the sheet's rows are first read into memory, the presences keyed by
 * student, call number, date and lesson number. The lessons are then cut into blocks of forty, and
 * each block lists the whole class again by call number from 1, placing each row through the
 * membership rule against the period's last day and filling gaps with numbered empty rows up to at
 * least 50. Only rows that print as a student get marks.
 */
#include "reports/diario_presenca.h"

#include "classroom/period_rules.h"
#include "common/text_utils.h"
#include "reports/diario_avaliacao.h"

#include <map>
#include <tuple>

namespace cadernal {

namespace {

// A stored presence: student, call number, lesson date (dd/mm/yyyy), lesson number.
using ChavePresenca = std::tuple<int32_t, std::string, std::string, int32_t>;

struct Aula {
    std::string data; // dd/mm/yyyy
    int32_t germinada;
};

struct LinhaDaFolha {
    int numero; // 0 when the call number is no number
    std::string chamada;
    std::string nome;
    std::string resultado;
    Value dataMatricula;
    int32_t idAluno;
    int32_t idTurma;
};

// Lessons keep the dataset's order, which becomes the columns' order.
std::vector<Aula> AulasDoPeriodo(DataSet& agrupa) {
    std::vector<Aula> aulas;
    if (!agrupa.active())
        return aulas;
    for (agrupa.first(); !agrupa.eof(); agrupa.next())
        aulas.push_back({agrupa.FieldByName("DATAAULA").asDateTime().dateText(),
                         agrupa.FieldByName("GERMINADA").asInteger()});
    return aulas;
}

std::map<ChavePresenca, Value> PresencasDoPeriodo(DataSet& presenca, const std::string& bimestre) {
    std::map<ChavePresenca, Value> marcas;
    if (!presenca.active())
        return marcas;
    // Only the period's rows count; when two rows share a key, the last one read wins.
    for (presenca.first(); !presenca.eof(); presenca.next())
        if (presenca.FieldByName("BIMESTRE").asString() == bimestre)
            marcas[{presenca.FieldByName("ID_ALUNO").asInteger(), presenca.FieldByName("CHAMADA").asString(),
                    presenca.FieldByName("DATAAULA").asDateTime().dateText(),
                    presenca.FieldByName("GERMINADA").asInteger()}] =
                presenca.FieldByName("PRESENTE").value();
    return marcas;
}

// The block walk expects these rows in ascending call number.
std::vector<LinhaDaFolha> LinhasDaFolha(DataSet& folha) {
    std::vector<LinhaDaFolha> linhas;
    if (!folha.active())
        return linhas;
    for (folha.first(); !folha.eof(); folha.next()) {
        const std::string chamada = folha.FieldByName("CHAMADA").asString();
        linhas.push_back(
            {NumeroDaChamada(chamada), chamada, folha.FieldByName("NOME").asString(),
             folha.FieldByName("RESULTADO").asString(), folha.FieldByName("DATAMATRICULA").value(),
             folha.FieldByName("ID_ALUNO").asInteger(), folha.FieldByName("ID_TURMA").asInteger()});
    }
    return linhas;
}

// The period's last day; a year nobody configured leaves nobody out.
DateTime FimDoPeriodo(const DataSet& config, const std::string& bimestre) {
    if (auto fim = DataLimiteDeMatricula(config, bimestre))
        return *fim;
    return DateTime::fromDate(9999, 12, 31);
}

} // namespace

std::string MarcaDoDiario(const Value& presente) {
    if (presente.isNull())
        return {};
    switch (presente.asInteger()) {
    case 1:
        return ".";
    case 0:
        return "F";
    case 2:
        return "FJ";
    default:
        return {};
    }
}

std::vector<BlocoPresenca> MontaDiarioPresenca(TDM& dm, const std::string& bimestre) {
    const std::vector<Aula> aulas = AulasDoPeriodo(dm.Cds_AgrupaPresenca);
    const std::map<ChavePresenca, Value> marcas = PresencasDoPeriodo(dm.Cds_Presenca, bimestre);
    const std::vector<LinhaDaFolha> folha = LinhasDaFolha(dm.Cds_DigitacaoPresenca);
    const DateTime fim = FimDoPeriodo(dm.Cds_Configuracao, bimestre);
    // Ceiling division with at least one block: 85 lessons give (85 + 39) / 40 = 3 blocks, no
    // lessons give one block without columns.
    const size_t quantos = std::max<size_t>(1, (aulas.size() + kColunasDoDiario - 1) / kColunasDoDiario);

    std::vector<BlocoPresenca> blocos(quantos);
    for (size_t b = 0; b < quantos; ++b) {
        BlocoPresenca& bloco = blocos[b];
        const size_t primeira = b * kColunasDoDiario;
        // The last block takes the remainder: with 85 lessons, block 2 starts at 80 and has 5
        // columns.
        const size_t colunas =
            std::min(aulas.size() - std::min(aulas.size(), primeira), size_t(kColunasDoDiario));
        for (size_t c = 0; c < colunas; ++c) {
            const std::string& data = aulas[primeira + c].data;
            // Day and month come from the dd/mm/yyyy text by position.
            bloco.colunas.push_back({data.substr(0, 2), data.substr(3, 2)});
        }
        // The sheet index restarts for every block, so each block repeats the full list.
        size_t i = 0;
        for (int chamada = 1;;) {
            LinhaPresenca linha;
            // A call number 0 (no number) is always below the counter and is dropped, as is a
            // second row with a number already printed.
            if (i < folha.size() && folha[i].numero < chamada) {
                // A row the counter has passed would otherwise hold the list forever.
                ++i;
                continue;
            }
            if (i < folha.size() && folha[i].numero == chamada) {
                const LinhaDaFolha& aluno = folha[i++];
                const LinhaDoDiario situacao =
                    SituacaoNoDiario(dm.Cds_Remanejamento, aluno.idTurma, aluno.chamada, aluno.resultado,
                                     aluno.dataMatricula, fim);
                linha.chamada = aluno.chamada;
                linha.tipo = situacao.tipo;
                if (situacao.tipo != LinhaDoDiario::Tipo::Vazia)
                    linha.nome = aluno.nome;
                if (situacao.tipo == LinhaDoDiario::Tipo::Riscada)
                    linha.faixa = FaixaEmoldurada(situacao.faixa);
                // Only a student row gets marks, one per column of the block; a lesson with no
                // stored presence prints empty.
                if (situacao.tipo == LinhaDoDiario::Tipo::Aluno)
                    for (size_t c = 0; c < colunas; ++c) {
                        const Aula& aula = aulas[primeira + c];
                        const auto found =
                            marcas.find({aluno.idAluno, aluno.chamada, aula.data, aula.germinada});
                        linha.marcas.push_back(found == marcas.end() ? std::string()
                                                                     : MarcaDoDiario(found->second));
                    }
            } else {
                // A call number no sheet row holds still prints, padded by ZeroEsquerda to two
                // places.
                linha.chamada = ZeroEsquerda(std::to_string(chamada), 2);
            }
            ++chamada;
            const bool fimDaFolha = i >= folha.size();
            // With a sheet ending at 30, row 50 carries the footer; with rows up to 55, row 50
            // carries it because 51 follows, and row 55 carries it as the last one.
            linha.rodape =
                (fimDaFolha && chamada > kLinhasDoDiario) ||
                (!fimDaFolha && folha[i].numero == kLinhasDoDiario + 1 && chamada == kLinhasDoDiario + 1);
            bloco.linhas.push_back(std::move(linha));
            // The block ends only once the sheet is used up and call number 50 is printed.
            if (fimDaFolha && chamada > kLinhasDoDiario)
                break;
        }
    }
    return blocos;
}

} // namespace cadernal
