/*
 * Reads the school's concept table into the form the grading rules take, and normalizes a typed
 * concept against that table.
 */
#include "classroom/concept_table.h"

#include <cctype>

namespace cadernal {

TabelaDeConceitos LeTabelaDeConceitos(DataSet& conceitos) {
    TabelaDeConceitos tabela;
    if (!conceitos.active())
        return tabela;
    // Walks from the first row and leaves the dataset at eof; an inactive dataset gives an empty
    // table.
    for (conceitos.first(); !conceitos.eof(); conceitos.next())
        tabela.push_back(Conceito{
            conceitos.FieldByName("LETCON").asString(), conceitos.FieldByName("MENCON").asCurrency(),
            conceitos.FieldByName("MAICON").asCurrency(), conceitos.FieldByName("BASCON").asCurrency()});
    return tabela;
}

std::string LetraDigitada(const TabelaDeConceitos& tabela, const std::string& texto) {
    const size_t inicio = texto.find_first_not_of(' ');
    if (inicio == std::string::npos)
        return {};
    // Example: " b " becomes "B", which is kept only if BaseDoConceito finds it in the table. An
    // all-blank text returns empty before this step.
    std::string letra = texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
    for (char& c : letra)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return BaseDoConceito(tabela, letra) ? letra : std::string();
}

} // namespace cadernal
