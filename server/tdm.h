#pragma once

#include "dataset/data_set.h"
#include "server/action_ids.h"
#include "server/remote/connection.h"
#include "server/remote/provider_link.h"
#include "server/server_action.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cadernal {

// The data module: the one connection to the school server, the provider link, every
// client dataset the screens bind to, and the operations that fetch them, fill new
// rows with their defaults and run the server commands. Screens and sheet builders
// reach the server only through it. A fetch answers whether rows came; every failure
// is raised to the caller.
//
// Every write is an action (beginAction): a user action's change logs and commands travel
// together and are stored all or nothing. New rows of generated-key records take a
// placeholder key (negative) that the server replaces when it stores them.
class TDM {
public:
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    Connection CONEXAO_CLIENT;
    ProviderLink prvcon_ESCOLA;

    DataSet Cds_SenhaProfConsulta{"Cds_SenhaProfConsulta"};
    DataSet Cds_Senha{"Cds_Senha"};
    DataSet Cds_Exercicio{"Cds_Exercicio"};
    DataSet Cds_ProfessorLogado{"Cds_ProfessorLogado"};
    DataSet Cds_ProfessorLogadoporProf{"Cds_ProfessorLogadoporProf"};
    DataSet Cds_Conceitos{"Cds_Conceitos"};
    DataSet Cds_Configuracao{"Cds_Configuracao"};
    DataSet Cds_MateriaProfessor{"Cds_MateriaProfessor"};
    DataSet Cds_MateriaProfessorP{"Cds_MateriaProfessorP"};
    DataSet Cds_MateriaProfessorA{"Cds_MateriaProfessorA"};
    DataSet Cds_EnturmacaoAluno{"Cds_EnturmacaoAluno"};
    DataSet Cds_Remanejamento{"Cds_Remanejamento"};
    DataSet Cds_AlunoMateria{"Cds_AlunoMateria"};
    DataSet Cds_AlunoMateriaTurma{"Cds_AlunoMateriaTurma"};
    DataSet Cds_Aulas{"Cds_Aulas"};
    DataSet Cds_AvaliacaoDistribuidaTurma{"Cds_AvaliacaoDistribuidaTurma"};
    DataSet Cds_AgrupaPresenca{"Cds_AgrupaPresenca"};
    DataSet Cds_AgrupaPresenca1{"Cds_AgrupaPresenca1"};
    DataSet Cds_PresencaData{"Cds_PresencaData"};
    DataSet Cds_Presenca{"Cds_Presenca"};
    DataSet Cds_Conteudo{"Cds_Conteudo"};
    DataSet Cds_NotasAvaliacao{"Cds_NotasAvaliacao"};
    DataSet Cds_FaltasBimestre{"Cds_FaltasBimestre"};
    DataSet Cds_Notas{"Cds_Notas"};
    DataSet Cds_NotaFaltas{"Cds_NotaFaltas"};
    DataSet Cds_DigitacaoNotas{"Cds_DigitacaoNotas"};
    DataSet Cds_Entregue{"Cds_Entregue"};
    DataSet Cds_EntregueProfessor{"Cds_EntregueProfessor"};
    DataSet Cds_ConsultaHorario{"Cds_ConsultaHorario"};
    DataSet Cds_Pendencias{"Cds_Pendencias"};
    DataSet Cds_MensagemProf{"Cds_MensagemProf"};
    DataSet Cds_MensagemNaoVista{"Cds_MensagemNaoVista"};

    // The three sheets: local tables rebuilt on demand, never sent as such.
    DataSet Cds_DigitacaoPresenca{"Cds_DigitacaoPresenca"};
    DataSet Cds_DigitacaoNotaAvaliacao{"Cds_DigitacaoNotaAvaliacao"};
    DataSet Cds_DigitacaoNota{"Cds_DigitacaoNota"};

    // The dataset of that name; raises std::invalid_argument when there is none.
    DataSet& dataSet(const std::string& name);

    // Fetches.
    bool Cds_Dados_VerificaSenha(int32_t fLOGIN, const std::string& fSENHA);
    bool Cds_Dados_Senha(int32_t fIDPROFESSOR);
    bool Cds_Dados_Exercicio(int32_t fIDEMPRESA, const std::string& fANO);
    bool Cds_Dados_ProfessorLogado(int32_t fIDEMPRESA);
    bool Cds_Dados_ProfessorLogadoporProf(int32_t fIDPROFESSOR);
    bool Cds_Dados_Conceitos(int32_t fIDEMPRESA, int32_t fIDEXERCICIO);
    bool Cds_Dados_ConfiguracaodoAno(int32_t fIDEMPRESA, int32_t fIDEXERCICIO);
    bool Cds_Dados_MateriasdoProfessor(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR);
    bool Cds_Dados_MateriasdoProfessorA(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR);
    bool Cds_Dados_MateriasdoProfessorP(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR);
    bool Cds_Dados_EnturmcaoAlunoporTurma(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA);
    bool Cds_Dados_RemanejamentoANO(int32_t fIDEMPRESA, int32_t fIDEXERCICIO);
    bool Cds_Dados_AlunoMateria(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDALUNO,
                                int32_t fIDMATERIA);
    // The subject registrations of every student of the class in the subject.
    bool Cds_Dados_AlunoMateriaTurma(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                     int32_t fIDMATERIA);
    bool Cds_Dados_AulasTurma(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA);
    bool Cds_Dados_AvalicaoDistribuidaTurma(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                            const std::string& fBIMESTRE);
    bool Cds_Dados_AgrupaPresenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                  int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_AgrupaPresenca1(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                   int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_PresencaData(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_Presenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA,
                            const std::string& fBIMESTRE, DateTime fDATAAULA);
    bool Cds_Dados_PresencaBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                    int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_Conteudo(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA,
                            const std::string& fBIMESTRE, DateTime fDATAAULA);
    bool Cds_Dados_ConteudoBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                    int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_NotasAvaliacao(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                  int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_FaltasBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                  int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_Notas(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA);
    bool Cds_Dados_NotaFaltas(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA);
    bool Cds_Dados_DigitacaoNotas(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                  int32_t fIDMATERIA);
    bool Cds_Dados_Entregue(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA);
    bool Cds_Dados_EntregueProfessor(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR,
                                     const std::string& fANO);
    bool Cds_Dados_HorarioProfessor(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR,
                                    const std::string& fTURNO, const std::string& fTURNO1);
    // What the teacher still owes: timetable, lesson days and evaluations without marks.
    bool Cds_Dados_Pendencias(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR);
    bool Cds_Dados_MensagemProf(int32_t fIDEMPRESA, int32_t fIDPROFESSOR, const std::string& fANO);
    // True when the single row's TOTAL is above 0.
    bool Cds_Dados_MensagemNaoVista(int32_t fIDEMPRESA, int32_t fIDPROFESSOR, const std::string& fANO);

    // Commands.
    bool Grava_LancadoPresenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA,
                               int32_t fLANC, const std::string& fBIMESTRE);
    bool Grava_LancadoNotasAvaliacao(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                     int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE);
    void Deleta_NotasMateriaBimstre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                    int32_t fIDMATERIA, const std::string& fBIMESTRE);
    // Replaces the logged teacher's password; the server checks the current one and raises its
    // refusal as ServerError.
    bool Altera_Senha(const std::string& fSENHAATUAL, const std::string& fSENHANOVA);

    // Sends a dataset's change log as an action of its own: all stored or nothing, the
    // refusal raised as ServerError (the change log keeps every entry for another try).
    void Aplica(DataSet& dataSet);

    // A new action on the module's connection: add its steps, then send it. `beforeAction` runs
    // first, so the journal's pending saves reach the server before anything read or written after.
    ServerAction beginAction();
    std::function<void()> beforeAction;
    // Where saves that may wait go when the server cannot be reached; none: they fail.
    ActionJournal* journal = nullptr;
    // Sends a kept action request as it is, under its own id (no beforeAction, never kept again).
    Reply resend(const Request& action);
    // New rows sent with placeholders by a kept action, now stored: they take the server's keys.
    void takeKeys(const std::vector<AssignedKey>& keys);
    // Asked when the server no longer knows the login (a lost link it could not resume): renews
    // it (the program asks the teacher's password again) and answers whether it did, so the
    // action waiting is sent again. Empty: the failure reaches the caller.
    std::function<bool()> renewLogin;
    // Runs the fetches (calls of the Cds_Dados_* operations above) as one read of the server,
    // one round trip: inside `fetches` each operation only takes its place and answers false;
    // afterwards every dataset fetched is open with its rows.
    void fetchTogether(const std::function<void()>& fetches);
    // The same fetches added as opens to `action`, after its writes: the rows come when the
    // action is sent, read in its transaction, so a write and the reads that show it are one
    // round trip.
    void fetchWith(ServerAction& action, const std::function<void()>& fetches);

    // Parameter values by name, in the order they are set.
    using NamedParams = std::vector<std::pair<std::string, Value>>;

    // Another dataset over the provider of the module's dataset `name`, with its fields,
    // parameters and new-record defaults, owned by the caller: reads of several classes that
    // travel in one request keep each class's rows in a dataset of its own, and an action
    // applies their change logs like the module's.
    std::unique_ptr<DataSet> twin(const std::string& name);
    // Sets a remote dataset's parameters (each to its declared type) and adds its open to
    // `reads`; the rows come when `reads` is sent.
    void addOpen(ServerAction& reads, DataSet& dataSet, const NamedParams& params);

private:
    void declareRemoteDatasets();
    void declareNewRecordDefaults();
    // Runs server method M as an action of its own.
    template <typename M, typename... Given> typename M::Result callServer(const Given&... args);
    bool plainFetch(DataSet& dataSet, NamedParams params);
    // The fetch of the dataset whose provider M prepares: M and the open travel together, the
    // arguments set as the dataset's declared parameters (a dataset without any takes
    // everything from the preparation).
    template <typename M, typename... Given> bool preparedFetch(const Given&... args);
    // Opens the fetch's dataset, or queues it while fetches go together.
    bool fetch(DataSet& dataSet, ServerAction& reads);
    void setParams(DataSet& dataSet, const NamedParams& params);
    // Below every placeholder handed out, and every one the journal's saves still use.
    int32_t nextPlaceholder();

    std::map<std::string, DataSet*> byName_; // every dataset of the module by name
    ActionIds actionIds_;                    // the ids of the module's actions
    ServerAction* together_ = nullptr;       // the read collecting fetches; none outside fetchTogether
    int32_t lastPlaceholder_ = 0;            // the last placeholder key given to a new row
};

} // namespace cadernal
