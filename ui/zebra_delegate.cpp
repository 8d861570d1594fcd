/*
 * Sets the row background after the base delegate has filled the option, overriding any model
 * background brush.
 */
#include "ui/zebra_delegate.h"

#include "ui/colours.h"

namespace cadernal {

void PintaLinhaGrade(QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!index.isValid() || (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)))
        return;
    // Row 0 is record 1, odd, so the first row is zebra-coloured.
    const bool oddRecord = (index.row() + 1) % 2 == 1;
    option.backgroundBrush = oddRecord ? QBrush(Cores::Zebra) : option.palette.brush(QPalette::Base);
}

void ZebraDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    PintaLinhaGrade(*option, index);
}

} // namespace cadernal
