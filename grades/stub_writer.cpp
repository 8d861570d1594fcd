/*
 * Reads the bimesters' evaluation and lock state in one server action. It also deletes the grades
 * of one bimester or of the whole subject in another action, which carries the stub's reads back
 * with it. When a deletion fails, Cds_Entregue is closed and the teacher gets a message saying
 * what may have been stored.
 */
#include "grades/stub_writer.h"

#include "classroom/delivery_flag.h"
#include "grades/grade_sheet_builder.h"
#include "grades/stub_rules.h"

#include "server/remote/transport_error.h"

#include <memory>
#include <stdexcept>

namespace cadernal {

namespace {

// Queues one deletion per period code in the action; nothing reaches the server until send.
void Deleta(ServerAction& acao, const ClassContext& ctx, const std::string& codigo) {
    acao.call<TSM::Deleta_NotasMateriaBimestre>(ctx.login.idEmpresa, ctx.login.idExercicio,
                                                ctx.selection.idTurma, ctx.selection.idMateria, codigo);
}

// Sends the action with the stub's reads after its writes. A failure stores nothing (the server
// runs the action in one transaction); the delivery record it touched is dropped, so the next
// check reads it again, and the teacher is told.
void EnviaComLeituras(TDM& dm, ServerAction& acao, const ClassContext& ctx) {
    // A dropped connection leaves the outcome unknown, so it gets its own message pointing to F2.
    // Any other error means nothing was deleted.
    try {
        dm.fetchWith(acao, [&] { Leituras_NotasdaTurma(dm, ctx); });
        acao.send();
    } catch (const TransportError& e) {
        dm.Cds_Entregue.close();
        throw std::runtime_error(std::string("Atenção, a conexão caiu antes da confirmação da exclusão: ") +
                                 e.what() + "\nTecle F2 para ver o que ficou gravado !!!...");
    } catch (const std::exception& e) {
        dm.Cds_Entregue.close();
        throw std::runtime_error(std::string("Atenção, nada foi excluído: ") + e.what() + " !!!...");
    }
}

} // namespace

std::array<EstadoDoBimestre, 4> LeEstadoDosBimestres(TDM& dm, const ClassContext& ctx,
                                                     const std::array<bool, 4>& quais) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    // Each chosen bimester needs its own copy of the query, with its own pBIMESTRE. The pointers
    // keep those copies alive until they are searched after send.
    std::array<std::unique_ptr<DataSet>, 4> distribuidas;
    ServerAction leitura = dm.beginAction();
    dm.fetchWith(leitura, [&] { dm.Cds_Dados_Entregue(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria); });
    for (size_t n = 0; n < 4; ++n) {
        if (!quais[n])
            continue;
        distribuidas[n] = dm.twin("Cds_AvaliacaoDistribuidaTurma");
        dm.addOpen(leitura, *distribuidas[n],
                   {{"pIDEMPRESA", Value(l.idEmpresa)},
                    {"pIDEXERCICIO", Value(l.idExercicio)},
                    {"pIDTURMA", Value(s.idTurma)},
                    {"pBIMESTRE", Value(std::to_string(n + 1))}});
    }
    // A single round trip; none of the lists hold data before this call.
    leitura.send();
    std::array<EstadoDoBimestre, 4> estados;
    DataSet& entregue = dm.Cds_Entregue;
    // With no delivery row for the class and subject, every bimester reads as not locked.
    const bool comEntrega = entregue.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)});
    for (size_t n = 0; n < 4; ++n) {
        if (!quais[n])
            continue;
        estados[n].comAvaliacao = distribuidas[n]->locate("ID_MATERIA", {Value(s.idMateria)});
        estados[n].travado =
            comEntrega && entregue.FieldByName("TRAVADO" + std::to_string(n + 1)).asInteger() == 1;
    }
    return estados;
}

void ExcluiNotasDoBimestre(TDM& dm, const ClassContext& ctx, const std::string& codigo) {
    ServerAction acao = dm.beginAction();
    for (const std::string& c : CodigosDaExclusao(codigo))
        Deleta(acao, ctx, c);
    // The bimester number comes from the code's first character ("3" gives 3), so the code must be
    // a digit. The bimester is marked not delivered (0).
    MarcaEntregue(dm.Cds_Entregue, ctx, codigo[0] - '0', 0);
    // The delivery change joins the same action as the deletions.
    acao.apply(dm.Cds_Entregue);
    EnviaComLeituras(dm, acao, ctx);
}

void ExcluiNotasDaMateria(TDM& dm, const ClassContext& ctx, const std::array<bool, 4>& quais) {
    ServerAction acao = dm.beginAction();
    // Only the per-bimester codes are deleted here, without "R", "F", "O" or a delivery mark.
    for (size_t n = 0; n < 4; ++n)
        if (quais[n])
            Deleta(acao, ctx, std::to_string(n + 1));
    EnviaComLeituras(dm, acao, ctx);
}

} // namespace cadernal
