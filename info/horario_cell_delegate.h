#pragma once

#include <QStyledItemDelegate>

#include <string>

namespace cadernal {

// Draws the timetable's lesson cells: a filled cell white on green when it is the
// highlighted room's, white on red otherwise, its lines word-wrapped.
class HorarioCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setSala(std::string sala) { sala_ = std::move(sala); }
    // The colour a cell with this text is filled with (only filled cells have one).
    QColor fundo(const QString& texto) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static constexpr int kMargem = 2; // pixels between the cell's edge and its text
    static constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

private:
    std::string sala_; // the room whose cells are green
};

} // namespace cadernal
