/*
 * Stub screen rules: which period codes a bimester's deletion takes with it, the text confirming
 * that deletion, and the pass mark a grade column is compared against.
 */
#include "grades/stub_rules.h"

#include "grading/pass_mark_rules.h"

namespace cadernal {

std::vector<std::string> CodigosDaExclusao(const std::string& codigo) {
    std::vector<std::string> codigos{codigo};
    // For example, "3" gives {"3", "F", "O"}. Any other code, such as "R", gives only itself and
    // "O".
    if (codigo == "1" || codigo == "2")
        codigos.push_back("R");
    else if (codigo == "3" || codigo == "4")
        codigos.push_back("F");
    codigos.push_back("O");
    return codigos;
}

std::string PerguntaDaExclusao(const std::string& codigo, int quantBim) {
    // Every code other than "1" and "2" is named the 2nd semester.
    const std::string semestre = codigo == "1" || codigo == "2" ? "1º Semestre" : "2º Semestre";
    return "Confirma a Exclusão da nota do [[ " + codigo + "º " + (quantBim == 3 ? "Trimestre" : "Bimestre") +
           " ]] ? \nJunto serão excluídas as notas do " + semestre +
           " e o Resultado Final (total e recuperações finais) da matéria.";
}

std::optional<Currency> NotaMinimaDaColuna(const std::string& campo, const ResumoDoCanhoto& resumo,
                                           Currency percapr) {
    if (campo == "PONTOST" || campo == "PONTOST1" || campo == "PONTOST2")
        return NotaMinima(resumo.pontosDistribuidos, percapr);
    // rfind at position 0 is a prefix test. Concept fields (PONTOC…) and absence fields give none.
    if (campo.rfind("PONTOS", 0) != 0)
        return std::nullopt;
    std::string resto = campo.substr(6);
    if (!resto.empty() && resto.back() == 'R')
        resto.pop_back();
    // For example, "PONTOSS1R" leaves "S1R", then "S1", then code "R"; "PONTOS3" gives code "3".
    const std::string codigo = resto == "S1" ? "R" : resto == "S2" ? "F" : resto;
    const std::optional<Currency> maximo = MaximoDoPeriodo(codigo, resumo.maximosEntregues);
    if (!maximo)
        return std::nullopt;
    return NotaMinima(*maximo, percapr);
}

} // namespace cadernal
