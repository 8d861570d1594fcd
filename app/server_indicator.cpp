/*
 * Builds the three labels of the server-state indicator, lays them out in a row and switches which
 * light shows.
 */
#include "app/server_indicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace cadernal {

namespace {

// Draws an antialiased 16-pixel disc with a darker rim, inset one pixel on each side, on a
// transparent pixmap held by a new label.
QLabel* Light(QWidget* parent, const QString& name, const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker());
    painter.drawEllipse(1, 1, 14, 14);
    painter.end();
    auto* light = new QLabel(parent);
    light->setObjectName(name);
    light->setPixmap(pixmap);
    return light;
}

} // namespace

ServerIndicator ServerIndicator::make(QWidget* parent, const QString& greenName, const QString& redName) {
    auto* message = new QLabel(parent);
    message->setObjectName(QStringLiteral("LblMensagem"));
    return {Light(parent, greenName, Qt::darkGreen), Light(parent, redName, Qt::red), message};
}

QHBoxLayout* ServerIndicator::inRow() const {
    auto* row = new QHBoxLayout;
    row->addWidget(green);
    row->addWidget(red);
    // Stretch factor 1 gives the message all the spare width of the row.
    row->addWidget(message, 1);
    return row;
}

void ServerIndicator::show(bool answering, const QString& text) const {
    green->setVisible(answering);
    red->setVisible(!answering);
    // An empty text still switches the lights but keeps the message's text and colour.
    if (text.isEmpty())
        return;
    message->setText(text);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, answering ? QColor(Qt::darkGreen) : QColor(Qt::red));
    message->setPalette(palette);
}

} // namespace cadernal
