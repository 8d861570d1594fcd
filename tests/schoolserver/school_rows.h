#pragma once

#include "dataset/delta.h"

#include <vector>

namespace cadernal::testing {

// A presence of student 2 in class 10, subject 1 (teacher 101 teaches it; class 11 is another of
// the teacher's classes without that subject), on that lesson date of the small school.
inline NamedValues Presence(int id, DateTime date, int classId = 10) {
    return {{"ID", Value(id)},          {"ID_EMPRESA", Value(1)},
            {"ID_EXERCICIO", Value(1)}, {"ID_TURMA", Value(classId)},
            {"ID_MATERIA", Value(1)},   {"ID_ALUNO", Value(2)},
            {"CHAMADA", Value("02")},   {"BIMESTRE", Value("1")},
            {"DATAAULA", Value(date)},  {"PRESENTE", Value(0)},
            {"FECHADO", Value(0)},      {"LANCADO", Value(0)},
            {"GERMINADA", Value(1)},    {"STATUS", Value(0)}};
}

// A note of that teacher to the office of school 1.
inline NamedValues Message(int id, int teacher = 101) {
    return {{"ID", Value(id)},
            {"ID_EMPRESA", Value(1)},
            {"ID_PROFESSOR", Value(teacher)},
            {"ANO", Value("2026")},
            {"DATA", Value(DateTime::fromDate(2026, 3, 9))},
            {"HORA", Value(DateTime::fromTime(9, 0, 0))},
            {"ASSUNTO", Value::memo("Nota")},
            {"RESOLVIDO", Value(0)},
            {"VISTO", Value(0)},
            {"FECHADO", Value(0)}};
}

inline Delta Inserts(std::vector<NamedValues> rows) {
    Delta delta;
    for (NamedValues& row : rows)
        delta.rows.push_back({DeltaRow::Kind::Insert, std::move(row), {}});
    return delta;
}

} // namespace cadernal::testing
