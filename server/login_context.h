#pragma once

#include <cstdint>
#include <string>

namespace cadernal {

// Who is logged in: filled by the login, reset each time the login window is shown,
// read by every screen and data-module operation.
struct LoginContext {
    int32_t idProfessor = 0;   // ID_PESSOA of the teacher, sent as pIDPROFESSOR
    std::string nomeProfessor; // NOME
    int32_t idEmpresa = 0;     // school id, sent as pIDEMPRESA
    std::string nomeEscola;    // NOMEESCOLA
    int32_t idExercicio = 0;   // ID of the school year, sent as pIDEXERCICIO
    std::string ano;           // ANO of the school year, sent as pANO

    void reset() { *this = LoginContext{}; }
};

// The class and subject last chosen in a subject picker; kept across screens until
// another choice replaces it (class id 0 until the first choice).
struct ClassSelection {
    int32_t idTurma = 0;   // ID_TURMA
    int32_t idMateria = 0; // ID_MATERIA
    int32_t quantBim = 0;  // QUANTBIM, the subject's number of terms (1 to 4)
    std::string serie;     // SERIE
    std::string curso;     // CURSO
    std::string materia;   // MATERIA
};

// The process-wide instances.
LoginContext& Login();
ClassSelection& Selecao();

} // namespace cadernal
