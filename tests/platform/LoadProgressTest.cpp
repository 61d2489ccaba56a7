/*
 * Loads a large file into an editor's document through a progress callback, which gets the bytes
 * done and the total and whose result decides whether reading goes on. One case lets the load
 * finish; the other stops it and checks that the text, the modified flag and the undo history
 * survive.
 */
#include "document/Document.h"
#include "support/QtPrinters.h"
#include "widgets/RichEdit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LoadProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("large.txt"));
        QFile file(path);
        // Without QIODevice::Text the line ends are written as given: 7 characters + CR LF = 9
        // bytes, times 100000 lines = 900000.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Several reading pieces of "Pnt;1;2\r\n".
        for (int line = 0; line < 100000; ++line)
            file.write("Pnt;1;2\r\n");
    }

    QTemporaryDir dir;
    QString path;
    TRichEdit editor;
};

TEST_F(LoadProgressTest, ReportsEveryPieceUpToTheFileSize)
{
    std::vector<qint64> reports;
    EXPECT_TRUE(editor.Document().Open(path, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 900000);
        reports.push_back(done);
        return true;
    }));
    ASSERT_GT(reports.size(), 1u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 900000);
    EXPECT_EQ(editor.Document().Text().size(), 900000u);
    EXPECT_FALSE(editor.Document().Modified());
}

TEST_F(LoadProgressTest, StoppedLoadLeavesTheDocumentAsItWas)
{
    editor.setText(QStringLiteral("старый"));
    // Sets the unmodified state before the insert, so that undoing the insert must return to it.
    editor.Document().SetModified(false);
    editor.insertAt(QStringLiteral("x"), 0, 0);
    int reports = 0;
    // Report 1 returns true, report 2 returns false and must be the last.
    EXPECT_FALSE(editor.Document().Open(path, [&](qint64, qint64) { return ++reports < 2; }));
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(editor.text(), QStringLiteral("xстарый"));
    EXPECT_TRUE(editor.Document().Modified());
    editor.Undo();
    EXPECT_EQ(editor.text(), QStringLiteral("старый"));
    EXPECT_FALSE(editor.Document().Modified());
}

}  // namespace
