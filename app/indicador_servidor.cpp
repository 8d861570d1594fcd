/*
 * Builds the server-state indicator: two drawn 16-pixel lights and a message label. cria makes the
 * three labels, emLinha lays them out side by side, and mostra shows the matching light and
 * colours the message green or red.
 */
#include "app/indicador_servidor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace cadernal {

namespace {

// Draws a filled circle with a darker outline on a transparent 16×16 pixmap, leaving a 1-pixel
// margin.
QLabel* Luz(QWidget* parent, const QString& nome, const QColor& cor) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(cor);
    painter.setPen(cor.darker());
    painter.drawEllipse(1, 1, 14, 14);
    painter.end();
    auto* luz = new QLabel(parent);
    luz->setObjectName(nome);
    luz->setPixmap(pixmap);
    return luz;
}

} // namespace

IndicadorServidor IndicadorServidor::cria(QWidget* parent, const QString& nomeVerde,
                                          const QString& nomeVermelha) {
    auto* mensagem = new QLabel(parent);
    mensagem->setObjectName(QStringLiteral("LblMensagem"));
    return {Luz(parent, nomeVerde, Qt::darkGreen), Luz(parent, nomeVermelha, Qt::red), mensagem};
}

QHBoxLayout* IndicadorServidor::emLinha() const {
    auto* linha = new QHBoxLayout;
    linha->addWidget(verde);
    linha->addWidget(vermelha);
    // Stretch 1 gives the message all the extra width of the row.
    linha->addWidget(mensagem, 1);
    return linha;
}

void IndicadorServidor::mostra(bool ativo, const QString& texto) const {
    verde->setVisible(ativo);
    vermelha->setVisible(!ativo);
    // An empty text switches only the lights.
    if (texto.isEmpty())
        return;
    mensagem->setText(texto);
    QPalette palette = mensagem->palette();
    palette.setColor(QPalette::WindowText, ativo ? QColor(Qt::darkGreen) : QColor(Qt::red));
    mensagem->setPalette(palette);
}

} // namespace cadernal
