#pragma once

#include <QString>

#include <string>
#include <string_view>

// The whole content of a document file; throws EFOpenError when it cannot be opened.
std::string ReadDocumentFile(const QString& path);

// Writes the editor's UTF-8 text as a Windows-1251 document. The old file is
// replaced only once the whole text is written, so a failure leaves it intact.
// Throws EFCreateError when the file cannot be created, EWriteError when writing fails.
void WriteDocumentFile(const QString& path, std::string_view utf8Text);

// True when the file cannot be written over, or when it cannot be found at all.
bool FileIsReadOnly(const QString& path);
