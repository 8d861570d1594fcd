// Shows a grade-sheet-sized local dataset (99 rows x 70 fields, index "Idx1") in a
// DBGrid under the offscreen platform with zebra rows and a flag column, and times
// (1) reading every cell's display text through the grid's model, as the view does
// when it paints, and (2) painting the whole grid once into an image; reports the
// heap the model and the grid add per row. A second grid of a screen's size
// (1000 x 600) is painted too: what the teacher actually sees at once.
//
//   bench_grid [--json]

#include "ui/data/data_set_model.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/flag_colours.h"

#include "bench/support/action_report.h"
#include "bench/support/timing.h"
#include "dataset/data_set.h"

#include <QApplication>
#include <QHeaderView>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace cadernal;
using namespace cadernal::bench;

namespace {

constexpr int kRows = 99;
constexpr int kFields = 70;
constexpr int kRuns = 20;

// The sheet's shape: call number, name and a launch flag, then marks (one
// decimal), absences and concepts in turn up to 70 fields.
void declareSheet(DataSet& sheet) {
    sheet.addField({.name = "CHAMADA", .type = ValueType::Text, .size = 2});
    sheet.addField({.name = "NOME", .type = ValueType::Text, .size = 100});
    Field& flag = sheet.addField({.name = "LANCADO", .type = ValueType::Integer});
    flag.onGetText = [](const Field& f, bool) {
        return f.asInteger() == 1 ? std::string("SIM") : std::string("NÃO");
    };
    const ValueType kinds[] = {ValueType::Currency, ValueType::Integer, ValueType::Text};
    for (int n = 0; sheet.fieldCount() < kFields; ++n) {
        const ValueType kind = kinds[n % 3];
        sheet.addField({.name = "C" + std::to_string(n),
                        .type = kind,
                        .size = kind == ValueType::Text ? 2 : 0,
                        .displayFormat = kind == ValueType::Currency ? "0.0" : ""});
    }
}

void fillSheet(DataSet& sheet) {
    sheet.createDataSet();
    sheet.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
    sheet.setIndexName("Idx1");
    for (int row = kRows; row >= 1; --row) {
        sheet.append();
        sheet.field(0).setValue(Value((row < 10 ? "0" : "") + std::to_string(row)));
        sheet.field(1).setValue(Value("Estudante " + std::to_string(row) + " de Oliveira Santos"));
        sheet.field(2).setValue(Value(int32_t(row % 2)));
        for (size_t i = 3; i < sheet.fieldCount(); ++i) {
            Field& f = sheet.field(i);
            if (f.dataType() == ValueType::Currency)
                f.setValue(Value(Currency::fromUnits(int64_t(row) * 1000 + int64_t(i))));
            else if (f.dataType() == ValueType::Integer)
                f.setValue(Value(int32_t(row + int(i))));
            else
                f.setValue(Value(std::string(row % 4 == 0 ? "A" : "B+")));
        }
        sheet.post();
    }
    sheet.first();
}

size_t readModel(const QAbstractItemModel& model) {
    size_t characters = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            characters += size_t(model.index(row, column).data(Qt::DisplayRole).toString().size());
    return characters;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ActionReport report(argc, argv);

    DataSet sheet("Cds_DigitacaoNota");
    declareSheet(sheet);
    fillSheet(sheet);

    const size_t before = mallinfo2().uordblks;
    DataSource source;
    DBGrid grid;
    grid.setDataSource(&source);
    grid.addCellDrawer(FlagColours({"LANCADO"}, FlagRule::GreenWhenOne));
    std::vector<GridColumn> columns;
    for (size_t i = 0; i < sheet.fieldCount(); ++i)
        columns.push_back(
            {QString::fromStdString(sheet.field(i).fieldName()), sheet.field(i).fieldName(), 40});
    grid.setColumns(std::move(columns));
    const size_t fixedBytes = mallinfo2().uordblks - before;
    source.setDataSet(&sheet);
    const size_t rowBytes = (mallinfo2().uordblks - before - fixedBytes) / kRows;

    DBGrid screen;
    screen.setDataSource(&source);
    screen.addCellDrawer(FlagColours({"LANCADO"}, FlagRule::GreenWhenOne));
    screen.resize(1000, 600);
    // Big enough to paint every cell at once.
    grid.resize(grid.horizontalHeader()->length() + 4,
                grid.verticalHeader()->length() + grid.horizontalHeader()->height() + 4);
    const auto paintMs = [](DBGrid& g) {
        const auto t = Timer::now();
        const QImage image = g.grab().toImage();
        return image.isNull() ? -1.0 : msSince(t);
    };

    std::vector<double> modelMs, wholeMs, screenMs;
    size_t characters = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto t = Timer::now();
        characters = readModel(*grid.model());
        modelMs.push_back(msSince(t));
        wholeMs.push_back(paintMs(grid));
        screenMs.push_back(paintMs(screen));
    }
    std::fprintf(report.text(),
                 "grid over %d rows x %zu fields (zebra rows, flag column), median of %d runs\n", kRows,
                 sheet.fieldCount(), kRuns);
    // The heap the data source, model and grid add: once, and for every row shown.
    report.add({"grid.model_every_cell",
                0,
                median(modelMs),
                0,
                {{"rows", double(kRows)},
                 {"characters", double(characters)},
                 {"fixed_bytes", double(fixedBytes)},
                 {"bytes_per_row", double(rowBytes)}}});
    report.add({"grid.paint_whole_grid",
                0,
                median(wholeMs),
                0,
                {{"width", double(grid.width())}, {"height", double(grid.height())}}});
    report.add({"grid.paint_screen_sized_grid",
                0,
                median(screenMs),
                0,
                {{"width", double(screen.width())}, {"height", double(screen.height())}}});
    return 0;
}
