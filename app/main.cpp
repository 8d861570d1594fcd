#include "app/menu_digitacao.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brivane"));
    QApplication::setApplicationName(QStringLiteral("Cadernal"));

    cadernal::TMenuDigitacao menu;
    menu.showMaximized();
    return QApplication::exec();
}
