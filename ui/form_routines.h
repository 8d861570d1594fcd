#pragma once

class QKeyEvent;
class QString;
class QTableView;
class QWidget;

namespace cadernal {

// How a grid paints its headers and lines.
enum class GridDrawingStyle { Gradient, Classic, Themed };

// White form, money-green input controls with black text and a flat frame.
void ColoreFormulario(QWidget* form);

// "gdsGradient", "gdsClassic" or "gdsThemed"; any other name is the gradient style.
GridDrawingStyle GridStyleFromName(const QString& name);
// Gives the grid the look of the named drawing style.
void EstiloGrade(QTableView* grid, const QString& name);

// Enter-key navigation for screens whose controls are not the program's input
// controls: in a grid Enter goes to the next column (past the last, to the first
// column of the next row) and is left to the grid; elsewhere it is consumed and
// the focus moves to the next control. Answers whether the key was consumed.
bool EnterTab(QWidget* form, QKeyEvent* key);

} // namespace cadernal
