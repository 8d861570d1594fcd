/*
 * Declares and opens the grade sheet that the entry and the stub fill. AbreNotasdaTurma declares
 * the columns only on a dataset with no fields, creates it when closed, and indexes it by call
 * number ignoring letter case. Limpa_NotasdaTurma opens and then closes it, leaving it declared
 * but closed.
 */
#include "grades/grade_sheet.h"

#include <string>

namespace cadernal {

namespace {

void DeclaraCampos(DataSet& folha) {
    auto integer = [&](const std::string& name) { folha.addField({name, ValueType::Integer}); };
    auto text = [&](const std::string& name, int size) { folha.addField({name, ValueType::Text, size}); };
    // Grades are Currency values shown and edited with one decimal.
    auto grade = [&](const std::string& name) {
        FieldDef def{name, ValueType::Currency};
        def.displayFormat = def.editFormat = "0.0";
        folha.addField(def);
    };
    // One period's columns: points, recovery points, concept, recovery concept, absences.
    auto period = [&](const std::string& n) {
        grade("PONTOS" + n);
        grade("PONTOS" + n + "R");
        text("PONTOC" + n, 2);
        text("PONTOC" + n + "R", 2);
        integer("FALTAS" + n);
    };
    for (const char* name : {"ID_EMPRESA", "ID_EXERCICIO", "ID_TURMA", "ID_ALUNO"})
        integer(name);
    text("CHAMADA", 2);
    text("MOVIMENTO", 10);
    text("NOME", 100);
    // The periods are in the same order as PeriodosDoAluno, with S1 and S2 standing for the codes
    // "R" and "F".
    period("1");
    period("2");
    period("S1");
    period("3");
    period("4");
    period("S2");
    grade("PONTOST");
    grade("PONTOST1");
    grade("PONTOST2");
    text("PONTOCT", 2);
    text("PONTOCT1", 2);
    text("PONTOCT2", 2);
    integer("FALTAST");
    text("RESULTADO", 20);
    folha.addField({"DATAMOVIMENTO", ValueType::Date});
    text("SITUACAO", 30);
    folha.addField({"DATAMATRICULA", ValueType::Date});
}

} // namespace

void Limpa_NotasdaTurma(TDM& dm) {
    AbreNotasdaTurma(dm.Cds_DigitacaoNota);
    dm.Cds_DigitacaoNota.close();
}

void AbreNotasdaTurma(DataSet& folha) {
    folha.setIndexName("");
    if (folha.fieldCount() == 0)
        DeclaraCampos(folha);
    if (!folha.active())
        folha.createDataSet();
    // Because the index ignores case, a locate on CHAMADA matches a call number whatever its
    // letter case.
    folha.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
    folha.setIndexName("Idx1");
}

} // namespace cadernal
