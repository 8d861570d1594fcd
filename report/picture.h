#pragma once

#include "printable.h"

#include <QImage>

namespace cadernal::report {

// An image scaled into its box, keeping its proportions, centred; prints nothing while empty.
class Picture : public Printable {
public:
    Picture(QString name, QRectF geometry) : Printable(std::move(name), geometry) {}

    const QImage& image() const { return image_; }
    void setImage(QImage image) { image_ = std::move(image); }
    // Loads the file; a missing or unreadable file leaves the picture empty and answers false.
    bool load(const QString& path);

    void place(Placement& at) const override;

private:
    QImage image_;
};

} // namespace cadernal::report
