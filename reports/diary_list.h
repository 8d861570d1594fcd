#pragma once

#include "common/text_utils.h"

#include <string>
#include <vector>

namespace cadernal {

// The call numbers every printed diary lists at least.
inline constexpr int kLinhasDaLista = 50;

// A call number as a number; 0 when it is none.
int NumeroDaChamada(const std::string& chamada);

// Completes a diary's rows (`Linha` with `chamada` and `rodape`) as the diaries list them: empty
// numbered rows after the last one up to call number 50, the footer under row 50 and under the
// last row past it.
template <class Linha> void CompletaListaDoDiario(std::vector<Linha>& linhas) {
    for (size_t i = 0; i + 1 < linhas.size(); ++i)
        linhas[i].rodape = NumeroDaChamada(linhas[i + 1].chamada) == kLinhasDaLista + 1;
    const int ultima = linhas.empty() ? 0 : NumeroDaChamada(linhas.back().chamada);
    if (ultima >= kLinhasDaLista) {
        linhas.back().rodape = true;
        return;
    }
    for (int chamada = ultima + 1; chamada <= kLinhasDaLista; ++chamada) {
        Linha vazia{};
        vazia.chamada = ZeroEsquerda(std::to_string(chamada), 2);
        vazia.rodape = chamada == kLinhasDaLista;
        linhas.push_back(std::move(vazia));
    }
}

} // namespace cadernal
