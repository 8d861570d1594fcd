#pragma once

#include "report/document.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPrinter;
class QScrollArea;

namespace cadernal::report {

class Report;

// The print preview of a report's pages: maximised, the pages one under the other,
// zoomed to the page width (or the whole page), with commands to print, save as PDF
// and close. exec() blocks until the user closes it.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage };

    explicit ReportPreview(Document document, QWidget* parent = nullptr);

    // Runs the report and shows its pages until the user closes the preview.
    static void preview(Report& report, QWidget* parent = nullptr);

    const Document& document() const { return document_; }
    Zoom zoom() const { return zoom_; }
    void setZoom(Zoom zoom);
    // Screen dots per millimetre of paper at the current zoom.
    double dotsPerMm() const { return dotsPerMm_; }

    // Asks where to save the PDF; an empty answer gives up. A file dialog unless replaced.
    std::function<QString(QWidget* parent, const QString& suggested)> askPdfPath;
    // Writes the pages to a PDF file; a file that cannot be written is told to the user.
    bool savePdf(const QString& path);
    // Prints every page on a printer already chosen, under the report's title.
    bool printTo(QPrinter& printer) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void savePdfExecute();
    void printExecute();
    void renderPages();

    Document document_;
    QScrollArea* scroll_;
    std::vector<QLabel*> pages_; // one picture a page
    Zoom zoom_ = Zoom::PageWidth;
    double dotsPerMm_ = 0;
};

} // namespace cadernal::report
