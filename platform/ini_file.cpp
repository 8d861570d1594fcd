/*
 * Keeps the file's lines as raw bytes, each with its own ending, so an edit touches only one
 * line's bytes. The constructor splits the file once. find walks those lines to locate a key and
 * the end of its section, and value and setValue build on that walk. setValue changes only the
 * lines in memory; nothing reaches the disk until save writes every line back through a QSaveFile.
 */
#include "platform/ini_file.h"

#include <QFile>
#include <QSaveFile>

namespace cadernal {

namespace {

// Strips any run of trailing line feeds and carriage returns, so a line ending either way compares
// as its bare text.
QByteArray WithoutEnding(const QByteArray& line) {
    QByteArray text = line;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

// The section named by a header line, or a null text when the line is no header.
QString SectionOf(const QByteArray& line) {
    const QByteArray text = WithoutEnding(line).trimmed();
    if (!text.startsWith('[') || !text.endsWith(']'))
        return {};
    return QString::fromUtf8(text.mid(1, text.size() - 2)).trimmed();
}

bool IsComment(const QByteArray& text) {
    const QByteArray t = text.trimmed();
    return t.startsWith(';') || t.startsWith('#');
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.readAll();
    qsizetype start = 0;
    while (start < content.size()) {
        // Each piece keeps its own '\n'; a last line with no ending is kept as it is, and an empty
        // file gives no lines at all.
        const qsizetype end = content.indexOf('\n', start);
        const qsizetype next = end < 0 ? content.size() : end + 1;
        lines_.append(content.mid(start, next - start));
        start = next;
    }
}

IniFile::Place IniFile::find(const QString& section, const QString& key) const {
    Place place;
    bool inSection = false;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString header = SectionOf(lines_[i]);
        if (!header.isNull()) {
            inSection = header.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                place.sectionEnd = i;
            continue;
        }
        if (!inSection)
            continue;
        const QByteArray text = WithoutEnding(lines_[i]);
        // The section's end moves to each line that holds text, so a new key goes after the last
        // entry, before trailing blanks or comments. A section with only its header ends on the
        // header.
        if (!text.trimmed().isEmpty() && !IsComment(text))
            place.sectionEnd = i;
        const qsizetype equals = text.indexOf('=');
        // Only the first matching key counts when a key repeats, and a line starting with '='
        // names no key.
        if (place.line < 0 && equals > 0 && !IsComment(text) &&
            QString::fromUtf8(text.left(equals)).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            place.line = i;
    }
    return place;
}

QString IniFile::value(const QString& section, const QString& key) const {
    const Place place = find(section, key);
    if (place.line < 0)
        return {};
    const QByteArray text = WithoutEnding(lines_[place.line]);
    return QString::fromUtf8(text.mid(text.indexOf('=') + 1));
}

QByteArray IniFile::newline() const {
    return !lines_.isEmpty() && lines_.first().endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const Place place = find(section, key);
    if (place.line >= 0) {
        QByteArray& line = lines_[place.line];
        const QByteArray text = WithoutEnding(line);
        // Keeps everything up to and including '=' plus the old ending: "Port = 21\r\n" set to
        // 8080 becomes "Port =8080\r\n".
        line = text.left(text.indexOf('=') + 1) + value.toUtf8() + line.mid(text.size());
        return;
    }
    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8() + newline();
    if (place.sectionEnd >= 0) {
        QByteArray& last = lines_[place.sectionEnd];
        // A last line without an ending gets one first, so the new entry starts on a line of its
        // own.
        if (!last.endsWith('\n'))
            last += newline();
        lines_.insert(place.sectionEnd + 1, entry);
        return;
    }
    if (!lines_.isEmpty() && !lines_.last().endsWith('\n'))
        lines_.last() += newline();
    lines_.append('[' + section.toUtf8() + ']' + newline());
    lines_.append(entry);
}

bool IniFile::save() const {
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& line : lines_)
        file.write(line);
    return file.commit();
}

} // namespace cadernal
