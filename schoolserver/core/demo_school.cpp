/*
 * Builds the whole demo school inside one transaction. It empties the school tables, then writes
 * the school and year settings, teachers, classes, subjects and assignments, students and their
 * moves, and the records generated from them, committing only at the end. The steps share state:
 * buildClasses fills assignments_, and buildStudents fills members_ with each student's enrolment
 * span, which the record builders read through membersAt. Every date is relative to today, with
 * the third bimester running around it. Rows go through insert, which binds each column by name,
 * and most IDs come from the per-table counters in nextId.
 */
#include "demo_school.h"

#include "demo_values.h"
#include "transaction.h"

#include <array>

namespace cadernal {

namespace {

const std::array<const char*, 20> kFirstNames = {
    "ANA",     "BRUNO",  "CAMILA",  "DANIEL", "EDUARDA", "FELIPE", "GABRIELA", "HEITOR", "ISABELA", "JOÃO",
    "LARISSA", "MATEUS", "NATÁLIA", "OTÁVIO", "PAULA",   "RAFAEL", "SOFIA",    "TIAGO",  "VITÓRIA", "WESLEY"};
const std::array<const char*, 20> kSurnames = {"ALMEIDA", "BARBOSA",  "CARVALHO", "DIAS",       "FERREIRA",
                                               "GOMES",   "LIMA",     "MARTINS",  "NASCIMENTO", "OLIVEIRA",
                                               "PEREIRA", "RIBEIRO",  "ROCHA",    "SANTOS",     "SILVA",
                                               "SOUZA",   "TEIXEIRA", "VIEIRA",   "CASTRO",     "MOREIRA"};

using namespace demo;

// Keeps the first five characters of the date's text, written as DATAMOVIMENTO.
std::string DayMonth(DateTime d) {
    return d.dateText().substr(0, 5);
}

} // namespace

// Only the date part of today is kept, so term dates and enrolment comparisons ignore the time of
// day. year_ holds the year as text for the ANO columns.
DemoSchool::DemoSchool(Storage& storage, DateTime today, const PasswordHasher& hasher)
    : storage_(storage), today_(today.date()), hasher_(hasher), year_(std::to_string(today.year())) {}

// The order is required: later steps read assignments_ and members_ filled by earlier ones, and
// raiseGenerators must see every row. Commit is the last step, so a step that throws never reaches
// it.
void DemoSchool::build() {
    Transaction tx(storage_);
    clear();
    buildSchoolYear();
    buildTeachers();
    buildClasses();
    buildStudents();
    buildRecords();
    buildTimetableAndMessages();
    raiseGenerators();
    tx.commit();
}

// Every table is emptied by deleting all its rows, with no filter by school or year.
void DemoSchool::clear() {
    // Children first, so the references never point at a deleted row.
    // The actions applied and the resume tokens belong to the school replaced: an action sent again
    // would be answered as stored, its rows gone with that school.
    for (const char* table : {"acao_aplicada",
                              "retomada",
                              "gerador",
                              "mensagem",
                              "horario",
                              "entregue",
                              "nota_faltas",
                              "notas",
                              "notas_avaliacao",
                              "conteudo",
                              "presenca",
                              "presenca_data",
                              "avaliacao_distribuida",
                              "aulas",
                              "aluno_materia",
                              "remanejamento",
                              "enturmacao",
                              "aluno",
                              "turma_materia",
                              "materia",
                              "turma",
                              "professor",
                              "senha",
                              "pessoa",
                              "conceito",
                              "configuracao",
                              "exercicio",
                              "escola"})
        storage_.execute(std::string("DELETE FROM ") + table);
}

// Builds the statement from the row's names. {{"ID", ..}, {"NOME", ..}} into table t becomes
// INSERT INTO t (ID, NOME) VALUES (:ID, :NOME), with the values bound by those names. Names go
// into the SQL text as written.
void DemoSchool::insert(const char* table, const NamedValues& row) {
    std::string columns, placeholders;
    for (const auto& [name, value] : row) {
        columns += (columns.empty() ? "" : ", ") + name;
        placeholders += (placeholders.empty() ? ":" : ", :") + name;
    }
    storage_.execute(std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (" + placeholders + ")",
                     row);
}

// Keeps one counter per table in lastIds_, found by linear search. The first call for a table
// returns 1 and each later call the next number. The counters live in this object, not in the
// database.
int DemoSchool::nextId(const char* table) {
    for (auto& [name, last] : lastIds_)
        if (name == table)
            return ++last;
    lastIds_.emplace_back(table, 1);
    return 1;
}

// The third bimester runs around today; the others follow each other at ten-week steps.
DateTime DemoSchool::termStart(int term) const {
    // Term 3 starts 30 days before today and each term starts 70 days after the previous one: term
    // 1 starts 170 days before today and term 4 40 days after.
    return today_.addDays(-30 + (term - 3) * 70);
}
DateTime DemoSchool::termEnd(int term) const {
    // Each term lasts 60 days, leaving a 10-day gap before the next starts; term 3 ends 30 days
    // after today.
    return termStart(term).addDays(60);
}

void DemoSchool::buildSchoolYear() {
    insert("escola", {{"ID", I(kSchool)},
                      {"NOMEESCOLA", T("ESCOLA ESTADUAL MODELO")},
                      {"NOMEFISCAL", T("ESCOLA ESTADUAL MODELO DE ENSINO FUNDAMENTAL E MÉDIO")},
                      {"ENDERECO", T("RUA DAS ACÁCIAS")},
                      {"NUMERO", T("100")},
                      {"BAIRRO", T("CENTRO")},
                      {"TELEFONE", T("(11) 3333-4444")},
                      {"CEP", T("01000-000")},
                      {"CIDADE", T("SÃO PAULO")},
                      {"ESTADO", T("SP")},
                      {"CGC_CPF", T("12345678000199")},
                      {"INSCRICAO", T("ISENTO")},
                      {"COMPLEMENTO", T("")}});
    insert("exercicio", {{"ID", I(kYear)}, {"ID_EMPRESA", I(kSchool)}, {"ANO", T(year_)}});
    NamedValues config = {{"ID", I(1)},
                          {"ID_EMPRESA", I(kSchool)},
                          {"ID_EXERCICIO", I(kYear)},
                          {"PERCAPR", Value(60.0)},
                          {"PERCFMIN", Value(0.0)},
                          {"PERCFMAX", Value(25.0)},
                          {"PRINCIPAL", I(1)},
                          {"ANO", T(year_)},
                          {"PONTOR_C", T("C")},
                          {"PONTOA_C", T("C")},
                          {"FECHAMENTOCOMPLETOPROF", I(0)},
                          {"LANCASEMSOMAR", I(0)},
                          {"DIGITOAVALIACAO", I(1)},
                          {"ARREDONDAR15", I(1)},
                          {"ARREDONDAR", I(1)},
                          {"REGRARECUPERACAO", I(1)}};
    // Each bimester gets its start and end dates from termStart and termEnd, and its diary date is
    // its end date.
    for (int b = 1; b <= 4; ++b) {
        const std::string n = std::to_string(b);
        config.emplace_back("DATAINI_" + n + "B", D(termStart(b)));
        config.emplace_back("DATAFIN_" + n + "B", D(termEnd(b)));
        config.emplace_back("DATADIARIO_" + n + "B", D(termEnd(b)));
        config.emplace_back("PON" + n + "BR_C", T("C"));
    }
    insert("configuracao", config);
    // Each letter covers a band of a 10-point mark, with an upper bound just below the next
    // letter's lower bound, and has a base value inside its band.
    const struct {
        const char* letter;
        double low, high, base;
        const char* text;
    } concepts[] = {{"A", 8.5, 10.0, 10.0, "EXCELENTE"},
                    {"B", 7.0, 8.4999, 8.0, "BOM"},
                    {"C", 5.0, 6.9999, 6.0, "REGULAR"},
                    {"D", 0.0, 4.9999, 3.0, "INSUFICIENTE"}};
    for (const auto& c : concepts)
        insert("conceito", {{"ID", I(nextId("conceito"))},
                            {"ID_EMPRESA", I(kSchool)},
                            {"ID_EXERCICIO", I(kYear)},
                            {"LETCON", T(c.letter)},
                            {"TIPO", T("N")},
                            {"MENCON", Value(c.low)},
                            {"MAICON", Value(c.high)},
                            {"BASCON", Value(c.base)},
                            {"DESCON", T(c.text)}});
}

void DemoSchool::buildTeachers() {
    const struct {
        int id;
        const char* name;
        const char* email;
        const char* password; // fits the login's box of 6 characters
    } teachers[] = {{101, "ANA PAULA FERREIRA", "ana.ferreira@escolamodelo.edu.br", "demo01"},
                    {102, "CARLOS EDUARDO LIMA", "carlos.lima@escolamodelo.edu.br", "demo02"},
                    {103, "MARIA DAS GRAÇAS SOUZA", "maria.souza@escolamodelo.edu.br", "demo03"}};
    // Each teacher becomes a pessoa with the listed id, a senha row with the hashed password, and
    // a professor row. The professor row's own ID comes from nextId and links back through
    // ID_PESSOA.
    for (const auto& t : teachers) {
        insert("pessoa", {{"ID", I(t.id)}, {"NOME", T(t.name)}, {"EMAIL", T(t.email)}});
        insert("senha",
               {{"ID", I(nextId("senha"))}, {"ID_PESSOA", I(t.id)}, {"SENHA", T(hasher_.hash(t.password))}});
        insert("professor", {{"ID", I(nextId("professor"))},
                             {"ID_PESSOA", I(t.id)},
                             {"ID_EMPRESA", I(kSchool)},
                             {"LOGADO", I(0)},
                             {"DATALOGADO", Value()},
                             {"HORALOGADO", Value()},
                             {"SERIALHD", Value()}});
    }
}

void DemoSchool::buildClasses() {
    // ID_SERIE reuses the class id, as buildMarks does for the notes' ID_SERIE.
    for (const ClassSpec& c : kClasses)
        insert("turma", {{"ID", I(c.id)},
                         {"ID_EMPRESA", I(kSchool)},
                         {"ID_EXERCICIO", I(kYear)},
                         {"SALA", T(c.room)},
                         {"ID_SERIE", I(c.id)},
                         {"SERIE", T(c.grade)},
                         {"ID_CURSO", I(c.course)},
                         {"CURSO", T(c.course == 1 ? "ENSINO FUNDAMENTAL" : "ENSINO MÉDIO")},
                         {"TURNO", T(c.shift)},
                         {"ESCALA", I(1)},
                         {"VALORSERIE", Value(0.0)}});
    const struct {
        int id;
        const char* name;
        const char* abbreviation;
    } subjects[] = {
        {1, "LÍNGUA PORTUGUESA", "LP"}, {2, "MATEMÁTICA", "MAT"},     {3, "HISTÓRIA", "HIS"},
        {4, "GEOGRAFIA", "GEO"},        {5, "CIÊNCIAS", "CIE"},       {6, "ARTE", "ART"},
        {7, "EDUCAÇÃO FÍSICA", "EF"},   {8, "LÍNGUA INGLESA", "ING"}, {9, "ENSINO RELIGIOSO", "ER"}};
    for (const auto& s : subjects)
        insert("materia", {{"ID", I(s.id)}, {"MATERIA", T(s.name)}, {"NOMECLATURA", T(s.abbreviation)}});
    // id, class, subject, teacher, terms, typed absences, note type, closings (bimester, semester, final 1,
    // final 2)
    assignments_ = {
        {1, 1, 1, 101, 4, 0, "P", 1, 0, 1, 0},  {2, 2, 1, 101, 4, 0, "P", 1, 1, 1, 0},
        {3, 3, 2, 101, 4, 1, "C", 1, 0, 0, 0},  {4, 4, 6, 101, 4, 0, "", 1, 0, 0, 0},
        {5, 5, 1, 101, 3, 0, "P", 1, 0, 1, 1},  {6, 1, 2, 102, 4, 0, "P", 1, 0, 1, 0},
        {7, 2, 2, 102, 4, 1, "P", 1, 0, 1, 1},  {8, 3, 5, 102, 4, 0, "P", 1, 1, 0, 0},
        {9, 6, 3, 102, 4, 0, "P", 0, 0, 1, 1},  {10, 5, 7, 102, 4, 0, "", 1, 0, 0, 0},
        {11, 1, 3, 103, 4, 0, "P", 1, 0, 1, 0}, {12, 4, 4, 103, 4, 0, "C", 1, 0, 0, 0},
        {13, 6, 8, 103, 4, 1, "C", 1, 1, 0, 0}, {14, 3, 9, 103, 4, 0, "", 1, 0, 0, 0},
        {15, 2, 3, 103, 4, 0, "P", 1, 0, 1, 0}, {kBigAssignment, 7, 2, 101, 4, 0, "P", 1, 0, 1, 0},
    };
    for (const Assignment& a : assignments_)
        insert("turma_materia", {{"ID", I(a.id)},
                                 {"ID_TURMA", I(a.classId)},
                                 {"ID_MATERIA", I(a.subject)},
                                 {"ID_PROFESSOR", I(a.teacher)},
                                 {"QUANTBIM", I(a.terms)},
                                 {"DIGFALTAGRA", I(a.typedAbsences)},
                                 {"PONCON", T(a.noteType)},
                                 {"FECHAMENTO_BIMESTRAL", I(a.bimestral)},
                                 {"FECHAMENTO_SEMESTRAL", I(a.semestral)},
                                 {"FECHAMENTO_FINAL1", I(a.final1)},
                                 {"FECHAMENTO_FINAL2", I(a.final2)},
                                 {"FATORNOTA", Value(FactorOf(a.id))}});
}

// Every class starts with call numbers 1..n. Call number 5 moves to the next class (a gap
// here, an admission at the end there), 9 transfers out, 15 drops out in the even classes and
// the big one; class 1 also moves its number 12 to class 3, and the big class's 20 was a wrong
// enrolment (a gap). Some students follow adapted or dependent
// subjects and one is reclassified.
void DemoSchool::buildStudents() {
    // Everyone starts ten days before the first bimester, so ADMITIDO is set only for entries that
    // began later, which are the students moved in.
    const DateTime yearStart = termStart(1).addDays(-10);
    members_.assign(kClasses.size(), {});
    for (const ClassSpec& c : kClasses)
        for (int k = 1; k <= c.students; ++k) {
            // Student ids encode class and first call number: class 2, call 7 gives 1207. The name
            // indexes are multiples of that id taken modulo 20.
            const int student = 1000 + c.id * 100 + k;
            insert("aluno",
                   {{"ID", I(student)},
                    {"NOME", T(std::string(kFirstNames[(student * 7) % 20]) + " " +
                               kSurnames[(student * 3) % 20] + " " + kSurnames[(student * 11 + 5) % 20])}});
            // Members are appended in call order, so the original call number k sits at index k -
            // 1, which the move lookup below relies on.
            members_[c.id - 1].push_back(Member{student, k, yearStart, std::nullopt});
        }
    struct Move {
        int classId, callNumber, toClass;
        const char* result;
        DateTime date;
    };
    std::vector<Move> moves;
    for (const ClassSpec& c : kClasses) {
        // Call 5 goes to class id % 6 + 1, so class 6 sends it to class 1 and class 7 to class 2.
        moves.push_back({c.id, 5, c.id % 6 + 1, "REMANEJADO", termStart(2).addDays(20 + c.id)});
        moves.push_back({c.id, 9, 0, "TRANSFERIDO", termStart(2).addDays(10 + c.id)});
        if (c.id % 2 == 0 || c.id == 7)
            moves.push_back({c.id, 15, 0, "DESISTENTE", termStart(3).addDays(5 + c.id)});
    }
    moves.push_back({1, 12, 3, "REMANEJADO", termStart(3).addDays(2)});
    // A wrong enrolment in the big class, taken back in the 2nd bimester.
    moves.push_back({7, 20, 0, "INDEVIDA", termStart(2).addDays(15)});
    // Moves run in list order. The leaver's enrolment ends on the move date and, for a move to
    // another class, the student is appended there with the next call number. A destination's new
    // call numbers therefore depend on how many joined it earlier.
    for (const Move& m : moves) {
        Member& left = members_[m.classId - 1][m.callNumber - 1];
        left.until = m.date;
        int destinationCall = 0;
        if (m.toClass) {
            auto& destination = members_[m.toClass - 1];
            destinationCall = static_cast<int>(destination.size()) + 1;
            destination.push_back(Member{left.student, destinationCall, m.date, std::nullopt});
        }
        insert("remanejamento", {{"ID", I(nextId("remanejamento"))},
                                 {"ID_EMPRESA", I(kSchool)},
                                 {"ID_EXERCICIO", I(kYear)},
                                 {"ID_ALUNO", I(left.student)},
                                 {"RESULTADO", T(m.result)},
                                 {"ID_TURMA", I(m.classId)},
                                 {"CHAMADA", T(Call(m.callNumber))},
                                 {"DATAREM", D(m.date)},
                                 {"ID_TURMA1", m.toClass ? I(m.toClass) : Value()},
                                 {"CHAMADA1", m.toClass ? T(Call(destinationCall)) : Value()}});
    }
    // Each member gets one enturmacao row, including entries appended by moves, except the three
    // kinds of leaver whose call number stays a gap.
    for (const ClassSpec& c : kClasses)
        for (const Member& m : members_[c.id - 1]) {
            // Admitted entries have no until, so only the leaving entry of call 5 is skipped,
            // never the entry it produced in the destination class.
            const bool relocated = m.until && m.callNumber == 5;
            const bool relocatedLater = m.until && c.id == 1 && m.callNumber == 12;
            const bool wronglyEnrolled = m.until && c.id == 7 && m.callNumber == 20;
            if (relocated || relocatedLater || wronglyEnrolled)
                continue; // the gap in the call numbers
            const bool transferred = m.until && m.callNumber == 9;
            const bool dropped = m.until && m.callNumber == 15;
            const bool adapted = (c.id == 1 || c.id == 5) && m.callNumber == 3;
            const bool dependent = c.id == 2 && m.callNumber == 4;
            // The reclassified student was promoted from the grade below.
            const bool reclassified = c.id == 3 && m.callNumber == 20;
            insert("enturmacao", {{"ID", I(nextId("enturmacao"))},
                                  {"ID_EMPRESA", I(kSchool)},
                                  {"ID_EXERCICIO", I(kYear)},
                                  {"ID_TURMA", I(c.id)},
                                  {"ID_ALUNO", I(m.student)},
                                  {"CHAMADA", T(Call(m.callNumber))},
                                  {"TRANSFERIDO", I(transferred)},
                                  {"RECLASSIFICADO", I(reclassified)},
                                  {"DEPENDENCIA", I(dependent)},
                                  {"RESULTADO", T(transferred    ? "TRANSFERIDO"
                                                  : dropped      ? "DESISTENTE"
                                                  : reclassified ? "APROVADO"
                                                                 : "")},
                                  {"ADMITIDO", I(m.from > yearStart)},
                                  {"MOVIMENTO", T(transferred ? "Transf."
                                                  : dropped   ? "Desist."
                                                              : "")},
                                  {"ADAPTACAO", I(adapted)},
                                  {"DESATIVADO", I(dropped)},
                                  {"DATAMOVIMENTO", T(m.until ? DayMonth(*m.until) : "")},
                                  {"DATAMATRICULA", D(m.from)},
                                  {"DESCONTO", Value(0.0)},
                                  {"DIABOL", T("10")},
                                  {"VALORDESCONTO", Value(0.0)},
                                  {"TIPODESCONTO", T("")}});
            // Each member written gets one aluno_materia row for every assignment of the class
            // that they follow, including students who later left.
            for (const Assignment& a : assignments_) {
                // Adapted and dependent students follow only the first subject of their class.
                const bool follows = !(adapted || dependent) || a.id == 1 || a.id == 2 || a.id == 5;
                if (a.classId == c.id && follows)
                    insert("aluno_materia", {{"ID", I(nextId("aluno_materia"))},
                                             {"ID_EMPRESA", I(kSchool)},
                                             {"ID_EXERCICIO", I(kYear)},
                                             {"ID_TURMA", I(c.id)},
                                             {"ID_ALUNO", I(m.student)},
                                             {"ID_MATERIA", I(a.subject)},
                                             {"GERARBOLETA", I(0)},
                                             {"STATUS", I(0)}});
            }
        }
}

// Returns copies of the members enrolled on date, counting from inclusive and until exclusive. On
// a move's date the student counts in the new class, not the old one.
std::vector<DemoSchool::Member> DemoSchool::membersAt(int classId, DateTime date) const {
    std::vector<Member> present;
    for (const Member& m : members_[classId - 1])
        if (m.from <= date && (!m.until || date < *m.until))
            present.push_back(m);
    return present;
}

} // namespace cadernal
