/*
 * Turns timetable rows into the six-by-six grid of cell texts for one shift, and recognises which
 * cells belong to a room. MontaTextosHorario maps each row's weekday code through ColunaDiaSemana
 * and its period to a cell, whose text comes from TextoCelulaHorario. CelulaDaSala later finds the
 * room again by the padded prefix that TextoCelulaHorario wrote, so both must keep using kLargura.
 */
#include "info/horario_rules.h"

#include "common/text_utils.h"

namespace cadernal {

namespace {

constexpr int kLargura = 5;      // the room's width in a cell
constexpr int kLarguraNome = 10; // the teacher's first word is cut to this
// Also bounds the search in ColunaDiaSemana, whose table holds exactly six codes.
constexpr int kPeriodos = 6;     // lesson periods (rows) and weekdays (columns)

// Trims spaces, tabs, CR and LF at both ends, so "  Ana " gives "Ana"; an all-blank text gives an
// empty view.
std::string_view Apara(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string TurnoDaHora(DateTime hora) {
    // The bounds are inclusive: exactly 12:00:00 is still MATUTINO, and exactly 18:00:00 is still
    // VESPERTINO.
    const int32_t msecs = hora.time().msecs();
    if (msecs <= DateTime::fromTime(12, 0, 0).msecs())
        return "MATUTINO";
    if (msecs <= DateTime::fromTime(18, 0, 0).msecs())
        return "VESPERTINO";
    return "NOTURNO";
}

int ColunaDiaSemana(std::string_view diaSemana) {
    static constexpr std::string_view dias[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB"};
    for (int i = 0; i < kPeriodos; ++i)
        if (diaSemana == dias[i])
            return i + 1;
    return 0;
}

std::string TextoCelulaHorario(std::string_view sala, std::string_view professor,
                               std::string_view nomeclatura) {
    return CompletaTexto(sala, kLargura, "") + "\n" +
           LeftChars(Apara(PrimeiraPalavra(professor)), kLarguraNome) + "\n" +
           std::string(Apara(PrimeiraPalavra(nomeclatura)));
}

TextosHorario MontaTextosHorario(const std::vector<AulaHorario>& aulas, std::string_view turno) {
    TextosHorario textos{};
    // Only the shift's first letter is compared, so "VESPERTINO" gives "V". A row with an empty
    // turno fits every shift.
    const std::string letra = LeftChars(turno, 1);
    for (const AulaHorario& aula : aulas) {
        const int coluna = ColunaDiaSemana(aula.diaSemana);
        if (coluna == 0 || !(aula.turno.empty() || aula.turno == letra))
            continue;
        // A period of 0 or 7 would index outside the 6-by-6 array, so the row is dropped.
        if (aula.horario < 1 || aula.horario > kPeriodos)
            continue;
        textos[aula.horario - 1][coluna - 1] =
            TextoCelulaHorario(aula.sala, aula.professor, aula.nomeclatura);
    }
    return textos;
}

bool CelulaDaSala(std::string_view texto, std::string_view sala) {
    // Both sides go through the same CompletaTexto width, so a cell built for this room matches
    // it.
    return LeftChars(texto, kLargura) == CompletaTexto(sala, kLargura, "");
}

} // namespace cadernal
