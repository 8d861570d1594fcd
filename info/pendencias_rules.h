#pragma once

#include "classroom/period_rules.h"
#include "common/date_time.h"
#include "server/login_context.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadernal {

// One class and subject of the teacher, as the subject list reads it.
struct MateriaPendencia {
    ClassSelection selecao;       // class, subject, terms and the labels a screen shows
    std::string sala;             // SALA
    std::array<bool, 4> entregue; // BIMESTRE1..4 of the delivery record: the stub delivered
    std::array<bool, 4> travado;  // TRAVADO1..4: the school holds the bimester's diary
};

// The timetable's lessons of a class and subject on one weekday.
struct AulasDoDia {
    int32_t idTurma = 0;
    int32_t idMateria = 0;
    int diaSemana = 0; // 1 Sunday ... 7 Saturday, as DateTime::dayOfWeek
    int aulas = 0;
};

// A day with stored presences: how many of its lessons were marked and how many content rows it has.
struct DiaLancado {
    int32_t idTurma = 0;
    int32_t idMateria = 0;
    std::string bimestre;
    DateTime data;
    int aulas = 0;
    int conteudos = 0;
};

// A defined evaluation of a bimester not yet launched with students still without its mark.
struct AvaliacaoSemNota {
    int32_t idTurma = 0;
    int32_t idMateria = 0;
    std::string bimestre;
    int avaliacao = 0; // 1 to 8
    std::string nome;  // NOMECLATURAAVn
    int alunos = 0;
};

// A bimester already carried into the grade stub (the distribution's LANCADO 1).
struct BimestreLancado {
    int32_t idTurma = 0;
    int32_t idMateria = 0;
    int bimestre = 0; // 1 to 4
};

// Everything the panel is built from, read in one round trip (see BuscaPendencias).
struct DadosPendencias {
    std::vector<MateriaPendencia> materias;
    std::array<std::optional<Periodo>, 4> bimestres; // the configured days of bimesters 1 to 4
    std::vector<AulasDoDia> horario;
    std::vector<DiaLancado> dias;
    std::vector<AvaliacaoSemNota> avaliacoes;
    std::vector<BimestreLancado> lancados;
};

// What is owed, in the order of the screen each kind opens.
enum class TipoPendencia { Presenca, Conteudo, Avaliacao, Fechamento, Canhoto };

// One thing the teacher still owes.
struct Pendencia {
    TipoPendencia tipo = TipoPendencia::Presenca;
    MateriaPendencia materia;
    std::string bimestre;          // period code of the records ("1" to "4", "R", "F")
    std::optional<DateTime> data;  // the lesson day (attendance and content)
    std::optional<DateTime> prazo; // the bimester's last day (its diary is overdue after it)
    std::string descricao;         // what is missing, as the panel shows it
};

// The bimester (1 to 4) whose last day is a period code's deadline: a semester's is its second
// bimester's; 0 for any other code.
int BimestreDoPrazo(const std::string& codigo);

// What the teacher owes up to `hoje`, most urgent first (deadline, then room, subject, date):
// - every timetable lesson day of a bimester, from its first day up to today, with fewer
//   lessons marked than the timetable holds ("Presença não lançada");
// - every day with presences and no content ("Conteúdo não lançado");
// - every defined evaluation with students without a mark;
// - every bimester whose last day has come and is not closed ("Bimestre não fechado");
// - every closed bimester whose stub was not delivered ("Canhoto não entregue").
// Attendance and marks of a closed bimester take no changes, and a bimester the school holds
// (TRAVADOn) is owed nothing: neither is listed.
std::vector<Pendencia> Pendencias(const DadosPendencias& dados, DateTime hoje);

// The kind's word in the panel ("Presença", "Conteúdo", ...).
std::string NomeDoTipo(TipoPendencia tipo);

} // namespace cadernal
