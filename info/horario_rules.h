#pragma once

#include "common/date_time.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace cadernal {

// The shift shown for a time of day: up to 12:00:00 "MATUTINO", up to 18:00:00
// "VESPERTINO", later "NOTURNO".
std::string TurnoDaHora(DateTime hora);

// The grid column of a weekday code, "SEG" 1 to "SAB" 6; 0 for any other code.
int ColunaDiaSemana(std::string_view diaSemana);

// A filled cell's three lines: the room padded to 5, the teacher's first word cut to
// 10 characters, the subject abbreviation's first word.
std::string TextoCelulaHorario(std::string_view sala, std::string_view professor,
                               std::string_view nomeclatura);

// One timetable row as the grid needs it.
struct AulaHorario {
    int horario = 0;         // lesson period of the day, 1 to 6
    std::string diaSemana;   // "SEG" ... "SAB"
    std::string turno;       // shift letter; empty for any shift
    std::string sala;        // room
    std::string professor;   // teacher's name
    std::string nomeclatura; // subject abbreviation
};

// The texts of the lesson cells, [period - 1][weekday - 1]; empty where no lesson.
using TextosHorario = std::array<std::array<std::string, 6>, 6>;

// The cells for a shift: rows of another shift letter, another weekday code or a
// period outside 1 to 6 are skipped; a later row for a cell replaces the earlier one.
TextosHorario MontaTextosHorario(const std::vector<AulaHorario>& aulas, std::string_view turno);

// Whether a filled cell is the highlighted room's: its first five characters are the
// room padded to 5.
bool CelulaDaSala(std::string_view texto, std::string_view sala);

} // namespace cadernal
