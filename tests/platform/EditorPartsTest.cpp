#include "platform/Document.h"
#include "platform/RichEdit.h"
#include "support/FileBytes.h"
#include "support/TemporaryFolderTest.h"
#include "support/Typing.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using DocumentTest = TemporaryFolderTest;

TEST_F(DocumentTest, AViewShowsTheOpenedTextOnlyOnceItIsWhole)
{
    const QString path = Path(QStringLiteral("пункты.txt"));
    WriteBytes(path, "\xCF\xF3\xED\xEA\xF2 1\r\n\xCF\xF3\xED\xEA\xF2 2");
    TDocument document;
    TRichEdit view;
    view.SetDocument(document);
    view.setText(QStringLiteral("old"));
    QString shownWhileLoading;
    ASSERT_TRUE(document.Open(path, [&](qint64, qint64) {
        shownWhileLoading = view.text();
        return true;
    }));
    EXPECT_EQ(shownWhileLoading, QStringLiteral("old"));
    EXPECT_EQ(view.text(), QStringLiteral("Пункт 1\r\nПункт 2"));
    EXPECT_EQ(document.FileName(), path);
}

TEST_F(DocumentTest, TellsWhenItsFileOrItsModifiedStateChanges)
{
    TDocument document;
    TRichEdit view;
    view.SetDocument(document);
    QStringList told;
    QObject::connect(&document, &TDocument::FileNameChanged, [&](const QString& path) { told << "file " + path; });
    QObject::connect(&document, &TDocument::ModifiedChanged,
                     [&](bool modified) { told << (modified ? "modified" : "unmodified"); });
    TypeText(&view, QStringLiteral("ab"));
    view.Undo();
    document.AppendLine(QStringLiteral("09:05:07"));
    const QString path = Path(QStringLiteral("a.txt"));
    document.SaveAs(path);
    document.SaveAs(path);
    TypeText(&view, QStringLiteral("c"));
    document.New();
    EXPECT_EQ(told, (QStringList{"modified", "unmodified", "modified", "unmodified", "file " + path, "modified",
                                 "unmodified", "file "}));
}

TEST_F(DocumentTest, AStoppedOpenLeavesTheDocumentAsItWas)
{
    const QString path = Path(QStringLiteral("a.txt"));
    WriteBytes(path, "abc");
    TDocument document;
    int steps = 0;
    EXPECT_FALSE(document.Open(path, [&steps](qint64 done, qint64 total) {
        EXPECT_EQ(done, 3);
        EXPECT_EQ(total, 3);
        ++steps;
        return false;
    }));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(document.Text(), "");
    EXPECT_TRUE(document.FileName().isEmpty());
}

}  // namespace
