#pragma once

class QString;

namespace cadernal {

// Opens a document with the desktop's default viewer; a relative path is taken
// from the working directory. Silent when the document is missing or cannot be
// opened; answers whether it was handed to a viewer.
bool OpenDocument(const QString& path);

} // namespace cadernal
