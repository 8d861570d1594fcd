#pragma once

#include "server/login_context.h"

#include <string>

namespace cadernal {

// Who works on which class: the login and the chosen class and subject that the class
// rules and writers take as an argument. A screen reads the program's current ones once
// (`ClassContext{Login(), Selecao()}`) and hands them down, so the rules run in a test
// without any global set-up.
struct ClassContext {
    LoginContext login;
    ClassSelection selection;
};

// The records of one class and subject, as the journal of pending saves groups them (and as the
// teacher reads them there): saves of one group are sent in the order they were made.
inline std::string EscopoTurma(int32_t idTurma, int32_t idMateria) {
    return "turma " + std::to_string(idTurma) + ", matéria " + std::to_string(idMateria);
}

// The class and subject as the teacher reads them in the journal's descriptions: series, course
// and subject as the class header shows them (the ids when the names were not read).
inline std::string NomeTurma(const ClassSelection& s) {
    if (s.materia.empty())
        return EscopoTurma(s.idTurma, s.idMateria);
    std::string nome = s.serie;
    for (const std::string* parte : {&s.curso, &s.materia})
        if (!parte->empty())
            nome += (nome.empty() ? "" : ", ") + *parte;
    return nome;
}

} // namespace cadernal
