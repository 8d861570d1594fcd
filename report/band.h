#pragma once

#include "printable.h"

#include <functional>
#include <memory>
#include <vector>

namespace cadernal::report {

// When a band prints.
enum class BandKind {
    PageHeader,  // at the top of every page
    Title,       // once, at the top of the first page under the page header
    GroupHeader, // before a detail whose group key differs from the previous detail's
    Detail,      // once per row of the report's dataset, or while its need-data answers yes
    Summary,     // once, after the last detail
};

// A horizontal strip of a page holding printables, as wide as the page between its
// margins. Its height and everything on it may change while the report runs; it grows
// to hold a memo's lines.
class Band {
public:
    Band(BandKind kind, QString name, double heightMm)
        : kind_(kind), name_(std::move(name)), height_(heightMm) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return kind_; }
    const QString& name() const { return name_; }
    double height() const { return height_; }
    void setHeight(double heightMm) { height_ = heightMm; }
    // A disabled band does not print and takes no room.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Starts a new page before printing, unless the page holds nothing but its headers.
    bool newPageBefore() const { return newPageBefore_; }
    void setNewPageBefore(bool newPage) { newPageBefore_ = newPage; }

    // Adds a printable (Label, DataLabel, Memo, Shape, Picture, ...) made from the arguments.
    template <class T, class... Args> T& add(Args&&... args) {
        items_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T&>(*items_.back());
    }
    Printable* find(const QString& name) const;
    const std::vector<std::unique_ptr<Printable>>& printables() const { return items_; }

    // Runs before every printing of the band: it may disable it, resize it, fill it.
    std::function<void(Band&)> beforePrint;
    // A group header's key, read before each detail; a change prints the header.
    std::function<QString()> groupKey;

    // The height it takes with what its enabled printables hold now.
    double layoutHeight() const;
    // Adds the enabled printables' drawing.
    void place(Placement& at) const;

private:
    BandKind kind_;
    QString name_;
    double height_;
    bool enabled_ = true;
    bool newPageBefore_ = false;
    std::vector<std::unique_ptr<Printable>> items_;
};

} // namespace cadernal::report
