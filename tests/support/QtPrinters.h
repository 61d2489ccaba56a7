#pragma once

#include <QFont>
#include <QString>

#include <ostream>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QFont& font, std::ostream* out)
{
    *out << font.toString().toStdString();
}
