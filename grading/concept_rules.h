#pragma once

#include "common/currency.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cadernal {

// One row of the school's concept table (Cds_Conceitos).
struct Conceito {
    std::string letra; // LETCON
    Currency menor;    // MENCON, lowest average of the letter
    Currency maior;    // MAICON, highest average of the letter
    Currency base;     // BASCON, what the letter is worth in an average
};

using TabelaDeConceitos = std::vector<Conceito>;

// The letter of an average: the first letter, in table order, whose MENCON..MAICON holds
// it (bounds inclusive, four decimals); else the letter with the highest MENCON below it;
// else empty.
std::string LetraDoConceito(const TabelaDeConceitos& tabela, Currency media);

// BASCON of a letter; none when the letter is not in the table.
std::optional<Currency> BaseDoConceito(const TabelaDeConceitos& tabela, const std::string& letra);

// The concept of a bimester from the letters a student earned: the letter of the average
// of the base values of the letters found in the table (others are left out); empty when
// no letter adds anything above zero.
std::string ConceitoDoBimestre(const TabelaDeConceitos& tabela, std::span<const std::string> letras);

// Whether an earned letter is shown red: its base value (0 for a letter outside the
// table) is below the base value of the school's minimum letter (PONTOA_C on the screens,
// PONTOR_C on the printed diary). A minimum letter outside the table paints nothing, and
// an empty mark shows nothing to paint.
bool ConceitoVermelho(const TabelaDeConceitos& tabela, const std::string& letra,
                      const std::string& letraMinima);

} // namespace cadernal
