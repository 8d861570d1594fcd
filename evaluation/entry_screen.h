#pragma once

#include "common/currency.h"

#include <string>

class QWidget;

namespace cadernal {

class TDM;

// Where the overview opens the marks entry (TFrmDigitacaoAvaliacao) of the chosen class and
// bimester, modally: `aFatorTurma` is the subject's FATORNOTA, `aBIMESTRE` the bimester code.
// Returns when the teacher leaves it; the caller fetches its sheet again.
void AbreDigitacaoAvaliacao(TDM& dm, QWidget* owner, Currency aFatorTurma, const std::string& aBIMESTRE);

} // namespace cadernal
