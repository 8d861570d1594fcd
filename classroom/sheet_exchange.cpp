/*
 * Runs the class screens' CSV export and import from start to end. Each step asks the file box in
 * ArquivosCsv, calls the CSV helpers and reports the result through Dialogs. An import passes the
 * rows it read to the screen's previa and shows TFrmPreviaImportacao. It calls grava only after
 * F3, and only when at least one row was accepted. ImportacaoGravada words grava's answer from the
 * delivery the send ended with.
 */
#include "classroom/sheet_exchange.h"

#include "classroom/file_names.h"
#include "classroom/send_explained.h"
#include "ui/dialogs.h"

#include <QDir>

namespace cadernal {

void ExportaPlanilha(QWidget* tela, const QString& titulo, const ArquivosCsv& arquivos,
                     const QStringList& nome, const CsvRows& linhas) {
    const QString caminho =
        arquivos.salvarComo(tela, QDir::home().filePath(NomeDeArquivo(nome, QStringLiteral(".csv"))));
    if (caminho.isEmpty())
        return;
    if (const QString recusa = GravaArquivoCsv(caminho, linhas); !recusa.isEmpty()) {
        Dialogs::instance().warning(titulo, recusa);
        return;
    }
    Dialogs::instance().information(
        titulo,
        QStringLiteral("Planilha salva em \"%1\" (%2 aluno(s)).").arg(caminho).arg(linhas.size() - 1));
}

bool ImportaPlanilha(QWidget* tela, const QString& titulo, const ArquivosCsv& arquivos,
                     const std::function<PreviaDaImportacao(const CsvRows&)>& previa,
                     const std::function<std::string()>& grava) {
    const QString caminho = arquivos.abrir(tela);
    if (caminho.isEmpty())
        return false;
    // Read errors stop the import before previa sees any rows.
    const CsvRead lido = LeArquivoCsv(caminho);
    if (!lido.error.empty()) {
        Dialogs::instance().warning(titulo, QString::fromStdString(lido.error));
        return false;
    }
    const PreviaDaImportacao p = previa(lido.rows);
    if (!p.recusa.empty()) {
        Dialogs::instance().warning(titulo, QString::fromStdString(p.recusa));
        return false;
    }
    if (p.linhas.empty()) {
        Dialogs::instance().information(
            titulo, QStringLiteral("A planilha não muda nada: nada foi enviado ao servidor."));
        return false;
    }
    TFrmPreviaImportacao telaPrevia(p, tela);
    // Cancelling the preview, or confirming it with every row refused, sends nothing and answers
    // false.
    if (telaPrevia.exec() != QDialog::Accepted || p.aceitas() == 0)
        return false;
    try {
        Dialogs::instance().information(titulo, QString::fromStdString(grava()));
    } catch (const std::exception& e) {
        Dialogs::instance().error(titulo, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

std::string ImportacaoGravada(int n, ServerAction::Delivery entrega) {
    const std::string valores = std::to_string(n) + " valor(es)";
    // Any delivery but Stored is worded as pending, with MotivoDaEspera giving the reason.
    if (entrega == ServerAction::Delivery::Stored)
        return "Importação gravada: " + valores + ".";
    return "Importação pendente (" + MotivoDaEspera(entrega) + "): " + valores +
           " serão enviados ao servidor.";
}

} // namespace cadernal
