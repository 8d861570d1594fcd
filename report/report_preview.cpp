/*
 * Shows a Document in a dialog. The constructor builds the toolbar actions and one QLabel per page
 * inside a scroll area. renderPages turns every page into a picture through Document::pageImage,
 * at a dots-per-mm worked out from the viewport and the zoom. It runs again on show, on resize and
 * on a zoom change. Printing and saving a PDF paint the same Document straight onto the printer or
 * writer, not the screen pictures. Failures are told through Dialogs.
 */
#include "report_preview.h"

#include "report/report.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace cadernal::report {

namespace {

constexpr int kGap = 12; // screen pixels around and between pages

QString askWithFileDialog(QWidget* parent, const QString& suggested) {
    // A missing extension is added, ignoring case: "vendas" becomes "vendas.pdf", while "A.PDF"
    // stays as it is.
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar como PDF"), suggested,
                                                QStringLiteral("Arquivos PDF (*.pdf)"));
    // An empty path, from a cancelled dialog, is returned unchanged.
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    return path;
}

QAction* makeAction(QWidget* owner, QToolBar* bar, const char* name, const QString& text,
                    const QKeySequence& key) {
    auto* action = new QAction(text, owner);
    // The object name lets the action be found with findChild.
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    owner->addAction(action);
    bar->addAction(action);
    return action;
}

} // namespace

ReportPreview::ReportPreview(Document document, QWidget* parent)
    : QDialog(parent), askPdfPath(askWithFileDialog), document_(std::move(document)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Visualização - ") + document_.title());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* bar = new QToolBar(this);
    connect(makeAction(this, bar, "printAction", QStringLiteral("Imprimir"), QKeySequence::Print),
            &QAction::triggered, this, &ReportPreview::printExecute);
    connect(makeAction(this, bar, "savePdfAction", QStringLiteral("Salvar como PDF"), QKeySequence::Save),
            &QAction::triggered, this, &ReportPreview::savePdfExecute);
    bar->addSeparator();
    connect(makeAction(this, bar, "pageWidthAction", QStringLiteral("Largura da página"), {}),
            &QAction::triggered, this, [this] { setZoom(Zoom::PageWidth); });
    connect(makeAction(this, bar, "wholePageAction", QStringLiteral("Página inteira"), {}),
            &QAction::triggered, this, [this] { setZoom(Zoom::WholePage); });
    bar->addSeparator();
    connect(makeAction(this, bar, "closeAction", QStringLiteral("Fechar"), Qt::Key_Escape),
            &QAction::triggered, this, &QDialog::accept);

    // The page labels stay empty until renderPages gives them pictures once the dialog is shown.
    auto* pagesHolder = new QWidget;
    auto* pagesLayout = new QVBoxLayout(pagesHolder);
    pagesLayout->setContentsMargins(kGap, kGap, kGap, kGap);
    pagesLayout->setSpacing(kGap);
    for (int i = 0; i < document_.pageCount(); ++i) {
        auto* page = new QLabel;
        // Page object names count from 1: page1, page2 and so on.
        page->setObjectName(QStringLiteral("page%1").arg(i + 1));
        pagesLayout->addWidget(page, 0, Qt::AlignHCenter);
        pages_.push_back(page);
    }
    scroll_ = new QScrollArea;
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(pagesHolder);
    // A resizable widget stretches the holder to the viewport, so each page stays centred across
    // it.
    scroll_->setWidgetResizable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_);
}

void ReportPreview::preview(Report& report, QWidget* parent) {
    ReportPreview dialog(report.run(), parent);
    // The screen's whole room first, for window systems that do not maximise a dialog.
    dialog.setGeometry(dialog.screen()->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

void ReportPreview::setZoom(Zoom zoom) {
    zoom_ = zoom;
    renderPages();
}

void ReportPreview::renderPages() {
    const QSizeF paper = document_.paperSize();
    // A 1000x700 viewport leaves 976x676 for a page once the gap on each side is taken off.
    const QSize room = scroll_->viewport()->size() - QSize(2 * kGap, 2 * kGap);
    // The vertical scroll bar appears with the pages, so the page width leaves room for it.
    const int width =
        room.width() - (zoom_ == Zoom::PageWidth ? scroll_->verticalScrollBar()->sizeHint().width() : 0);
    // At page width with a 17-pixel scroll bar, 959 / 210 gives about 4.57. For the whole page it
    // is min(976 / 210, 676 / 297), about 2.28.
    double dots = width / paper.width();
    if (zoom_ == Zoom::WholePage)
        dots = std::min(dots, room.height() / paper.height());
    // The floor of 0.5 keeps the pictures from shrinking to nothing in a tiny viewport.
    dots = std::max(dots, 0.5);
    // The scale starts at 0 and is at least 0.5 from here on, so the first call always renders.
    // Later resizes that land on the same scale render nothing.
    if (qFuzzyCompare(dots, dotsPerMm_))
        return;
    dotsPerMm_ = dots;
    for (int i = 0; i < document_.pageCount(); ++i)
        pages_[size_t(i)]->setPixmap(QPixmap::fromImage(document_.pageImage(i, dots)));
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    renderPages();
}

void ReportPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    renderPages();
}

bool ReportPreview::savePdf(const QString& path) {
    if (document_.writePdf(path))
        return true;
    // Failure is reported to the user here, and also returned as false to the caller.
    Dialogs::instance().error(
        windowTitle(), QStringLiteral("Atenção, não foi possível gravar o arquivo PDF %1 !!!...").arg(path));
    return false;
}

void ReportPreview::savePdfExecute() {
    // The suggested name is the title plus ".pdf"; an empty answer means the user gave up.
    const QString path = askPdfPath(this, document_.title() + QStringLiteral(".pdf"));
    if (!path.isEmpty())
        savePdf(path);
}

bool ReportPreview::printTo(QPrinter& printer) const {
    printer.setDocName(document_.title());
    printer.setPageSize(QPageSize(document_.paperSize(), QPageSize::Millimeter));
    // Full-page mode puts the origin at the sheet's corner, matching the document's coordinates,
    // which start at the paper corner.
    printer.setFullPage(true);
    return document_.paintAll(printer);
}

void ReportPreview::printExecute() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog ends quietly, with no message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printTo(printer))
        Dialogs::instance().error(windowTitle(), QStringLiteral("Atenção, não foi possível imprimir !!!..."));
}

} // namespace cadernal::report
