/*
 * Generates the demo school's day-to-day records from its assignments and enrolments. For each
 * assignment it lays out the lesson dates of the recorded bimesters, then writes attendance,
 * lesson content, lesson counts, delivery flags, evaluation layouts, marks, and bimester and
 * semester results; after that come the timetable and the teachers' messages. Every pseudo-random
 * choice goes through Mix over ids, dates and numbers, so the same today yields the same school.
 * Absences counted while attendance is written are kept in classAbsences_ and written to
 * nota_faltas only once every assignment is done. raiseGenerators has to run after all inserts.
 */
#include "demo_school.h"

#include "demo_values.h"
#include "id_generator.h"

#include <algorithm>
#include <array>

namespace cadernal {

using namespace demo;

namespace {

// The periods with stored records: the two closed bimesters and the current one.
const int kRecordedTerms = 3;

// What the demo's extra evaluation is worth, on top of the bimester's 10 points.
const double kExtra = 1.0;

// Teacher 103's subjects ready for the bimester closing in the current period: entry closed and
// every lesson given, of points with factor 2 and an extra (11), concepts (12), attendance only
// (14) and points with lessons still pending (15: not closed when the school asks for complete
// lessons, FECHAMENTOCOMPLETOPROF).
bool ReadyToClose(int assignment) {
    // Only these four assignment ids count. ReadyToClose drives both the planned lesson count in
    // buildAssignmentRecords and the closed flag in buildMarks, so changing the set changes both.
    return assignment == 11 || assignment == 12 || assignment == 14 || assignment == 15;
}
// Added to assignment 15's lessons given to make its planned count in the current period, so
// planned exceeds given by exactly this many.
const int kLessonsPending = 4; // assignment 15's planned lessons not given

// Each lesson's content text is picked by Mix of assignment id, day number and lesson number,
// modulo the size of this list.
const std::array<const char*, 8> kTopics = {"Leitura e interpretação de texto",
                                            "Exercícios de fixação",
                                            "Correção da tarefa",
                                            "Trabalho em grupo",
                                            "Revisão para a avaliação",
                                            "Aula expositiva",
                                            "Atividade no caderno",
                                            "Apresentação de seminário"};

// Indexed by a Slot day number 0..5 to fill horario's DIASEMANA.
const std::array<const char*, 6> kWeekdays = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB"};

// An assignment's two weekly lesson days (0 Monday .. 5 Saturday) and its period of the day;
// every assignment gets a slot of its own, so no teacher and no class has two lessons at once.
struct Slot {
    int firstDay, secondDay, period;
};

// Assignments are grouped by six: the group picks the two days and the position within the group
// picks the period. For id 8, g is 7 and pair 1, so lessons fall on days 2 and 3 in period 2. In
// the first group the second day is moved on by one, so id 1 gets days 0 and 2 in period 1.
Slot SlotOf(int assignmentId) {
    const int g = assignmentId - 1;
    const int pair = g / 6;
    return Slot{pair * 2 % 6, (pair * 2 + 1 + (pair == 0 ? 1 : 0)) % 6, g % 6 + 1};
}

// Present (1) most of the time, absent (0) or justified (2) now and then.
int PresenceCode(int student, DateTime date, int number) {
    // Mix of student, day number and lesson number is reduced to 0..99, so the same lesson always
    // gets the same code. Values 0..6 give absent (7 in 100), 7 and 8 give justified (2 in 100),
    // and the rest give present.
    const uint32_t h = Mix(static_cast<uint32_t>(student), static_cast<uint32_t>(date.days()),
                           static_cast<uint32_t>(number)) %
                       100;
    return h < 7 ? 0 : h < 9 ? 2 : 1;
}

} // namespace

// Builds the row as its own ID from nextId(table), then the shared head columns, then the row's
// own columns, in that column order.
void DemoSchool::insertRecord(const char* table, const NamedValues& head, const NamedValues& more) {
    NamedValues row = {{"ID", I(nextId(table))}};
    row.insert(row.end(), head.begin(), head.end());
    row.insert(row.end(), more.begin(), more.end());
    insert(table, row);
}

// Yields one entry per lesson on each day of a recorded term that the assignment's slot falls on.
// Days run from the term's start to its end or yesterday, whichever is earlier. Terms past the
// assignment's own count are skipped, and the fourth bimester never gets lessons. Today is
// excluded, so today's lessons do not appear as given.
std::vector<DemoSchool::Lesson> DemoSchool::lessonsOf(const Assignment& a) const {
    const Slot slot = SlotOf(a.id);
    std::vector<Lesson> lessons;
    for (int term = 1; term <= std::min(kRecordedTerms, a.terms); ++term) {
        const DateTime last = std::min(termEnd(term), today_.addDays(-1));
        for (DateTime d = termStart(term); d <= last; d = d.addDays(1)) {
            // Monday maps to 0 and Saturday to 5; a day outside that range matches no slot and
            // gets no lessons.
            const int weekday = d.dayOfWeek() - 2; // 0 Monday
            // The first weekly lesson is a double one; the big class has three a day.
            const int perDay = a.id == kBigAssignment ? 3 : weekday == slot.firstDay ? 2 : 1;
            // Each of the perDay lessons of a date becomes its own entry, numbered 1..perDay, so a
            // double lesson writes two rows for the same date.
            if (weekday == slot.firstDay || weekday == slot.secondDay)
                for (int number = 1; number <= perDay; ++number)
                    lessons.push_back({d, number, std::to_string(term)});
        }
    }
    return lessons;
}

// Assignment records come first because they fill classAbsences_. The loop then writes one
// nota_faltas row per class, student, call number and term, holding that student's absences summed
// over all of the class's subjects in that term.
void DemoSchool::buildRecords() {
    for (const Assignment& a : assignments_)
        buildAssignmentRecords(a, lessonsOf(a));
    for (const auto& [key, absences] : classAbsences_) {
        const auto& [classId, student, callNumber, term] = key;
        insert("nota_faltas", {{"ID", I(nextId("nota_faltas"))},
                               {"ID_EMPRESA", I(kSchool)},
                               {"ID_EXERCICIO", I(kYear)},
                               {"ID_TURMA", I(classId)},
                               {"ID_ALUNO", I(student)},
                               {"CHAMADA", T(Call(callNumber))},
                               {"BIMESTRE", T(term)},
                               {"FALTAS", I(absences)},
                               {"STATUS", I(0)}});
    }
}

// Writes one presenca_data row and one conteudo row per lesson, plus one presenca row per student
// enrolled on the lesson's date, tallying lessons given and absences per term. Then it writes the
// assignment's aulas and entregue rows, and finally the evaluation records of each recorded term
// through buildMarks.
void DemoSchool::buildAssignmentRecords(const Assignment& a, const std::vector<Lesson>& lessons) {
    const NamedValues head = {{"ID_EMPRESA", I(kSchool)},
                              {"ID_EXERCICIO", I(kYear)},
                              {"ID_TURMA", I(a.classId)},
                              {"ID_MATERIA", I(a.subject)}};
    const auto with = [&](const char* table, const NamedValues& more) { insertRecord(table, head, more); };
    // Sized kRecordedTerms + 1 so the term number 1..3 indexes it directly; slot 0 stays unused.
    std::array<std::map<int, int>, kRecordedTerms + 1> absences; // per term: student -> absences
    std::array<int, kRecordedTerms + 1> given{};                 // per term: lessons given
    for (const Lesson& l : lessons) {
        const int term = std::stoi(l.term);
        // The two earlier bimesters are marked closed and launched; the current one stays open.
        const int launched = term < kRecordedTerms ? 1 : 0;
        ++given[term];
        with("presenca_data", {{"BIMESTRE", T(l.term)},
                               {"DATAAULA", D(l.date)},
                               {"GEMINADA", I(l.number)},
                               {"FEITO", I(1)},
                               {"BLOQUEADA", I(0)},
                               {"REPOSICAO", I(0)},
                               {"ATESTADO", I(0)},
                               {"ID_PROFESSOR", I(a.teacher)}});
        with("conteudo",
             {{"BIMESTRE", T(l.term)},
              {"DATAAULA", D(l.date)},
              {"CONTEUDO",
               Value::memo(std::string(kTopics[Mix(a.id, l.date.days(), l.number) % kTopics.size()]))},
              {"FECHADO", I(launched)},
              {"OCORRENCIA", Value::memo("")},
              {"GERMINADA", I(l.number)},
              {"STATUS", I(0)}});
        // Only students enrolled on that date get a row, so a moved student appears in the old
        // class before the move and in the new class from the move's day on.
        for (const Member& m : membersAt(a.classId, l.date)) {
            const int code = PresenceCode(m.student, l.date, l.number);
            // Only plain absences (code 0) add to the tallies; justified ones do not.
            if (code == 0) {
                ++absences[term][m.student];
                ++classAbsences_[{a.classId, m.student, m.callNumber, l.term}];
            }
            with("presenca", {{"ID_ALUNO", I(m.student)},
                              {"CHAMADA", T(Call(m.callNumber))},
                              {"BIMESTRE", T(l.term)},
                              {"DATAAULA", D(l.date)},
                              {"PRESENTE", I(code)},
                              {"FECHADO", I(launched)},
                              {"LANCADO", I(launched)},
                              {"GERMINADA", I(l.number)},
                              {"STATUS", I(0)}});
        }
    }
    NamedValues lessonsRow;
    // All four bimesters get columns, though lessons exist only for the first three. A term beyond
    // the assignment's count gets 0 planned, and a term not yet given keeps 24 planned and 0
    // given. For example, assignment 15 with 10 lessons in term 3 gets 14 planned and 10 given.
    for (int term = 1; term <= 4; ++term) {
        const std::string n = std::to_string(term);
        const bool closing = term == kRecordedTerms && ReadyToClose(a.id);
        const int planned = closing ? given[term] + (a.id == 15 ? kLessonsPending : 0) : 24;
        lessonsRow.emplace_back("AULASPREVISTAS" + n, I(term <= a.terms ? planned : 0));
        lessonsRow.emplace_back("AULASDADAS" + n, I(term < kRecordedTerms || closing ? given[term] : 0));
        // Point assignments get 10 points per bimester and concept ones the top concept;
        // attendance-only ones leave both null.
        lessonsRow.emplace_back("PONTOS" + n, std::string(a.noteType) == "P" ? Value(10.0) : Value());
        lessonsRow.emplace_back("PONTOC" + n, std::string(a.noteType) == "C" ? T("A") : Value());
    }
    with("aulas", lessonsRow);
    // Bimesters 1 and 2 are delivered and only the first is locked, with its lock date one week
    // after that bimester's end.
    with("entregue", {{"BIMESTRE1", I(1)},
                      {"BIMESTRE2", I(1)},
                      {"BIMESTRE3", I(0)},
                      {"BIMESTRE4", I(0)},
                      {"TRAVADO1", I(1)},
                      {"TRAVADO2", I(0)},
                      {"TRAVADO3", I(0)},
                      {"TRAVADO4", I(0)},
                      {"STATUS", I(0)},
                      {"DATATRAVADO1", D(termEnd(1).addDays(7))}});
    // Each recorded term gets its marks with that term's absence tally; terms beyond the
    // assignment's count get none.
    for (int term = 1; term <= std::min(kRecordedTerms, a.terms); ++term)
        buildMarks(a, term, absences[term]);
}

// Writes a term's evaluation layout to avaliacao_distribuida, then each enrolled student's
// evaluation marks to notas_avaliacao. For launched bimesters only, it also writes the bimester
// result to notas, and after the second bimester a semester result.
void DemoSchool::buildMarks(const Assignment& a, int term, const std::map<int, int>& absences) {
    const std::string noteType = a.noteType;
    const std::string code = std::to_string(term);
    // The earlier periods are launched to the stub. In the current one teacher 101's second class
    // and teacher 103's subjects ready to close have marked everything and closed the entry, and
    // teacher 101's first class and 103's with factor 2 give an extra evaluation.
    const int launched = term < kRecordedTerms ? 1 : 0;
    // Closed covers the launched bimesters and, in the current one, assignment 2 and the
    // ready-to-close ones. Extra needs the open bimester, point marks, and either assignment 1 or
    // a factor other than 1.
    const int closed = launched || a.id == 2 || ReadyToClose(a.id) ? 1 : 0;
    const bool extra = !launched && (a.id == 1 || FactorOf(a.id) != 1.0) && noteType == "P";
    // A factor spreads the evaluations over that many times the bimester's points.
    const double factor = FactorOf(a.id);
    const NamedValues head = {{"ID_EMPRESA", I(kSchool)},
                              {"ID_EXERCICIO", I(kYear)},
                              {"ID_TURMA", I(a.classId)},
                              {"ID_MATERIA", I(a.subject)},
                              {"BIMESTRE", T(code)}};
    const auto with = [&](const char* table, const NamedValues& more) { insertRecord(table, head, more); };
    // The three evaluations split the bimester's 10 points as 4, 3 and 3, each scaled by the
    // factor; a factor of 2 gives 8, 6 and 6.
    const std::array<double, 3> maxima = {4.0, 3.0, 3.0};
    NamedValues distribution = {{"FECHADO", I(closed)}, {"LANCADO", I(launched)}, {"STATUS", I(0)}};
    if (noteType == "P")
        for (int e = 1; e <= 3; ++e) {
            const std::string n = std::to_string(e);
            // Evaluations 1, 2 and 3 are named P1, T1 and P2.
            distribution.emplace_back("NOMECLATURAAV" + n, T(e == 2 ? "T1" : e == 1 ? "P1" : "P2"));
            distribution.emplace_back("AVALIACAO" + n, Value(maxima[e - 1] * factor));
            distribution.emplace_back("SOMA" + n, I(1));
        }
    if (noteType == "C")
        for (int e = 1; e <= 2; ++e) {
            distribution.emplace_back("NOMECLATURAAV" + std::to_string(e), T("AV" + std::to_string(e)));
            distribution.emplace_back("AVALIACAOC" + std::to_string(e), T("A"));
        }
    // The extra is appended as a fourth evaluation with SOMA4 0, apart from the three that are
    // summed.
    if (extra)
        distribution.insert(distribution.end(),
                            {{"NOMECLATURAAV4", T("EX")}, {"AVALIACAO4", Value(kExtra)}, {"SOMA4", I(0)}});
    with("avaliacao_distribuida", distribution);
    // Marks go to students enrolled on the term's last day, or on today for the current term, so
    // students who left during the term get none.
    const DateTime cutOff = std::min(termEnd(term), today_);
    for (const Member& m : membersAt(a.classId, cutOff)) {
        const auto found = absences.find(m.student);
        const int counted = found == absences.end() ? 0 : found->second;
        // With typed absences, the count is a pseudo-random 0..3 per student and term instead of
        // the tally from the attendance rows.
        const int faltas = a.typedAbsences ? static_cast<int>(Mix(m.student, term, 7) % 4) : counted;
        double sum = 0;
        std::string letter;
        if (!noteType.empty()) {
            // An open period has only its first evaluation marked so far.
            const int marked = closed ? (noteType == "P" ? 3 : 2) : 1;
            NamedValues marks = {{"ID_ALUNO", I(m.student)}, {"CHAMADA", T(Call(m.callNumber))},
                                 {"TIPONOTA", T(noteType)},  {"FECHADO", I(closed)},
                                 {"LANCADO", I(launched)},   {"STATUS", I(0)}};
            for (int e = 1; e <= marked; ++e) {
                const std::string n = std::to_string(e);
                const uint32_t h = Mix(m.student, term * 10 + e, a.id);
                if (noteType == "P") {
                    const double maximum = maxima[e - 1] * factor;
                    // Takes 40 to 100 % of the maximum and rounds down to a half point. A maximum
                    // of 4 with h % 61 of 25 gives 4 × 65 / 100 = 2.6; doubled that is 5.2,
                    // truncated 5, halved 2.5.
                    const double mark = static_cast<int>(maximum * (40 + h % 61) / 100.0 * 2) / 2.0;
                    sum += mark;
                    marks.emplace_back("AVALIACAO" + n, Value(maximum));
                    marks.emplace_back("PONTOS" + n, Value(mark));
                } else {
                    // letter ends up holding the last marked evaluation's concept, which becomes
                    // the bimester's PONTOC in notas.
                    letter = std::string(1, "ABCD"[h % 4]);
                    marks.emplace_back("AVALIACAOC" + n, T("A"));
                    marks.emplace_back("PONTOC" + n, T(letter));
                }
            }
            // About a third of the students earn the extra, whole or half.
            if (const uint32_t h = Mix(m.student, term * 10 + 4, a.id); extra && h % 3 == 0)
                marks.insert(marks.end(), {{"AVALIACAO4", Value(kExtra)},
                                           {"PONTOS4", Value(h % 2 ? kExtra : kExtra / 2)}});
            with("notas_avaliacao", marks);
        }
        // The open bimester gets no bimester result and adds nothing to the semester.
        if (!launched)
            continue;
        // About half the students below the pass mark (60 % of the bimester's 10 points) of a
        // subject with bimester recoveries have had theirs, up to the pass mark.
        const bool abaixo = noteType == "P" && sum < 6.0;
        const bool recuperou = abaixo && a.bimestral && Mix(m.student, term, a.id + 50) % 2 == 0;
        // The recovery adds 2 points, capped at the pass mark: 4.5 becomes 6.0 and 3.0 becomes
        // 5.0.
        const double recuperacao = std::min(6.0, sum + 2.0);
        with("notas", {{"ID_ALUNO", I(m.student)},
                       {"CHAMADA", T(Call(m.callNumber))},
                       {"ID_SERIE", I(a.classId)},
                       {"ID_CURSO", I(kClasses[a.classId - 1].course)},
                       {"PONTOS", noteType == "P" ? Value(sum) : Value()},
                       {"PONTOC", noteType == "C" ? T(letter) : Value()},
                       {"FALTAS", I(faltas)},
                       {"PONTREC", recuperou ? Value(recuperacao) : Value()},
                       {"TIPONOTA", T(noteType)},
                       {"STATUS", I(0)}});
        // Only semester-closing point assignments accumulate, and only over bimesters 1 and 2.
        if (!(a.semestral && noteType == "P" && term <= 2))
            continue;
        double& semestre = semesterPoints_[{a.id, m.student}];
        // semesterPoints_ is keyed by assignment and student, so the two bimesters add up across
        // calls. A recovered bimester counts with the better of its sum and its recovery.
        semestre += recuperou ? std::max(sum, recuperacao) : sum;
        if (term != 2)
            continue;
        // The 1st semester closed: its record, with a recovery for some of those below 12.
        const bool recuperouSemestre = semestre < 12.0 && Mix(m.student, 20, a.id) % 2 == 0;
        NamedValues semestreHead = head;
        // Overwrites head's last entry, which is BIMESTRE, with R; reordering head would overwrite
        // a different column.
        semestreHead.back() = {"BIMESTRE", T("R")};
        insertRecord("notas", semestreHead,
                     {{"ID_ALUNO", I(m.student)},
                      {"CHAMADA", T(Call(m.callNumber))},
                      {"ID_SERIE", I(a.classId)},
                      {"ID_CURSO", I(kClasses[a.classId - 1].course)},
                      {"PONTOS", Value(semestre)},
                      {"FALTAS", I(0)},
                      {"PONTREC", recuperouSemestre ? Value(12.0) : Value()},
                      {"TIPONOTA", T(noteType)},
                      {"STATUS", I(0)}});
    }
}

// Writes two horario rows per assignment, one for each weekly day of its slot, then three messages
// for each teacher.
void DemoSchool::buildTimetableAndMessages() {
    for (const Assignment& a : assignments_) {
        const Slot slot = SlotOf(a.id);
        // Keeps only the first character of the class's shift text.
        const std::string shiftLetter(1, kClasses[a.classId - 1].shift[0]);
        for (int day : {slot.firstDay, slot.secondDay})
            insert("horario",
                   {{"ID", I(nextId("horario"))},
                    {"ID_EMPRESA", I(kSchool)},
                    {"ID_EXERCICIO", I(kYear)},
                    {"ID_PROFESSOR", I(a.teacher)},
                    {"ID_TURMA", I(a.classId)},
                    {"ID_MATERIA", I(a.subject)},
                    {"HORARIO", I(slot.period)},
                    {"DIASEMANA", T(kWeekdays[static_cast<size_t>(day)])},
                    // Entries of the second weekly lesson carry no shift letter: valid in any shift.
                    {"TURNO", day == slot.firstDay ? T(shiftLetter) : T("")}});
    }
    const struct {
        int daysAgo;
        const char* text;
        const char* answer;
    } messages[] = {
        {20, "Reunião pedagógica na próxima sexta-feira às 14h.", "Estarei presente."},
        {5, "Lembrete: o prazo de entrega do diário do bimestre termina em breve.", nullptr},
        {1, "Favor conferir a frequência dos alunos transferidos.", nullptr},
    };
    for (int teacher : {101, 102, 103})
        for (size_t i = 0; i < std::size(messages); ++i) {
            const auto& msg = messages[i];
            // Teacher 101 has two unread messages, the others one.
            const bool seen = msg.answer || (teacher != 101 && i == 1);
            insert("mensagem",
                   {{"ID", I(nextId("mensagem"))},
                    {"ID_EMPRESA", I(kSchool)},
                    {"ID_PROFESSOR", I(teacher)},
                    {"ANO", T(year_)},
                    {"DATA", D(today_.addDays(-msg.daysAgo))},
                    {"HORA", Value::time(DateTime::fromTime(9, 30, 0))},
                    {"ASSUNTO", Value::memo(msg.text)},
                    {"RESPOSTA", msg.answer ? Value::memo(msg.answer) : Value()},
                    {"DATARESPOSTA", msg.answer ? D(today_.addDays(-msg.daysAgo + 1)) : Value()},
                    {"HORARESPOSTA", msg.answer ? Value::time(DateTime::fromTime(10, 0, 0)) : Value()},
                    {"RESOLVIDO", I(msg.answer ? 1 : 0)},
                    {"VISTO", I(seen)},
                    {"FECHADO", I(0)}});
        }
}

// Reads each listed table's largest ID, or 0 when it is empty, and raises the matching generator
// to it so that IDs handed out later continue after the demo's rows. It must run after every
// insert into these tables.
void DemoSchool::raiseGenerators() {
    const struct {
        const char* generator;
        const char* table;
    } generators[] = {{"CE_PRESENCA", "presenca"},
                      {"CE_PRESENCADATA", "presenca_data"},
                      {"CE_CONTEUDO", "conteudo"},
                      {"CE_AVALIACAODISTR", "avaliacao_distribuida"},
                      {"CE_NOTASAVALIACAO", "notas_avaliacao"},
                      {"CE_NOTAS", "notas"},
                      {"CE_NOTASFALTAS", "nota_faltas"},
                      {"CE_ENTREGUE", "entregue"}};
    IdGenerator ids(storage_);
    for (const auto& g : generators) {
        const QueryResult r = storage_.query(std::string("SELECT COALESCE(MAX(ID), 0) FROM ") + g.table);
        // at(0) throws if the query returns no row or no column.
        ids.raiseTo(g.generator, r.rows.at(0).at(0).asInteger());
    }
}

} // namespace cadernal
