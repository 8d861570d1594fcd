#pragma once

#include "classroom/class_context.h"
#include "grading/concept_rules.h"
#include "server/tdm.h"

#include <optional>
#include <string>
#include <vector>

namespace cadernal {

// The overview's refusals, as the teacher reads them.
namespace AvisoAvaliacao {
inline constexpr const char* TurmaNaoEncontrada = "Atenção, Turma não Encontrada !!!...";
inline constexpr const char* BuscarAntes = "Atenção, Clicar em [[ F2 - BUSCAR AS NOTAS ]] antes !!!...";
inline constexpr const char* JaLancado = "Atenção, Nota já Lançado no Canhoto !!!...";
inline constexpr const char* NaoPodeExcluir = "Atenção, Avaliação não pode ser Excluida !!!...";
inline constexpr const char* SomenteFrequencia = "Atenção, Matéria somente FREQUÊNCIA !!!...";
inline constexpr const char* MateriaFrequencia = "Atenção, Matéria não pode ser EXCLUIDA (FREQUÊNCIA) !!!...";
inline constexpr const char* Travado = "Atenção, Bimestre já Travado ou não Tem Avaliação Lançada !!!...";
inline constexpr const char* SemPontosAFechar =
    "Atenção, Nota a Distribuir em BRANCO: os pontos do bimestre não foram definidos !!!...";
inline constexpr const char* PontosAFechar =
    "Atenção, ainda há pontos a distribuir: o bimestre só fecha com a Nota a Distribuir em 0,00 !!!...";
} // namespace AvisoAvaliacao

// The overview's keys that open or delete marks.
enum class TeclaAvaliacao { Lancamento, Exclusao, ExclusaoMateria }; // F3, F4, F5

// What the overview stands on when one of those keys is pressed.
struct EstadoDaFolha {
    bool aberta = false;           // the sheet was fetched (F2)
    bool vazia = true;             // it has no rows
    std::string poncon;            // the subject's note type
    bool liberadoDig = false;      // aLiberadoDig: the bimester is not launched
    bool lancadoNoCanhoto = false; // the subject's delivered flag of the bimester
};

// Whether the key goes on, or the teacher's refusal (empty: stops without a word, an empty sheet).
struct Recusa {
    bool segue = false;
    std::string aviso;
};

// The state the overview stands on over the reads held; `liberadoDig` is the screen's aLiberadoDig.
EstadoDaFolha LeEstadoDaFolha(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                              bool liberadoDig);

// The checks of F3, F4 and F5 in their order.
Recusa ChecaTecla(TeclaAvaliacao tecla, const EstadoDaFolha& estado);

// The overview's bimester list by the subject's number of terms; item k is bimester k + 1.
std::vector<std::string> ListaBimestresAvaliacao(int quantBim);

// The bimester code of the list's item `indice` ("1" to "4"); empty for no item.
std::string CodigoBimestre(int indice);

// The bimester's distributed-evaluation record of the class and subject as the overview shows it.
struct SituacaoDistribuicao {
    bool existe = false;  // the class and subject have a record in the bimester
    bool fechado = false; // its FECHADO is 1: closed for entry
    bool lancado = false; // its LANCADO is 1: carried to the grade stub
    // aLiberadoDig: marks may still be entered (no record, or not launched).
    bool liberadoDig() const { return !lancado; }
};

// Reads the record of the distributed evaluations already fetched for the class and bimester.
SituacaoDistribuicao LeSituacaoDistribuicao(TDM& dm, const ClassContext& ctx, const std::string& bimestre);

// What the overview needs to paint a mark red, from the year's configuration and concepts.
struct CoresDasNotas {
    Currency percentual;         // PERCAPR
    TabelaDeConceitos conceitos; // Cds_Conceitos
    std::string letraMinima;     // PONTOA_C
};

CoresDasNotas LeCoresDasNotas(TDM& dm);

// A points mark of the sheet is red below the pass mark of the evaluation's maximum of the row.
bool PontosVermelhos(const CoresDasNotas& cores, const Value& pontos, const Value& maximo);

// A concept earned is red below the base of the minimum letter.
bool ConceitoEmVermelho(const CoresDasNotas& cores, const Value& letra);

// Whether the current sheet row holds evaluation marks: points subjects a sum of maxima above
// zero, concept subjects any concept; never for a subject without marks.
bool TemNotasDeAvaliacao(const DataSet& folha, const std::string& poncon);

// The sheet's closed, launched and status flags again from the marks records as a write left
// them, without a read; rows without a record keep theirs.
void AtualizaEstadosdaFolha(TDM& dm, const std::string& bimestre);

// The release check (LiberadoL) over fresh reads of the subject list, the marks records and
// the distributed record: the bimester is not locked by the school, and there is something to
// close or release (marks records, a subject without marks, or a launched record).
bool LiberacaoPermitida(TDM& dm, const ClassContext& ctx, const std::string& bimestre);

// The name of evaluation n for the teacher: "3ª Avaliação", with its name when it has one.
std::string NomeDaAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n);

// The evaluation of a typed or chosen text of the deletion box ("1ª Avaliação" to "8ª Avaliação");
// none for any other text.
std::optional<int> AvaliacaoEscolhida(const std::string& texto);

} // namespace cadernal
