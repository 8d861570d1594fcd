#pragma once

#include "classroom/frm_previa_importacao.h"
#include "classroom/sheet_csv.h"
#include "server/server_action.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace cadernal {

// The class screens' CSV keys as the teacher meets them, over what each subsystem computes.

// Ctrl+S: asks where to save (the name suggested from `nome`'s parts), writes the rows and says
// where they went, or why not. Nothing happens when the teacher cancels the box.
void ExportaPlanilha(QWidget* tela, const QString& titulo, const ArquivosCsv& arquivos,
                     const QStringList& nome, const CsvRows& linhas);

// Ctrl+I: asks for the file, reads it, has `previa` compare it with the sheet, and shows the
// preview (TFrmPreviaImportacao); F3 there runs `grava`, which stores the accepted values as
// one action and answers the teacher's line of what it did. A file that changes nothing is told
// and nothing is sent. A refusal or a failed store is told; answers whether `grava` stored.
bool ImportaPlanilha(QWidget* tela, const QString& titulo, const ArquivosCsv& arquivos,
                     const std::function<PreviaDaImportacao(const CsvRows&)>& previa,
                     const std::function<std::string()>& grava);

// What a screen tells after an import of `n` values that ended so: stored, or waiting in the
// journal of pending saves (the server unreachable, or earlier saves not sent yet).
std::string ImportacaoGravada(int n, ServerAction::Delivery entrega);

} // namespace cadernal
