/*
 * Writes one bimester's delivered flag into the delivery dataset. It edits the class and subject's
 * record, or first creates that record with its keys and all flags at zero.
 */
#include "classroom/delivery_flag.h"

#include <stdexcept>
#include <string>

namespace cadernal {

void MarcaEntregue(DataSet& entregue, const ClassContext& ctx, int bimestre, int32_t valor) {
    // The range check runs before any edit, so a bimester outside 1 to 4 leaves the dataset
    // untouched.
    if (bimestre < 1 || bimestre > 4)
        throw std::invalid_argument("bimestre de entrega fora de 1 a 4: " + std::to_string(bimestre));
    const ClassSelection& s = ctx.selection;
    // When the record is found, locate leaves the cursor on it, and edit then opens that record.
    if (entregue.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)})) {
        entregue.edit();
    } else {
        // Editing an empty list would insert a record without its class: it gets its keys here.
        entregue.append();
        entregue.FieldByName("ID_EMPRESA").setAsInteger(ctx.login.idEmpresa);
        entregue.FieldByName("ID_EXERCICIO").setAsInteger(ctx.login.idExercicio);
        entregue.FieldByName("ID_TURMA").setAsInteger(s.idTurma);
        entregue.FieldByName("ID_MATERIA").setAsInteger(s.idMateria);
        for (int n = 1; n <= 4; ++n)
            entregue.FieldByName("BIMESTRE" + std::to_string(n)).setAsInteger(0);
        entregue.FieldByName("STATUS").setAsInteger(0);
    }
    // Example: bimestre 3 and valor 1 on a new record leave BIMESTRE1, 2 and 4 at 0 and set
    // BIMESTRE3 to 1.
    entregue.FieldByName("BIMESTRE" + std::to_string(bimestre)).setAsInteger(valor);
    entregue.post();
}

} // namespace cadernal
