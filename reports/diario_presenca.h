#pragma once

#include "reports/diary_membership.h"
#include "server/tdm.h"

#include <string>
#include <vector>

namespace cadernal {

// The attendance diary's grid: blocks of up to 40 lesson columns, as many as the period's
// lessons need, each repeating the class list from call number 1 to at least 50.
inline constexpr int kColunasDoDiario = 40;
inline constexpr int kLinhasDoDiario = 50;

// The heading of a lesson column: day and month of the lesson date.
struct ColunaDoDiario {
    std::string dia;
    std::string mes;
};

// One printed row of a block.
struct LinhaPresenca {
    std::string chamada;
    std::string nome;
    LinhaDoDiario::Tipo tipo = LinhaDoDiario::Tipo::Vazia;
    std::string faixa;               // a struck row's framed situation banner
    std::vector<std::string> marcas; // ".", "F", "FJ" or empty, one per column of the block
    bool rodape = false;             // closes its block's list: the footer prints under it
};

struct BlocoPresenca {
    std::vector<ColunaDoDiario> colunas;
    std::vector<LinhaPresenca> linhas;
};

// The mark a stored presence code prints: 1 ".", 0 "F", 2 "FJ", anything else nothing.
std::string MarcaDoDiario(const Value& presente);

// The attendance diary of period `bimestre` from the data module: the sheet
// (Cds_DigitacaoPresenca, every row of the class), the period's lessons (Cds_AgrupaPresenca),
// its stored presences (Cds_Presenca as Cds_Dados_PresencaBimestre leaves it), the relocation
// records and the year's configuration. Moves the cursors of those datasets.
std::vector<BlocoPresenca> MontaDiarioPresenca(TDM& dm, const std::string& bimestre);

} // namespace cadernal
