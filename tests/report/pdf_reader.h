#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace cadernal::test {

// One word of a PDF as poppler reads it: its page (from 1) and its box in millimetres
// from the page's top-left corner.
struct PdfWord {
    int page;
    QString text;
    QRectF box;
};

// Reads back the PDFs a test wrote, through poppler's command-line tools.
class PdfReader {
public:
    explicit PdfReader(QString path) : path_(std::move(path)) {}

    // `pdftotext -layout`, one entry a page.
    QStringList pages() const;
    // `pdftotext -bbox`: every word with its place.
    std::vector<PdfWord> words() const;
    // The words whose text is `text`, in reading order.
    std::vector<PdfWord> find(const QString& text) const;
    // `pdffonts`: the names of the fonts used.
    QStringList fonts() const;
    // `pdfinfo`'s field (Title, Pages, ...).
    QString info(const QString& field) const;
    // `pdfimages -list`: how many images the pages hold.
    int imageCount() const;
    // `pdftoppm`: page (from 1) as a picture at `dotsPerMm`.
    QImage pageImage(int page, double dotsPerMm) const;

private:
    QString path_;
};

// Runs a tool and answers its standard output; the test fails when it does not end well.
QString RunTool(const QString& program, const QStringList& arguments);

// How many pixels inside `box` (mm) of a page picture are clearly red.
int RedPixels(const QImage& page, const QRectF& box, double dotsPerMm);

} // namespace cadernal::test
