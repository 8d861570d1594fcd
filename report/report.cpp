/*
 * Runs a Report into a Document. run fires beforePrint, then prints the title bands, one pass of
 * group headers and details per data row, and finally the summaries, all through a Pager. The
 * Pager owns the pages being built and the vertical cursor y_. It opens new pages, each with its
 * page headers, and writes the page number back into the Report so events can read pageNumber()
 * while the run goes on.
 */
#include "report.h"

#include "dataset/data_set.h"

#include <optional>

namespace cadernal::report {

// Lays bands down the pages, starting a page (with its page headers) when a band
// does not fit under what the page already holds.
class Report::Pager {
public:
    explicit Pager(Report& report) : report_(report), headers_(report.bandsOf(BandKind::PageHeader)) {
        // The first page is opened at once, so title bands land on page 1 under its page headers.
        newPage();
    }

    void print(Band& band) {
        if (band.beforePrint)
            band.beforePrint(band);
        if (!band.enabled())
            return;
        const double height = band.layoutHeight();
        // A band taller than a page still goes on a page of its own rather than nowhere.
        if (hasBody_ && (band.newPageBefore() || y_ + height > bottom()))
            newPage();
        place(band, height);
        hasBody_ = true;
    }

    std::vector<Page> pages() { return std::move(pages_); }

private:
    // On A4 with a 10 mm bottom margin the usable bottom is 297 - 10 = 287.
    double bottom() const { return report_.page_.paper.height() - report_.page_.margins.bottom(); }

    void newPage() {
        pages_.emplace_back();
        // Set before the headers are placed, so page-number labels and events in the headers see
        // the new page.
        report_.currentPage_ = int(pages_.size());
        y_ = report_.page_.margins.top();
        hasBody_ = false;
        for (Band* header : headers_) {
            if (header->beforePrint)
                header->beforePrint(*header);
            if (header->enabled())
                place(*header, header->layoutHeight());
        }
    }

    void place(const Band& band, double height) {
        // Bands start at the left margin with the cursor as their top, 10 mm down on a fresh
        // default page.
        Placement at{pages_.back().ops, QPointF(report_.page_.margins.left(), y_), report_.currentPage_};
        band.place(at);
        y_ += height;
    }

    Report& report_;
    std::vector<Band*> headers_;
    std::vector<Page> pages_;
    double y_ = 0;
    bool hasBody_ = false; // the page holds more than its page headers
};

Band& Report::addBand(BandKind kind, QString name, double heightMm) {
    bands_.push_back(std::make_unique<Band>(kind, std::move(name), heightMm));
    return *bands_.back();
}

// The first band whose name matches, ignoring case, in the order the bands were added.
Band* Report::band(const QString& name) const {
    for (const auto& band : bands_)
        if (band->name().compare(name, Qt::CaseInsensitive) == 0)
            return band.get();
    return nullptr;
}

Printable* Report::find(const QString& name) const {
    for (const auto& band : bands_)
        if (Printable* found = band->find(name))
            return found;
    return nullptr;
}

void Report::setDataSet(DataSet& dataSet) {
    dataSet_ = &dataSet;
    // Only one source of rows is kept; setting one clears the other.
    needData_ = nullptr;
}

void Report::setNeedData(std::function<bool()> needData) {
    needData_ = std::move(needData);
    dataSet_ = nullptr;
}

std::vector<Band*> Report::bandsOf(BandKind kind) const {
    std::vector<Band*> found;
    for (const auto& band : bands_)
        if (band->kind() == kind)
            found.push_back(band.get());
    return found;
}

Document Report::run() {
    if (beforePrint)
        beforePrint(*this);
    Pager pager(*this);
    for (Band* title : bandsOf(BandKind::Title))
        pager.print(*title);

    const std::vector<Band*> groups = bandsOf(BandKind::GroupHeader);
    const std::vector<Band*> details = bandsOf(BandKind::Detail);
    // Every key starts empty (no value), so the first row differs from it and prints every group
    // header.
    std::vector<std::optional<QString>> keys(groups.size());
    auto printDetail = [&] {
        // A change of an outer group starts every group inside it again.
        bool changed = false;
        for (size_t i = 0; i < groups.size(); ++i) {
            // A group with no groupKey gets an empty key, so its header prints only on the first
            // row.
            QString key = groups[i]->groupKey ? groups[i]->groupKey() : QString();
            // With keys A/x, then A/y, then B/y: the second row reprints only the inner header,
            // the third reprints both.
            changed = changed || keys[i] != key;
            keys[i] = std::move(key);
            if (changed)
                pager.print(*groups[i]);
        }
        for (Band* detail : details)
            pager.print(*detail);
    };
    if (dataSet_) {
        for (dataSet_->first(); !dataSet_->eof(); dataSet_->next())
            printDetail();
    } else if (needData_) {
        while (needData_())
            printDetail();
    }

    for (Band* summary : bandsOf(BandKind::Summary))
        pager.print(*summary);
    return Document(page_.paper, pager.pages(), title_);
}

bool Report::exportPdf(const QString& path) {
    return run().writePdf(path);
}

} // namespace cadernal::report
