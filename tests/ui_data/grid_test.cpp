/*
 * Tests the data grid on the sheet fixture: what it shows and in which order, header widths that
 * fit their titles, keeping its selection on the dataset's cursor and moving the cursor itself,
 * signalling double clicks and Enter with the record number, zebra and flag colours, following
 * dataset changes, refusing to leave a row whose post fails, and editing in place. Each test
 * starts with the form shown and the grid focused.
 */
#include "sheet_form.h"

#include "ui/data/data_set_model.h"
#include "ui/data/flag_colours.h"
#include "ui/dialogs.h"
#include "ui/scripted_dialogs.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>

namespace cadernal::test {
namespace {

class Grid : public SheetForm {
protected:
    void SetUp() override {
        SheetForm::SetUp();
        showForm();
        focus(grid);
    }

    int selectedRow() const {
        const QModelIndexList rows = grid->selectionModel()->selectedRows();
        // Gives -1 unless exactly one row is selected, telling a single selection from none or
        // several.
        return rows.size() == 1 ? rows.front().row() : -1;
    }

    QString shown(int row, int column) const { return grid->model()->index(row, column).data().toString(); }

    QStringList shownNames() const {
        QStringList names;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            names << shown(row, 1);
        return names;
    }
};

TEST_F(Grid, ShowsDisplayTextsInTheDatasetsOrder) {
    // Rows were appended from Elisa back to Ana, yet appear by CHAMADA through Idx1.
    EXPECT_EQ(shownNames(), QStringList({"Ana", "Bruno", "Carla", "Davi", "Elisa"}));
    EXPECT_EQ(shown(0, 2), "SIM");
    EXPECT_EQ(shown(1, 2), "NÃO");
    // Elisa's LANCADO is null, which the get-text handler turns into an empty string.
    EXPECT_EQ(shown(4, 2), "");
    // Bruno's PONTOS is 75000 units, shown as 7.5 through the 0.0 format.
    EXPECT_EQ(shown(1, 3), "7.5");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Nome do(a) Aluno(a)");
    EXPECT_EQ(grid->columnWidth(0), 30);
    EXPECT_EQ(ds.recNo(), 1) << "painting read other rows without moving the cursor";
}

// What a title needs not to be cut: its text in the header's font between the style's margins.
int TitleNeeds(const QHeaderView* header, const QString& title) {
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return header->fontMetrics().horizontalAdvance(title) + 2 * margin;
}

TEST_F(Grid, ColumnsAreWideEnoughForTheirTitlesAtTheProgramsFonts) {
    // Widths a screen gives for a smaller font than the program's.
    grid->setColumns({{"Turma", "CHAMADA", 20},
                      {"Cód.Matéria", "NOME", 30},
                      {"Geminada", "LANCADO", 25},
                      {"Lançado", "PONTOS", 28},
                      {"CH", "CODIGO", 80}});
    EstiloGrade(grid, "gdsGradient");
    const QHeaderView* header = grid->horizontalHeader();
    // Each font is set on the form and every title width is checked again after the change.
    for (const QFont& font : {QFont("Arial", 8, QFont::Bold), QFont("Arial", 12)}) {
        SCOPED_TRACE(font.toString().toStdString());
        form.setFont(font);
        for (int column = 0; column < 4; ++column) {
            const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(column), TitleNeeds(header, title)) << title.toStdString();
        }
        // The CH column's 80 already exceeds its title, so the fitting must leave it as it is.
        EXPECT_EQ(header->sectionSize(4), 80) << "a column wider than its title keeps its width";
    }
    // Retitling must widen the column again once the new title needs more than 80.
    grid->setColumnTitle(4, "Lançado no Canhoto");
    EXPECT_GE(header->sectionSize(4), TitleNeeds(header, "Lançado no Canhoto"));
}

TEST_F(Grid, TheCursorSelectsItsRow) {
    const struct {
        const char* name;
        std::function<void(DataSet&)> move;
        int recNo;
    } cases[] = {
        {"last", [](DataSet& d) { d.last(); }, 5},
        {"prior", [](DataSet& d) { d.prior(); }, 4},
        {"setRecNo", [](DataSet& d) { d.setRecNo(2); }, 2},
        {"locate", [](DataSet& d) { d.locate("NOME", {Value("carla")}, {.caseInsensitive = true}); }, 3},
        {"first", [](DataSet& d) { d.first(); }, 1},
    };
    // Each case starts where the previous one left; a record number maps to the 0-based grid row
    // one below it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.move(ds);
        ASSERT_EQ(ds.recNo(), c.recNo);
        EXPECT_EQ(grid->currentIndex().row(), c.recNo - 1);
        EXPECT_EQ(selectedRow(), c.recNo - 1);
    }
}

TEST_F(Grid, MovingInTheGridMovesTheCursor) {
    const struct {
        const char* name;
        std::function<void()> move;
        int recNo;
        int column;
    } cases[] = {
        {"click", [&] { clickRow(3); }, 4, 1},
        {"arrow up", [&] { QTest::keyClick(grid, Qt::Key_Up); }, 3, 1},
        {"Ctrl+End", [&] { QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier); }, 5, 3},
        {"Ctrl+Home", [&] { QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); }, 1, 0},
        {"Enter on a middle column: next column",
         [&] {
             // Enter before the last column moves one column right in the same record; the next
             // case, from the last column, wraps to column 0 of record 2.
             grid->setCurrentIndex(grid->model()->index(0, 2));
             QTest::keyClick(grid, Qt::Key_Return);
         },
         1, 3},
        {"Enter on the last column: next record", [&] { QTest::keyClick(grid, Qt::Key_Return); }, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.move();
        EXPECT_EQ(ds.recNo(), c.recNo);
        EXPECT_EQ(grid->currentIndex().column(), c.column);
    }
}

TEST_F(Grid, DoubleClickAndEnterAreSignalledWithTheRecord) {
    QSignalSpy doubleClicks(grid, &DBGrid::recordDoubleClicked);
    QSignalSpy enters(grid, &DBGrid::enterPressed);
    // The single click first makes row 2 current, so the double click and the following Enter both
    // report record 3.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.front().front().toInt(), 3);
    EXPECT_EQ(ds.recNo(), 3);
    // Key_Enter is the keypad key, distinct from Key_Return.
    QTest::keyClick(grid, Qt::Key_Enter);
    ASSERT_EQ(enters.count(), 1);
    EXPECT_EQ(enters.front().front().toInt(), 3);
}

TEST_F(Grid, ZebraRowsThenFlagColours) {
    // The flag drawer paints LANCADO green when it is 1 and red otherwise, over the zebra rows.
    grid->addCellDrawer(FlagColours({"LANCADO"}, FlagRule::GreenWhenOne));
    // Record 4 becomes the cursor's row, so grid row 3 shows the selection colour.
    ds.setRecNo(4);
    const QImage image = grid->viewport()->grab().toImage();
    const auto colourAt = [&](int row, int column) {
        return image.pixelColor(grid->visualRect(grid->model()->index(row, column)).topLeft() + QPoint(2, 2));
    };
    const QColor zebra(192, 220, 192);
    const QColor white = grid->palette().color(QPalette::Base);
    const QColor selected = grid->palette().color(QPalette::Active, QPalette::Highlight);
    const struct {
        int row;
        QColor nome;
        QColor lancado;
    } cases[] = {
        {0, zebra, CoresFlag::Verde},       {1, white, CoresFlag::Vermelho}, {2, zebra, CoresFlag::Verde},
        {3, selected, CoresFlag::Vermelho}, // the cursor's row keeps its flag
        {4, zebra, CoresFlag::Vermelho},    // an empty flag is not 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row + 1);
        EXPECT_EQ(colourAt(c.row, 1), c.nome);
        EXPECT_EQ(colourAt(c.row, 2), c.lancado);
    }
}

TEST_F(Grid, RedWhenZeroLeavesEmptyFlagsGreen) {
    // Lower-case lancado still matches LANCADO; the drawer is called directly on a style option
    // instead of painting, and must set the white text too.
    grid->addCellDrawer(FlagColours({"lancado"}, FlagRule::RedWhenZero, Qt::white));
    QStyleOptionViewItem option;
    const Field& lancado = ds.FieldByName("LANCADO");
    // Under RedWhenZero only 0 is red, so record 5's null flag is green, unlike under
    // GreenWhenOne.
    const QColor expected[] = {CoresFlag::Verde, CoresFlag::Vermelho, CoresFlag::Verde, CoresFlag::Vermelho,
                               CoresFlag::Verde};
    for (int recNo = 1; recNo <= 5; ++recNo) {
        grid->cellDrawers().back()(option, GridCell{ds, recNo, lancado, 2});
        EXPECT_EQ(option.backgroundBrush.color(), expected[recNo - 1]) << "record " << recNo;
        EXPECT_EQ(option.palette.color(QPalette::Text), QColor(Qt::white));
    }
}

TEST_F(Grid, FollowsInsertsDeletesEditsAndRefreshes) {
    // Chamada 00 sorts before 01, so Zeca becomes grid row 0 and the post leaves the cursor on it.
    appendRow("00", "Zeca", 1, Currency());
    EXPECT_EQ(shownNames(), QStringList({"Zeca", "Ana", "Bruno", "Carla", "Davi", "Elisa"}));
    EXPECT_EQ(selectedRow(), 0) << "the posted row is the cursor's";

    // Record 3 is Bruno after the insert; removing it leaves the cursor on Carla, now grid row 2.
    ds.setRecNo(3);
    ds.remove();
    EXPECT_EQ(shownNames(), QStringList({"Zeca", "Ana", "Carla", "Davi", "Elisa"}));
    EXPECT_EQ(selectedRow(), 2);

    ds.edit();
    ds.FieldByName("NOME").setValue("Carolina");
    EXPECT_EQ(shown(2, 1), "Carolina") << "the row being edited shows its buffer";
    ds.cancel();
    EXPECT_EQ(shown(2, 1), "Carla");

    // Two appends made while controls are disabled must both appear once enableControls is called.
    ds.disableControls();
    appendRow("06", "Fabio", 0, Currency());
    appendRow("07", "Gil", 0, Currency());
    ds.enableControls();
    EXPECT_EQ(grid->model()->rowCount(), 7);
    EXPECT_EQ(shown(6, 1), "Gil");

    // Without an index the rows go back to the order they were added, which began with Elisa.
    ds.setIndexName("");
    EXPECT_EQ(shownNames().front(), "Elisa") << "the order of addition";
    EXPECT_EQ(selectedRow(), ds.recNo() - 1);

    ds.close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(Grid, ARefusedPostIsShownAndTheSelectionStaysOnTheCursor) {
    ScriptedDialogs dialogs;
    ds.edit();
    // CHAMADA is required, so the post that leaving the row makes fails; the cursor stays on
    // record 1 and the selection on row 0.
    ds.FieldByName("CHAMADA").clear();
    clickRow(3);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().kind, DialogKind::Error);
    EXPECT_EQ(dialogs.texts().front(), "O campo 'CHAMADA' deve ter um valor");
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(selectedRow(), 0);
}

TEST_F(Grid, AnEditableGridWritesTheCursorsRow) {
    grid->setReadOnly(false);
    // Moves the cursor to record 2, Bruno, whose name cell is then edited after F2 opens an
    // editor.
    clickRow(1);
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Bruna");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate writes the editor's text after the key
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    // Only leaving the row posts the edit: the click on row 0 returns to Browse with Bruna stored
    // in record 2.
    clickRow(0);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(nameAt(2), "Bruna");

    grid->setReadOnly(true);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
}

} // namespace
} // namespace cadernal::test
