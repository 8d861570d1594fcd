/*
 * Drives blocking report previews from a test. A 5 ms timer keeps firing inside each preview's own
 * modal loop, saves every newly shown preview to a numbered PDF in a temporary folder and closes
 * it with Escape. The pages are read only after `aperta` returns.
 */
#include "tests/report/preview_capture.h"

#include "report/report_preview.h"
#include "tests/report/pdf_reader.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace cadernal::test {

std::vector<QStringList> PaginasDasVisualizacoes(const std::function<void()>& aperta) {
    QTemporaryDir dir;
    std::vector<QString> pdfs;
    report::ReportPreview* ultima = nullptr;
    // Looks at the modal widget on the preview's own event loop, without any fixed wait.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<report::ReportPreview*>(QApplication::activeModalWidget());
        // `ultima` keeps a preview that is still closing from being saved twice; a null or hidden
        // modal widget is skipped until the next tick.
        if (!preview || preview == ultima || !preview->isVisible())
            return;
        ultima = preview;
        const QString pdf = dir.filePath(QStringLiteral("visualizacao%1.pdf").arg(pdfs.size() + 1));
        preview->askPdfPath = [pdf](QWidget*, const QString&) { return pdf; };
        preview->findChild<QAction*>("savePdfAction")->trigger();
        pdfs.push_back(pdf);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    vigia.start(5);
    aperta();
    vigia.stop();
    // The PDFs are read before returning, since `dir` removes its files when the function ends.
    std::vector<QStringList> paginas;
    for (const QString& pdf : pdfs)
        paginas.push_back(PdfReader(pdf).pages());
    return paginas;
}

QStringList PaginasDaVisualizacao(const std::function<void()>& aperta) {
    const std::vector<QStringList> todas = PaginasDasVisualizacoes(aperta);
    EXPECT_LE(todas.size(), 1u) << "more than one preview opened";
    return todas.empty() ? QStringList() : todas.front();
}

} // namespace cadernal::test
