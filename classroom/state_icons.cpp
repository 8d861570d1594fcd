/*
 * Draws the screens' state pictures with QPainter on transparent 32-pixel squares each time one is
 * asked for; nothing is cached, so every call paints a new pixmap. Yes and No share Disc, which
 * differs only in colour and in whether a tick or a cross is drawn. Seen puts the same tick on an
 * envelope.
 */
#include "classroom/state_icons.h"

#include "ui/data/flag_colours.h"

#include <QPainter>
#include <QPainterPath>

namespace cadernal {

namespace {

constexpr int kSide = 32; // the pictures are square, this many pixels a side

QPixmap Canvas() {
    QPixmap pixmap(kSide, kSide);
    // Filled transparent first, because a new QPixmap's contents are undefined.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void Tick(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick's points are fixed pixel positions sized for kSide 32, so changing kSide means
    // moving them too.
    p.drawPolyline(QPolygon({QPoint(9, 17), QPoint(14, 22), QPoint(23, 10)}));
}

QPixmap Disc(const QColor& colour, bool yes) {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Leaves a 2-pixel margin on each side of the disc.
    p.drawEllipse(2, 2, kSide - 4, kSide - 4);
    if (yes) {
        Tick(p, Qt::white);
    } else {
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(11, 11, 21, 21);
        p.drawLine(21, 11, 11, 21);
    }
    return pixmap;
}

} // namespace

QPixmap StateIcons::Yes() {
    return Disc(CoresFlag::Verde, true);
}

QPixmap StateIcons::No() {
    return Disc(CoresFlag::Vermelho, false);
}

QPixmap StateIcons::Seen() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(255, 250, 230));
    p.drawRect(3, 8, kSide - 6, kSide - 14);
    // The flap runs from the envelope's top corners down to the middle, at the same y of 8 as the
    // rectangle's top.
    p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(kSide / 2, 19), QPoint(kSide - 3, 8)}));
    Tick(p, CoresFlag::Verde);
    return pixmap;
}

} // namespace cadernal
