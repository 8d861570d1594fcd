/*
 * Builds the eleven remote datasets about a teacher's classes, subjects and students, and appends
 * them in one fixed order. Each dataset is a client name, a provider, a parameter list, fields and
 * a trailing flag. A dataset's fields appear in the order of its push_back calls. The small Append
 * helpers therefore decide where each run of fields lands, and reordering their calls reorders the
 * dataset. Columns read from joined tables go through Joined and JoinedText. Columns a dataset
 * stores itself are declared plainly with Integer, Text, Float or Timestamp.
 */
#include "field_builder.h"

namespace cadernal::catalogue {

namespace {

// Delivered from the class and subject tables, never written back.
Field Joined(std::string name) {
    return Integer(std::move(name)).notWritten().required();
}
Field JoinedText(std::string name, int size) {
    return Text(std::move(name), size).notWritten().required();
}

// TRAVADO n is notWritten but, unlike Bimestre's BIMESTRE n, not required. Both show their value
// through kFlagText.
Field Travado(int n) {
    return Integer("TRAVADO" + std::to_string(n)).notWritten().textBy(kFlagText);
}
Field Bimestre(int n) {
    return Joined("BIMESTRE" + std::to_string(n)).textBy(kFlagText);
}

// Interleaves per bimester instead of grouping. For example, first 1 and last 4 gives TRAVADO1,
// BIMESTRE1, TRAVADO2, BIMESTRE2 and so on through BIMESTRE4, eight fields. A range with first
// above last appends nothing.
void AppendLockAndDelivery(std::vector<CatalogueField>& fields, int first, int last) {
    for (int n = first; n <= last; ++n) {
        fields.push_back(Travado(n));
        fields.push_back(Bimestre(n));
    }
}

// Appends five fields, or six when withTeacher puts ID_PROFESSOR between MATERIA and SERIE. The P
// and A variants ask for the teacher; MateriaProfessor does not.
void AppendClassSubject(std::vector<CatalogueField>& fields, bool withTeacher) {
    fields.push_back(Joined("ID_TURMA"));
    fields.push_back(JoinedText("SALA", 5));
    fields.push_back(Joined("ID_MATERIA"));
    fields.push_back(JoinedText("MATERIA", 50));
    if (withTeacher)
        fields.push_back(Joined("ID_PROFESSOR"));
    fields.push_back(JoinedText("SERIE", 50));
}

void AppendTerms(std::vector<CatalogueField>& fields) {
    fields.push_back(Joined("QUANTBIM"));
    fields.push_back(Joined("ESCALA"));
    fields.push_back(JoinedText("CURSO", 50));
    fields.push_back(Joined("DIGFALTAGRA"));
}

void AppendClosings(std::vector<CatalogueField>& fields) {
    for (const char* name : {"FECHAMENTO_BIMESTRAL", "FECHAMENTO_SEMESTRAL", "FECHAMENTO_FINAL1",
                             "FECHAMENTO_FINAL2", "ID_SERIE", "ID_CURSO"})
        fields.push_back(Joined(name));
}

// FATORNOTA is displayed and edited as 0.0. It is the one field from this file's Append helpers
// that carries no notWritten mark.
void AppendShiftAndFactor(std::vector<CatalogueField>& fields) {
    fields.push_back(JoinedText("TURNO", 50));
    fields.push_back(Float("FATORNOTA").shown("0.0", "0.0"));
}

// A one-character text, notWritten but not required. All three MateriaProfessor variants use it,
// but A places it elsewhere.
Field Poncon() {
    return Text("PONCON", 1).notWritten();
}

// The field order is the five class-subject fields, the eight lock and delivery fields, four
// terms, PONCON, six closings, TURNO and FATORNOTA: 26 fields in all.
RemoteDataset MateriaProfessor() {
    RemoteDataset d{"Cds_MateriaProfessor", ProviderName("Dsp_MateriaProfessor"), TeacherParams(), {}, false};
    AppendClassSubject(d.fields, false);
    AppendLockAndDelivery(d.fields, 1, 4);
    AppendTerms(d.fields);
    d.fields.push_back(Poncon());
    AppendClosings(d.fields);
    AppendShiftAndFactor(d.fields);
    return d;
}

RemoteDataset MateriaProfessorP() {
    RemoteDataset d{
        "Cds_MateriaProfessorP", ProviderName("Dsp_MateriaProfessorP"), TeacherParams(), {}, false};
    AppendClassSubject(d.fields, true);
    AppendLockAndDelivery(d.fields, 1, 4);
    AppendTerms(d.fields);
    d.fields.push_back(Poncon());
    AppendClosings(d.fields);
    // Between the closings and the shift, adds for each bimester n the lesson counts
    // AULASPREVISTASn and AULASDADASn, which are notWritten but not required. It also adds
    // FECHADOn, which goes through Joined and so is required. That gives 39 fields in all.
    for (int n = 1; n <= 4; ++n) {
        const std::string b = std::to_string(n);
        d.fields.push_back(Integer("AULASPREVISTAS" + b).notWritten());
        d.fields.push_back(Integer("AULASDADAS" + b).notWritten());
        d.fields.push_back(Joined("FECHADO" + b).textBy(kFlagText));
    }
    AppendShiftAndFactor(d.fields);
    return d;
}

// Uses the same blocks as MateriaProfessorP in another order. The terms come before the locks, and
// PONCON falls between bimesters 2 and 3, so the list runs TRAVADO2, BIMESTRE2, PONCON, TRAVADO3.
RemoteDataset MateriaProfessorA() {
    RemoteDataset d{
        "Cds_MateriaProfessorA", ProviderName("Dsp_MateriaProfessorA"), TeacherParams(), {}, false};
    AppendClassSubject(d.fields, true);
    AppendTerms(d.fields);
    AppendLockAndDelivery(d.fields, 1, 2);
    d.fields.push_back(Poncon());
    AppendLockAndDelivery(d.fields, 3, 4);
    // Here FECHADO1 to FECHADO4 are notWritten integers that are not required, unlike the Joined
    // ones in MateriaProfessorP.
    AppendNumbered(d.fields, "FECHADO", 1, 4,
                   [](std::string n) { return Integer(n).notWritten().textBy(kFlagText); });
    AppendClosings(d.fields);
    AppendShiftAndFactor(d.fields);
    return d;
}

// ADAPTACAO and DESATIVADO are the only fields in this file bound to both a text event and a set
// event, and neither is marked notWritten.
RemoteDataset EnturmacaoAluno() {
    return {"Cds_EnturmacaoAluno",
            ProviderName("Dsp_EnturmacaoAluno"),
            ClassParams(),
            {Text("CHAMADA", 2).notWritten(),
             Joined("ID_ALUNOS"),
             Text("NOMEALUNO", 118).notWritten(),
             Joined("TRANSFERIDO").textBy(kFlagText),
             Joined("RECLASSIFICADO"),
             Joined("DEPENDENCIA").textBy(kFlagText),
             Text("RESULTADO", 11).notWritten(),
             Joined("ADMITIDO").textBy(kFlagText),
             Text("MOVIMENTO", 21).notWritten(),
             Integer("ADAPTACAO").required().textBy(kEditableFlagText).setBy(kEditableFlagSet),
             Integer("DESATIVADO").required().textBy(kEditableFlagText).setBy(kEditableFlagSet),
             Text("DATAMOVIMENTO", 13),
             Timestamp("DATAMATRICULA").required(),
             Text("NOMESERIE", 50).required(),
             Text("CURSO", 50).required(),
             Float("DESCONTO").shown("0.00 %"),
             Text("DIABOL", 2),
             Float("VALORSERIE").shown("R$ 0.00"),
             Float("VALORDESCONTO").shown("R$ 0.00"),
             Float("VALORARECEBER").shown("R$ 0.00"),
             Text("TIPODESCONTO", 50)},
            false};
}

// Each row names class, room and call number twice: ID_TURMA, SALA and CHAMADA, then ID_TURMA1,
// SALA1 and CHAMADA1, with DATAREM between them. Every field is required and none is marked key.
RemoteDataset Remanejamento() {
    return {"Cds_Remanejamento",
            ProviderName("Dsp_Remanejamento"),
            SchoolYearParams(),
            {Text("RESULTADO", 11).required(), Text("NOMEALUNO", 100).required(),
             Integer("ID_ALUNO").required(), Integer("ID_TURMA").required(), Text("SALA", 5).required(),
             Text("CHAMADA", 2).required(), Timestamp("DATAREM").required(), Integer("ID_TURMA1").required(),
             Text("SALA1", 5).required(), Text("CHAMADA1", 2).required()},
            false};
}

// With appends at the end, so the parameters are ClassParams followed by pIDALUNO and then
// pIDMATERIA.
RemoteDataset AlunoMateria() {
    return {"Cds_AlunoMateria",
            ProviderName("Dsp_AlunoMateria"),
            With(With(ClassParams(), IntParam("pIDALUNO")), IntParam("pIDMATERIA")),
            {Integer("ID").key().required(), Integer("ID_EMPRESA").required(),
             Integer("ID_EXERCICIO").required(), Integer("ID_TURMA").required(),
             Integer("ID_ALUNO").required(), Integer("ID_MATERIA").required(),
             Integer("GERARBOLETA").required(), Integer("STATUS").required()},
            false};
}

// The same registrations for every student of the class in one subject.
RemoteDataset AlunoMateriaTurma() {
    // The fields match AlunoMateria one for one; only the parameter list differs, being
    // ClassSubjectParams, which has no pIDALUNO.
    return {"Cds_AlunoMateriaTurma",
            ProviderName("Dsp_AlunoMateriaTurma"),
            ClassSubjectParams(),
            {Integer("ID").key().required(), Integer("ID_EMPRESA").required(),
             Integer("ID_EXERCICIO").required(), Integer("ID_TURMA").required(),
             Integer("ID_ALUNO").required(), Integer("ID_MATERIA").required(),
             Integer("GERARBOLETA").required(), Integer("STATUS").required()},
            false};
}

// ID is both key and readOnly. The two separate loops keep the runs apart: all lesson counts from
// AULASPREVISTAS1 to AULASDADAS4 come first, then PONTOS1 to PONTOC4, for 21 fields.
RemoteDataset Aulas() {
    RemoteDataset d{"Cds_Aulas",
                    ProviderName("Dsp_Aulas"),
                    ClassParams(),
                    {Integer("ID").key().required().readOnly(), Integer("ID_EMPRESA").required(),
                     Integer("ID_EXERCICIO").required(), Integer("ID_TURMA").required(),
                     Integer("ID_MATERIA").required()},
                    true};
    for (int n = 1; n <= 4; ++n) {
        d.fields.push_back(Integer("AULASPREVISTAS" + std::to_string(n)));
        d.fields.push_back(Integer("AULASDADAS" + std::to_string(n)));
    }
    for (int n = 1; n <= 4; ++n) {
        d.fields.push_back(Float("PONTOS" + std::to_string(n)));
        d.fields.push_back(Text("PONTOC" + std::to_string(n), 2));
    }
    return d;
}

// The extra text parameter pBIMESTRE is matched by the required one-character BIMESTRE field.
RemoteDataset AvaliacaoDistribuidaTurma() {
    RemoteDataset d{"Cds_AvaliacaoDistribuidaTurma",
                    ProviderName("Dsp_AvaliacaoDistribuidaTurma"),
                    With(ClassParams(), TextParam("pBIMESTRE")),
                    {Integer("ID").key().required(), Integer("ID_EMPRESA").required(),
                     Integer("ID_EXERCICIO").required(), Integer("ID_TURMA").required(),
                     Integer("ID_MATERIA").required(), Text("BIMESTRE", 1).required()},
                    true};
    AppendNumbered(d.fields, "NOMECLATURAAV", 1, 8, [](std::string n) { return Text(n, 4); });
    // Splitting AVALIACAO over two calls keeps the names in order 1 to 8, while only 1 to 6 get
    // the 0.00 display and edit formats. AVALIACAO7 and AVALIACAO8 are plain floats.
    AppendNumbered(d.fields, "AVALIACAO", 1, 6, [](std::string n) { return Float(n).shown("0.00", "0.00"); });
    AppendNumbered(d.fields, "AVALIACAO", 7, 8, [](std::string n) { return Float(n); });
    for (const char* name : {"FECHADO", "LANCADO"})
        d.fields.push_back(Integer(name).required().textBy(kDistributedFlagText));
    d.fields.push_back(Integer("STATUS").required());
    AppendNumbered(d.fields, "AVALIACAOC", 1, 8, [](std::string n) { return Text(n, 2); });
    AppendNumbered(d.fields, "SOMA", 1, 8, [](std::string n) { return Integer(n); });
    return d;
}

// Gives the two attendance groupings one shape: four joined IDs, a required notWritten DATAAULA,
// and a last field chosen by the caller. Both open with class, subject and bimester parameters.
RemoteDataset AgrupaPresenca(std::string name, ProviderName provider, Field last) {
    return {std::move(name),
            provider,
            ClassSubjectTermParams(),
            {Joined("ID_EMPRESA"), Joined("ID_EXERCICIO"), Joined("ID_TURMA"), Joined("ID_MATERIA"),
             Timestamp("DATAAULA").notWritten().required(), last},
            false};
}

} // namespace

// The order of this list is the order these datasets take among the catalogue's entries. The two
// groupings differ only in their names and last field: a joined GERMINADA, or an ID that is
// notWritten and not required.
void AppendClassDatasets(std::vector<RemoteDataset>& out) {
    out.insert(out.end(),
               {MateriaProfessor(), MateriaProfessorP(), MateriaProfessorA(), EnturmacaoAluno(),
                Remanejamento(), AlunoMateria(), AlunoMateriaTurma(), Aulas(), AvaliacaoDistribuidaTurma(),
                AgrupaPresenca("Cds_AgrupaPresenca", "Dsp_AgrupaPresenca", Joined("GERMINADA")),
                AgrupaPresenca("Cds_AgrupaPresenca1", "Dsp_AgrupaPresenca1", Integer("ID").notWritten())});
}

} // namespace cadernal::catalogue
