#pragma once

#include <QTableWidget>

#include <string>

namespace cadernal {

// The class's marks of the evaluation being entered, read-only beside the entry boxes: one row
// per student of the pass (roll number, name, mark). A confirmed mark shows in its row as soon
// as the server stored it, and the student being entered is the current row.
class MarksList : public QTableWidget {
    Q_OBJECT
public:
    explicit MarksList(QWidget* parent);

    void clearRows();
    void addRow(const std::string& chamada, const std::string& nome, const std::string& nota);
    // The mark shown for a roll number.
    void setMark(const std::string& chamada, const std::string& nota);
    QString mark(const std::string& chamada) const;
    // Makes the student's row the current one (none: no row).
    void showStudent(const std::string& chamada);

private:
    int rowOf(const std::string& chamada) const; // -1 when the list has no such row
};

} // namespace cadernal
