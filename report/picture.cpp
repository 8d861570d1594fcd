/*
 * Holds an image and places it as one ImageOp, fitted and centred in its box.
 */
#include "picture.h"

namespace cadernal::report {

bool Picture::load(const QString& path) {
    image_ = QImage(path);
    return !image_.isNull();
}

void Picture::place(Placement& at) const {
    if (image_.isNull())
        return;
    const QRectF box = placed(at);
    // A 400x200 image in a 30x30 mm box becomes 30x15 mm, sitting 7.5 mm below the box's top.
    QSizeF size = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    at.ops.push_back(ImageOp{.rect = target, .image = image_});
}

} // namespace cadernal::report
