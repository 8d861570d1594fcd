#pragma once

#include "dataset/data_set.h"
#include "grading/concept_rules.h"

#include <string>

namespace cadernal {

// The entry screens' word for a letter outside the school's concept table.
inline constexpr const char* kConceitoInvalido = "Atenção, Conceito Inválido !!!...";

// The school's concept table as the grading rules take it, from Cds_Conceitos in its own order.
TabelaDeConceitos LeTabelaDeConceitos(DataSet& conceitos);

// A typed concept as every entry takes it: blanks around it dropped, in upper case; empty when it
// is no letter of the table.
std::string LetraDigitada(const TabelaDeConceitos& tabela, const std::string& texto);

} // namespace cadernal
