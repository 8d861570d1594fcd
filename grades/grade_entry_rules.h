#pragma once

#include "common/currency.h"
#include "dataset/data_set.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cadernal {

// The grade entry screen's texts.
namespace AvisoNotas {
inline constexpr const char* NotaFechada = "Atenção, Nota já fechada !!!...";
inline constexpr const char* NotaMaior = "Atenção, Nota não pode ser Maior !!!...";
inline constexpr const char* NaoNumero = "Atenção, Digite um número (por exemplo 7.5) !!!...";
inline constexpr const char* Confirma = "Confirma os dados ? ";
inline constexpr const char* ExcluiNota = "Confirma a Exclusão da Nota do Aluno ? ";
inline constexpr const char* SemAluno =
    "Atenção, Tecle Enter numa Chamada para abrir o(a) aluno(a) antes !!!...";
} // namespace AvisoNotas

// A call number that is no row of the grade sheet.
std::string ChamadaNaoEncontrada(const std::string& chamada);

// The bimester list of a subject: "1º BIMESTRE".."4º BIMESTRE", or three "TRIMESTRE"s.
std::vector<std::string> ListaBimestresDaDigitacao(int quantBim);

// The bimester number of an item ("2º BIMESTRE" or "2º TRIMESTRE" → 2); 0 for any other text.
int NumeroDoBimestre(const std::string& item);

// The maximum of a bimester as the box shows it: one decimal, two when it has them (12.25 is
// not shown as 12.3).
std::string TextoDoMaximo(Currency maximo);

// Whether a sheet row's movement mark says the student left the class (moved to another room,
// transferred or dropped out), whatever its letter case.
bool AlunoSaiu(const std::string& movimento);

// Whether a row of the grade sheet takes no grade: a vacant call number (no student) or a student
// who left the class.
bool ForaDaDigitacao(const Value& aluno, const std::string& movimento);

// A typed grade: empty text is no grade; a number is rounded as typed marks are
// (DIGITOAVALIACAO) and must not exceed the maximum. `aviso` says why it was refused.
struct PontosChecados {
    std::optional<Currency> pontos;
    std::string aviso;
};
PontosChecados ChecaPontos(const std::string& texto, Currency maximo, int digitoAvaliacao);

// Typed absences: empty is 0; a whole number not above the lessons given. `aviso` says why not.
struct FaltasChecadas {
    int faltas = 0;
    std::string aviso;
};
FaltasChecadas ChecaFaltas(const std::string& texto, int aulasDadas);

// Whether every student still in the class (`ativos`) has a grade record of period `codigo`
// among the records held (Cds_Notas of the class and subject).
bool TodosComNota(const std::set<int32_t>& ativos, DataSet& notas, const std::string& codigo);

} // namespace cadernal
