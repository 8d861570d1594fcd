#pragma once

#include <QStyledItemDelegate>

namespace cadernal {

// Zebra background of one grid cell: money-green on odd record numbers (row + 1),
// the window colour on even ones; a selected or focused cell keeps the grid's own
// colours.
void PintaLinhaGrade(QStyleOptionViewItem& option, const QModelIndex& index);

// Draws grid cells with zebra rows. Delegates that colour further cells (flags,
// states) derive from it and adjust the option after calling its initStyleOption.
class ZebraDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace cadernal
