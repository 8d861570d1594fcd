/*
 * Checks Pendencias, which turns a teacher's subjects, bimesters, timetable, lesson days, closings
 * and evaluations into the list of entries still owed at a given moment. Semana builds one known
 * week; each case changes one thing and compares the result, in order, against Esperada values
 * through Confere. Entries go by deadline, then room, with those without a day before those with
 * one.
 */
#include "info/pendencias_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace cadernal {
namespace {

DateTime Abr(int dia) {
    return DateTime::fromDate(2026, 4, dia);
}

// A class-subject with four bimesters, the first one's stub delivered and none held by the school.
MateriaPendencia Materia(int32_t turma, int32_t materia, const char* sala, const char* nome) {
    MateriaPendencia m;
    m.selecao.idTurma = turma;
    m.selecao.idMateria = materia;
    m.selecao.quantBim = 4;
    m.selecao.materia = nome;
    m.sala = sala;
    m.entregue = {true, false, false, false};
    m.travado = {false, false, false, false};
    return m;
}

// The week of 13 to 17 April 2026 (Monday to Friday), today Friday afternoon. The 1st bimester
// ended on Tuesday, closed and its stubs delivered; the 2nd began on Wednesday. 6A's Portuguese
// has Monday and Thursday lessons, 9A's Mathematics Tuesday and Friday. Every lesson was marked
// but 6A's on Thursday, every day has its content but 9A's Tuesday.
DadosPendencias Semana() {
    DadosPendencias d;
    d.materias = {Materia(20, 1, "6A", "LÍNGUA PORTUGUESA"), Materia(21, 2, "9A", "MATEMÁTICA")};
    d.bimestres = {Periodo{Abr(13), Abr(14)}, Periodo{Abr(15), DateTime::fromDate(2026, 6, 30)},
                   Periodo{DateTime::fromDate(2026, 7, 1), DateTime::fromDate(2026, 9, 30)},
                   Periodo{DateTime::fromDate(2026, 10, 1), DateTime::fromDate(2026, 12, 15)}};
    // A repeated row adds a second lesson on that day, as the double-lesson case shows.
    d.horario = {{20, 1, 2, 1}, {20, 1, 5, 1}, {21, 2, 3, 1}, {21, 2, 6, 1}};
    // The 9A row of 14/04 differs from the others only in its last field, and that is the day
    // whose content is owed.
    d.dias = {{20, 1, "1", Abr(13), 1, 1}, {21, 2, "1", Abr(14), 1, 0}, {21, 2, "2", Abr(17), 1, 1}};
    // One closing of bimester 1 for each class-subject, so both have bimester 1 closed.
    d.lancados = {{20, 1, 1}, {21, 2, 1}};
    return d;
}

// Friday 17/04 at 15:00, built as the day count plus 15 hours in milliseconds.
const DateTime kHoje(Abr(17).days(), 15 * 3600000);

// An entry as the panel lists it: kind, room, lesson day (none: 0), deadline.
struct Esperada {
    TipoPendencia tipo;
    std::string sala;
    int dia; // of April; 0 for none
    DateTime prazo;
};

// dia 0 stands for no lesson day, while a deadline must be present for a match.
bool operator==(const Pendencia& p, const Esperada& e) {
    return p.tipo == e.tipo && p.materia.sala == e.sala &&
           p.data == (e.dia ? std::optional(Abr(e.dia)) : std::nullopt) && p.prazo == std::optional(e.prazo);
}

std::string Texto(const Pendencia& p) {
    return NomeDoTipo(p.tipo) + " " + p.materia.sala + " " + (p.data ? p.data->dateText() : "-") + " prazo " +
           (p.prazo ? p.prazo->dateText() : "-") + " (" + p.descricao + ")";
}

// Lists every entry obtained into the failure message, so a wrong size shows the whole list, then
// compares entries pairwise in order.
void Confere(const std::vector<Pendencia>& obtidas, const std::vector<Esperada>& esperadas,
             const char* caso) {
    std::string lista;
    for (const Pendencia& p : obtidas)
        lista += "\n  " + Texto(p);
    ASSERT_EQ(obtidas.size(), esperadas.size()) << caso << lista;
    for (size_t i = 0; i < obtidas.size(); ++i)
        EXPECT_TRUE(obtidas[i] == esperadas[i]) << caso << ": entry " << i << " is " << Texto(obtidas[i]);
}

const DateTime kFim1 = Abr(14), kFim2 = DateTime::fromDate(2026, 6, 30);

TEST(Pendencias, AWeekWithOneLessonUnmarkedAndOneContentMissingListsExactlyThoseByDeadline) {
    const auto p = Pendencias(Semana(), kHoje);
    // 9A's content is due with the 1st bimester, before 6A's lesson of the 2nd, though 6A comes first by
    // room.
    Confere(p, {{TipoPendencia::Conteudo, "9A", 14, kFim1}, {TipoPendencia::Presenca, "6A", 16, kFim2}},
            "week");
    EXPECT_EQ(p[0].descricao, "Conteúdo não lançado");
    EXPECT_EQ(p[0].bimestre, "1");
    EXPECT_EQ(p[1].descricao, "Presença não lançada");
    EXPECT_EQ(p[1].bimestre, "2");
    EXPECT_EQ(p[1].materia.selecao.idTurma, 20);
}

TEST(Pendencias, EachKindOverTheWeek) {
    using T = TipoPendencia;
    const Esperada conteudo9A{T::Conteudo, "9A", 14, kFim1}, presenca6A{T::Presenca, "6A", 16, kFim2};
    const struct {
        const char* caso;
        std::function<void(DadosPendencias&)> muda;
        DateTime hoje;
        std::vector<Esperada> esperadas;
    } casos[] = {
        {"an evaluation with students without a mark",
         [](DadosPendencias& d) {
             // 9A's 2nd bimester evaluation with 3 students unmarked; having no day, it still
             // comes after 6A's lesson in the same deadline because 9A follows 6A by room.
             d.avaliacoes = {{21, 2, "2", 1, "P1", 3}};
         },
         kHoje,
         {conteudo9A, presenca6A, {T::Avaliacao, "9A", 0, kFim2}}},
        {"an evaluation of a closed bimester takes no marks",
         [](DadosPendencias& d) {
             d.avaliacoes = {{21, 2, "1", 1, "P1", 3}};
         },
         kHoje,
         {conteudo9A, presenca6A}},
        {"a bimester ended and not closed",
         [](DadosPendencias& d) {
             // Only 6A's closing is left, so 9A's bimester 1, ended 14/04, owes a Fechamento,
             // listed before its content since it has no day.
             d.lancados = {{20, 1, 1}};
         },
         kHoje,
         {{T::Fechamento, "9A", 0, kFim1}, conteudo9A, presenca6A}},
        {"a closed bimester whose stub was not delivered",
         [](DadosPendencias& d) { d.materias[0].entregue[0] = false; },
         kHoje,
         {{T::Canhoto, "6A", 0, kFim1}, conteudo9A, presenca6A}},
        {"a bimester not closed keeps its unmarked lessons",
         [](DadosPendencias& d) {
             // Without 6A's closing and its Monday lesson day, the open bimester owes both a
             // Fechamento and the lesson of 13/04, both due 14/04 and ahead of 9A by room.
             d.lancados = {{21, 2, 1}};
             d.dias.erase(d.dias.begin());
         },
         kHoje,
         {{T::Fechamento, "6A", 0, kFim1}, {T::Presenca, "6A", 13, kFim1}, conteudo9A, presenca6A}},
        {"a bimester the school holds owes nothing",
         [](DadosPendencias& d) { d.materias[1].travado[0] = true; },
         kHoje,
         {presenca6A}},
        {"a double lesson marked once",
         [](DadosPendencias& d) {
             // A second Friday lesson for 9A while only one is marked leaves one attendance owed
             // on 17/04.
             d.horario.push_back({21, 2, 6, 1});
         },
         kHoje,
         {conteudo9A, presenca6A, {T::Presenca, "9A", 17, kFim2}}},
        {"lessons after today are not owed yet", [](DadosPendencias&) {}, Abr(15), {conteudo9A}},
        {"a class-subject the teacher no longer has",
         [](DadosPendencias& d) { d.materias.pop_back(); },
         kHoje,
         {presenca6A}},
    };
    // Each case starts from a fresh week.
    for (const auto& c : casos) {
        DadosPendencias d = Semana();
        c.muda(d);
        Confere(Pendencias(d, c.hoje), c.esperadas, c.caso);
    }
}

TEST(Pendencias, DescribesAnEvaluationByItsName) {
    DadosPendencias d = Semana();
    // The first evaluation has no name and is described by its number as AV3; the second by its
    // name PR1.
    d.avaliacoes = {{21, 2, "2", 3, "", 2}, {20, 1, "2", 1, "PR1", 1}};
    const auto p = Pendencias(d, kHoje);
    // conteudo9A first, then in the 2nd bimester 6A's evaluation, 6A's lesson of 16/04 and 9A's
    // evaluation.
    ASSERT_EQ(p.size(), 4u);
    // Within one deadline and subject, what has no day comes before the days.
    EXPECT_EQ(p[1].descricao, "Avaliação PR1: 1 aluno(s) sem nota");
    EXPECT_EQ(p[3].descricao, "Avaliação AV3: 2 aluno(s) sem nota");
}

TEST(BimestreDoPrazo, OfEachPeriodCode) {
    // Digit codes give their own bimester, R the 2nd and F the 4th; any other code gives 0.
    const std::pair<const char*, int> casos[] = {{"1", 1}, {"4", 4}, {"R", 2}, {"F", 4}, {"O", 0}, {"", 0}};
    for (const auto& [codigo, bimestre] : casos)
        EXPECT_EQ(BimestreDoPrazo(codigo), bimestre) << codigo;
}

} // namespace
} // namespace cadernal
