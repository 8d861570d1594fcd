/*
 * Read-only table of roll number, name and mark. Rows are appended in order, and setMark, mark and
 * showStudent each find their row by a linear search on the first column's text.
 */
#include "evaluation/marks_list.h"

#include <QHeaderView>

namespace cadernal {

namespace {

QTableWidgetItem* Item(const std::string& text) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    // Without ItemIsEditable the cells stay read-only, on top of NoEditTriggers.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

MarksList::MarksList(QWidget* parent) : QTableWidget(0, 3, parent) {
    setObjectName("GradeNotas");
    setHorizontalHeaderLabels({"Chamada", "Nome do Aluno(a)", "Nota"});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus); // the keyboard stays in the entry boxes
    verticalHeader()->hide();
    // The name column takes whatever width the other two leave.
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void MarksList::clearRows() {
    setRowCount(0);
}

void MarksList::addRow(const std::string& chamada, const std::string& nome, const std::string& nota) {
    const int row = rowCount();
    insertRow(row);
    setItem(row, 0, Item(chamada));
    setItem(row, 1, Item(nome));
    setItem(row, 2, Item(nota));
}

int MarksList::rowOf(const std::string& chamada) const {
    const QString c = QString::fromStdString(chamada);
    for (int row = 0; row < rowCount(); ++row)
        if (item(row, 0)->text() == c)
            return row;
    return -1;
}

void MarksList::setMark(const std::string& chamada, const std::string& nota) {
    // An unknown roll number changes nothing.
    if (const int row = rowOf(chamada); row >= 0)
        item(row, 2)->setText(QString::fromStdString(nota));
}

QString MarksList::mark(const std::string& chamada) const {
    const int row = rowOf(chamada);
    // An unknown roll number gives an empty string.
    return row >= 0 ? item(row, 2)->text() : QString();
}

void MarksList::showStudent(const std::string& chamada) {
    const int row = rowOf(chamada);
    // An unknown roll number clears the selection, so no earlier student stays highlighted.
    if (row < 0) {
        clearSelection();
        return;
    }
    selectRow(row);
    scrollToItem(item(row, 0));
}

} // namespace cadernal
