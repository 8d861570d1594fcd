#pragma once

#include "classroom/class_context.h"
#include "server/tdm.h"

#include <optional>
#include <string>

namespace cadernal {

// What the teacher typed to open a lesson.
struct PedidoAula {
    std::string turma;     // text of the class field
    std::string bimestre;  // period code of the chosen period
    std::string data;      // text of the lesson-date mask
    std::string germinada; // text of the lesson-number box
};

// The header control the teacher is sent back to.
enum class CampoAula { Nenhum, Turma, Bimestre, Data, Germinada };

// The lesson's counters as the screen shows them; empty for "R" and "F".
struct Contadores {
    int32_t previstas = 0;
    int32_t dadas = 0;
};

// How F2 ended: refused with a message and a control to focus, stopped quietly, or
// opened with the sheet built.
struct AberturaAula {
    bool aberta = false;
    std::string mensagem; // refusal; empty when opened or stopped quietly
    CampoAula foco = CampoAula::Nenhum;
    int32_t aLiberadoDig = 0;  // 1 when the lesson may be changed
    bool lancado = false;      // the period is carried into the stub (LANCADO 1)
    bool temPresencas = false; // the date has stored presences of any lesson number
    std::optional<Contadores> contadores;
    std::string aviso; // enrolment rows the sheet left out, for the teacher
    DateTime data;     // the lesson opened
    int32_t germinada = 0;
};

// F2: the checks in order (lesson number, the typed lesson's lock, empty fields,
// the subject's lessons row, planned lessons), then the counters, whether the lesson
// may be changed, and the sheet of the context's class and subject.
AberturaAula AbreAula(TDM& dm, const ClassContext& ctx, const PedidoAula& pedido);

// Whether a lesson-date record's flags lock the day: missed and not made up.
bool DiaTravado(TDM& dm, DateTime data, int32_t germinada);

} // namespace cadernal
