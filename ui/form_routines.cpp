/*
 * Form-wide styling and Enter handling. ColoreFormulario paints the form's background and gives
 * each recognised input control a flat frame and input colours. EstiloGrade turns a style name
 * into header style sheets and grid lines. EnterTab makes Enter act as Tab, but inside a table it
 * moves the current cell instead.
 */
#include "ui/form_routines.h"

#include "ui/colours.h"
#include "ui/focus_navigation.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace cadernal {

namespace {

// Controls that take the form's input colours, and how each loses its 3-D frame.
bool Flatten(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setFrame(false);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setFrame(false);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        spin->setFrame(false);
    } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
        // Text edits keep their frame but lose the raised look through a plain shadow.
        static_cast<QFrame*>(w)->setFrameShadow(QFrame::Plain);
    } else {
        // Any other widget gets no frame change and no input colours.
        return false;
    }
    return true;
}

const char* HeaderStyleSheet(GridDrawingStyle style) {
    switch (style) {
    case GridDrawingStyle::Gradient:
        return "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
               " stop:0 #ffffff, stop:1 #c8d0dc); border: 1px solid #9aa4b2; padding: 2px; }";
    case GridDrawingStyle::Classic:
        return "QHeaderView::section { background: #d4d0c8; border: 1px solid #808080; padding: 2px; }";
    case GridDrawingStyle::Themed:
        break;
    }
    // Themed gives an empty sheet, so the headers draw in the platform style.
    return "";
}

// The next visible column after `column`, or -1 past the last one.
int NextVisibleColumn(const QTableView* grid, int column) {
    const int count = grid->model()->columnCount(grid->rootIndex());
    for (int c = column + 1; c < count; ++c) {
        if (!grid->isColumnHidden(c))
            return c;
    }
    return -1;
}

void EnterInGrid(QTableView* grid) {
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return;
    int row = current.row();
    // Moves right within the row, skipping hidden columns.
    int column = NextVisibleColumn(grid, current.column());
    if (column < 0) {
        // Moving past the last record stays on it, as a dataset's Next does.
        row = std::min(row + 1, grid->model()->rowCount(grid->rootIndex()) - 1);
        column = NextVisibleColumn(grid, -1);
    }
    grid->setCurrentIndex(grid->model()->index(row, column, grid->rootIndex()));
}

} // namespace

void ColoreFormulario(QWidget* form) {
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Cores::Fundo);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    // findChildren searches the whole tree, so controls inside nested containers are styled too.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (Flatten(w))
            ControlColours{Cores::Zebra, Cores::Texto}.applyTo(w);
    }
}

GridDrawingStyle GridStyleFromName(const QString& name) {
    // Names must match exactly. Any other name, the empty one included, gives Gradient.
    if (name == QLatin1String("gdsClassic"))
        return GridDrawingStyle::Classic;
    if (name == QLatin1String("gdsThemed"))
        return GridDrawingStyle::Themed;
    return GridDrawingStyle::Gradient;
}

void EstiloGrade(QTableView* grid, const QString& name) {
    const GridDrawingStyle style = GridStyleFromName(name);
    const QString sheet = QString::fromLatin1(HeaderStyleSheet(style));
    grid->horizontalHeader()->setStyleSheet(sheet);
    grid->verticalHeader()->setStyleSheet(sheet);
    grid->setShowGrid(true);
    // Classic draws solid lines and the other styles dotted ones.
    grid->setGridStyle(style == GridDrawingStyle::Classic ? Qt::SolidLine : Qt::DotLine);
}

bool EnterTab(QWidget* form, QKeyEvent* key) {
    // Only Return and keypad Enter are taken. Other keys answer false and are left to the caller.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    QWidget* active = form->focusWidget();
    if (active == nullptr)
        return false;
    // A table keeps the focus and moves its current cell. The call answers false, as it does for
    // keys it does not take.
    if (auto* grid = qobject_cast<QTableView*>(active)) {
        EnterInGrid(grid);
        return false;
    }
    // The key is accepted and true is answered even when MoveFocus finds no control to move to.
    key->accept();
    MoveFocus(active, true);
    return true;
}

} // namespace cadernal
