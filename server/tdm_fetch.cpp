// The data module's fetch and command operations.
#include "tdm.h"
#include "tdm_calls.h"

#include "server/login_context.h"

namespace cadernal {
namespace {

// The parameter lists most fetches send, built up from the school year.
TDM::NamedParams SchoolYear(int32_t fIDEMPRESA, int32_t fIDEXERCICIO) {
    // Every list starts with these two pairs in this order, and the helpers below only append to
    // it. For example, ClassSubjectTerm(1, 2, 3, 4, "1") yields pIDEMPRESA 1, pIDEXERCICIO 2,
    // pIDTURMA 3, pIDMATERIA 4, pBIMESTRE "1".
    return {{"pIDEMPRESA", fIDEMPRESA}, {"pIDEXERCICIO", fIDEXERCICIO}};
}

// Takes the list by value and returns it with one pair appended, so calls nest: the innermost With
// adds the earliest extra parameter.
TDM::NamedParams With(TDM::NamedParams params, const char* name, Value value) {
    params.emplace_back(name, std::move(value));
    return params;
}

TDM::NamedParams ClassSubject(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                              int32_t fIDMATERIA) {
    return With(With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDTURMA", fIDTURMA), "pIDMATERIA", fIDMATERIA);
}

TDM::NamedParams ClassSubjectTerm(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                  int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return With(ClassSubject(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA), "pBIMESTRE", fBIMESTRE);
}

} // namespace

bool TDM::Cds_Dados_VerificaSenha(int32_t fLOGIN, const std::string& fSENHA) {
    // The password is not kept once checked, whatever the check answered.
    struct Forget {
        Param& password;
        ~Forget() { password.value = Value(); }
    } forget{Cds_SenhaProfConsulta.paramByName("pSENHA")};
    // Returns what plainFetch returns; the login number is sent as pIDPROFESSOR.
    return plainFetch(Cds_SenhaProfConsulta, {{"pIDPROFESSOR", fLOGIN}, {"pSENHA", fSENHA}});
}

bool TDM::Cds_Dados_Senha(int32_t fIDPROFESSOR) {
    return plainFetch(Cds_Senha, {{"pIDPROFESSOR", fIDPROFESSOR}});
}

bool TDM::Cds_Dados_Exercicio(int32_t fIDEMPRESA, const std::string& fANO) {
    return plainFetch(Cds_Exercicio, {{"pIDEMPRESA", fIDEMPRESA}, {"pANO", fANO}});
}

// Prepared fetches pass bare values. preparedFetch takes the parameter names from the
// preparation's declared arguments, and queues the call into together_ when a batch is open.
bool TDM::Cds_Dados_ProfessorLogado(int32_t fIDEMPRESA) {
    return preparedFetch<TSM::Cds_Dados_ProfessorLogado>(fIDEMPRESA);
}

bool TDM::Cds_Dados_ProfessorLogadoporProf(int32_t fIDPROFESSOR) {
    return preparedFetch<TSM::Cds_Dados_ProfessorLogadoporProf>(fIDPROFESSOR);
}

bool TDM::Cds_Dados_Conceitos(int32_t fIDEMPRESA, int32_t fIDEXERCICIO) {
    // Conceitos and ConfiguracaodoAno need only the school year pair.
    return plainFetch(Cds_Conceitos, SchoolYear(fIDEMPRESA, fIDEXERCICIO));
}

bool TDM::Cds_Dados_ConfiguracaodoAno(int32_t fIDEMPRESA, int32_t fIDEXERCICIO) {
    return plainFetch(Cds_Configuracao, SchoolYear(fIDEMPRESA, fIDEXERCICIO));
}

// The three MateriasdoProfessor variants send the same three parameters and differ only in the
// dataset they fill.
bool TDM::Cds_Dados_MateriasdoProfessor(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR) {
    return plainFetch(Cds_MateriaProfessor,
                      With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDPROFESSOR", fIDPROFESSOR));
}

bool TDM::Cds_Dados_MateriasdoProfessorA(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR) {
    return plainFetch(Cds_MateriaProfessorA,
                      With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDPROFESSOR", fIDPROFESSOR));
}

bool TDM::Cds_Dados_MateriasdoProfessorP(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR) {
    return plainFetch(Cds_MateriaProfessorP,
                      With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDPROFESSOR", fIDPROFESSOR));
}

bool TDM::Cds_Dados_EnturmcaoAlunoporTurma(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA) {
    return plainFetch(Cds_EnturmacaoAluno, With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDTURMA", fIDTURMA));
}

bool TDM::Cds_Dados_RemanejamentoANO(int32_t fIDEMPRESA, int32_t fIDEXERCICIO) {
    return plainFetch(Cds_Remanejamento, SchoolYear(fIDEMPRESA, fIDEXERCICIO));
}

// Builds the chain by hand because pIDALUNO comes between pIDTURMA and pIDMATERIA, and
// ClassSubject would not add it.
bool TDM::Cds_Dados_AlunoMateria(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDALUNO,
                                 int32_t fIDMATERIA) {
    return plainFetch(
        Cds_AlunoMateria,
        With(With(With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDTURMA", fIDTURMA), "pIDALUNO", fIDALUNO),
             "pIDMATERIA", fIDMATERIA));
}

bool TDM::Cds_Dados_AlunoMateriaTurma(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                      int32_t fIDMATERIA) {
    return plainFetch(Cds_AlunoMateriaTurma, ClassSubject(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA));
}

bool TDM::Cds_Dados_AulasTurma(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA) {
    return plainFetch(Cds_Aulas, With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDTURMA", fIDTURMA));
}

bool TDM::Cds_Dados_AvalicaoDistribuidaTurma(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                             const std::string& fBIMESTRE) {
    // A term without a subject: pIDTURMA then pBIMESTRE, and no pIDMATERIA.
    return plainFetch(
        Cds_AvaliacaoDistribuidaTurma,
        With(With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDTURMA", fIDTURMA), "pBIMESTRE", fBIMESTRE));
}

bool TDM::Cds_Dados_AgrupaPresenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                   int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return plainFetch(Cds_AgrupaPresenca,
                      ClassSubjectTerm(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE));
}

// Sends exactly the same five parameters as Cds_Dados_AgrupaPresenca, into its own dataset.
bool TDM::Cds_Dados_AgrupaPresenca1(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                    int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return plainFetch(Cds_AgrupaPresenca1,
                      ClassSubjectTerm(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE));
}

bool TDM::Cds_Dados_PresencaData(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                 int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    // PresencaData, Presenca and PresencaBimestre all go through preparedFetch; the two with a
    // lesson date pass fDATAAULA as the sixth argument.
    return preparedFetch<TSM::Cds_Dados_PresencaData>(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA,
                                                      fBIMESTRE);
}

bool TDM::Cds_Dados_Presenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA,
                             const std::string& fBIMESTRE, DateTime fDATAAULA) {
    return preparedFetch<TSM::Cds_Dados_Presenca>(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE,
                                                  fDATAAULA);
}

bool TDM::Cds_Dados_PresencaBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                     int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return preparedFetch<TSM::Cds_Dados_PresencaBimestre>(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA,
                                                          fBIMESTRE);
}

bool TDM::Cds_Dados_Conteudo(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA,
                             const std::string& fBIMESTRE, DateTime fDATAAULA) {
    // The method is named Conteudo but runs the Cds_Dados_Conteudos preparation.
    return preparedFetch<TSM::Cds_Dados_Conteudos>(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE,
                                                   fDATAAULA);
}

bool TDM::Cds_Dados_ConteudoBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                     int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return preparedFetch<TSM::Cds_Dados_ConteudosBimestre>(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA,
                                                           fBIMESTRE);
}

bool TDM::Cds_Dados_NotasAvaliacao(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                   int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return plainFetch(Cds_NotasAvaliacao,
                      ClassSubjectTerm(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE));
}

bool TDM::Cds_Dados_FaltasBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                   int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return plainFetch(Cds_FaltasBimestre,
                      ClassSubjectTerm(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE));
}

bool TDM::Cds_Dados_Notas(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA) {
    return plainFetch(Cds_Notas, ClassSubject(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA));
}

bool TDM::Cds_Dados_NotaFaltas(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA) {
    return plainFetch(Cds_NotaFaltas, With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDTURMA", fIDTURMA));
}

bool TDM::Cds_Dados_DigitacaoNotas(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                   int32_t fIDMATERIA) {
    return plainFetch(Cds_DigitacaoNotas, ClassSubject(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA));
}

bool TDM::Cds_Dados_Entregue(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA) {
    return plainFetch(Cds_Entregue, ClassSubject(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA));
}

bool TDM::Cds_Dados_EntregueProfessor(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR,
                                      const std::string& fANO) {
    // Sends both the school year id and the year text: pIDEMPRESA, pIDEXERCICIO, pIDPROFESSOR,
    // pANO.
    return plainFetch(
        Cds_EntregueProfessor,
        With(With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDPROFESSOR", fIDPROFESSOR), "pANO", fANO));
}

bool TDM::Cds_Dados_HorarioProfessor(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR,
                                     const std::string& fTURNO, const std::string& fTURNO1) {
    // The two shift strings travel as separate preparation arguments in the order given.
    return preparedFetch<TSM::Cds_Dados_HorarioProfessor>(fIDEMPRESA, fIDEXERCICIO, fIDPROFESSOR, fTURNO,
                                                          fTURNO1);
}

bool TDM::Cds_Dados_Pendencias(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR) {
    return plainFetch(Cds_Pendencias,
                      With(SchoolYear(fIDEMPRESA, fIDEXERCICIO), "pIDPROFESSOR", fIDPROFESSOR));
}

bool TDM::Cds_Dados_MensagemProf(int32_t fIDEMPRESA, int32_t fIDPROFESSOR, const std::string& fANO) {
    // No pIDEXERCICIO here: messages are chosen by company, teacher and the year text.
    return plainFetch(Cds_MensagemProf,
                      {{"pIDEMPRESA", fIDEMPRESA}, {"pIDPROFESSOR", fIDPROFESSOR}, {"pANO", fANO}});
}

bool TDM::Cds_Dados_MensagemNaoVista(int32_t fIDEMPRESA, int32_t fIDPROFESSOR, const std::string& fANO) {
    // The fetch's own result is ignored; the answer comes from the row read afterwards.
    plainFetch(Cds_MensagemNaoVista,
               {{"pIDEMPRESA", fIDEMPRESA}, {"pIDPROFESSOR", fIDPROFESSOR}, {"pANO", fANO}});
    // isEmpty is tested first, so TOTAL is read only when a row exists. TOTAL 0 or an empty result
    // gives false, and TOTAL 3 gives true.
    return !Cds_MensagemNaoVista.isEmpty() && Cds_MensagemNaoVista.FieldByName("TOTAL").asInteger() > 0;
}

bool TDM::Grava_LancadoPresenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE) {
    // The server's answer is discarded, and true is returned whenever callServer comes back.
    callServer<TSM::Grava_LancadoPresenca>(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fLANC, fBIMESTRE);
    return true;
}

bool TDM::Grava_LancadoNotasAvaliacao(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                      int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE) {
    callServer<TSM::Grava_LancadoNotasAvaliacao>(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fLANC,
                                                 fBIMESTRE);
    return true;
}

void TDM::Deleta_NotasMateriaBimstre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                     int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    // As in the Grava_ methods, the server's answer is not looked at.
    callServer<TSM::Deleta_NotasMateriaBimestre>(fIDEMPRESA, fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE);
}

bool TDM::Altera_Senha(const std::string& fSENHAATUAL, const std::string& fSENHANOVA) {
    // The change revokes every resume token of the teacher: this login takes a new one with it.
    const bool resumable = !CONEXAO_CLIENT.resumeToken().empty();
    // One action carries both calls with a single send; each call's step index is kept to read its
    // own result afterwards.
    ServerAction action = beginAction();
    const size_t changed = action.call<TSM::Altera_Senha>(fSENHAATUAL, fSENHANOVA);
    // Abre_Retomada is queued after Altera_Senha and only when resumable; otherwise token stays 0
    // and is never read.
    const size_t token =
        resumable ? action.call<TSM::Abre_Retomada>(Login().idEmpresa, Login().idExercicio) : 0;
    action.send();
    if (resumable)
        CONEXAO_CLIENT.setResumeToken(action.result<TSM::Abre_Retomada>(token));
    return action.result<TSM::Altera_Senha>(changed);
}

} // namespace cadernal
