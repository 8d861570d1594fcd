#include "journal_fixture.h"

#include "journal/journal_file.h"
#include "journal/journal_sender.h"
#include "server/remote/transport_error.h"
#include "tests/support/link_cutter.h"
#include "wire/message_codec.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace cadernal::testing {
namespace {

TEST_F(JournalTest, SavesTypedOfflineAreKeptAndStoredOnceInOrderAfterTheProgramOpensAgain) {
    Cai();
    // 01's points twice (the later must win), and 08, who had no record: a new row.
    EXPECT_EQ(Grava(401, "01", "1.5"), kSemConexao);
    EXPECT_EQ(Grava(408, "08", "2"), kNaFila);
    EXPECT_EQ(Grava(401, "01", "3.5"), kNaFila);
    EXPECT_EQ(Pendentes(), 3);
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0) << "kept: nothing waits on the screen to be sent again";
    ASSERT_TRUE(dm.Cds_NotasAvaliacao.locate("ID_ALUNO", {Value(401)}));
    EXPECT_EQ(dm.Cds_NotasAvaliacao.FieldByName("PONTOS1").asCurrency(), Currency::parse("3.5"))
        << "the entry stays as typed";
    const std::vector<JournalEntry> kept = journal->entries();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].descricao, "Notas de avaliação, turma 30, matéria 5, bimestre 1");
    EXPECT_NE(kept[0].actionId, kept[2].actionId);
    for (const char* lado : {"", "-wal", "-shm"}) {
        struct stat modo {};
        if (::stat((arquivo + lado).c_str(), &modo) == 0 || *lado == '\0') {
            EXPECT_EQ(modo.st_mode & 0777, 0600u) << arquivo + lado << ": readable by the teacher only";
        }
    }

    // The server is back before the journal was sent: a new save queues behind the others
    // instead of overtaking them, and says so (not "no link").
    Volta(dm.CONEXAO_CLIENT);
    EXPECT_EQ(Grava(402, "02", "1"), kNaFila);
    EXPECT_EQ(Pendentes(), 4);

    // The program closes with the journal; another program opens it and logs in.
    EXPECT_EQ(Pontos(401), "3.25") << "nothing reached the server";
    EXPECT_EQ(Pontos(402), "4");
    const std::unique_ptr<TDM> reaberto = Reabre();
    TDM& outro = *reaberto;
    EXPECT_EQ(Pendentes(), 4);

    const uint64_t antes = outro.CONEXAO_CLIENT.roundTrips();
    const EnvioPendentes envio = JournalSender(outro, *journal).sendAll();
    EXPECT_EQ(outro.CONEXAO_CLIENT.roundTrips() - antes, 4u) << "one round trip a save";
    EXPECT_EQ(envio.gravadas, 4);
    EXPECT_EQ(envio.recusadas, 0);
    EXPECT_FALSE(envio.interrompido) << envio.erro;
    EXPECT_EQ(Pendentes(), 0);
    EXPECT_TRUE(journal->entries().empty());
    EXPECT_EQ(Pontos(401), "3.5") << "in the order typed";
    EXPECT_EQ(Pontos(408), "2") << "the new record stored once";
    EXPECT_EQ(Pontos(402), "1");

    // Sending again finds nothing to send.
    EXPECT_EQ(JournalSender(outro, *journal).sendAll().gravadas, 0);
    EXPECT_EQ(Pontos(408), "2");
}

TEST_F(JournalTest, ASaveTheServerRefusesStaysWithItsReasonAndHoldsLaterSavesOfTheSameRecordsOnly) {
    // Class 31's art marks, read before the link goes.
    std::unique_ptr<DataSet> arte = dm.twin("Cds_NotasAvaliacao");
    ServerAction leitura = dm.beginAction();
    dm.addOpen(leitura, *arte,
               {{"pIDEMPRESA", Value(1)},
                {"pIDEXERCICIO", Value(1)},
                {"pIDTURMA", Value(kConceitos)},
                {"pIDMATERIA", Value(kArte)},
                {"pBIMESTRE", Value(std::string(kBimestre))}});
    leitura.send();
    Cai();
    EXPECT_EQ(Grava(401, "01", "1.5"), kSemConexao);
    EXPECT_EQ(Grava(402, "02", "2.5"), kNaFila);
    // Then a save of other records: 01's first art concept.
    ASSERT_TRUE(arte->locate("ID_ALUNO", {Value(421)}));
    arte->edit();
    arte->FieldByName("PONTOC1").setAsString("A");
    arte->post();
    ServerAction outra = dm.beginAction();
    outra.apply(*arte);
    outra.keepWhenOffline("Notas de arte", EscopoTurma(kConceitos, kArte));
    EXPECT_EQ(outra.send(), kNaFila);
    // Meanwhile the school office locks geography's 1st bimester.
    TravaPrimeiroBimestre();
    Volta(dm.CONEXAO_CLIENT);

    const EnvioPendentes envio = JournalSender(dm, *journal).sendAll();
    EXPECT_EQ(envio.recusadas, 1);
    EXPECT_FALSE(envio.interrompido) << envio.erro;
    const std::vector<JournalEntry> kept = journal->entries();
    ASSERT_EQ(kept.size(), 2u) << "the refused save and the one typed over the same records stay";
    EXPECT_EQ(kept[0].estado, JournalEntry::Estado::Recusada);
    EXPECT_NE(kept[0].motivo.find("O servidor recusou a gravação em Cds_NotasAvaliacao"), std::string::npos)
        << kept[0].motivo;
    EXPECT_NE(kept[0].motivo.find("bimestre"), std::string::npos)
        << "the server's reason: " << kept[0].motivo;
    EXPECT_EQ(kept[1].estado, JournalEntry::Estado::Pendente);
    EXPECT_EQ(kept[1].descricao, "Notas de avaliação, turma 30, matéria 5, bimestre 1");
    EXPECT_EQ(Pontos(401), "3.25");
    EXPECT_EQ(Pontos(402), "4") << "held behind the refused save";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_ALUNO = 421 AND PONTOC1 = 'A'"), 1)
        << "a save of other records is not held";

    // Sending again leaves both; once the teacher discards the refused one, the next goes.
    EXPECT_EQ(JournalSender(dm, *journal).sendAll().gravadas, 0);
    EXPECT_EQ(journal->entries().size(), 2u);
    live.school().execute("UPDATE entregue SET TRAVADO1 = 0 WHERE ID = 3101");
    EXPECT_EQ(journal->discard(kept[0].seq), 0) << "the later save names no row of it";
    const EnvioPendentes depois = JournalSender(dm, *journal).sendAll();
    EXPECT_EQ(depois.gravadas, 1);
    EXPECT_TRUE(journal->entries().empty());
    EXPECT_EQ(Pontos(401), "3.25") << "the discarded save was never stored";
    EXPECT_EQ(Pontos(402), "2.5");
}

TEST_F(JournalTest, ASaveWhoseAnswerWasLostOnTheWayBackIsStoredOnce) {
    Cai();
    EXPECT_EQ(Grava(408, "08", "2"), kSemConexao);
    Volta(dm.CONEXAO_CLIENT);
    const uint16_t porta = denovo->port();
    LinkCutter cutter(porta);
    dm.CONEXAO_CLIENT.setParam("Port", std::to_string(cutter.port()));
    // The server stores the save and its answer is lost, on the resend as well.
    cutter.cutNextWrites(CutPoint::AfterReply, 2);
    const EnvioPendentes cortado = JournalSender(dm, *journal).sendAll();
    EXPECT_TRUE(cortado.interrompido);
    EXPECT_EQ(cortado.gravadas, 0);
    EXPECT_EQ(cutter.cuts(), 2);
    EXPECT_EQ(Pontos(408), "2") << "stored on the server all the same";
    EXPECT_EQ(Pendentes(), 1) << "not known to be stored: it stays";

    const EnvioPendentes envio = JournalSender(dm, *journal).sendAll();
    EXPECT_EQ(envio.gravadas, 1);
    EXPECT_EQ(Pendentes(), 0);
    EXPECT_EQ(Pontos(408), "2") << "stored once";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_ALUNO = 408"), 1);
}

// What a second save does to the row the first one typed offline.
enum class Depois { Altera, Exclui };

struct RowTypedOffline : JournalTest, ::testing::WithParamInterface<Depois> {};

// The new row is stored when the link is back, its answer lost on the way (the save is sent
// again by its id), and the program closes before the journal is sent again: the later save still
// reaches the row under the key the server gave it, from the answer kept for that id.
TEST_P(RowTypedOffline, ALaterSaveOfItFollowsItUnderTheServersKey) {
    Cai();
    EXPECT_EQ(Grava(408, "08", "2"), kSemConexao);
    EXPECT_LT(Chave(dm, 408), 0) << "a placeholder until the server stores it";
    if (GetParam() == Depois::Altera) {
        EXPECT_EQ(Grava(408, "08", "3"), kNaFila);
    } else {
        ASSERT_TRUE(dm.Cds_NotasAvaliacao.locate("ID_ALUNO", {Value(408)}));
        dm.Cds_NotasAvaliacao.remove();
        ServerAction exclui = dm.beginAction();
        exclui.apply(dm.Cds_NotasAvaliacao);
        exclui.keepWhenOffline("Exclusão da nota de 08", EscopoTurma(kPontos, kGeografia));
        EXPECT_EQ(exclui.send(), kNaFila);
    }
    EXPECT_EQ(Pendentes(), 2);
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0) << "kept: nothing waits on the screen";

    Volta(dm.CONEXAO_CLIENT);
    LinkCutter cutter(denovo->port());
    dm.CONEXAO_CLIENT.setParam("Port", std::to_string(cutter.port()));
    cutter.cutNextWrites(CutPoint::AfterReply, 2);
    const EnvioPendentes cortado = JournalSender(dm, *journal).sendAll();
    EXPECT_TRUE(cortado.interrompido);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_ALUNO = 408"), 1)
        << "the new row stored, its answer lost";
    EXPECT_EQ(Pendentes(), 2);

    const std::unique_ptr<TDM> outro = Reabre();
    const EnvioPendentes envio = JournalSender(*outro, *journal).sendAll();
    EXPECT_EQ(envio.gravadas, 2);
    EXPECT_EQ(envio.recusadas, 0);
    EXPECT_FALSE(envio.interrompido) << envio.erro;
    EXPECT_TRUE(journal->entries().empty());
    if (GetParam() == Depois::Altera) {
        EXPECT_EQ(Pontos(408), "3") << "one row, changed";
    } else {
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_ALUNO = 408"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Journal, RowTypedOffline, ::testing::Values(Depois::Altera, Depois::Exclui),
                         [](const auto& info) {
                             return info.param == Depois::Altera ? "Changed" : "Deleted";
                         });

TEST_F(JournalTest, NewRowsKeptByTwoRunsOfTheProgramTakeTwoPlaceholders) {
    Cai();
    EXPECT_EQ(Grava(408, "08", "2"), kSemConexao);
    const int32_t primeira = Chave(dm, 408);

    // Another run reads the marks while the server answers and types offline again: a new row
    // for 10 and a change of it.
    Volta(dm.CONEXAO_CLIENT);
    const std::unique_ptr<TDM> outro = Reabre();
    outro->journal = journal.get();
    testing::TakeResumeToken(*outro, login);
    ASSERT_TRUE(outro->Cds_Dados_NotasAvaliacao(1, 1, kPontos, kGeografia, kBimestre));
    ASSERT_TRUE(outro->Cds_Dados_AvalicaoDistribuidaTurma(1, 1, kPontos, kBimestre));
    denovo.reset();
    EXPECT_EQ(Grava(*outro, 410, "10", "1"), kNaFila);
    EXPECT_LT(Chave(*outro, 410), primeira) << "below every placeholder the journal holds";
    EXPECT_EQ(Grava(*outro, 410, "10", "3"), kNaFila);
    EXPECT_EQ(Pendentes(), 3);

    Volta(outro->CONEXAO_CLIENT);
    EXPECT_EQ(JournalSender(*outro, *journal).sendAll().gravadas, 3);
    outro->journal = nullptr;
    EXPECT_EQ(Pontos(408), "2");
    EXPECT_EQ(Pontos(410), "3") << "the change reached 10's row";
    EXPECT_EQ(Chave(*outro, 410), Conta("SELECT ID FROM notas_avaliacao WHERE ID_ALUNO = 410"))
        << "the screen's row under the server's key";
}

TEST_F(JournalTest, ARefusedNewRowHoldsItsChangeAndDiscardingItRefusesTheChangeWithTheReason) {
    Cai();
    EXPECT_EQ(Grava(408, "08", "2"), kSemConexao);
    EXPECT_EQ(Grava(408, "08", "3"), kNaFila);
    // The school office locks the bimester before the link is back.
    TravaPrimeiroBimestre();
    Volta(dm.CONEXAO_CLIENT);
    const EnvioPendentes envio = JournalSender(dm, *journal).sendAll();
    EXPECT_EQ(envio.recusadas, 1);
    EXPECT_EQ(envio.gravadas, 0);
    std::vector<JournalEntry> kept = journal->entries();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].estado, JournalEntry::Estado::Recusada);
    EXPECT_EQ(kept[1].estado, JournalEntry::Estado::Pendente) << "the change waits behind it";

    live.school().execute("UPDATE entregue SET TRAVADO1 = 0 WHERE ID = 3101");
    EXPECT_EQ(journal->discard(kept[0].seq), 1);
    kept = journal->entries();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].estado, JournalEntry::Estado::Recusada);
    EXPECT_EQ(kept[0].motivo, kMotivoRegistroDescartado);
    EXPECT_EQ(JournalSender(dm, *journal).sendAll().gravadas, 0);
    // Typed again over the row the screen still shows: refused here, never sent nor kept.
    try {
        Grava(408, "08", "4");
        ADD_FAILURE() << "a change of a discarded row was sent or kept";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("foi descartada"), std::string::npos) << e.what();
    }
    EXPECT_EQ(journal->entries().size(), 1u);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_ALUNO = 408"), 0)
        << "nothing of the discarded row reached the server";
}

TEST_F(JournalTest, OnlySavesThatMayWaitAreKept) {
    Cai();
    // The evaluation's closing needs the server: it fails as before, nothing kept.
    DataSet& n = dm.Cds_NotasAvaliacao;
    ASSERT_TRUE(n.locate("ID_ALUNO", {Value(401)}));
    n.edit();
    n.FieldByName("PONTOS1").setAsCurrency(Currency::parse("1"));
    n.post();
    try {
        GravaNotas(dm, Turma(kPontos, kGeografia), kBimestre, true);
        ADD_FAILURE() << "a closing was kept";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("a conexão com o servidor caiu"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Pendentes(), 0);
    EXPECT_EQ(n.changeCount(), 1) << "the entry stays for F3";
}

// A kept save of one row of the contents named by its id: a new row, or a change of one.
PendingAction Salva(const std::string& id, DeltaRow::Kind kind, int32_t chave) {
    DeltaRow linha;
    linha.kind = kind;
    (kind == DeltaRow::Kind::Insert ? linha.values : linha.original).emplace_back("ID", Value(chave));
    Request passo;
    passo.kind = RequestKind::ApplyDelta;
    passo.name = "TSM.Dsp_Conteudo";
    passo.delta.rows = {linha};
    Request acao;
    acao.kind = RequestKind::Action;
    acao.steps = {passo};
    return {id, message_codec::encode(acao), "Conteúdo", "turma 1, matéria 1"};
}

TEST(JournalKeysTest, TheKeyOfAStoredNewRowStaysInTheFileUntilNoSaveIsLeftToNameIt) {
    const std::filesystem::path pasta = NewTempDir("cadernal_journal_keys");
    const std::string arquivo = (pasta / "pendentes.db").string();
    {
        Journal journal(arquivo);
        journal.keep(Salva("a", DeltaRow::Kind::Insert, -7));
        journal.keep(Salva("b", DeltaRow::Kind::Modify, -7));
        EXPECT_TRUE(journal.knows(-7));
        EXPECT_EQ(journal.key(-7), std::nullopt) << "not stored yet";
        EXPECT_THROW(journal.keep(Salva("c", DeltaRow::Kind::Insert, -7)), std::runtime_error)
            << "one placeholder, one row";
        journal.stored(journal.entries().at(0).seq, {{-7, 5001}});
    }
    // The program closed between the two sends.
    Journal journal(arquivo);
    ASSERT_EQ(journal.entries().size(), 1u);
    EXPECT_EQ(journal.key(-7), 5001);
    EXPECT_EQ(journal.lowestPlaceholder(), -7) << "new rows take placeholders below it";
    // A new row stored without its key in the answer: its change is told, not held for ever.
    journal.keep(Salva("d", DeltaRow::Kind::Insert, -8));
    journal.keep(Salva("e", DeltaRow::Kind::Delete, -8));
    journal.stored(journal.entries().at(1).seq, {});
    std::vector<JournalEntry> kept = journal.entries();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].estado, JournalEntry::Estado::Recusada);
    EXPECT_EQ(kept[1].motivo, kMotivoRegistroSemChave);
    journal.stored(kept[0].seq, {});
    journal.discard(kept[1].seq);
    EXPECT_FALSE(journal.knows(-7)) << "an empty journal forgets its keys";
    EXPECT_EQ(journal.lowestPlaceholder(), 0);
    std::filesystem::remove_all(pasta);
}

TEST(JournalFileTest, OneFileATeacherAndYearOfAServerInAFolderOfTheUsersOwn) {
    const std::filesystem::path pasta = NewTempDir("cadernal_journal_file");
    const LoginContext ana{101, "ANA", 1, "ESCOLA", 2, "2026"};
    const std::string arquivo = JournalFile(pasta.string(), "escola:1/2", "2110", ana);
    EXPECT_EQ(arquivo, (pasta / "Pendentes" / "escola_1_2_2110-escola1-ano2-prof101.db").string());
    struct stat modo {};
    ASSERT_EQ(::stat((pasta / "Pendentes").c_str(), &modo), 0);
    EXPECT_EQ(modo.st_mode & 0777, 0700u);
    std::filesystem::remove_all(pasta);
}

} // namespace
} // namespace cadernal::testing
