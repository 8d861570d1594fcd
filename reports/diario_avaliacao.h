#pragma once

#include "reports/diary_list.h"
#include "reports/diary_membership.h"

#include <array>
#include <string>
#include <vector>

namespace cadernal {

// The evaluations a printed evaluation diary has columns for.
inline constexpr int kAvaliacoesDoDiario = 8;

// The heading of an evaluation column: shown only for an evaluation the bimester distributed.
struct AvaliacaoDoDiario {
    bool distribuida = false;
    std::string nome;   // NOMECLATURAAVn
    std::string maximo; // the maximum with one decimal, or the concept
};

// A mark as it prints: the text, red below the school's minimum concept.
struct NotaDoDiario {
    std::string texto;
    bool vermelha = false;
};

// One printed row of the evaluation diary.
struct LinhaAvaliacao {
    std::string chamada;
    std::string nome;
    LinhaDoDiario::Tipo tipo = LinhaDoDiario::Tipo::Vazia;
    std::string faixa; // a struck row's framed situation banner
    std::array<NotaDoDiario, kAvaliacoesDoDiario> notas{};
    std::string total;   // the bimester grade (one decimal) or concept
    std::string faltas;  // the bimester's absences
    bool rodape = false; // closes the list: the footer prints under it
};

// What the evaluation diary of a class, subject and bimester prints.
struct DiarioAvaliacao {
    std::array<AvaliacaoDoDiario, kAvaliacoesDoDiario> avaliacoes{};
    std::vector<LinhaAvaliacao> linhas;
};

// A struck row's situation framed as the diaries print it; empty stays empty.
std::string FaixaEmoldurada(const std::string& faixa);

} // namespace cadernal
