#pragma once

#include "label.h"

namespace cadernal::report {

// A label that prints the page number: "%1" in its format is the page, "%2" the
// number of pages ("Página %1 de %2").
class PageNumberLabel : public Label {
public:
    PageNumberLabel(QString name, QRectF geometry, QString format = QStringLiteral("Página %1 de %2"),
                    TextStyle style = {}, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);

    void place(Placement& at) const override;
};

} // namespace cadernal::report
