#pragma once

#include "printable.h"

#include <functional>

namespace cadernal::report {

// One line of text aligned in its box (not clipped to it).
class Label : public Printable {
public:
    Label(QString name, QRectF geometry, QString caption = {}, TextStyle style = {},
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

    const QString& caption() const { return caption_; }
    void setCaption(QString caption) { caption_ = std::move(caption); }
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style) { style_ = style; }
    Qt::Alignment alignment() const { return align_; }
    void setAlignment(Qt::Alignment align) { align_ = align; }

    // Asked as the label prints: the text to print instead of text().
    std::function<QString()> onPrint;

    // The text the label prints when no print event replaces it.
    virtual QString text() const { return caption_; }
    void place(Placement& at) const override;

protected:
    TextOp textOp(const Placement& at, QString text) const;

private:
    QString caption_;
    TextStyle style_;
    Qt::Alignment align_;
};

} // namespace cadernal::report
