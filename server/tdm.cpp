/*
 * Registers the module's datasets by name, binds each remote one to the provider link with the
 * catalogue's parameters and fields, and installs the defaults new rows take. A fetch either opens
 * its dataset at once or, while fetchTogether or fetchWith has set together_, only adds its open
 * to that shared action, whose single sending brings every queued dataset's rows. Actions from
 * beginAction share the module's ids, journal and login renewal; resend builds one without the
 * journal.
 */
#include "tdm.h"

#include "server/catalogue/catalogue.h"
#include "server/login_context.h"
#include "server/tdm_calls.h"
#include "server/text_events.h"

#include <algorithm>
#include <stdexcept>

namespace cadernal {

TDM::TDM() : prvcon_ESCOLA(CONEXAO_CLIENT, "TSM") {
    // The registry must be filled before declareRemoteDatasets, which finds each catalogue dataset
    // through dataSet() and would raise std::invalid_argument for a name missing from this list.
    for (DataSet* ds : {&Cds_SenhaProfConsulta,
                        &Cds_Senha,
                        &Cds_Exercicio,
                        &Cds_ProfessorLogado,
                        &Cds_ProfessorLogadoporProf,
                        &Cds_Conceitos,
                        &Cds_Configuracao,
                        &Cds_MateriaProfessor,
                        &Cds_MateriaProfessorP,
                        &Cds_MateriaProfessorA,
                        &Cds_EnturmacaoAluno,
                        &Cds_Remanejamento,
                        &Cds_AlunoMateria,
                        &Cds_AlunoMateriaTurma,
                        &Cds_Aulas,
                        &Cds_AvaliacaoDistribuidaTurma,
                        &Cds_AgrupaPresenca,
                        &Cds_AgrupaPresenca1,
                        &Cds_PresencaData,
                        &Cds_Presenca,
                        &Cds_Conteudo,
                        &Cds_NotasAvaliacao,
                        &Cds_FaltasBimestre,
                        &Cds_Notas,
                        &Cds_NotaFaltas,
                        &Cds_DigitacaoNotas,
                        &Cds_Entregue,
                        &Cds_EntregueProfessor,
                        &Cds_ConsultaHorario,
                        &Cds_Pendencias,
                        &Cds_MensagemProf,
                        &Cds_MensagemNaoVista,
                        &Cds_DigitacaoPresenca,
                        &Cds_DigitacaoNotaAvaliacao,
                        &Cds_DigitacaoNota})
        byName_[ds->name()] = ds;
    declareRemoteDatasets();
    declareNewRecordDefaults();
}

TDM::~TDM() = default;

DataSet& TDM::dataSet(const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end())
        throw std::invalid_argument("o módulo de dados não tem o conjunto de dados " + name);
    return *it->second;
}

// Every remote dataset takes its provider, params and fields from the catalogue the
// server shares; no connection is opened here.
void TDM::declareRemoteDatasets() {
    for (const RemoteDataset& remote : RemoteDatasets()) {
        DataSet& ds = dataSet(remote.name);
        ds.setProvider(&prvcon_ESCOLA, remote.provider);
        for (const Param& param : remote.params)
            ds.params().add(param.name, param.type);
        for (const CatalogueField& declared : remote.fields) {
            Field& field = ds.addField(declared.def);
            if (!declared.getTextEvent.empty())
                BindGetText(field, declared.getTextEvent);
            if (!declared.setTextEvent.empty())
                BindSetText(field, declared.setTextEvent);
        }
    }
}

void TDM::declareNewRecordDefaults() {
    // A new record's key is a placeholder until the server stores the row and gives it its own.
    auto withKey = [this](DataSet& ds) { ds.FieldByName("ID").setAsInteger(nextPlaceholder()); };
    auto withSchoolYear = [](DataSet& ds) {
        // Login() is read when each row is made, so the row takes the school and year of whoever
        // is logged in at that moment.
        ds.FieldByName("ID_EMPRESA").setAsInteger(Login().idEmpresa);
        ds.FieldByName("ID_EXERCICIO").setAsInteger(Login().idExercicio);
    };
    auto setZero = [](DataSet& ds, std::initializer_list<const char*> fields) {
        for (const char* name : fields)
            ds.FieldByName(name).setAsInteger(0);
    };
    // withKey captures the module, so twins copying these handlers draw placeholders from this
    // module's counter too.
    Cds_Presenca.onNewRecord = withKey;
    Cds_PresencaData.onNewRecord = [withKey, withSchoolYear](DataSet& ds) {
        withKey(ds);
        withSchoolYear(ds);
    };
    Cds_Conteudo.onNewRecord = withKey;
    Cds_AvaliacaoDistribuidaTurma.onNewRecord = [withKey, setZero](DataSet& ds) {
        withKey(ds);
        setZero(ds, {"FECHADO", "LANCADO", "STATUS"});
    };
    Cds_NotasAvaliacao.onNewRecord = [withKey, setZero](DataSet& ds) {
        withKey(ds);
        setZero(ds, {"FECHADO", "STATUS", "LANCADO"});
    };
    Cds_Notas.onNewRecord = [withKey, withSchoolYear, setZero](DataSet& ds) {
        withKey(ds);
        withSchoolYear(ds);
        setZero(ds, {"STATUS"});
    };
    Cds_NotaFaltas.onNewRecord = [withKey, withSchoolYear, setZero](DataSet& ds) {
        withKey(ds);
        withSchoolYear(ds);
        setZero(ds, {"STATUS"});
    };
    Cds_Entregue.onNewRecord = [withKey, withSchoolYear](DataSet& ds) {
        withKey(ds);
        withSchoolYear(ds);
    };
}

// Example: after -1 and -2 were handed out, a journal whose lowest placeholder is -5 lowers the
// counter to -5 and the next key is -6, so no new row shares a key with a kept save.
int32_t TDM::nextPlaceholder() {
    if (journal)
        lastPlaceholder_ = std::min(lastPlaceholder_, journal->lowestPlaceholder());
    return --lastPlaceholder_;
}

void TDM::setParams(DataSet& dataSet, const NamedParams& params) {
    // What a dataset's parameters hold says which rows it has: nothing of an earlier fetch stays.
    dataSet.params().clearValues();
    // A value takes the type the parameter is declared with (pDATAAULA is a date
    // set from a date-time), so the provider gets what it announced.
    for (const auto& [name, value] : params) {
        Param& param = dataSet.paramByName(name);
        param.value = param.type == ValueType::Null ? value : value.convertedTo(param.type);
    }
}

// While reads is the shared action, the open only waits in it and false is answered because no
// rows have come yet; otherwise the action is sent now and the answer says whether rows arrived.
bool TDM::fetch(DataSet& dataSet, ServerAction& reads) {
    reads.open(dataSet);
    if (&reads == together_)
        return false;
    reads.send();
    return !dataSet.isEmpty();
}

bool TDM::plainFetch(DataSet& dataSet, NamedParams params) {
    // Closing first drops an earlier fetch's rows; outside a shared read the dataset opens through
    // its own provider, not through an action.
    dataSet.close();
    setParams(dataSet, params);
    if (together_)
        return fetch(dataSet, *together_);
    dataSet.open();
    return !dataSet.isEmpty();
}

// Parameters are copied by name and type only, without values, and the copy is not added to
// byName_, so dataSet() and takeKeys never reach it.
std::unique_ptr<DataSet> TDM::twin(const std::string& name) {
    DataSet& model = dataSet(name);
    auto copy = std::make_unique<DataSet>(name);
    copy->setProvider(model.provider(), model.providerName());
    for (const Param& param : model.params().list())
        copy->params().add(param.name, param.type);
    for (size_t i = 0; i < model.fieldCount(); ++i)
        copy->addField(model.field(i).def());
    copy->onNewRecord = model.onNewRecord;
    return copy;
}

void TDM::addOpen(ServerAction& reads, DataSet& dataSet, const NamedParams& params) {
    dataSet.close();
    setParams(dataSet, params);
    reads.open(dataSet);
}

ServerAction TDM::beginAction() {
    if (beforeAction)
        beforeAction();
    // The hook holds the address of renewLogin, so whatever function it holds when the login is
    // lost is the one called; an empty one counts as not renewed.
    return ServerAction(CONEXAO_CLIENT, actionIds_, "TSM", {&renewLogin, journal});
}

Reply TDM::resend(const Request& action) {
    // Without a journal keep() answers false, so a lost link here is raised rather than kept a
    // second time; beforeAction is not run.
    return ServerAction(CONEXAO_CLIENT, actionIds_, "TSM", {&renewLogin, nullptr}).resend(action);
}

void TDM::takeKeys(const std::vector<AssignedKey>& keys) {
    // Each key is offered to every registered dataset, whichever one made the row.
    for (const AssignedKey& key : keys)
        for (const auto& [name, dataSet] : byName_)
            dataSet->replaceKey(key);
}

void TDM::fetchTogether(const std::function<void()>& fetches) {
    // If fetches throws, the collected opens are dropped unsent.
    ServerAction reads = beginAction();
    fetchWith(reads, fetches);
    reads.send();
}

void TDM::fetchWith(ServerAction& action, const std::function<void()>& fetches) {
    together_ = &action;
    // together_ is cleared on both paths so that, after a failed fetch, later fetches do not queue
    // into an action that no longer exists.
    try {
        fetches();
    } catch (...) {
        together_ = nullptr;
        throw;
    }
    together_ = nullptr;
}

void TDM::Aplica(DataSet& dataSet) {
    // An empty change log adds no step, and send() then answers Stored without a round trip;
    // beforeAction still runs.
    ServerAction action = beginAction();
    action.apply(dataSet);
    action.send();
}

} // namespace cadernal
