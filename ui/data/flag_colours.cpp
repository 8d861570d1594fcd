/*
 * Colours flag columns of a grid. FlagColours is a cell-drawing hook: for cells of its named
 * fields it picks green or red from the cell's stored value. It then paints them through
 * PintaCelula, which sets the background, highlight and text roles.
 */
#include "ui/data/flag_colours.h"

#include "dataset/names.h"

#include <QStyleOptionViewItem>

#include <algorithm>

namespace cadernal {

void PintaCelula(QStyleOptionViewItem& option, const QColor& background, const QColor& text) {
    // A selected cell paints with the highlight roles, so they take the colours too.
    option.backgroundBrush = background;
    option.palette.setColor(QPalette::Highlight, background);
    option.palette.setColor(QPalette::Text, text);
    option.palette.setColor(QPalette::HighlightedText, text);
}

FlagColours::FlagColours(std::vector<std::string> fieldNames, FlagRule rule, QColor text)
    : fieldNames_(std::move(fieldNames)), rule_(rule), text_(std::move(text)) {}

void FlagColours::operator()(QStyleOptionViewItem& option, const GridCell& cell) const {
    const std::string& name = cell.field.fieldName();
    // Names are matched through SameName. Cells of other columns keep the colours set so far.
    if (std::none_of(fieldNames_.begin(), fieldNames_.end(),
                     [&](const std::string& n) { return SameName(n, name); }))
        return;
    const Value value = cell.value();
    // Example: a null value is red under GreenWhenOne and green under RedWhenZero. A value of 2 is
    // red under GreenWhenOne and green under RedWhenZero.
    const bool green = rule_ == FlagRule::GreenWhenOne ? !value.isNull() && value.asInteger() == 1
                                                       : value.isNull() || value.asInteger() != 0;
    PintaCelula(option, green ? CoresFlag::Verde : CoresFlag::Vermelho, text_);
}

} // namespace cadernal
