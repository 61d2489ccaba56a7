#pragma once

#include "support/FileBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

// The buttons of the questions about another program's change.
inline const QString Reread = QStringLiteral("&Перечитать");
inline const QString KeepText = QStringLiteral("&Оставить как есть");
inline const QString RereadLosingEdits = QStringLiteral("&Перечитать и потерять правки");
inline const QString KeepEdits = QStringLiteral("&Оставить мои правки");
inline const QString Overwrite = QStringLiteral("&Перезаписать");
inline const QString KeepFile = QStringLiteral("&Не перезаписывать");

// What another program does to a file while the editor has it open: each as the tools that
// surveyors use do it, none through the editor.

// Adds bytes at the end, as a download tool adds the day's points.
inline void AppendBytes(const QString& path, std::string_view bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append)) << path.toStdString();
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// Writes a new file beside it and renames it into its place, as sed -i and most editors save.
inline void ReplaceByRename(const QString& path, std::string_view bytes)
{
    const QString fresh = QFileInfo(path).absolutePath() + QStringLiteral("/.другая-программа.tmp");
    WriteBytes(fresh, bytes);
    ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0)
        << path.toStdString();
}

inline void RemoveFile(const QString& path)
{
    ASSERT_TRUE(QFile::remove(path)) << path.toStdString();
}
