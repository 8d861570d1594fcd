/*
 * Defines and opens the in-memory evaluation sheet. DeclaraCampos adds its fields once, and
 * AbreNotasAvaliacaodaTurma creates the dataset and orders it by call number. NOTATOTAL is
 * recomputed for each row read by Cds_DigitacaoNotaAvaliacaoCalcFields from the PONTOS fields. The
 * calc handler captures the rounding flag given at opening, so the sheet must be opened again for
 * a different ARREDONDAR15.
 */
#include "evaluation/evaluation_sheet.h"

#include "grading/evaluation_total.h"
#include "server/text_events.h"

#include <array>
#include <optional>
#include <string>

namespace cadernal {

namespace {

std::string N(int n) {
    return std::to_string(n);
}

void DeclaraCampos(DataSet& folha) {
    // Only the integer helper returns the field, so the status fields can have their text handler
    // bound.
    auto integer = [&](const std::string& name) -> Field& {
        return folha.addField({name, ValueType::Integer});
    };
    auto text = [&](const std::string& name, int size) { folha.addField({name, ValueType::Text, size}); };
    auto date = [&](const std::string& name) { folha.addField({name, ValueType::Date}); };
    auto mark = [&](const std::string& name, ValueType type) {
        FieldDef def{name, type};
        // Marks display and edit with the format 0.0.
        def.displayFormat = def.editFormat = "0.0";
        folha.addField(def);
    };
    for (const char* name : {"ID_EMPRESA", "ID_EXERCICIO", "ID_TURMA", "ID_ALUNO"})
        integer(name);
    text("CHAMADA", 2);
    text("MOVIMENTO", 20);
    text("NOME", 100);
    text("RESULTADO", 20);
    // Evaluations 7 and 8 came later to the sheet and hold floating point, not currency.
    for (int n = 1; n <= kAvaliacoes; ++n) {
        const ValueType type = n <= 6 ? ValueType::Currency : ValueType::Float;
        mark("AVALIACAO" + N(n), type);
        mark("PONTOS" + N(n), type);
    }
    integer("FALTAST");
    date("DATAMOVIMENTO");
    for (const char* name : {"FECHADO", "LANCADO", "STATUS"})
        BindGetText(integer(name), "Cds_AvaliacaoDistribuidaTurmaFECHADOGetText");
    text("SITUACAO", 30);
    // NOTATOTAL is calculated, not stored; onCalcFields fills it for each row read.
    FieldDef total{"NOTATOTAL", ValueType::Float};
    total.displayFormat = total.editFormat = "0.0";
    folha.addCalculatedField(total);
    date("DATAMATRICULA");
    for (int n = 1; n <= kAvaliacoes; ++n) {
        text("AVALIACAOC" + N(n), 2);
        text("PONTOC" + N(n), 2);
    }
    text("NOTATOTALC", 2);
}

} // namespace

void Limpa_NotasAvaliacaodaTurma(TDM& dm) {
    // Opening first ensures the fields and index exist even on a sheet never used, so closing
    // leaves a defined dataset without rows.
    AbreNotasAvaliacaodaTurma(dm.Cds_DigitacaoNotaAvaliacao, false);
    dm.Cds_DigitacaoNotaAvaliacao.close();
}

void AbreNotasAvaliacaodaTurma(DataSet& folha, bool arredondar15) {
    // The index is cleared first and set back to Idx1 once the dataset exists.
    folha.setIndexName("");
    if (folha.fieldCount() == 0)
        DeclaraCampos(folha);
    folha.onCalcFields = [arredondar15](DataSet& f) {
        Cds_DigitacaoNotaAvaliacaoCalcFields(f, arredondar15);
    };
    // An active sheet is not recreated, so its rows survive a reopening.
    if (!folha.active())
        folha.createDataSet();
    folha.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
    folha.setIndexName("Idx1");
}

void Cds_DigitacaoNotaAvaliacaoCalcFields(DataSet& folha, bool arredondar15) {
    // A null PONTOSn stays empty rather than zero; when NotaTotal answers nothing, NOTATOTAL is
    // set null.
    std::array<std::optional<Currency>, kAvaliacoes> pontos;
    for (int n = 1; n <= kAvaliacoes; ++n)
        if (const Field& f = folha.FieldByName("PONTOS" + N(n)); !f.isNull())
            pontos[n - 1] = f.asCurrency();
    const auto total = NotaTotal(pontos, arredondar15);
    folha.FieldByName("NOTATOTAL").setValue(total ? Value(total->toDouble()) : Value());
}

} // namespace cadernal
