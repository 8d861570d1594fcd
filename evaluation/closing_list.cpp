/*
 * Builds and refreshes the closing screen's local list. AbreDadosTemp recreates the list empty
 * with its fields and index. Monta_DadosTemp then fills one row per teacher subject from a
 * ClosingReads that it has leLista read. AtualizaDadosTemp rewrites the flags of rows whose class
 * has a distributed record, and MateriasElegiveis reads those flags back to pick the subjects to
 * close. Each walk ends with the cursor on the first row, and the two walks that write run while a
 * ControlsSuspended is held.
 */
#include "evaluation/closing_list.h"

#include "dataset/controls_suspended.h"
#include "server/text_events.h"

namespace cadernal {

namespace {

// Called only while the list has no fields, so a later reopening keeps the fields and their
// GetText bindings.
void DeclaraCampos(DataSet& lista) {
    auto integer = [&](const char* name) -> Field& { return lista.addField({name, ValueType::Integer}); };
    auto text = [&](const char* name, int size) { lista.addField({name, ValueType::Text, size}); };
    integer("ID_TURMA");
    text("SALA", 5);
    integer("ID_MATERIA");
    text("MATERIA", 50);
    text("SERIE", 50);
    text("BIMESTRE", 1);
    integer("AULASPENDENTE");
    for (const char* flag : {"FECHADOFALTA", "FECHADO", "LANCADO"})
        BindGetText(integer(flag), "Cds_PresencaDataFEITOGetText"); // "NÃO", "SIM", else nothing
}

void Inteiro(DataSet& lista, const char* name, int32_t value) {
    lista.FieldByName(name).setAsInteger(value);
}

// The row's flags from the reads of its class.
void MostraFlags(DataSet& lista, const ClosingReads::Flags& f) {
    Inteiro(lista, "FECHADO", f.estado.fechado);
    Inteiro(lista, "LANCADO", f.estado.lancado);
    Inteiro(lista, "FECHADOFALTA", f.aulas.fechadoFalta);
    // An empty pendentes optional leaves AULASPENDENTE null rather than 0.
    lista.FieldByName("AULASPENDENTE").setValue(f.aulas.pendentes ? Value(*f.aulas.pendentes) : Value());
}

MateriaDaTurma Linha(const DataSet& lista) {
    return {lista.FieldByName("ID_TURMA").asInteger(), lista.FieldByName("ID_MATERIA").asInteger()};
}

} // namespace

void AbreDadosTemp(DataSet& lista) {
    lista.close();
    // The index is dropped before the dataset is recreated and is set again only after addIndex
    // defines it.
    lista.setIndexName("");
    if (lista.fieldCount() == 0)
        DeclaraCampos(lista);
    lista.createDataSet();
    lista.addIndex("Idx1", "BIMESTRE;ID_TURMA;ID_MATERIA", {.caseInsensitive = true});
    lista.setIndexName("Idx1");
}

void Monta_DadosTemp(ClosingReads& leituras, DataSet& lista) {
    leituras.leLista();
    AbreDadosTemp(lista);
    // Held until the function returns, so it covers the whole fill and the final first().
    const ControlsSuspended suspensos(lista);
    DataSet& materias = leituras.materias();
    for (materias.first(); !materias.eof(); materias.next()) {
        const MateriaDaTurma m{materias.FieldByName("ID_TURMA").asInteger(),
                               materias.FieldByName("ID_MATERIA").asInteger()};
        lista.append();
        Inteiro(lista, "ID_TURMA", m.idTurma);
        lista.FieldByName("SALA").setAsString(materias.FieldByName("SALA").asString());
        lista.FieldByName("SERIE").setAsString(materias.FieldByName("SERIE").asString());
        Inteiro(lista, "ID_MATERIA", m.idMateria);
        lista.FieldByName("MATERIA").setAsString(materias.FieldByName("MATERIA").asString());
        lista.FieldByName("BIMESTRE").setAsString(leituras.bimestre());
        // FECHADO and LANCADO start at 0, so a row without a distributed record still reads as
        // numbers; FECHADOFALTA and AULASPENDENTE stay null then.
        Inteiro(lista, "FECHADO", 0);
        Inteiro(lista, "LANCADO", 0);
        // distribuida is false when the class was not read or has no record for this subject and
        // bimester.
        if (const ClosingReads::Flags f = leituras.flags(m); f.distribuida)
            MostraFlags(lista, f);
        lista.post();
    }
    lista.first();
}

std::vector<MateriaDaTurma> MateriasElegiveis(DataSet& lista, bool fechamentoCompleto) {
    std::vector<MateriaDaTurma> elegiveis;
    if (!lista.active())
        return elegiveis;
    for (lista.first(); !lista.eof(); lista.next()) {
        const Field& falta = lista.FieldByName("FECHADOFALTA");
        const EstadoDaMateria estado{lista.FieldByName("FECHADO").asInteger(),
                                     lista.FieldByName("LANCADO").asInteger(),
                                     falta.isNull() ? 0 : falta.asInteger()};
        if (MateriaElegivel(estado, fechamentoCompleto))
            elegiveis.push_back(Linha(lista));
    }
    lista.first();
    return elegiveis;
}

void AtualizaDadosTemp(ClosingReads& leituras, DataSet& lista) {
    if (!lista.active())
        return;
    const ControlsSuspended suspensos(lista);
    for (lista.first(); !lista.eof(); lista.next()) {
        const ClosingReads::Flags f = leituras.flags(Linha(lista));
        // Rows whose class has no distributed record keep their previous values and are not put in
        // edit mode.
        if (!f.distribuida)
            continue;
        lista.edit();
        MostraFlags(lista, f);
        lista.post();
    }
    lista.first();
}

} // namespace cadernal
