#pragma once

#include "printable.h"

#include <QStringList>

namespace cadernal::report {

// A text broken into lines within its box's width; the band grows to hold every line.
class Memo : public Printable {
public:
    Memo(QString name, QRectF geometry, TextStyle style = {});

    const QString& text() const { return text_; }
    void setText(QString text);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    // The lines as they print.
    const QStringList& lines() const { return lines_; }

    double neededBottom() const override;
    void place(Placement& at) const override;

private:
    void rewrap();

    QString text_;
    TextStyle style_;
    QStringList lines_; // text_ broken to the box's width when it was set
    double lineHeight_;
};

} // namespace cadernal::report
