#include "reports/diario_avaliacao.h"

#include "common/text_utils.h"

namespace cadernal {

namespace {

constexpr int kLinhasDaLista = 50;

int Numero(const std::string& chamada) {
    if (chamada.empty() || chamada.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(chamada);
}

} // namespace

void CompletaListaDoDiario(std::vector<LinhaAvaliacao>& linhas) {
    for (size_t i = 0; i + 1 < linhas.size(); ++i)
        linhas[i].rodape = Numero(linhas[i + 1].chamada) == kLinhasDaLista + 1;
    const int ultima = linhas.empty() ? 0 : Numero(linhas.back().chamada);
    if (ultima >= kLinhasDaLista) {
        linhas.back().rodape = true;
        return;
    }
    for (int chamada = ultima + 1; chamada <= kLinhasDaLista; ++chamada) {
        LinhaAvaliacao vazia;
        vazia.chamada = ZeroEsquerda(std::to_string(chamada), 2);
        vazia.rodape = chamada == kLinhasDaLista;
        linhas.push_back(std::move(vazia));
    }
}

std::string FaixaEmoldurada(const std::string& faixa) {
    return faixa.empty() ? faixa : "=========================== " + faixa + " =========================";
}

} // namespace cadernal
