/*
 * Checks the pure rules behind the timetable screen: which shift a time of day falls in, the
 * three-line text of a cell and the grid column of a weekday code. It also checks how a list of
 * lessons fills the 6 by 6 texts for one shift and whether a cell belongs to a room. Each test
 * runs a table of inputs against the expected result.
 */
#include "info/horario_rules.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// Only the time of day counts, and each boundary instant belongs to the shift that ends at it,
// down to the millisecond.
TEST(TurnoDaHora, BoundariesBelongToTheEarlierShift) {
    const struct {
        DateTime hora;
        const char* turno;
    } cases[] = {
        {DateTime::fromTime(0, 0, 0), "MATUTINO"},
        {DateTime::fromTime(12, 0, 0), "MATUTINO"},
        {DateTime::fromTime(12, 0, 1), "VESPERTINO"},
        {DateTime::fromTime(18, 0, 0), "VESPERTINO"},
        {DateTime::fromTime(18, 0, 1), "NOTURNO"},
        {DateTime::fromTime(23, 59, 59), "NOTURNO"},
        {DateTime::fromTime(12, 0, 0, 1), "VESPERTINO"}, // a millisecond past noon is afternoon
        {DateTime(46000, DateTime::fromTime(7, 0, 0).msecs()), "MATUTINO"}, // the date part is ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(TurnoDaHora(c.hora), c.turno) << c.hora.timeText();
}

// The room is padded with blanks to five characters, the teacher's name is trimmed and cut to its
// first word of at most 10 characters, and only the first word of the subject name is kept; e.g. "
// ANA" gives "ANA" and "LP X" gives "LP".
TEST(TextoCelulaHorario, ThreeLinesOfRoomTeacherAndSubject) {
    const struct {
        const char* sala;
        const char* professor;
        const char* nomeclatura;
        const char* texto;
    } cases[] = {
        {"8B", "JOANA DA SILVA", "MAT", "8B   \nJOANA\nMAT"},
        {"8B", "MAXIMILIANO SOUZA", "MAT", "8B   \nMAXIMILIAN\nMAT"}, // first word cut to 10
        {"9ABCD", "  ANA", "LP X", "9ABCD\nANA\nLP"},                 // leading blanks; first word only
        {"", "", "", "     \n\n"},
        {"5A", "ÂNGELA", "EDF", "5A   \nÂNGELA\nEDF"},
        {"5A", "ÇÇÇÇÇÇÇÇÇÇÇÇ", "EDF", "5A   \nÇÇÇÇÇÇÇÇÇÇ\nEDF"}, // characters, not bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextoCelulaHorario(c.sala, c.professor, c.nomeclatura), c.texto) << c.professor;
}

// Only the exact upper-case three-letter codes SEG to SAB map to columns 1 to 6; Sunday, lower
// case, empty and full names all give 0, meaning no column.
TEST(ColunaDiaSemana, MondayToSaturdayOnly) {
    const struct {
        const char* dia;
        int coluna;
    } cases[] = {{"SEG", 1}, {"TER", 2}, {"QUA", 3}, {"QUI", 4}, {"SEX", 5},
                 {"SAB", 6}, {"DOM", 0}, {"seg", 0}, {"", 0},    {"SEGUNDA", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ColunaDiaSemana(c.dia), c.coluna) << c.dia;
}

// The result is indexed [period - 1][column - 1]: period 1 on SEG lands in [0][0] and period 6 on
// SAB in [5][5], while periods 0 and 7 and the Sunday row are dropped.
TEST(MontaTextosHorario, PlacesTheShiftsRowsAndSkipsTheRest) {
    const std::vector<AulaHorario> aulas{
        {1, "SEG", "M", "5A", "ANA PROFESSORA", "LP"},
        {2, "QUA", "", "5B", "ANA PROFESSORA", "MAT"},  // no letter: any shift
        {3, "TER", "V", "5C", "ANA PROFESSORA", "CIE"}, // afternoon only
        {4, "DOM", "M", "5D", "ANA PROFESSORA", "ART"}, // Sunday has no column
        {7, "SEX", "M", "5E", "ANA PROFESSORA", "GEO"}, // no seventh period
        {0, "SEX", "M", "5E", "ANA PROFESSORA", "GEO"},
        {6, "SAB", "M", "6A", "BETO", "HIS"},
        {6, "SAB", "M", "6B", "BETO", "ING"}, // a later row replaces the cell
    };
    const TextosHorario manha = MontaTextosHorario(aulas, "MATUTINO");
    TextosHorario esperado{};
    esperado[0][0] = "5A   \nANA\nLP";
    esperado[1][2] = "5B   \nANA\nMAT";
    esperado[5][5] = "6B   \nBETO\nING";
    EXPECT_EQ(manha, esperado);

    const TextosHorario tarde = MontaTextosHorario(aulas, "VESPERTINO");
    EXPECT_EQ(tarde[1][2], "5B   \nANA\nMAT") << "a row without a shift letter shows under every shift";
    EXPECT_EQ(tarde[2][1], "5C   \nANA\nCIE");
    EXPECT_EQ(tarde[0][0], "");
    EXPECT_EQ(MontaTextosHorario(aulas, "NOTURNO")[1][2], "5B   \nANA\nMAT");
    EXPECT_EQ(MontaTextosHorario({}, "MATUTINO"), TextosHorario{});
}

// A cell's first five characters are its padded room, so "5AB  " does not match room "5A" even
// though it starts with it.
TEST(CelulaDaSala, ComparesTheFirstFiveCharactersWithThePaddedRoom) {
    EXPECT_TRUE(CelulaDaSala("5A   \nANA\nLP", "5A"));
    EXPECT_FALSE(CelulaDaSala("5A   \nANA\nLP", "5B"));
    EXPECT_FALSE(CelulaDaSala("5AB  \nANA\nLP", "5A"));
    EXPECT_TRUE(CelulaDaSala("9ABCD\nANA\nLP", "9ABCD"));
}

} // namespace
} // namespace cadernal
