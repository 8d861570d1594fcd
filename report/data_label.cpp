/*
 * A label whose text is read from a data set field each time it is asked, so it prints what that
 * field holds at that moment.
 */
#include "data_label.h"

#include "dataset/data_set.h"

namespace cadernal::report {

DataLabel::DataLabel(QString name, QRectF geometry, const DataSet& dataSet, std::string fieldName,
                     TextStyle style, Qt::Alignment align)
    : Label(std::move(name), geometry, {}, std::move(style), align), dataSet_(dataSet),
      fieldName_(std::move(fieldName)) {}

QString DataLabel::text() const {
    return QString::fromStdString(dataSet_.FieldByName(fieldName_).text());
}

} // namespace cadernal::report
