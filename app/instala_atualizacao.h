#pragma once

#include "app/atualizacao_programa.h"

#include <QDateTime>

namespace cadernal {

class FtpClient;

// After the teacher's Yes: downloads the published executable beside the installed one,
// checks its signature, puts it in place under the installed name keeping the previous one
// under the backup name, and starts it. Answers whether the new program runs; otherwise
// the installed executable is the one that was there, and the teacher has been told.
bool InstalaAtualizacao(FtpClient& ftp, const AmbienteAtualizacao& ambiente, const QDateTime& dataPublicada);

} // namespace cadernal
