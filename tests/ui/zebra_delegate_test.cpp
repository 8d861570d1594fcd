/*
 * Checks the zebra delegate's row colours by grabbing the painted viewport of a real five-row,
 * two-column table and sampling one pixel per row, only after the window is exposed.
 */
#include "ui/zebra_delegate.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// A five-row grid drawn with the zebra delegate.
class ZebraGrid : public ::testing::Test {
protected:
    void SetUp() override {
        model.setRowCount(5);
        model.setColumnCount(2);
        grid.setModel(&model);
        grid.setItemDelegate(new ZebraDelegate(&grid));
        // Without focus the view draws no focus frame over the sampled pixels.
        grid.setFocusPolicy(Qt::NoFocus);
        grid.resize(300, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QColor cellColour(int row) {
        const QImage image = grid.viewport()->grab().toImage();
        // Samples three pixels in from the top-left of the row's second cell, clear of the grid
        // lines.
        return image.pixelColor(grid.visualRect(model.index(row, 1)).topLeft() + QPoint(3, 3));
    }

    QStandardItemModel model;
    QTableView grid;
};

TEST_F(ZebraGrid, OddRecordsAreMoneyGreenAndEvenOnesWhite) {
    const QColor green(192, 220, 192);
    const QColor white = grid.palette().color(QPalette::Base);
    const QColor expected[] = {green, white, green, white, green};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(cellColour(row), expected[row]) << "record " << row + 1;
}

TEST_F(ZebraGrid, ASelectedRowKeepsTheGridsSelectionColour) {
    grid.selectRow(2);
    const QColor selected = cellColour(2);
    EXPECT_NE(selected, QColor(192, 220, 192));
    // The grid cannot take focus, so the selected row is expected in the inactive highlight
    // colour, not the zebra green.
    EXPECT_EQ(selected, grid.palette().color(QPalette::Inactive, QPalette::Highlight));
    EXPECT_EQ(cellColour(4), QColor(192, 220, 192));
}

} // namespace
} // namespace cadernal
