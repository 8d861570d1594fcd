#pragma once

#include "dataset/field.h"
#include "ui/data/grid_cell.h"

#include <QColor>

#include <string>
#include <vector>

namespace cadernal {

// The colours of flag and state cells.
namespace CoresFlag {
inline const QColor Verde{0, 206, 0};     // yes, delivered
inline const QColor Vermelho{255, 0, 0};  // no, overdue
inline const QColor Amarelo{255, 255, 0}; // pending
} // namespace CoresFlag

// Paints one cell in the given colours, selected or not.
void PintaCelula(QStyleOptionViewItem& option, const QColor& background, const QColor& text);

// Which flag values are green: only 1 (an empty flag is red), or all but 0 (an
// empty flag is green).
enum class FlagRule { GreenWhenOne, RedWhenZero };

// A cell-drawing hook for integer flags 0/1: the cells of the named fields are green
// or red by value, with the given text colour; other cells are left alone.
class FlagColours {
public:
    FlagColours(std::vector<std::string> fieldNames, FlagRule rule, QColor text = Qt::black);

    void operator()(QStyleOptionViewItem& option, const GridCell& cell) const;

private:
    std::vector<std::string> fieldNames_; // the flag columns' fields
    FlagRule rule_;                       // which values are green
    QColor text_;                         // the flag cells' text colour
};

} // namespace cadernal
