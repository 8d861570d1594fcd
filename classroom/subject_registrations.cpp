/*
 * Collects the IDs of enrolled students marked for adaptation or dependency who have no row in the
 * subject-registration set, then puts the enrolment cursor back where it was.
 */
#include "classroom/subject_registrations.h"

namespace cadernal {

std::set<int32_t> SemAMateria(TDM& dm) {
    std::set<int32_t> sem;
    DataSet& e = dm.Cds_EnturmacaoAluno;
    DataSet& m = dm.Cds_AlunoMateriaTurma;
    if (!e.active() || e.isEmpty())
        return sem;
    const Bookmark onde = e.bookmark();
    for (e.first(); !e.eof(); e.next()) {
        const int32_t aluno = e.FieldByName("ID_ALUNOS").asInteger();
        const bool adaptado =
            e.FieldByName("ADAPTACAO").asInteger() == 1 || e.FieldByName("DEPENDENCIA").asInteger() == 1;
        // An inactive registration set counts as no registration, so every adapted student is
        // added.
        if (adaptado && !(m.active() && m.locate("ID_ALUNO", {Value(aluno)})))
            sem.insert(aluno);
    }
    e.gotoBookmark(onde);
    return sem;
}

} // namespace cadernal
