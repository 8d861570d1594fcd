/*
 * Reads a generated PDF back for report tests by running the poppler command-line tools and
 * parsing their text output: laid-out page text, word boxes, fonts, document info fields, an image
 * count and a rendered page image. RunTool records a test failure when a tool does not finish or
 * exits non-zero, and folds typographic ligatures into plain letters so that searches match. Word
 * boxes arrive in points and are converted to millimetres; RedPixels scales such a box by the same
 * dots per millimetre passed to pageImage and counts red pixels on the rendered page.
 */
#include "pdf_reader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadernal::test {

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 72 pt becomes 25.4 mm.
constexpr double kMmPerPoint = 25.4 / 72;

} // namespace

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 s; the expectations below only record failures, and the function still
    // returns whatever output it got.
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished) << program.toStdString() << " did not finish";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    // Ligatures read back as the letters they join.
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    const std::pair<char16_t, const char*> ligatures[] = {
        {u'\uFB00', "ff"}, {u'\uFB01', "fi"}, {u'\uFB02', "fl"}, {u'\uFB03', "ffi"}, {u'\uFB04', "ffl"}};
    for (const auto& [ligature, letters] : ligatures)
        text.replace(QChar(ligature), QLatin1String(letters));
    return text;
}

QStringList PdfReader::pages() const {
    QStringList pages =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path_, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

std::vector<PdfWord> PdfReader::words() const {
    const QString xml =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path_, QStringLiteral("-")});
    static const char* const kTag =
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re";
    static const QRegularExpression tag(QString::fromLatin1(kTag));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // Undoes the XML escapes in the word text; any other entity stays as written.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // Both corners scale by kMmPerPoint, so an xMin of 72 becomes 25.4 mm.
        words.push_back({page, text, QRectF(topLeft * kMmPerPoint, bottomRight * kMmPerPoint)});
    }
    return words;
}

std::vector<PdfWord> PdfReader::find(const QString& text) const {
    std::vector<PdfWord> found;
    // Each call runs pdftotext again; a word matches only on whole, exact, case-sensitive text.
    for (PdfWord& word : words())
        if (word.text == text)
            found.push_back(std::move(word));
    return found;
}

QStringList PdfReader::fonts() const {
    QStringList names;
    const QStringList lines = RunTool(QStringLiteral("pdffonts"), {path_}).split(QLatin1Char('\n'));
    for (int i = 2; i < lines.size(); ++i) // after the heading and its rule
        if (!lines[i].trimmed().isEmpty())
            names << lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return names;
}

QString PdfReader::info(const QString& field) const {
    for (const QString& line : RunTool(QStringLiteral("pdfinfo"), {path_}).split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

int PdfReader::imageCount() const {
    const QStringList lines =
        RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path_}).split(QLatin1Char('\n'));
    int count = 0;
    // pdfimages -list also prints a heading and a rule first, then one line per image.
    for (int i = 2; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            ++count;
    return count;
}

QImage PdfReader::pageImage(int page, double dotsPerMm) const {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
             QString::number(qRound(dotsPerMm * 25.4)), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), path_, prefix});
    // With -singlefile the image is named prefix.png without a page number; QImage loads it before
    // dir removes the folder on return.
    return QImage(prefix + QStringLiteral(".png"));
}

int RedPixels(const QImage& page, const QRectF& box, double dotsPerMm) {
    // toAlignedRect covers every pixel the box touches: at 4 dots/mm a box from 10 to 12 mm covers
    // pixels 40 through 47.
    const QRect pixels = QRectF(box.topLeft() * dotsPerMm, box.bottomRight() * dotsPerMm).toAlignedRect();
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // A box may reach past the image edge; those pixels are skipped.
            if (!page.valid(x, y))
                continue;
            const QColor c = page.pixelColor(x, y);
            // Counts only strongly red pixels: red above 150 with green and blue both below 100.
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++count;
        }
    return count;
}

} // namespace cadernal::test
