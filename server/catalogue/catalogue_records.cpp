/*
 * Builds the fourteen remote datasets for a teacher's stored records: attendance, lesson content,
 * grades, absences, delivery, timetable, pending work and messages. Most of them start from
 * ClassSubjectRecord and push their own fields after it. Their head is therefore ID, school, year,
 * class and subject, in that order. Req, Mark and AppendGrades keep repeated declarations alike:
 * Req for required integers, Mark for floats displayed as 0.0, and AppendGrades for the ten fields
 * of a period's grades.
 */
#include "field_builder.h"

namespace cadernal::catalogue {

namespace {

Field Req(std::string name) {
    return Integer(std::move(name)).required();
}

// ID, school, year, class and subject: the head of most stored records.
std::vector<CatalogueField> ClassSubjectRecord() {
    return {Integer("ID").key().required(), Req("ID_EMPRESA"), Req("ID_EXERCICIO"), Req("ID_TURMA"),
            Req("ID_MATERIA")};
}

// Appends pDATAAULA as a date to ClassSubjectTermParams, narrowing an open to one lesson day.
ParamList LessonParams() {
    return With(ClassSubjectTermParams(), DateParam("pDATAAULA"));
}

// School, teacher and the year as text. Both message datasets open with this one list.
ParamList MessageParams() {
    return {IntParam("pIDEMPRESA"), IntParam("pIDPROFESSOR"), TextParam("pANO")};
}

// The display format in this file is always 0.0; only the edit format varies. It is 0.0 by default
// and 0.00 when AppendGrades formats.
Field Mark(std::string name, const char* edit = "0.0") {
    return Float(std::move(name)).shown("0.0", edit);
}

// One row per lesson day. FEITO, BLOQUEADA and REPOSICAO are required, while ATESTADO shares their
// text event but is not required.
RemoteDataset PresencaData() {
    RemoteDataset d{"Cds_PresencaData", ProviderName("Dsp_PresencaData"), ClassSubjectTermParams(),
                    ClassSubjectRecord(), true};
    d.fields.push_back(Text("BIMESTRE", 1).required());
    d.fields.push_back(Timestamp("DATAAULA").required());
    d.fields.push_back(Req("GEMINADA"));
    for (const char* name : {"FEITO", "BLOQUEADA", "REPOSICAO"})
        d.fields.push_back(Req(name).textBy(kLessonFlagText));
    d.fields.push_back(Integer("ATESTADO").textBy(kLessonFlagText));
    d.fields.push_back(Integer("ID_PROFESSOR"));
    return d;
}

// ID_ALUNO and CHAMADA follow the head, so each row is one student's presence on the DATAAULA
// chosen by the parameters.
RemoteDataset Presenca() {
    RemoteDataset d{"Cds_Presenca", ProviderName("Dsp_Presenca"), LessonParams(), ClassSubjectRecord(), true};
    d.fields.push_back(Req("ID_ALUNO"));
    d.fields.push_back(Text("CHAMADA", 2).required());
    d.fields.push_back(Text("BIMESTRE", 1).required());
    d.fields.push_back(Timestamp("DATAAULA").required());
    for (const char* name : {"PRESENTE", "FECHADO", "LANCADO", "GERMINADA", "STATUS"})
        d.fields.push_back(Req(name));
    return d;
}

// Opens with the same lesson-day parameters as Presenca but has no student field. CONTEUDO is a
// required memo and OCORRENCIA an optional one.
RemoteDataset Conteudo() {
    RemoteDataset d{"Cds_Conteudo", ProviderName("Dsp_Conteudo"), LessonParams(), ClassSubjectRecord(), true};
    d.fields.push_back(Text("BIMESTRE", 1).required());
    d.fields.push_back(Timestamp("DATAAULA").required());
    d.fields.push_back(Memo("CONTEUDO").required());
    d.fields.push_back(Req("FECHADO"));
    d.fields.push_back(Memo("OCORRENCIA"));
    d.fields.push_back(Req("GERMINADA"));
    d.fields.push_back(Req("STATUS"));
    return d;
}

// Four numbered runs, each complete before the next starts: AVALIACAO1 to 8, PONTOS1 to 8,
// AVALIACAOC1 to 8, then PONTOC1 to 8. The two float runs use Mark's 0.0 formats.
RemoteDataset NotasAvaliacao() {
    RemoteDataset d{"Cds_NotasAvaliacao", ProviderName("Dsp_NotasAvaliacao"), ClassSubjectTermParams(),
                    ClassSubjectRecord(), true};
    d.fields.push_back(Req("ID_ALUNO"));
    d.fields.push_back(Text("CHAMADA", 2).required());
    d.fields.push_back(Text("BIMESTRE", 1).required());
    d.fields.push_back(Text("TIPONOTA", 1).required());
    AppendNumbered(d.fields, "AVALIACAO", 1, 8, [](std::string n) { return Mark(n); });
    AppendNumbered(d.fields, "PONTOS", 1, 8, [](std::string n) { return Mark(n); });
    AppendNumbered(d.fields, "AVALIACAOC", 1, 8, [](std::string n) { return Text(n, 2); });
    AppendNumbered(d.fields, "PONTOC", 1, 8, [](std::string n) { return Text(n, 2); });
    for (const char* name : {"FECHADO", "LANCADO", "STATUS"})
        d.fields.push_back(Req(name).textBy(kDistributedFlagText));
    return d;
}

// Only two required fields, ID_ALUNO and TF, and no key column.
RemoteDataset FaltasBimestre() {
    return {"Cds_FaltasBimestre",
            ProviderName("Dsp_FaltasBimestre"),
            ClassSubjectTermParams(),
            {Req("ID_ALUNO"), Req("TF")},
            false};
}

// The grades and recoveries of a period, shared by the grade records and the stub entries.
void AppendGrades(std::vector<CatalogueField>& fields, bool formatted) {
    // With formatted true, PONTOS, PONTREC and PONTREC1 get Mark with edit format 0.00; with it
    // false they are plain floats. So Notas edits them as 0.00, while DigitacaoNotas gives them no
    // format.
    const auto mark = [&](const char* name) { return formatted ? Mark(name, "0.00") : Float(name); };
    fields.push_back(mark("PONTOS"));
    fields.push_back(Text("PONTOC", 2));
    fields.push_back(Integer("FALTAS"));
    fields.push_back(mark("PONTREC"));
    fields.push_back(mark("PONTREC1"));
    fields.push_back(Text("PONRECC", 2));
    fields.push_back(Text("PONRECC1", 2));
    fields.push_back(Integer("FALTREC"));
    fields.push_back(Text("TIPONOTA", 1));
    fields.push_back(Integer("ID_RESULTADO"));
}

// ClassSubjectParams carries no bimester, so the rows are told apart by the BIMESTRE field.
// NOTAREGRA takes Mark's default 0.0 edit format, not the 0.00 used for AppendGrades' marks.
RemoteDataset Notas() {
    RemoteDataset d{"Cds_Notas", ProviderName("Dsp_Notas"), ClassSubjectParams(), ClassSubjectRecord(), true};
    d.fields.push_back(Req("ID_ALUNO"));
    d.fields.push_back(Text("CHAMADA", 2).required());
    d.fields.push_back(Text("BIMESTRE", 1).required());
    d.fields.push_back(Req("ID_SERIE"));
    d.fields.push_back(Req("ID_CURSO"));
    AppendGrades(d.fields, true);
    d.fields.push_back(Req("STATUS"));
    d.fields.push_back(Text("RESULTADO", 11));
    d.fields.push_back(Mark("NOTAREGRA"));
    return d;
}

// Has no ID_MATERIA and opens with ClassParams, so these absences are kept per student and
// bimester of the class, not per subject.
RemoteDataset NotaFaltas() {
    return {"Cds_NotaFaltas",
            ProviderName("Dsp_NotaFaltas"),
            ClassParams(),
            {Integer("ID").key().required(), Req("ID_EMPRESA"), Req("ID_EXERCICIO"), Req("ID_TURMA"),
             Req("ID_ALUNO"), Text("CHAMADA", 2).required(), Text("BIMESTRE", 1).required(),
             Integer("FALTAS"), Req("STATUS")},
            true};
}

// Has no key. It starts with ID_TURMA, CHAMADA, ID_ALUNO, NOME and BIMESTRE, then the unformatted
// grades and RESULTADO.
RemoteDataset DigitacaoNotas() {
    RemoteDataset d{"Cds_DigitacaoNotas",
                    ProviderName("Dsp_DigitacaoNotas"),
                    ClassSubjectParams(),
                    {Req("ID_TURMA"), Text("CHAMADA", 2).required(), Req("ID_ALUNO"),
                     Text("NOME", 100).required(), Text("BIMESTRE", 1).required()},
                    false};
    AppendGrades(d.fields, false);
    d.fields.push_back(Text("RESULTADO", 11));
    return d;
}

RemoteDataset Entregue() {
    RemoteDataset d{"Cds_Entregue", ProviderName("Dsp_Entregue"), ClassSubjectParams(), ClassSubjectRecord(),
                    true};
    // The runs are grouped, unlike MateriaProfessor's interleaved pairs: BIMESTRE1 to 4, all
    // required, then TRAVADO1 to 4, none required.
    AppendNumbered(d.fields, "BIMESTRE", 1, 4, [](std::string n) { return Req(n); });
    AppendNumbered(d.fields, "TRAVADO", 1, 4, [](std::string n) { return Integer(n); });
    d.fields.push_back(Req("STATUS"));
    return d;
}

RemoteDataset EntregueProfessor() {
    RemoteDataset d{
        "Cds_EntregueProfessor",
        ProviderName("Dsp_EntregueProfessor"),
        {TextParam("pANO"), IntParam("pIDEMPRESA"), IntParam("pIDEXERCICIO"), IntParam("pIDPROFESSOR")},
        {Text("SALA", 5).required(), Req("QUANTBIM"), Text("MATERIA", 50).required()},
        false};
    // Four fields per bimester in turn: BIMESTRE n and TRAVADO n, both bound to kDeliveryFlagText,
    // then DATAFIN_nB and DATATRAVADO n.
    for (int n = 1; n <= 4; ++n) {
        const std::string b = std::to_string(n);
        d.fields.push_back(Integer("BIMESTRE" + b).textBy(kDeliveryFlagText));
        d.fields.push_back(Integer("TRAVADO" + b).textBy(kDeliveryFlagText));
        d.fields.push_back(Timestamp("DATAFIN_" + b + "B"));
        d.fields.push_back(Timestamp("DATATRAVADO" + b));
    }
    return d;
}

RemoteDataset ConsultaHorario() {
    // Takes two shift parameters, pTURNO and pTURNO1. ID is a required integer here but carries no
    // key mark.
    return {"Cds_ConsultaHorario",
            ProviderName("Dsp_ConsultaHorario"),
            {TextParam("pTURNO"), TextParam("pTURNO1"), IntParam("pIDEMPRESA"), IntParam("pIDEXERCICIO"),
             IntParam("pIDPROFESSOR")},
            {Req("ID"), Req("ID_EMPRESA"), Req("ID_EXERCICIO"), Req("ID_PROFESSOR"), Req("ID_TURMA"),
             Req("ID_MATERIA"), Req("HORARIO"), Text("DIASEMANA", 15).required(), Text("TURNO", 1),
             Text("SALA", 5).required(), Text("PROFESSOR", 100).required(), Text("TURNOTURMA", 50).required(),
             Text("NOMECLATURA", 5).required()},
            false};
}

// What the teacher still owes, read in one open: the timetable's lessons per weekday (TIPO "H":
// DIASEMANA, AULAS), each lesson day with stored presences (TIPO "P": lessons marked in AULAS,
// content rows of that day in CONTEUDOS), each bimester carried into the grade stub (TIPO "B":
// the distribution's LANCADO 1) and each defined evaluation of a bimester not launched with
// students without a mark (TIPO "A": AVALIACAO, NOMECLATURA, ALUNOS).
RemoteDataset Pendencias() {
    // Only TIPO, ID_TURMA and ID_MATERIA are required, because each TIPO fills just its own
    // columns.
    return {"Cds_Pendencias",
            ProviderName("Dsp_Pendencias"),
            TeacherParams(),
            {Text("TIPO", 1).required(), Req("ID_TURMA"), Req("ID_MATERIA"), Text("BIMESTRE", 1),
             Timestamp("DATAAULA"), Text("DIASEMANA", 15), Integer("AULAS"), Integer("CONTEUDOS"),
             Integer("AVALIACAO"), Text("NOMECLATURA", 4), Integer("ALUNOS")},
            false};
}

RemoteDataset MensagemProf() {
    RemoteDataset d{"Cds_MensagemProf",
                    ProviderName("Dsp_MensagemProf"),
                    MessageParams(),
                    {Integer("ID").key().required(), Req("ID_EMPRESA"), Req("ID_PROFESSOR"),
                     Text("ANO", 4).required(), Timestamp("DATA").required(), TimeOfDay("HORA").required(),
                     Memo("ASSUNTO"), Memo("RESPOSTA"), Timestamp("DATARESPOSTA"), TimeOfDay("HORARESPOSTA")},
                    true};
    // RESOLVIDO, VISTO and FECHADO are required and bound to both a text and a set event. They are
    // the only set events in this file.
    for (const char* name : {"RESOLVIDO", "VISTO", "FECHADO"})
        d.fields.push_back(Req(name).textBy(kMessageFlagText).setBy(kMessageFlagSet));
    return d;
}

// A single required TOTAL field, opened with the same MessageParams as MensagemProf.
RemoteDataset MensagemNaoVista() {
    return {
        "Cds_MensagemNaoVista", ProviderName("Dsp_MensagemNaoVista"), MessageParams(), {Req("TOTAL")}, false};
}

} // namespace

// Appends the fourteen datasets in the order listed, which is the order they take among the
// catalogue's entries.
void AppendRecordDatasets(std::vector<RemoteDataset>& out) {
    out.insert(out.end(), {PresencaData(), Presenca(), Conteudo(), NotasAvaliacao(), FaltasBimestre(),
                           Notas(), NotaFaltas(), DigitacaoNotas(), Entregue(), EntregueProfessor(),
                           ConsultaHorario(), Pendencias(), MensagemProf(), MensagemNaoVista()});
}

} // namespace cadernal::catalogue
