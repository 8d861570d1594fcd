#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace cadernal {

// An initialisation file ("[Section]" headers and "Key=Value" lines) edited in
// place: writing a key changes only that key's value, so every other key, comment,
// blank line and line ending stays byte for byte. Values are read and written as
// typed (no trimming); section and key names match without regard to case.
class IniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty.
    explicit IniFile(QString path);

    // The key's value, or an empty text when the section or the key is missing.
    QString value(const QString& section, const QString& key) const;
    // Sets the key's value, adding the key (and its section) at the end when missing.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes the file back; answers whether it was written.
    bool save() const;

private:
    // Where the key lies: its line, or -1 with the line after which it would go.
    struct Place {
        int line = -1;       // the key's line, -1 when missing
        int sectionEnd = -1; // the last line of the section, -1 when the section is missing
    };
    Place find(const QString& section, const QString& key) const;
    QByteArray newline() const;

    QString path_;            // the file
    QList<QByteArray> lines_; // the file's lines, each with its own line ending
};

} // namespace cadernal
