/*
 * Paints the timetable grid's lesson cells itself. A cell with text gets a flat fill chosen by
 * fundo from the room last given to setSala, then white text inset by kMargem. An empty cell falls
 * back to the default item drawing.
 */
#include "info/horario_cell_delegate.h"

#include "info/horario_rules.h"
#include "ui/data/flag_colours.h"

#include <QPainter>

namespace cadernal {

// Green only when the cell's text starts with the room in the padded form that TextoCelulaHorario
// writes, so the colour follows the last setSala.
QColor HorarioCellDelegate::fundo(const QString& texto) const {
    return CelulaDaSala(texto.toStdString(), sala_) ? CoresFlag::Verde : CoresFlag::Vermelho;
}

void HorarioCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QString texto = index.data(Qt::DisplayRole).toString();
    if (texto.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // save and restore keep this cell's pen and font from carrying over to the next cell the view
    // paints with the same painter.
    painter->save();
    painter->fillRect(option.rect, fundo(texto));
    painter->setPen(Qt::white);
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(kMargem, kMargem, -kMargem, -kMargem), kFlags, texto);
    painter->restore();
}

} // namespace cadernal
