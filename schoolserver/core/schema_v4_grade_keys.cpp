#include "schema_v4_grade_keys.h"

#include "unique_keys.h"

#include <initializer_list>
#include <vector>

namespace cadernal::schema {

namespace {

// How many of the columns hold a value; a typed zero counts, an empty text does not.
std::string Filled(std::initializer_list<const char*> columns) {
    std::string sum;
    for (const char* c : columns)
        sum += std::string(sum.empty() ? "(" : " + ") + "CASE WHEN CAST(" + c +
               " AS TEXT) <> '' THEN 1 ELSE 0 END";
    return sum + ")";
}

} // namespace

void AddGradeKeys(Storage& storage, const SchoolLog& log) {
    // The call number is part of the key, not only the student: a student enrolled in a class
    // twice (moved out and back) holds a record per enrolment, and the screens find a record by
    // class, call number, student and period together.
    const std::string student = "ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, ID_ALUNO, CHAMADA, BIMESTRE";
    const std::string classStudent = "ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_ALUNO, CHAMADA, BIMESTRE";
    // The copies of a save sent twice start equal, so the one with more typed values holds later
    // work; a launched or closed record outweighs it, since dropping it would reopen the bimester.
    const std::vector<UniqueKey> keys = {
        {"notas_avaliacao", student,
         "LANCADO DESC, FECHADO DESC, " +
             Filled({"PONTOS1", "PONTOS2", "PONTOS3", "PONTOS4", "PONTOS5", "PONTOS6", "PONTOS7", "PONTOS8",
                     "PONTOC1", "PONTOC2", "PONTOC3", "PONTOC4", "PONTOC5", "PONTOC6", "PONTOC7",
                     "PONTOC8"}) +
             " DESC, ID DESC",
         "o LANCADO, depois o FECHADO, depois o de mais notas, depois o de maior ID"},
        {"notas", student,
         Filled({"PONTOS", "PONTOC", "FALTAS", "PONTREC", "PONTREC1", "PONRECC", "PONRECC1", "FALTREC",
                 "NOTAREGRA", "ID_RESULTADO", "RESULTADO"}) +
             " DESC, ID DESC",
         "o de mais valores preenchidos, depois o de maior ID"},
        {"nota_faltas", classStudent, Filled({"FALTAS"}) + " DESC, ID DESC",
         "o com FALTAS, depois o de maior ID"},
    };
    CreateUniqueKeys(storage, log, 4, keys);
}

} // namespace cadernal::schema
