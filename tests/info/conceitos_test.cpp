/*
 * Drives the concepts screen over the data module. The test opens the grid and checks its headers
 * and rows for school year 1. It then changes a record's kind in the data set to see the grid text
 * follow, and closes the screen with F10.
 */
#include "info/frm_conceitos.h"

#include "tests/info/screen_test_support.h"

#include <QAction>

namespace cadernal::testing {
namespace {

struct Conceitos : ScreenTest {};

TEST_F(Conceitos, ShowsTheYearsConceptsWithTheirKindInWordsAndClosesThemOnLeaving) {
    TFrmConceitos form(dm);
    Mostra(form);
    const QAbstractItemModel* model = form.DbGrade->model();
    // The grid is expected to hold exactly the two concepts of school year 1.
    ASSERT_EQ(model->rowCount(), 2) << "only school year 1";
    QStringList titulos;
    for (int coluna = 0; coluna < model->columnCount(); ++coluna)
        titulos << model->headerData(coluna, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({"Tipo", "Conceito", "Descrição", "Base"}));
    EXPECT_EQ(model->index(0, 0).data().toString(), "NORMAL");
    EXPECT_EQ(model->index(0, 1).data().toString(), "A");
    EXPECT_EQ(model->index(1, 2).data().toString(), "BOM");
    EXPECT_TRUE(form.DbGrade->hasFocus());

    // The kind's words come from the data module; a formation concept reads "FORMAÇÃO".
    DataSet& ds = dm.Cds_Conceitos;
    // The edit goes through the data set rather than the grid, and the model's first cell follows
    // the posted TIPO.
    ds.first();
    ds.edit();
    ds.FieldByName("TIPO").setAsString("F");
    ds.post();
    EXPECT_EQ(model->index(0, 0).data().toString(), "FORMAÇÃO");

    // F10 both closes the data set and hides the form.
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_FALSE(ds.active());
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace cadernal::testing
