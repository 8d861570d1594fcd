#pragma once

#include "reports/diary_list.h"
#include "reports/diary_membership.h"
#include "server/tdm.h"

#include <array>
#include <string>
#include <vector>

namespace cadernal {

// The class diary's columns of the grade stub, left to right: the absences F1 to F4 and "Fal.",
// then the grades 1º B, Rec., 2º B., Rec., 1º S., Rec., 3º B., Rec., 4º B., Rec., 2º S., Rec.,
// Total, 1ºOp and 2ºOp.
inline constexpr int kFaltasDoCanhoto = 5;
inline constexpr int kColunasDoCanhoto = 20;

// A column's title, as the page header prints it.
std::string TituloDaColuna(int coluna);

// What the stub's layout takes from the subject (Cds_MateriaProfessor).
struct MateriaDoCanhoto {
    int quantBim = 4;
    bool fechamentoBimestral = false; // a recovery per bimester
    bool fechamentoSemestral = false; // semester grades and their recoveries
    std::string poncon;               // "P" points, "C" concepts, anything else no grades
};

// One printed row: the class diary on the left, the tear-off stub on the right.
struct LinhaCanhoto {
    std::string chamada;
    std::string nome;
    LinhaDoDiario::Tipo tipo = LinhaDoDiario::Tipo::Vazia;
    std::string faixa; // a struck row's framed banner, over the grade columns
    std::array<std::string, kColunasDoCanhoto> celulas{};
    std::string nota;      // the tear-off's grade ("18.0/22.0", "72.5/80.0")
    std::string faltas;    // the tear-off's absences
    std::string resultado; // the tear-off's result
    bool rodape = false;   // closes the list: the signatures and the tear-off's details print under it
};

// What the grade stub of one period prints.
struct DiarioCanhoto {
    std::array<bool, kColunasDoCanhoto> colunas{}; // the columns the subject has (title and cells)
    std::vector<LinhaCanhoto> linhas;
};

// The day the stub's class list stands on: the diary date of the period (DATADIARIO_1B to
// DATADIARIO_3B; DATADIARIO_4B for "4" and the final result), and 31 December of the school year
// `anoLetivo` for the semesters and when that date is missing.
DateTime DataDeCorteDoCanhoto(const DataSet& configuracao, const std::string& bimestre,
                              const std::string& anoLetivo);

// The period as the stub's headers print it: "1" to "4", "1º S", "2º S", "Final".
std::string BimestreDoCanhoto(const std::string& bimestre);

// The grade stub of period `bimestre` over the grade sheet (Cds_DigitacaoNota, read once from its
// first row to its last) of class `idTurma`: every row as the membership rule places it against
// the relocation records and the cut-off day `corte`, the grades of the periods up to the chosen
// one as the sheet holds them, the tear-off of the chosen period, the list completed to 50.
// Moves the sheet's and the relocations' cursors.
DiarioCanhoto MontaDiarioCanhoto(TDM& dm, int32_t idTurma, const MateriaDoCanhoto& materia,
                                 const std::string& bimestre, DateTime corte);

// Whether the stub prints "DIÁRIO PARA CONFERÊNCIA": a points subject whose period is still open
// (PeriodoAberto over the period's distribution rows `distribuicao`); the final result has no
// distribution of its own and a concept subject's stub is never a copy for checking.
bool ConferenciaDoCanhoto(DataSet& distribuicao, int32_t idMateria, const std::string& poncon,
                          const std::string& bimestre);

} // namespace cadernal
