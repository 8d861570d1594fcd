#include "evaluation/entry_screen.h"

#include "ui/dialogs.h"

#include <QWidget>

namespace cadernal {

void AbreDigitacaoAvaliacao(TDM&, QWidget* owner, Currency, const std::string&) {
    Dialogs::instance().information(owner ? owner->windowTitle() : QString(),
                                    "Atenção, a digitação das notas da avaliação ainda não está disponível "
                                    "nesta versão !!!...");
}

} // namespace cadernal
