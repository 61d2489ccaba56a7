/*
 * Checks what a document tells its views and listeners, and when. Views are attached with
 * SetDocument, files are opened and saved through the document, and the signals Changed and
 * ModifiedChanged are recorded as words to compare their content and order. The progress callback
 * of Open is used both to look at the view in mid-load and to stop the load.
 */
#include "document/Document.h"
#include "platform/FileStamp.h"
#include "support/FileBytes.h"
#include "support/TemporaryFolderTest.h"
#include "support/Typing.h"
#include "widgets/RichEdit.h"

#include <QCoreApplication>

#include <utility>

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
    // The callback runs while the file is being loaded, so it captures what the view shows at that
    // moment; returning true lets the load go on.
    ASSERT_TRUE(document.Open(path, [&](qint64, qint64) {
        shownWhileLoading = view.text();
        return true;
    }));
    EXPECT_EQ(shownWhileLoading, QStringLiteral("old"));
    EXPECT_EQ(view.text(), QStringLiteral("Пункт 1\r\nПункт 2"));
    EXPECT_EQ(document.FileName(), path);
}

// The parts a change touched, as words.
QString Described(TDocumentParts parts)
{
    // The words follow the order of this table, not that of the changes, so a set of parts has one
    // spelling, such as "name+file".
    QStringList words;
    for (const auto& [part, word] : {std::pair{TDocumentPart::Text, "text"}, std::pair{TDocumentPart::FileName, "name"},
                                     std::pair{TDocumentPart::File, "file"}, std::pair{TDocumentPart::Format, "format"}})
        if (parts.testFlag(part))
            words << QString::fromLatin1(word);
    return words.join(u'+');
}

TEST_F(DocumentTest, TellsWhatChangedOnceAndItsModifiedStateLast)
{
    TDocument document;
    TRichEdit view;
    view.SetDocument(document);
    QStringList told;
    QObject::connect(&document, &TDocument::Changed, [&](TDocumentParts parts) { told << Described(parts); });
    QObject::connect(&document, &TDocument::ModifiedChanged,
                     [&](bool modified) { told << (modified ? "modified" : "unmodified"); });
    TypeText(&view, QStringLiteral("ab"));
    view.Undo();
    document.AppendLine(QStringLiteral("09:05:07"));
    const QString path = Path(QStringLiteral("a.txt"));
    document.SaveAs(path);
    // A second save to the same path tells of the file alone, as neither the name nor the modified
    // state changes.
    document.SaveAs(path);
    document.SetEncoding({TEncoding::Utf8, false});
    document.Open(path);
    document.New();
    // Typing, Undo and AppendLine give the first three entries and send no Changed. The first save
    // gives "name+file" and "unmodified", the second "file", SetEncoding "format" and "modified",
    // Open the next two and New the last.
    EXPECT_EQ(told, (QStringList{"modified", "unmodified", "modified", "name+file", "unmodified", "file", "format",
                                 "modified", "text+file+format", "unmodified", "text+name+file+format"}));
}

// A listener connected before the view, as one that a window connects first: whatever the
// order, each finds the text shown and the document's path, stamp and state those of the file.
TEST_F(DocumentTest, EveryListenerFindsTheDocumentAndItsViewsWhole)
{
    const QString path = Path(QStringLiteral("пункты.txt"));
    WriteBytes(path, "\xCF\xF3\xED\xEA\xF2 1");
    TDocument document;
    QStringList seen;
    TRichEdit* view = nullptr;
    // Reads the view through the pointer, as the listener is connected before the view exists; the
    // pointer must be set before Changed is first sent.
    const auto look = [&] {
        seen << QStringLiteral("%1|%2|%3|%4")
                    .arg(view->text(), document.FileName(), document.Modified() ? "modified" : "unmodified",
                         document.FileStamp() == FileStampOf(document.FileName()) ? "stamp" : "old stamp");
    };
    QObject::connect(&document, &TDocument::Changed, look);
    TRichEdit shown;
    view = &shown;
    view->SetDocument(document);
    // Makes the document modified, so that "unmodified" below can only come from the load. Typing
    // sends no Changed, which keeps the list at one entry.
    TypeText(view, QStringLiteral("x"));
    ASSERT_TRUE(document.Open(path));
    const QString whole = QStringLiteral("Пункт 1|%1|unmodified|stamp").arg(path);
    EXPECT_EQ(seen, QStringList{whole});
}

TEST_F(DocumentTest, AStoppedOpenLeavesTheDocumentAsItWas)
{
    const QString path = Path(QStringLiteral("a.txt"));
    WriteBytes(path, "abc");
    TDocument document;
    int steps = 0;
    EXPECT_FALSE(document.Open(path, [&steps](qint64 done, qint64 total) {
        // The three bytes arrive in one step with done equal to total, so an open can still be
        // stopped once the whole file has been read.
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
