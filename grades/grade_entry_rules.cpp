/*
 * Pure helpers for the grade entry screens: warning texts, period chooser items and their numbers,
 * the maximum's display form, students who left, checks on typed grades and absences, and whether
 * every active student has a grade for a period.
 */
#include "grades/grade_entry_rules.h"

#include "common/numbers.h"
#include "grading/mark_entry_rules.h"

#include <cctype>

namespace cadernal {

std::string ChamadaNaoEncontrada(const std::string& chamada) {
    return "Atenção, Chamada [[ " + chamada + " ]] não encontrada !!!...";
}

std::vector<std::string> ListaBimestresDaDigitacao(int quantBim) {
    // Counts outside 1 to 4 give no items. A count of 3 gives "1º TRIMESTRE" to "3º TRIMESTRE";
    // the other counts use BIMESTRE.
    if (quantBim < 1 || quantBim > 4)
        return {};
    const std::string termo = quantBim == 3 ? "TRIMESTRE" : "BIMESTRE";
    std::vector<std::string> itens;
    for (int n = 1; n <= quantBim; ++n)
        itens.push_back(std::to_string(n) + "º " + termo);
    return itens;
}

int NumeroDoBimestre(const std::string& item) {
    for (int n = 1; n <= 4; ++n) {
        const std::string b = std::to_string(n) + "º ";
        // Trimester names are matched only up to 3, so "4º TRIMESTRE" gives 0, as does any unknown
        // item.
        if (item == b + "BIMESTRE" || (n < 4 && item == b + "TRIMESTRE"))
            return n;
    }
    return 0;
}

std::string TextoDoMaximo(Currency maximo) {
    // Units are ten-thousandths, so 7.5 (75000) shows one decimal and 7.25 (72500, remainder 500)
    // shows two.
    return maximo.units() % 1000 == 0 ? maximo.text(1) : maximo.text(2);
}

bool AlunoSaiu(const std::string& movimento) {
    std::string m;
    for (char c : movimento)
        m += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* saida : {"REMANEJ", "TRANSF", "DESIST"})
        if (m.rfind(saida, 0) == 0)
            return true;
    return false;
}

bool ForaDaDigitacao(const Value& aluno, const std::string& movimento) {
    return aluno.isNull() || AlunoSaiu(movimento);
}

PontosChecados ChecaPontos(const std::string& texto, Currency maximo, int digitoAvaliacao) {
    // Blank text is not an error: no value and no warning.
    if (texto.find_first_not_of(' ') == std::string::npos)
        return {};
    const std::optional<Currency> valor = NumeroDigitado(texto);
    if (!valor)
        return {std::nullopt, AvisoNotas::NaoNumero};
    const std::optional<Currency> nota = NotaDigitada(*valor, maximo, digitoAvaliacao);
    if (!nota)
        return {std::nullopt, AvisoNotas::NotaMaior};
    return {nota, {}};
}

FaltasChecadas ChecaFaltas(const std::string& texto, int aulasDadas) {
    if (texto.find_first_not_of(' ') == std::string::npos)
        return {};
    const std::optional<Currency> valor = NumeroDigitado(texto);
    // A whole number is a multiple of 10000 units: 3 (30000) passes, while 2.5 (25000) is refused.
    if (!valor || valor->units() % 10000 != 0)
        return {0, "Atenção, Faltas devem ser um número inteiro !!!..."};
    const int faltas = static_cast<int>(valor->units() / 10000);
    if (faltas > aulasDadas)
        return {0, "Atenção, Faltas não pode ser maior que [[ " + std::to_string(aulasDadas) +
                       " ]]\nTecle [ Enter ] para continuar !!!..."};
    return {faltas, {}};
}

// Moves the grades cursor. An empty set of active students gives true; an inactive dataset gives
// false as soon as one active student exists.
bool TodosComNota(const std::set<int32_t>& ativos, DataSet& notas, const std::string& codigo) {
    std::set<int32_t> comNota;
    if (notas.active())
        for (notas.first(); !notas.eof(); notas.next())
            if (notas.FieldByName("BIMESTRE").asString() == codigo)
                comNota.insert(notas.FieldByName("ID_ALUNO").asInteger());
    for (int32_t aluno : ativos)
        if (comNota.count(aluno) == 0)
            return false;
    return true;
}

} // namespace cadernal
