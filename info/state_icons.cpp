/*
 * Draws the messages screen's state pictures at run time onto transparent 32-pixel pixmaps with
 * QPainter. Sim and Nao share Disco, a filled circle in the flag colour with a white tick or a
 * white cross. Visto draws an envelope with the same tick in green. Each call paints a new pixmap.
 */
#include "info/state_icons.h"

#include "ui/data/flag_colours.h"

#include <QPainter>
#include <QPainterPath>

namespace cadernal {

namespace {

constexpr int kLado = 32; // the pictures are square, this many pixels a side

QPixmap Tela() {
    QPixmap pixmap(kLado, kLado);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The tick's points are fixed for a 32-pixel picture, and changing kLado does not move them.
void Tique(QPainter& p, const QColor& cor) {
    p.setPen(QPen(cor, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({QPoint(9, 17), QPoint(14, 22), QPoint(23, 10)}));
}

QPixmap Disco(const QColor& cor, bool sim) {
    QPixmap pixmap = Tela();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    // The 2-pixel inset on each side leaves a 28-pixel circle, with room at the edge for the
    // antialiased rim.
    p.drawEllipse(2, 2, kLado - 4, kLado - 4);
    if (sim) {
        Tique(p, Qt::white);
    } else {
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(11, 11, 21, 21);
        p.drawLine(21, 11, 11, 21);
    }
    return pixmap;
}

} // namespace

QPixmap IconesEstado::Sim() {
    return Disco(CoresFlag::Verde, true);
}

QPixmap IconesEstado::Nao() {
    return Disco(CoresFlag::Vermelho, false);
}

QPixmap IconesEstado::Visto() {
    QPixmap pixmap = Tela();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(255, 250, 230));
    // The envelope body spans x 3 to 29 and y 8 to 26, and the flap's two strokes meet at the
    // centre point 16,19.
    p.drawRect(3, 8, kLado - 6, kLado - 14);
    p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(kLado / 2, 19), QPoint(kLado - 3, 8)}));
    Tique(p, CoresFlag::Verde);
    return pixmap;
}

} // namespace cadernal
