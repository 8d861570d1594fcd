#pragma once

#include "band.h"
#include "document.h"

#include <QMarginsF>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cadernal {
class DataSet;
}

namespace cadernal::report {

// The paper and its margins, in millimetres; A4 portrait unless set otherwise.
struct PageSetup {
    QSizeF paper{210, 297};
    QMarginsF margins{10, 10, 10, 10};
};

// A banded report: bands of printables laid out down A4 pages by one run, which calls
// the report's and the bands' events as it goes and answers the pages as a Document.
// Every run starts afresh (its before-print event resets the caller's counters), so a
// report can be run again for another preview or file.
class Report {
public:
    explicit Report(QString title = {}) : title_(std::move(title)) {}
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup& pageSetup() { return page_; }
    // The print-job title, also the PDF's title.
    const QString& title() const { return title_; }
    void setTitle(QString title) { title_ = std::move(title); }

    // Adds a band; bands of one kind print in the order they were added (group headers
    // outermost first).
    Band& addBand(BandKind kind, QString name, double heightMm);
    Band* band(const QString& name) const;
    // A printable of any band, by name (case-insensitive); nullptr when there is none.
    Printable* find(const QString& name) const;
    // The printable of that name and kind; a missing one is a mistake in the report's
    // design and raises std::logic_error.
    template <class T> T& item(const QString& name) const {
        if (auto* found = dynamic_cast<T*>(find(name)))
            return *found;
        throw std::logic_error("report item not found: " + name.toStdString());
    }

    // The details: one per row of the dataset, first to last ...
    void setDataSet(DataSet& dataSet);
    // ... or one each time this answers true, asked before every detail.
    void setNeedData(std::function<bool()> needData);

    // Runs before every run, before the first band.
    std::function<void(Report&)> beforePrint;

    // The page being laid out while the report runs (from 1).
    int pageNumber() const { return currentPage_; }

    // Runs the report.
    Document run();
    // Runs the report into a PDF file; false when the file cannot be written.
    bool exportPdf(const QString& path);

private:
    class Pager;
    std::vector<Band*> bandsOf(BandKind kind) const;

    PageSetup page_;
    QString title_;
    std::vector<std::unique_ptr<Band>> bands_;
    DataSet* dataSet_ = nullptr;
    std::function<bool()> needData_;
    int currentPage_ = 0;
};

} // namespace cadernal::report
