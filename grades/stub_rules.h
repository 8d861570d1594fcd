#pragma once

#include "common/currency.h"
#include "grades/stub_summary.h"

#include <optional>
#include <string>
#include <vector>

namespace cadernal {

// The stub screen's texts.
namespace AvisoCanhoto {
inline constexpr const char* SomenteAvaliacao =
    "Atenção, Lançamento somente pode ser feito pela Avaliação !!!...";
inline constexpr const char* ExcluirNaAvaliacao =
    "Atenção, Matéria somente pode ser excluida no Lançamento de Avaliação !!!...";
inline constexpr const char* Travado = "Atenção, Bimestre já Travado e não pode ser Excluido !!!...";
inline constexpr const char* ExcluirMateria = "Confirma a Exclusão de Toda a Matéria digitada ? ";
} // namespace AvisoCanhoto

// The period codes a bimester's deletion removes: the bimester, its semester ("R" for 1 and 2,
// "F" for 3 and 4) and the annual record "O".
std::vector<std::string> CodigosDaExclusao(const std::string& codigo);

// F5's question for bimester `codigo` of a subject with `quantBim` terms ("Trimestre" for 3),
// which also says which semester and annual records go with it.
std::string PerguntaDaExclusao(const std::string& codigo, int quantBim);

// The pass mark a stub cell of that field is measured against, for a points subject: the
// column's period maximum (the legend's delivered maxima) or, for the annual columns, the
// distributed points, at PERCAPR percent. None for a column that is never red or whose
// bimesters are not all delivered.
std::optional<Currency> NotaMinimaDaColuna(const std::string& campo, const ResumoDoCanhoto& resumo,
                                           Currency percapr);

} // namespace cadernal
