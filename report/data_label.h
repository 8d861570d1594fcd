#pragma once

#include "label.h"

#include <string>

namespace cadernal {
class DataSet;
}

namespace cadernal::report {

// A label that prints a dataset field's display text on the dataset's current row.
class DataLabel : public Label {
public:
    DataLabel(QString name, QRectF geometry, const DataSet& dataSet, std::string fieldName,
              TextStyle style = {}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

    QString text() const override;

private:
    const DataSet& dataSet_;
    std::string fieldName_;
};

} // namespace cadernal::report
