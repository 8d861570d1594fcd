/*
 * Three lookups that move a list's current row onto the context's class and subject, and for
 * distributions the bimester too. Each answers false instead of searching an inactive list, and
 * callers read the list's fields only after a true answer.
 */
#include "evaluation/subject_rows.h"

namespace cadernal {

bool LocalizaMateria(TDM& dm, const ClassContext& ctx) {
    DataSet& materias = dm.Cds_MateriaProfessorA;
    return materias.active() && materias.locate("ID_TURMA;ID_MATERIA", {Value(ctx.selection.idTurma),
                                                                        Value(ctx.selection.idMateria)});
}

bool LocalizaAulas(TDM& dm, const ClassContext& ctx) {
    DataSet& aulas = dm.Cds_Aulas;
    return aulas.active() && aulas.locate("ID_TURMA;ID_MATERIA",
                                          {Value(ctx.selection.idTurma), Value(ctx.selection.idMateria)});
}

bool LocalizaDistribuicao(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    DataSet& d = dm.Cds_AvaliacaoDistribuidaTurma;
    // Unlike the other two lookups, this key matches partially and without case, because the
    // bimester is text.
    return d.active() &&
           d.locate("ID_TURMA;ID_MATERIA;BIMESTRE",
                    {Value(ctx.selection.idTurma), Value(ctx.selection.idMateria), Value(bimestre)},
                    {.caseInsensitive = true, .partialKey = true});
}

} // namespace cadernal
