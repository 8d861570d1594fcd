// Round trips, time and size of the printed diaries of the demo school's big class (55 call
// numbers), over loopback or behind an injected round-trip time: the attendance diary of its
// first 50 students against 120 lessons of a bimester to PDF, the diary printing screen's four
// documents (the grade stub of the same bimester with them) read together, and each written to PDF.
//
//   bench_printing [--json] [--rtt-ms N --netem PATH-OF-netem-proxy]
#include "bench/support/bench_login.h"
#include "bench/support/bench_school.h"
#include "reports/pasta_de_pdfs.h"
#include "reports/printing/diary_run.h"
#include "server/login_context.h"
#include "server/tdm.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace cadernal;

namespace {

constexpr int32_t kTurma = 7;   // the demo's big class
constexpr int32_t kMateria = 2; // its mathematics, teacher 101's
const std::string kBimestre = "2";

// 120 lessons of the 2nd bimester, five a day, for the class's first 50 call numbers.
const char* const kCentoEVinteAulas =
    "DELETE FROM presenca WHERE ID_TURMA = 7 AND ID_MATERIA = 2 AND BIMESTRE = '2';"
    "WITH RECURSIVE l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < 120) "
    "INSERT INTO presenca SELECT 5000000 + e.ID * 200 + k, 1, 1, 7, 2, e.ID_ALUNO, e.CHAMADA, '2', "
    "strftime('%Y-%m-%dT00:00:00.000', (SELECT DATAINI_2B FROM configuracao), '+' || ((k - 1) / 5) || ' "
    "days'), "
    "CASE WHEN (e.ID + k) % 13 = 0 THEN 0 ELSE 1 END, 0, 0, (k - 1) % 5 + 1, 0 "
    "FROM enturmacao e, l WHERE e.ID_TURMA = 7 AND CAST(e.CHAMADA AS INTEGER) <= 50";

int Paginas(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(10000);
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ActionReport report(argc, argv);
    const auto latency = bench::LatencyOptions::parse(argc, argv);
    bench::BenchSchool school(latency.rttMs, latency.netem);
    school.execute(kCentoEVinteAulas);
    TDM dm;
    school.pointAt(dm.CONEXAO_CLIENT);
    const LoginContext& l = bench::EntraNaEscola(dm, 101, "demo01", "ANA PAULA FERREIRA");
    const ClassContext turma{l,
                             ClassSelection{kTurma, kMateria, 4, "3ª SÉRIE", "ENSINO MÉDIO", "MATEMÁTICA"}};
    QTemporaryDir dir;
    std::fprintf(report.text(), "RTT injetado: %d ms; turma %d, matéria %d, bimestre %s\n", latency.rttMs,
                 kTurma, kMateria, kBimestre.c_str());

    const auto emPdf = [&](const DocumentoDoDiario& d, const QString& arquivo) {
        d.emite([&](report::Report& r) {
            if (!r.exportPdf(arquivo))
                throw std::runtime_error("o PDF não foi gravado");
        });
    };
    const auto figuras = [&](bench::ActionRecord& record, const QString& arquivo) {
        const int paginas = Paginas(arquivo);
        const double kb = QFileInfo(arquivo).size() / 1024.0;
        record.extra.push_back({"pages", paginas});
        record.extra.push_back({"pdf_kb", kb});
        record.extra.push_back({"kb_per_page", paginas > 0 ? kb / paginas : 0});
    };

    // The attendance diary alone: its read, the sheet, the layout and the PDF.
    for (int vez = 0; vez < 2; ++vez) { // the first run warms the fonts and the server's caches
        const QString arquivo = dir.filePath(QStringLiteral("frequencia.pdf"));
        size_t alunos = 0;
        bench::ActionRecord record = school.measure(dm.CONEXAO_CLIENT, "printing.attendance_diary_pdf", [&] {
            const auto docs = PreparaDiario(dm, turma, kBimestre, {.presenca = true}, dir.path());
            alunos = size_t(dm.Cds_DigitacaoPresenca.recordCount());
            emPdf(docs.at(0), arquivo);
        });
        record.extra = {{"students", double(alunos)},
                        {"lessons", double(dm.Cds_AgrupaPresenca.recordCount())}};
        figuras(record, arquivo);
        if (vez == 1)
            report.add(record);
    }

    // The printing screen's documents: every read together, then each to PDF.
    std::vector<DocumentoDoDiario> documentos;
    bench::ActionRecord leitura = school.measure(dm.CONEXAO_CLIENT, "printing.diary_documents_read", [&] {
        documentos = PreparaDiario(dm, turma, kBimestre,
                                   {.presenca = true, .conteudo = true, .avaliacao = true, .canhoto = true},
                                   dir.path(), kBimestre);
    });
    leitura.extra = {{"documents", double(documentos.size())}};
    report.add(leitura);
    for (const DocumentoDoDiario& d : documentos) {
        const QString arquivo = dir.filePath(NomeDoPdf({d.nome}));
        const std::string acao = d.nome == QStringLiteral("Frequência")  ? "printing.pdf_attendance_diary"
                                 : d.nome == QStringLiteral("Conteúdo")  ? "printing.pdf_contents_legend"
                                 : d.nome == QStringLiteral("Avaliação") ? "printing.pdf_evaluation_diary"
                                                                         : "printing.pdf_grade_stub";
        bench::ActionRecord record = school.measure(dm.CONEXAO_CLIENT, acao, [&] { emPdf(d, arquivo); });
        figuras(record, arquivo);
        report.add(record);
    }
    return 0;
}
