/*
 * Drives the evaluation overview screen's CSV export and import end to end against a live server,
 * using key presses only. The fixture opens class 30, geography, through the picker and selects
 * the 1st bimester. It fetches the sheet with F2 and swaps the form's two file boxes for lambdas
 * that count each request and answer a path in a fresh temporary folder. Each test writes or reads
 * that file with the exchange library's CSV writer and reader, then presses Ctrl+S or Ctrl+I. It
 * checks the dialogs shown, the server round trips counted and the rows the server stores. The
 * journal tests add a journal file in the same folder, stop the server and later send the journal
 * with a JournalSender.
 */
#include "screen_fixture.h"

#include "classroom/frm_previa_importacao.h"
#include "classroom/sheet_csv.h"
#include "evaluation/frm_notas_avaliacao.h"
#include "exchange/csv.h"
#include "journal/journal.h"
#include "journal/journal_sender.h"
#include "tests/support/own_settings.h"
#include "tests/support/temp_path.h"
#include "ui/data/db_grid.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace cadernal::testing {
namespace {

// The overview of class 30, geography, 1st bimester (P1 4, T1 6, the extra EX 1), its sheet
// fetched; the file boxes answer a temporary file.
struct OverviewCsv : EvaluationScreenTest {
    std::unique_ptr<TFrmNotasAvaliacao> form;
    // A new folder per test, removed in TearDown, so each test starts without a file.
    std::filesystem::path pasta = NewTempDir("csv_avaliacao");
    QString arquivo = QString::fromStdString((pasta / "notas.csv").string());
    int caixasDeArquivo = 0; // how many times a file box was asked

    // Extra SQL fixtures are handed to the base set-up. The form is built only afterwards, on the
    // data module that set-up prepared.
    void SetUpWith(std::initializer_list<const char*> fixtures) {
        // The program's default: a decimal comma, whatever this machine's settings say.
        UseOwnSettings();
        QSettings().remove(kVirgulaDecimalSetting);
        EvaluationScreenTest::SetUpWith(fixtures);
        form = std::make_unique<TFrmNotasAvaliacao>(dm, nullptr);
        // The first box takes a widget and a suggested name (the save box, salvarComo, as a later
        // test replaces it); the second only a widget (the open box). The comma operator counts
        // the request, then answers arquivo as it is at call time, so a test that reassigns
        // arquivo redirects both boxes.
        form->arquivosCsv = {[this](QWidget*, const QString&) { return ++caixasDeArquivo, arquivo; },
                             [this](QWidget*) { return ++caixasDeArquivo, arquivo; }};
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Armed before Ctrl+T, since the picker it answers opens inside that key press; it places
        // the grid on class 30, geography, and confirms with Enter.
        NoModal([this](QWidget* picker) {
            dm.Cds_MateriaProfessorA.locate("ID_TURMA;ID_MATERIA", {Value(kPontos), Value(kGeografia)});
            QTest::keyClick(picker->findChild<DBGrid*>("DbGrade4"), Qt::Key_Return);
        });
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        // The picker has closed; the form is activated again so the next key presses reach it.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Index 0 is the 1st bimester; F2 then fetches its sheet.
        form->ComboBIMESTRE->setCurrentIndex(0);
        QTest::keyClick(form.get(), Qt::Key_F2);
    }
    void SetUp() override { SetUpWith({}); }
    void TearDown() override {
        // The form goes first, before the folder and the base fixture it was built on.
        form.reset();
        std::filesystem::remove_all(pasta);
        EvaluationScreenTest::TearDown();
    }

    // Reads the whole file in binary, with no line-ending translation. It expects the UTF-8 mark
    // in the first three bytes and hands every byte to ReadCsv, whose first header must still read
    // "CH".
    CsvRows Lido() {
        std::ifstream in(arquivo.toStdString(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF") << "UTF-8 with its byte-order mark";
        return ReadCsv(bytes).rows;
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any import opens the file.
    void Grava(const CsvRows& linhas) {
        std::ofstream(arquivo.toStdString(), std::ios::binary) << WriteCsv(linhas);
    }
    // A mark as stored, as text with two decimals; "" when empty.
    std::string Pontos(const char* campo, int32_t aluno) {
        // The bimester is compared as the text '1'. campo is spliced into the query, so only
        // column names written in these tests reach it.
        const std::string v =
            Valor(std::string("SELECT ") + campo +
                  " FROM notas_avaliacao WHERE ID_TURMA = 30 AND ID_ALUNO = " + std::to_string(aluno) +
                  " AND BIMESTRE = '1'");
        // parse and text(2) give one spelling whatever the server returns, so "3.5" compares as
        // "3.50".
        return v.empty() ? v : Currency::parse(v).text(2);
    }
};

TEST_F(OverviewCsv, ExportsTheSheetAsTheGridShowsItAndAnUnchangedFileStoresNothing) {
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(caixasDeArquivo, 1);
    EXPECT_TRUE(Ultima().contains("Planilha salva em")) << Ultima().toStdString();
    const CsvRows linhas = Lido();
    ASSERT_GE(linhas.size(), 2u);
    const CsvRow& titulos = linhas[0];
    // 23 columns, from the roll number "CH" to "LC".
    ASSERT_EQ(titulos.size(), 23u);
    EXPECT_EQ(titulos[0], "CH");
    EXPECT_EQ(titulos[1], "Nome do(a) Aluno(a)");
    EXPECT_EQ(titulos[4], "Pt. 1");
    EXPECT_EQ(titulos[22], "LC");
    // The values as the sheet holds them, with the decimal comma: 3.25 is not the grid's 3.3.
    EXPECT_EQ(linhas[1],
              (CsvRow{"01", "ANA SETE", "", "4,0", "3,25", "6,0", "4,2", "",    "",  "",    "",   "",
                      "",   "",         "", "",    "",     "",    "",    "7,5", "0", "SIM", "NÃO"}));
    // One header row, then one row per record of the sheet.
    EXPECT_EQ(linhas.size(), size_t(1 + dm.Cds_DigitacaoNotaAvaliacao.recordCount()));

    // The file just exported matches the sheet. Importing it opens no preview, costs no round trip
    // and adds exactly one message.
    const int mensagens = dialogs.shown().size();
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier); }), 0u);
    EXPECT_EQ(caixasDeArquivo, 2);
    EXPECT_EQ(dialogs.shown().size(), mensagens + 1) << "no preview, one line";
    EXPECT_EQ(Ultima(), "A planilha não muda nada: nada foi enviado ao servidor.");
    EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST_F(OverviewCsv, PreviewsRefusesRowByRowAndStoresTheAcceptedMarksAsOneAction) {
    // Columns are found by their titles, so a file with only some of them, in any order, is read.
    // Every row is a case, told in its own comment.
    Grava({{"CH", "Nome do(a) Aluno(a)", "Pt. 1", "Pt. 2", "Pt. 4"},
           {"01", "ANA SETE", "4,5", "4,2", ""},  // above P1's 4
           {"02", "BRUNO SETE", "4", "5.55", ""}, // P2 rounded as typed marks are: 5.6
           {"9", "IVO SETE", "3,5", "", ""},      // a one-digit call number is 09
           {"14", "NILZA SETE", "3", "", ""},     // already on the grade stub
           {"07", "GILSON SETE", "2", "", ""},    // reclassified
           {"03", "CELIA SETE", "1", "", ""},     // moved to another room
           {"77", "NINGUEM", "1", "", ""},        // nobody's number
           {"11", "LIA", "abc", "", "2"},         // not a number; no 4th evaluation
           {"13", "", "", "", ""}});              // nothing typed
    QTableWidget* grade = nullptr;
    QString resumo;
    // The handler runs while the preview is modal; it copies the grid and the summary before F3
    // closes it.
    NoModal([&](QWidget* w) {
        auto* previa = qobject_cast<QDialog*>(w);
        ASSERT_NE(previa, nullptr);
        EXPECT_EQ(previa->windowTitle(), "Prévia da Importação");
        grade = w->findChild<QTableWidget*>("GradeImportacao");
        resumo = w->findChild<QLabel*>("LblResumo")->text();
        // What the teacher reads, row by row, before anything is stored.
        QStringList linhas;
        for (int r = 0; r < grade->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < grade->columnCount(); ++c)
                celulas << grade->item(r, c)->text();
            linhas << celulas.join("|");
        }
        // Nine rows from ten file rows. BRUNO's P1 "4" equals the stored 4,0 and shows no row, and
        // 13's empty cells show none. 11's two values give two rows, named from the roll number,
        // not the file's "LIA". That leaves 2 accepted and 7 refused, as the summary says.
        EXPECT_EQ(
            linhas,
            (QStringList{
                "01|ANA SETE|Pt. 1|3,25|4,5|Atenção, Nota não pode ser maior que [[ 4.0 ]]\rTecle [ "
                "Enter ] para continuar !!!...",
                "02|BRUNO SETE|Pt. 2|3,2|5,6|ALTERADA",
                "09|IVO SETE|Pt. 1|0,0|3,5|ALTERADA",
                "14|NILZA SETE|Pt. 1|4,0|3|Atenção, Nota já Lançado no Canhoto !!!...",
                "07|GILSON SETE|Pt. 1||2|Atenção, Aluno(a) fora da turma nesta etapa: nota não "
                "lançada !!!...",
                "03|CELIA SETE|Pt. 1|3,0|1|Atenção, Aluno(a) fora da turma nesta etapa: nota não "
                "lançada !!!...",
                "77|NINGUEM||||Atenção, Chamada não encontrada nesta turma !!!...",
                "11|KLEBER SETE|Pt. 1|2,0|abc|Atenção, Nota inválida: digite um número, como 7.5 !!!...",
                "11|KLEBER SETE|Pt. 4||2|Atenção, a 4ª Avaliação não foi definida neste bimestre !!!...",
            }))
            << linhas.join("\n").toStdString();
        // F3 accepts the preview: only the accepted values are stored.
        QTest::keyClick(w, Qt::Key_F3);
    });
    // The preview is answered inside this key press, so the count covers the store and the
    // re-read.
    const uint64_t idas = roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier); });
    EXPECT_EQ(resumo, "2 valor(es) a gravar, 7 recusado(s).");
    EXPECT_EQ(idas, 2u) << "one action for every accepted mark, then the sheet read again";
    EXPECT_EQ(Ultima(), "Importação gravada: 2 valor(es).");
    EXPECT_EQ(Pontos("PONTOS2", 402), "5.60");
    EXPECT_EQ(Pontos("PONTOS1", 402), "4.00") << "unchanged";
    EXPECT_EQ(Pontos("PONTOS1", 409), "3.50");
    EXPECT_EQ(Pontos("PONTOS1", 401), "3.25") << "refused: kept";
    EXPECT_EQ(Pontos("PONTOS1", 414), "4.00") << "on the grade stub: kept";
    // CELIA, moved to another room: her stored 3,0 from the preview is kept.
    EXPECT_EQ(Pontos("PONTOS1", 403), "3.00");
    // Eight records before and after: a refused row creates none.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_TURMA = 30 AND BIMESTRE = '1'"), 8)
        << "no record for anyone refused";
    // The sheet shows what the server holds.
    ASSERT_TRUE(dm.Cds_DigitacaoNotaAvaliacao.locate("CHAMADA", {Value(std::string("09"))}));
    // The re-read sheet shows 09's new mark.
    EXPECT_EQ(dm.Cds_DigitacaoNotaAvaliacao.FieldByName("PONTOS1").asCurrency(), Currency::parse("3.5"));
    EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST_F(OverviewCsv, CancelledPreviewSendsNothing) {
    // A file with no BOM and only the two columns is still read.
    Grava({{"CH", "Pt. 1"}, {"09", "3"}});
    // F4 cancels the preview: no round trip, and 09 keeps 0.
    NoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_F4); });
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier); }), 0u);
    EXPECT_EQ(Pontos("PONTOS1", 409), "0.00");
}

TEST_F(OverviewCsv, RefusesAFileWithoutTheColumnsOrWithBrokenQuotes) {
    for (const char* bytes : {"Chamada;Nota\r\n01;3\r\n", "CH;Pt. 1\r\n\"01;3\r\n"}) {
        std::ofstream(arquivo.toStdString(), std::ios::binary) << bytes;
        EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier); }), 0u);
        EXPECT_TRUE(Ultima().startsWith("Atenção, ")) << Ultima().toStdString();
    }
    // The message before last, from the first file, names the required "CH" column.
    EXPECT_TRUE(dialogs.shown()[dialogs.shown().size() - 2].text.contains("\"CH\""));
    EXPECT_TRUE(Ultima().contains("aspas abertas na linha 2"));
}

TEST_F(OverviewCsv, SaysWhyAFileCannotBeWrittenAndKeepsNoHalfFile) {
    // The folder does not exist, so the save cannot open its file.
    arquivo = QString::fromStdString((pasta / "nao-existe" / "notas.csv").string());
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Ultima().startsWith("Atenção, não foi possível gravar o arquivo")) << Ultima().toStdString();
    // A failed save creates no folder and leaves nothing behind.
    EXPECT_FALSE(std::filesystem::exists(pasta / "nao-existe"));
    // An empty name from the save box means cancelled: no message at all.
    form->arquivosCsv.salvarComo = [](QWidget*, const QString&) { return QString(); };
    const int mensagens = dialogs.shown().size();
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.shown().size(), mensagens) << "the box cancelled: nothing said";
}

// With the server gone, the import's F3 does what the entry's does: marks alone wait in the
// journal, the sheet shows them, and they are stored once when the link is back. An import made
// when the server is back but the journal not sent yet waits behind it, told as such.
TEST_F(OverviewCsv, MarksImportedWithTheServerGoneWaitInTheJournalAndAreStoredOnce) {
    // The journal lives in the test folder and is attached only for this test; it is detached at
    // the end, before the local goes out of scope.
    Journal journal((pasta / "pendentes.db").string());
    dm.journal = &journal;
    TakeResumeToken();
    // 11 has not taken T1 yet: the evaluation stays open after the import.
    live.school().execute("UPDATE notas_avaliacao SET PONTOS2 = NULL, FECHADO = 0 WHERE ID = 3011");
    // F2 re-reads the sheet after the direct change on the server.
    QTest::keyClick(form.get(), Qt::Key_F2);
    Grava({{"CH", "Pt. 1"}, {"09", "3,5"}});
    live.stop();
    // F3 in the preview, with the server already stopped.
    NoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_F3); });
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    const QString pendente = "Importação pendente (sem conexão): 1 valor(es) serão enviados ao servidor.";
    EXPECT_EQ(Ultima(), pendente) << dialogs.texts().join("|").toStdString();
    // The status label repeats the message, so the pending state stays visible after the dialog
    // closes.
    EXPECT_EQ(form->LblSituacao->text(), pendente);
    EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 1);
    ASSERT_TRUE(dm.Cds_DigitacaoNotaAvaliacao.active()) << "the sheet still shown";
    ASSERT_TRUE(dm.Cds_DigitacaoNotaAvaliacao.locate("CHAMADA", {Value(std::string("09"))}));
    EXPECT_EQ(dm.Cds_DigitacaoNotaAvaliacao.FieldByName("PONTOS1").asCurrency(), Currency::parse("3.5"));
    EXPECT_EQ(Pontos("PONTOS1", 409), "0.00") << "nothing reached the server";

    // A new server over the same school data, on a new port.
    const std::unique_ptr<TcpServer> denovo = LiveSchool::serve(live.school().school());
    ReconnectTo(denovo->port());
    Grava({{"CH", "Pt. 1"}, {"02", "1,5"}});
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    NoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_F3); });
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    const QString naFila = "Importação pendente (aguarda gravações anteriores que ainda não chegaram ao "
                           "servidor): 1 valor(es) serão enviados ao servidor.";
    EXPECT_EQ(Ultima(), naFila) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(form->LblSituacao->text(), naFila);
    EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 2);
    // The second import waits behind the first one in the journal, so 02 still holds 4.00 on the
    // server.
    EXPECT_EQ(Pontos("PONTOS1", 402), "4.00") << "behind the kept import: not sent";

    // Both pending imports are stored; a second send finds nothing left.
    EXPECT_EQ(JournalSender(dm, journal).sendAll().gravadas, 2);
    EXPECT_EQ(JournalSender(dm, journal).sendAll().gravadas, 0) << "sent once";
    EXPECT_EQ(Pontos("PONTOS1", 409), "3.50");
    EXPECT_EQ(Pontos("PONTOS1", 402), "1.50");
    // Still eight records: sending the journal added no duplicate.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_TURMA = 30 AND BIMESTRE = '1'"), 8);
    EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 0);
    EXPECT_EQ(dialogs.unscripted(), 0);
    dm.journal = nullptr;
}

// Marks that close the evaluation need the server, as on the entry screen: refused with the
// reason, kept nowhere, and none of the file left for a later save.
TEST_F(OverviewCsv, MarksThatCloseTheEvaluationAreRefusedWithTheServerGone) {
    Journal journal((pasta / "pendentes.db").string());
    dm.journal = &journal;
    TakeResumeToken();
    // Without the update above, 09's mark would close the evaluation, and closing needs the
    // server.
    QTest::keyClick(form.get(), Qt::Key_F2);
    Grava({{"CH", "Pt. 1"}, {"09", "3,5"}});
    live.stop();
    NoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_F3); });
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    // An error dialog, not a pending message.
    EXPECT_EQ(dialogs.shown().back().kind, DialogKind::Error);
    EXPECT_TRUE(Ultima().startsWith("Atenção, a conexão com o servidor caiu")) << Ultima().toStdString();
    EXPECT_TRUE(
        Ultima().endsWith("Nada da importação ficou pendente: tecle F2 para ver o que o servidor guarda "
                          "e importe o arquivo de novo !!!..."))
        << Ultima().toStdString();
    EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 0);
    // Both client datasets are emptied of changes, so a later save carries nothing of this import.
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0) << "nothing left for a later save to carry";
    EXPECT_EQ(dm.Cds_AvaliacaoDistribuidaTurma.changeCount(), 0);
    EXPECT_FALSE(dm.Cds_DigitacaoNotaAvaliacao.active()) << "F2 reads the sheet again";
    EXPECT_EQ(Pontos("PONTOS1", 409), "0.00");
    // The evaluation stays open on the server.
    EXPECT_EQ(Conta("SELECT FECHADO FROM avaliacao_distribuida WHERE ID = 3001"), 0);
    dm.journal = nullptr;
}

// A bimester already delivered on the grade stub takes no marks: the file is never asked for.
struct DeliveredOverviewCsv : OverviewCsv {
    // The extra fixture is loaded after the base one and marks the bimester as delivered.
    void SetUp() override { SetUpWith({"evaluation_overview.sql"}); }
};

TEST_F(DeliveredOverviewCsv, RefusesTheImportOfALockedBimester) {
    // Refused before the file box: the counter stays at 0.
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(caixasDeArquivo, 0);
    EXPECT_EQ(Ultima(), "Atenção, Nota já Lançado no Canhoto !!!...");
}

} // namespace
} // namespace cadernal::testing
