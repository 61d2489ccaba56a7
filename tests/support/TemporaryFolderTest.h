#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test with a fresh folder of its own for the files it writes.
class TemporaryFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};
