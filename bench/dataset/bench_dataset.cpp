// Builds a grade-sheet-sized local dataset (99 rows x 70 fields) with the
// case-insensitive index "Idx1", locates every row by two fields and reads every
// cell's display text once, as a grid's model does; reports the time of each step
// and the heap bytes a row holds.
//
//   bench_dataset [--json]

#include "bench/support/action_report.h"
#include "bench/support/timing.h"
#include "dataset/data_set.h"

#include "common/text_utils.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace cadernal;
using namespace cadernal::bench;

namespace {

// The sheet's size: 99 rows of 70 fields. Each timed step is reported as its median over 200 runs.
constexpr int kRows = 99;
constexpr int kFields = 70;
constexpr int kRuns = 200;

// Seven key and name fields, then grade, concept and absence fields, then the
// situation and dates: 70 in all, as the grade sheet.
void declare(DataSet& ds) {
    ds.addField({.name = "ID_EMPRESA", .type = ValueType::Integer});
    ds.addField({.name = "ID_EXERCICIO", .type = ValueType::Integer});
    ds.addField({.name = "ID_TURMA", .type = ValueType::Integer});
    ds.addField({.name = "ID_ALUNO", .type = ValueType::Integer});
    ds.addField({.name = "CHAMADA", .type = ValueType::Text, .size = 2});
    ds.addField({.name = "MOVIMENTO", .type = ValueType::Text, .size = 10});
    ds.addField({.name = "NOME", .type = ValueType::Text, .size = 100});
    // Stops at 66 fields, so the four trailing fields bring the total to exactly 70. That makes 59
    // fields here, named by the loop counter in turn: PONTOS0, PONTOC1, FALTAS2, PONTOS3 and so
    // on.
    for (int i = 0; ds.fieldCount() < kFields - 4; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 3) {
        case 0:
            ds.addField({.name = "PONTOS" + n, .type = ValueType::Currency, .displayFormat = "0.0"});
            break;
        case 1:
            ds.addField({.name = "PONTOC" + n, .type = ValueType::Text, .size = 2});
            break;
        default:
            ds.addField({.name = "FALTAS" + n, .type = ValueType::Integer});
            break;
        }
    }
    ds.addField({.name = "RESULTADO", .type = ValueType::Text, .size = 20});
    ds.addField({.name = "DATAMOVIMENTO", .type = ValueType::Date});
    ds.addField({.name = "SITUACAO", .type = ValueType::Text, .size = 30});
    ds.addField({.name = "DATAMATRICULA", .type = ValueType::Date});
}

// Gives each cell a value made from its row and field. Integers are 1000 + row * 7 + the field's
// index, so ID_ALUNO at index 3 gets 1038 in row 5. locateAll builds the same key.
Value sample(const Field& f, int row) {
    switch (f.dataType()) {
    case ValueType::Integer:
        return Value(int32_t(1000 + row * 7 + int(f.index())));
    case ValueType::Currency:
        // For example, row 2 at field index 7 gets 25007 units.
        return Value(Currency::fromUnits(int64_t(row) * 12500 + int64_t(f.index())));
    case ValueType::Date:
        return Value::date(DateTime::fromDate(2026, 2, 1).addDays(row));
    default:
        break;
    }
    // Zero-padded to two characters: row 4 gets "05".
    if (f.fieldName() == "CHAMADA")
        return Value(ZeroEsquerda(std::to_string(row + 1), 2));
    if (f.fieldName() == "NOME")
        return Value("Aluno Número " + std::to_string(row + 1) + " da Silva Pereira");
    if (f.fieldName() == "SITUACAO")
        return Value("Rem. p/ 8B em 15/03");
    // The remaining text fields are PONTOC*, MOVIMENTO and RESULTADO. A size of 2 or less
    // (PONTOC*) gets "B"; the others get "APROVADO".
    return Value(f.def().size <= 2 ? std::string("B") : std::string("APROVADO"));
}

// Rows appended in reverse call-number order so the index has work to do.
void build(DataSet& ds) {
    // build runs on the new dataset and again after each close(). Here it clears the selected
    // index and creates the dataset only when it is inactive, before adding and selecting Idx1.
    ds.setIndexName("");
    if (!ds.active())
        ds.createDataSet();
    ds.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
    ds.setIndexName("Idx1");
    // Appends rows 98 down to 0, so the first call number appended is "99".
    for (int row = kRows - 1; row >= 0; --row) {
        ds.append();
        for (size_t i = 0; i < ds.fieldCount(); ++i) {
            Field& f = ds.field(i);
            ds.FieldByName(f.fieldName()).setValue(sample(f, row));
        }
        ds.post();
    }
}

// Counts the rows found by ID_ALUNO and CHAMADA, using the same values sample() stored. main
// requires all 99 to be found.
int locateAll(DataSet& ds) {
    int found = 0;
    for (int row = 0; row < kRows; ++row)
        found +=
            ds.locate("ID_ALUNO;CHAMADA",
                      {Value(int32_t(1000 + row * 7 + 3)), Value(ZeroEsquerda(std::to_string(row + 1), 2))},
                      {.caseInsensitive = true, .partialKey = true});
    return found;
}

// Walks records 1 to recordCount() and every field, and sums the length of each display text.
size_t renderAll(DataSet& ds) {
    size_t characters = 0;
    for (int recNo = 1; recNo <= ds.recordCount(); ++recNo)
        for (size_t i = 0; i < ds.fieldCount(); ++i)
            characters += ds.textAt(recNo, ds.field(i)).size();
    return characters;
}

} // namespace

int main(int argc, char** argv) {
    ActionReport report(argc, argv);
    DataSet ds("Cds_DigitacaoNota");
    declare(ds);

    // Heap in use before and after the first build. The difference, divided by 99 with integer
    // division, is the bytes a row holds, index and dataset overhead included.
    const size_t before = mallinfo2().uordblks;
    build(ds);
    const size_t bytesPerRow = (mallinfo2().uordblks - before) / kRows;
    // Checked once before timing. A missed row ends the run with status 1.
    if (locateAll(ds) != kRows) {
        std::fprintf(stderr, "locate missed rows\n");
        return 1;
    }

    std::vector<double> buildMs, locateMs, renderMs;
    size_t characters = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Each run closes the dataset and rebuilds it, so every build starts empty.
        ds.close();
        auto t = Timer::now();
        build(ds);
        buildMs.push_back(msSince(t));
        t = Timer::now();
        locateAll(ds);
        locateMs.push_back(msSince(t));
        t = Timer::now();
        // The character count kept is the one from the last run.
        characters = renderAll(ds);
        renderMs.push_back(msSince(t));
    }
    std::fprintf(report.text(),
                 "sheet %d rows x %zu fields, index Idx1 case-insensitive on CHAMADA, median of %d runs\n",
                 kRows, ds.fieldCount(), kRuns);
    const double rows = kRows;
    // Heap a row holds, beside what its cells or a row of Value would take before their texts.
    report.add({"dataset.build_sheet",
                0,
                median(buildMs),
                0,
                {{"rows", rows},
                 {"bytes_per_row", double(bytesPerRow)},
                 {"cell_bytes_per_row", double(kFields * sizeof(Cell))},
                 {"value_bytes_per_row", double(kFields * sizeof(Value))}}});
    report.add({"dataset.locate_every_row", 0, median(locateMs), 0, {{"rows", rows}}});
    // The sum of two medians, not the median of each run's total.
    report.add({"dataset.build_and_locate", 0, median(buildMs) + median(locateMs), 0, {{"rows", rows}}});
    report.add({"dataset.display_every_cell", 0, median(renderMs), 0, {{"characters", double(characters)}}});
    return 0;
}
