/*
 * The grade stub screen for a chosen class and subject. It reads the stub's lists from the server
 * in one round trip and builds the sheet Cds_DigitacaoNota, shown in the grid Chamada with the
 * lesson totals and the concept legend. From there it opens entry, recovery, deletion, printing
 * and CSV exchange. Actions that change server data end in busca, which reads again and rebuilds,
 * or in remonta, which rebuilds over the lists already read. LimpaFolha empties the sheet when the
 * selection changes or a write fails. resumo_ and percapr_ stay between calls for painting red
 * cells.
 */
#include "grades/frm_notas.h"

#include "classroom/action_helpers.h"
#include "classroom/busy_indicator.h"
#include "classroom/class_header.h"
#include "classroom/sheet_exchange.h"
#include "classroom/subject_picker.h"
#include "grades/frm_bimestre.h"
#include "grades/frm_notas_digitacao.h"
#include "grades/frm_notas_digitacao_rec.h"
#include "grades/grade_import.h"
#include "grades/grade_sheet.h"
#include "grades/grade_sheet_builder.h"
#include "grades/grid_layout.h"
#include "grades/stub_rules.h"
#include "grades/stub_writer.h"
#include "grading/pass_mark_rules.h"
#include "reports/frm_emissaode_canhoto.h"
#include "ui/data/data_set_model.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/grid_cell.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"
#include "ui/named_controls.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/std_text.h"

namespace cadernal {

namespace {

const QString kTitulo = "Lançamento de Notas -[[ CANHOTO ]]";

// Every warning of the screen carries its title.
void Avisa(const std::string& text) {
    Dialogs::instance().warning(kTitulo, Q(text));
}

} // namespace

TFrmNotas::TFrmNotas(TDM& dm, QWidget* owner) : OpeningDialog(owner), dm_(dm) {
    setObjectName("TFrmNotas");
    setWindowTitle(kTitulo);
    // Actions come before controls because the buttons are made from them, and the grid style is
    // applied only once the grid exists.
    criaAcoes();
    criaControles();
    EstiloGrade(Chamada, "gdsGradient");
    ColoreFormulario(this);
}

void TFrmNotas::criaAcoes() {
    using T = TFrmNotas;
    ActBuscaNota =
        MakeAction(this, "ActBuscaNota", "F2-&Buscar as Notas", Qt::Key_F2, &T::ActBuscaNotaExecute);
    ActLancamentoNota = MakeAction(this, "ActLancamentoNota", "F3-Lançamento de &Notas", Qt::Key_F3,
                                   &T::ActLancamentoNotaExecute);
    ActLancamentoRecuperacao = MakeAction(this, "ActLancamentoRecuperacao", "F4-Lançamento Recuperação",
                                          Qt::Key_F4, &T::ActLancamentoRecuperacaoExecute);
    ActExclusaodeNotas = MakeAction(this, "ActExclusaodeNotas", "F5-Exclusão de Notas (Bim.)", Qt::Key_F5,
                                    &T::ActExclusaodeNotasExecute);
    ActExcluirMateria = MakeAction(this, "ActExcluirMateria", "F6-Excluir Toda a Matéria", Qt::Key_F6,
                                   &T::ActExcluirMateriaExecute);
    // F8 and Ctrl+T run the same handler, the subject picker.
    ActEntregue1 = MakeAction(this, "ActEntregue1", "[[ F8 ]] - Chama a Tela de Mapa de Digitação de Notas",
                              Qt::Key_F8, &T::ActEntregaExecute);
    ActImpressaoCanhoto = MakeAction(this, "ActImpressaoCanhoto", "F9-Emissão de Canhoto", Qt::Key_F9,
                                     &T::ActImpressaoCanhotoExecute);
    ActSair = MakeAction(this, "ActSair", "F10-&Sair", Qt::Key_F10, &T::ActSairExecute);
    ActEntrega =
        MakeAction(this, "ActEntrega", "", QKeySequence(Qt::CTRL | Qt::Key_T), &T::ActEntregaExecute);
    ActExportarCsv = MakeAction(this, "ActExportarCsv", "Ctrl+S - Exportar Canhoto (CSV)",
                                QKeySequence(Qt::CTRL | Qt::Key_S), &T::ActExportarCsvExecute);
    ActImportarCsv = MakeAction(this, "ActImportarCsv", "Ctrl+I - Importar Notas (CSV)",
                                QKeySequence(Qt::CTRL | Qt::Key_I), &T::ActImportarCsvExecute);
}

QWidget* TFrmNotas::criaCabecalho() {
    Cabecalho = new ClassHeader(dm_, this, HeaderKind::Stub);
    // Copies the header's HeaderControls part into this form's, so both hold the same control
    // pointers.
    HeaderControls::operator=(*Cabecalho);
    LabelSALA = NamedLabel("LabelSALA", Cabecalho);
    // A pick made in the header empties the sheet, so no rows of the previous selection stay on
    // screen.
    Cabecalho->connectPicker(ActEntrega, this, [this] { LimpaFolha(); });
    BotaoAcessar = MakeButton(ActBuscaNota, "BotaoAcessar", Cabecalho);
    BotaoAcessar->setToolTip("Mostrar as notas do Boletim da Matéria ...");
    BitSair = MakeButton(ActSair, "BitSair", Cabecalho);
    QGridLayout* g = Cabecalho->Grade;
    g->addWidget(LabelSALA, 0, 5);
    g->addWidget(BotaoAcessar, 3, 1);
    g->addWidget(BitSair, 3, 2);
    return Cabecalho;
}

QWidget* TFrmNotas::criaPainelAulas() {
    PainelAulas = new QWidget(this);
    PainelAulas->setObjectName("PainelAulas");
    auto* g = new QGridLayout(PainelAulas);
    g->addWidget(new QLabel("Aulas Previstas / Aulas Dadas:", PainelAulas), 0, 0, 1, 4);
    g->addWidget(new QLabel("Canhoto Entregue:", PainelAulas), 3, 0);
    // Each bimester n gets one planned box, one given box and one delivered combo. Combo index 0
    // is NÃO and 1 is SIM, the values mostraResumo sets; -1 stays blank until a read.
    for (int n = 1; n <= 4; ++n) {
        EditAP[n - 1] = NamedEdit(QString("EditAP%1").arg(n), PainelAulas, true);
        EditAD[n - 1] = NamedEdit(QString("EditAD%1").arg(n), PainelAulas, true);
        ComboB[n - 1] = new TComboBox(PainelAulas);
        ComboB[n - 1]->setObjectName(QString("ComboB%1").arg(n));
        ComboB[n - 1]->addItems({"NÃO", "SIM"});
        ComboB[n - 1]->setCurrentIndex(-1);
        g->addWidget(new QLabel(QString("%1º").arg(n), PainelAulas), 1, n);
        g->addWidget(EditAP[n - 1], 2, n);
        g->addWidget(EditAD[n - 1], 2, n + 4);
        g->addWidget(ComboB[n - 1], 3, n);
    }
    EditAPR = NamedEdit("EditAPR", PainelAulas, true);
    EditADR = NamedEdit("EditADR", PainelAulas, true);
    EditAPF = NamedEdit("EditAPF", PainelAulas, true);
    EditADF = NamedEdit("EditADF", PainelAulas, true);
    EditAPO = NamedEdit("EditAPO", PainelAulas, true);
    EditADO = NamedEdit("EditADO", PainelAulas, true);
    g->addWidget(new QLabel("1º Semestre", PainelAulas), 4, 0);
    g->addWidget(EditAPR, 4, 1);
    g->addWidget(EditADR, 4, 2);
    g->addWidget(new QLabel("2º Semestre", PainelAulas), 4, 3);
    g->addWidget(EditAPF, 4, 4);
    g->addWidget(EditADF, 4, 5);
    g->addWidget(new QLabel("Total Final de Aulas", PainelAulas), 4, 6);
    g->addWidget(EditAPO, 4, 7);
    g->addWidget(EditADO, 4, 8);
    // Display only: mostraResumo fills it.
    PainelAulas->setEnabled(false);
    return PainelAulas;
}

void TFrmNotas::criaControles() {
    DataDigitacaoNotas = new DataSource(&dm_.Cds_DigitacaoNota, this);
    // The grid starts with the layout for 4 bimesters, bimonthly closing and points; remonta
    // replaces it with the subject's own.
    Chamada = MakeGrid(this, "Chamada", DataDigitacaoNotas, *MontaGrid(4, true, false, "P"));
    Chamada->addCellDrawer([this](QStyleOptionViewItem& o, const GridCell& c) { pintaCelula(o, c); });

    auto* legenda = new QGridLayout;
    legenda->addWidget(new QLabel("CONCEITOS:", this), 0, 0);
    for (int i = 0; i < 6; ++i) {
        LabelConceito[i] = NamedLabel(QString("LabelConceito%1").arg(i + 1), this);
        LabelDesc[i] = NamedLabel(QString("LabelDesc%1").arg(i + 1), this);
        // The legend runs in two columns of three: i = 4 lands in row 1, with its letter in layout
        // column 3 and its description in column 4.
        legenda->addWidget(LabelConceito[i], i % 3, 1 + 2 * (i / 3));
        legenda->addWidget(LabelDesc[i], i % 3, 2 + 2 * (i / 3));
    }
    BitBtn1 = MakeButton(ActEntregue1, "BitBtn1", this);
    BotaoConfirmar = MakeButton(ActLancamentoNota, "BotaoConfirmar", this);
    BotaoConfirmar->setToolTip("Lançamento somente as Notas de Conceito ...");
    BotaoCancelar = MakeButton(ActLancamentoRecuperacao, "BotaoCancelar", this);
    BotaoCancelar->setToolTip("Chamará a Tela de Digitação de Recuperação Bimestral ou Final ...");
    BotaoExcluir = MakeButton(ActExclusaodeNotas, "BotaoExcluir", this);
    BotaoExcluir->setToolTip("Neste botão irá excluir as Notas do bimestre da Matéria ...");
    BotaoConteudo = MakeButton(ActExcluirMateria, "BotaoConteudo", this);
    BotaoConteudo->setToolTip("Exclusão de Todos os Bimestre da Matéria ...");
    BitBtn2 = MakeButton(ActImpressaoCanhoto, "BitBtn2", this);
    BitBtn2->setToolTip("Impressão do Diário de Canhoto  ...");
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BotaoConfirmar, BotaoCancelar, BotaoExcluir, BotaoConteudo, BitBtn2})
        botoes->addWidget(b);
    LblSituacao = NamedLabel("LblSituacao", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criaCabecalho());
    layout->addWidget(Chamada, 1);
    layout->addWidget(criaPainelAulas());
    layout->addLayout(legenda);
    layout->addWidget(BitBtn1);
    layout->addWidget(LblSituacao);
    layout->addLayout(botoes);
    resize(1020, 700);
}

void TFrmNotas::FormShow() {
    const LoginContext& l = Login();
    // Configuration and concepts come in one round trip.
    dm_.fetchTogether([&] {
        dm_.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
        dm_.Cds_Dados_Conceitos(l.idEmpresa, l.idExercicio);
    });
    const DataSet& config = dm_.Cds_Configuracao;
    // The pass percentage is read at each showing and falls back to a default Currency when the
    // configuration is empty; pintaCelula uses it.
    percapr_ = config.isEmpty() ? Currency() : config.FieldByName("PERCAPR").asCurrency();
    LimpaFolha();
    EditIDTURMA->setFocus();
    // With a selection already made, the header shows it and focus goes to the fetch button.
    if (aSELECAO && Selecao().idTurma > 0) {
        atualizaCabecalho();
        BotaoAcessar->setFocus();
    }
}

ClassContext TFrmNotas::contexto() const {
    return ClassContext{Login(), Selecao()};
}

bool TFrmNotas::comLinhas() const {
    // F3, F4, F5, F9 and the CSV actions return silently unless the sheet is active and has rows.
    return dm_.Cds_DigitacaoNota.active() && !dm_.Cds_DigitacaoNota.isEmpty();
}

int TFrmNotas::quantBim() const {
    // The term count comes from the teacher's subject row when found; otherwise it is the
    // selection's own value.
    return LocalizaMateriaDoCanhoto(dm_, contexto())
               ? dm_.Cds_MateriaProfessor.FieldByName("QUANTBIM").asInteger()
               : Selecao().quantBim;
}

std::string TFrmNotas::poncon() const {
    return LocalizaMateriaDoCanhoto(dm_, contexto())
               ? dm_.Cds_MateriaProfessor.FieldByName("PONCON").asString()
               : std::string();
}

void TFrmNotas::LimpaFolha() {
    Limpa_NotasdaTurma(dm_);
}

void TFrmNotas::atualizaCabecalho() {
    const ClassSelection& s = Selecao();
    Cabecalho->showSelection();
    const DataSet& m = dm_.Cds_MateriaProfessor;
    // The selection is shown even when the subject is not found; room, subject name and type only
    // when it is.
    if (!LocalizaMateriaDoCanhoto(dm_, contexto()))
        return;
    LabelSALA->setText(Q(m.FieldByName("SALA").asString()));
    LblMateria->setText(QString("%1 - %2").arg(s.idMateria).arg(Q(m.FieldByName("MATERIA").asString())));
    const std::string tipo = m.FieldByName("PONCON").asString();
    // Any type other than P or C shows FREQUÊNCIA, empty included.
    LblTIPONOTA->setText(tipo == "P" ? "PONTO" : tipo == "C" ? "CONCEITO" : "FREQUÊNCIA");
}

void TFrmNotas::ActEntregaExecute() {
    LimpaFolha();
    {
        // The picker lives in its own scope, so it is destroyed before the header is updated.
        TFrmMateriaProfessor picker(dm_, this);
        picker.exec();
    }
    // A picker left without a class clears the class box and stops here.
    if (Selecao().idTurma < 1) {
        EditIDTURMA->clear();
        return;
    }
    atualizaCabecalho();
    BotaoAcessar->setFocus();
}

void TFrmNotas::mostraResumo() {
    resumo_ = Monta_AulasPrevistaeDadas(dm_, contexto());
    for (int n = 0; n < 4; ++n) {
        EditAP[n]->setText(Q(resumo_.previstas[n]));
        EditAD[n]->setText(Q(resumo_.dadas[n]));
        ComboB[n]->setCurrentIndex(resumo_.entregue[n]);
    }
    EditAPR->setText(Q(resumo_.totalPrevistas.semestre1));
    EditADR->setText(Q(resumo_.totalDadas.semestre1));
    EditAPF->setText(Q(resumo_.totalPrevistas.semestre2));
    EditADF->setText(Q(resumo_.totalDadas.semestre2));
    EditAPO->setText(Q(resumo_.totalPrevistas.ano));
    EditADO->setText(Q(resumo_.totalDadas.ano));
    for (int i = 0; i < 6; ++i) {
        LabelConceito[i]->setText(Q(resumo_.legenda[i].first));
        LabelDesc[i]->setText(Q(resumo_.legenda[i].second));
    }
}

// The stub as the lists read stand: sheet, columns, boxes and legend.
void TFrmNotas::remonta() {
    const ClassContext ctx = contexto();
    // Builds the sheet over the lists already read; the enrolment rows it skipped are warned about
    // last, after the grid takes focus.
    const ChamadasIgnoradas ignoradas = Monta_NotasdaTurmaLida(dm_, ctx);
    atualizaCabecalho();
    mostraResumo();
    if (LocalizaMateriaDoCanhoto(dm_, ctx)) {
        const DataSet& m = dm_.Cds_MateriaProfessor;
        // When MontaGrid gives nothing, the grid keeps its previous columns.
        if (auto colunas = MontaGrid(
                m.FieldByName("QUANTBIM").asInteger(), m.FieldByName("FECHAMENTO_BIMESTRAL").asInteger() == 1,
                m.FieldByName("FECHAMENTO_SEMESTRAL").asInteger() == 1, m.FieldByName("PONCON").asString()))
            Chamada->setColumns(std::move(*colunas));
    }
    // The first row is made current, so the grid opens at the top.
    dm_.Cds_DigitacaoNota.first();
    Chamada->setFocus();
    if (!ignoradas.aviso().empty())
        Avisa(ignoradas.aviso());
}

void TFrmNotas::busca() {
    LimpaFolha();
    {
        // The indicator is scoped, so it is gone before remonta and any warning it shows.
        BusyIndicator espera(LblSituacao, "Buscando as notas no servidor, aguarde...");
        // All of the stub's reads go in one round trip.
        dm_.fetchTogether([&] { Leituras_NotasdaTurma(dm_, contexto()); });
    }
    remonta();
}

void TFrmNotas::ActBuscaNotaExecute() {
    // An empty class box does nothing; a class typed but not found gets a warning.
    if (EditIDTURMA->text().trimmed().isEmpty())
        return;
    if (Selecao().idTurma < 1) {
        Avisa("Atenção, Turma não Encontrada !!!...");
        return;
    }
    busca();
}

void TFrmNotas::pintaCelula(QStyleOptionViewItem& option, const GridCell& cell) const {
    const DataSet& m = dm_.Cds_MateriaProfessor;
    // Red marking applies only to points subjects.
    if (!m.active() || m.isEmpty() || m.FieldByName("PONCON").asString() != "P")
        return;
    // Columns without a minimum, such as names, are never red; the minimum comes from resumo_ and
    // percapr_.
    const std::optional<Currency> minima = NotaMinimaDaColuna(cell.field.fieldName(), resumo_, percapr_);
    if (!minima)
        return;
    const Value v = cell.value();
    // A null cell is passed as no value, and both normal and selected text turn red.
    if (NotaVermelha(v.isNull() ? std::nullopt : std::optional<Currency>(v.asCurrency()), *minima)) {
        option.palette.setColor(QPalette::Text, Qt::red);
        option.palette.setColor(QPalette::HighlightedText, Qt::red);
    }
}

void TFrmNotas::ActLancamentoNotaExecute() {
    if (!comLinhas())
        return;
    // In a points subject whose first bimester has evaluations, typing is refused and the stub is
    // read again; only bimester 1 is queried.
    if (poncon() == "P") {
        const std::array<EstadoDoBimestre, 4> e =
            LeEstadoDosBimestres(dm_, contexto(), {true, false, false, false});
        if (e[0].comAvaliacao) {
            Avisa(AvisoCanhoto::SomenteAvaliacao);
            busca();
            return;
        }
    }
    {
        // The dialog is destroyed before busca reads again what it saved.
        TFrmNotasDigitacao digitacao(dm_, this);
        digitacao.exec();
    }
    busca();
}

void TFrmNotas::ActLancamentoRecuperacaoExecute() {
    if (!comLinhas())
        return;
    {
        TFrmNotasDigitacaoRec recuperacao(dm_, this);
        recuperacao.exec();
    }
    busca();
}

// Runs a server write behind a busy indicator. Any std::exception empties the sheet, shows its
// text and answers false, so the caller skips the rebuild.
bool TFrmNotas::exclui(const std::function<void()>& escrita) {
    try {
        BusyIndicator espera(LblSituacao, "Excluindo no servidor, aguarde...");
        escrita();
    } catch (const std::exception& e) {
        LimpaFolha();
        Dialogs::instance().error(kTitulo, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TFrmNotas::ActExclusaodeNotasExecute() {
    if (!comLinhas())
        return;
    const int terms = quantBim();
    std::string codigo;
    {
        TFrmBimestre escolha(this);
        // The term count is set before exec, so FormShow lists it.
        escolha.fQUANTBIM = terms;
        if (escolha.exec() == QDialog::Accepted)
            codigo = escolha.aBimestre;
    }
    // Nothing chosen or cancelled: no deletion.
    if (codigo.empty())
        return;
    const ClassContext ctx = contexto();
    std::array<bool, 4> quais{};
    // Code "1" to "4" maps to index 0 to 3: "3" marks quais[2], and only that bimester is queried.
    quais[codigo[0] - '1'] = true;
    EstadoDoBimestre estado;
    {
        BusyIndicator espera(LblSituacao, "Consultando o servidor, aguarde...");
        estado = LeEstadoDosBimestres(dm_, ctx, quais)[codigo[0] - '1'];
    }
    // A lock from the server state or from the subject row's TRAVADOn field blocks the deletion
    // either way.
    const bool travadoNaLista = LocalizaMateriaDoCanhoto(dm_, ctx) &&
                                dm_.Cds_MateriaProfessor.FieldByName("TRAVADO" + codigo).asInteger() == 1;
    // Evaluations are tested first, then the lock, then the question; a refusal or a "no" ends in
    // busca, and a success rebuilds with remonta instead of a server read.
    if (estado.comAvaliacao) {
        Avisa(AvisoCanhoto::ExcluirNaAvaliacao);
    } else if (estado.travado || travadoNaLista) {
        Avisa(AvisoCanhoto::Travado);
    } else if (Dialogs::instance().question(kTitulo, Q(PerguntaDaExclusao(codigo, terms)))) {
        if (exclui([&] { ExcluiNotasDoBimestre(dm_, ctx, codigo); })) {
            remonta();
            LblSituacao->setText(Q("Notas do " + codigo + "º bimestre excluídas."));
        }
        return;
    }
    busca();
}

void TFrmNotas::ActExcluirMateriaExecute() {
    // The question comes before the row check, so with an empty sheet a "yes" still does nothing.
    if (!Dialogs::instance().question(kTitulo, AvisoCanhoto::ExcluirMateria))
        return;
    if (!comLinhas())
        return;
    const ClassContext ctx = contexto();
    std::array<EstadoDoBimestre, 4> estados;
    {
        BusyIndicator espera(LblSituacao, "Consultando o servidor, aguarde...");
        estados = LeEstadoDosBimestres(dm_, ctx, {true, true, true, true});
    }
    const bool materia = LocalizaMateriaDoCanhoto(dm_, ctx);
    std::array<bool, 4> quais{};
    // A bimester is deleted only without evaluations and without a lock from either source: if
    // only bimester 2 is locked, quais[1] is false and the other three are still deleted.
    for (int n = 0; n < 4; ++n) {
        const bool travado =
            estados[n].travado ||
            (materia &&
             dm_.Cds_MateriaProfessor.FieldByName("TRAVADO" + std::to_string(n + 1)).asInteger() == 1);
        quais[n] = !estados[n].comAvaliacao && !travado;
    }
    if (exclui([&] { ExcluiNotasDaMateria(dm_, ctx, quais); })) {
        remonta();
        LblSituacao->setText("Notas da matéria excluídas.");
    }
}

void TFrmNotas::ActImpressaoCanhotoExecute() {
    if (!comLinhas())
        return;
    {
        TFrmEmissaodeCanhoto emissao(dm_, contexto(), this);
        emissao.exec();
    }
    // Printing changes nothing: the sheet is built again over the lists already read.
    remonta();
}

void TFrmNotas::ActExportarCsvExecute() {
    if (!comLinhas())
        return;
    const ClassSelection& s = Selecao();
    // The file is named from the class, the subject and "Canhoto"; the columns are as the grid
    // shows them, with a decimal comma following the settings.
    ExportaPlanilha(
        this, kTitulo, arquivosCsv, {QString("Turma %1").arg(s.idTurma), Q(s.materia), "Canhoto"},
        PlanilhaDaFolha(dm_.Cds_DigitacaoNota, Chamada->dataModel()->columns(), VirgulaDecimal(QSettings())));
}

void TFrmNotas::ActImportarCsvExecute() {
    if (!comLinhas())
        return;
    const ClassContext ctx = contexto();
    ImportacaoDoCanhoto importacao;
    bool enviada = false;
    // ImportaPlanilha calls the first lambda to preview the rows and the second to write them.
    const bool gravada = ImportaPlanilha(
        this, kTitulo, arquivosCsv,
        [&](const CsvRows& linhas) {
            // The refusal below is tested only when some row was accepted, and only for bimester
            // 1.
            importacao = PreviaDoCanhoto(dm_, ctx, linhas, VirgulaDecimal(QSettings()));
            // As F3: the grades of a subject with evaluations come from the bimester closing.
            if (importacao.previa.aceitas() > 0 && poncon() == "P" &&
                LeEstadoDosBimestres(dm_, ctx, {true, false, false, false})[0].comAvaliacao)
                importacao.previa.recusa = AvisoCanhoto::SomenteAvaliacao;
            return importacao.previa;
        },
        [&] {
            // Set before the write can throw, so the failure path below can tell that a send was
            // tried.
            enviada = true;
            BusyIndicator espera(LblSituacao, "Gravando no servidor, aguarde...");
            GravaImportacaoDoCanhoto(dm_, ctx, importacao);
            return ImportacaoGravada(int(importacao.previa.aceitas()), ServerAction::Delivery::Stored);
        });
    if (gravada)
        busca(); // the stub as the server holds it now
    else if (enviada)
        LimpaFolha(); // its records were dropped with the file's values: F2 reads them again
}

void TFrmNotas::ActSairExecute() {
    // Exit simply accepts the dialog.
    accept();
}

} // namespace cadernal
