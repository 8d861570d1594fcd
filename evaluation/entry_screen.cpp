/*
 * Opens the marks entry dialog modally, with the subject's factor and the bimester set before it
 * is shown.
 */
#include "evaluation/entry_screen.h"

#include "evaluation/frm_digitacao_avaliacao.h"

namespace cadernal {

void AbreDigitacaoAvaliacao(TDM& dm, QWidget* owner, Currency aFatorTurma, const std::string& aBIMESTRE) {
    TFrmDigitacaoAvaliacao entrada(dm, owner);
    entrada.aFatorTurma = aFatorTurma;
    entrada.aBIMESTRE = aBIMESTRE;
    entrada.exec();
}

} // namespace cadernal
