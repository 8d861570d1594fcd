#pragma once

#include "evaluation/closing_reads.h"
#include "evaluation/closing_rules.h"

#include <functional>
#include <string>
#include <vector>

namespace cadernal {

class TDM;

// Where a closing run stands, for the screen's progress box.
struct PassoDoFechamento {
    std::string titulo;  // "-[ Gerando - Notas dos Alunos ]-", ...
    std::string turma;   // the class's room
    std::string materia; // the subject
    int feitas = 0;      // subjects done
    int total = 0;       // subjects of the run
};
using ProgressoDoFechamento = std::function<void(const PassoDoFechamento&)>;

inline constexpr const char* kGerandoNotas = "-[ Gerando - Notas dos Alunos ]-";
inline constexpr const char* kGerandoFaltas = "-[ Gerando Faltas e Aulas Dadas ]-";
inline constexpr const char* kGerando = "-[ Gerando ]-";

// A bimester's closing computed and not stored yet: every subject still closable on the fresh
// reads, with what it would store or why it is refused.
struct PreviaDoFechamento {
    struct Item {
        MateriaDoFechamento materia;
        FechamentoDaMateria fechamento;
        std::string avisoChamada; // broken enrolment rows left out of the class
    };
    std::vector<Item> itens;

    // The refused subjects' messages, one a line.
    std::string recusas() const;
    bool algoAGravar() const;
};

// Reads the candidates' lists (ClosingReads::leFechamento) and computes the closing of each
// that is still closable on them; reports every subject's two phases.
PreviaDoFechamento PreparaFechamento(ClosingReads& leituras, const std::vector<MateriaDaTurma>& candidatas,
                                     const ProgressoDoFechamento& progresso);

// What a stored run did.
struct ResultadoDoFechamento {
    int fechadas = 0;  // subjects stored
    std::string falha; // why the run stopped before the end; empty when it did not
};

// Stores every subject of the preview that is not refused, one action each, in order. The
// first failure stops the run with the teacher's message: the subjects before it are closed,
// it and those after it untouched (or, when only the answer was lost, it is closed too), and
// running the closing again completes them.
ResultadoDoFechamento GravaPrevia(TDM& dm, ClosingReads& leituras, const PreviaDoFechamento& previa,
                                  const ProgressoDoFechamento& progresso);

} // namespace cadernal
