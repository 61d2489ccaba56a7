#include "platform/DocumentLoader.h"
#include "platform/EncodableEntry.h"
#include "support/FileBytes.h"
#include "support/TemporaryFolderTest.h"
#include "support/Typing.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The editor's jobs, each on a plain widget of its own.

TEST(EncodableEntryFilter, TurnsTypedAndComposedCharactersOutsideTheCodePageIntoStandIns)
{
    QLineEdit field;
    new TEncodableEntryFilter(&field);
    TypeText(&field, QStringLiteral("a→Ё"));
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("漢б"));
    QCoreApplication::sendEvent(&field, &composed);
    EXPECT_EQ(field.text(), QStringLiteral("a?Ё?б"));
}

using DocumentLoaderTest = TemporaryFolderTest;

TEST_F(DocumentLoaderTest, ShowsTheWholeTextOnlyInTheEditorItIsGivenTo)
{
    const QString path = Path(QStringLiteral("пункты.txt"));
    WriteBytes(path, "\xCF\xF3\xED\xEA\xF2 1\r\n\xCF\xF3\xED\xEA\xF2 2");
    QsciScintillaBase editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, "old");
    TDocumentLoader loader;
    ASSERT_TRUE(loader.Load(path));
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), 3);
    loader.ShowIn(editor);
    const auto* text = static_cast<const char*>(editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    EXPECT_EQ(QString::fromUtf8(text), QStringLiteral("Пункт 1\r\nПункт 2"));
}

TEST_F(DocumentLoaderTest, AStoppedLoadSaysSo)
{
    const QString path = Path(QStringLiteral("a.txt"));
    WriteBytes(path, "abc");
    TDocumentLoader loader;
    int steps = 0;
    EXPECT_FALSE(loader.Load(path, [&steps](qint64 done, qint64 total) {
        EXPECT_EQ(done, 3);
        EXPECT_EQ(total, 3);
        ++steps;
        return false;
    }));
    EXPECT_EQ(steps, 1);
}

}  // namespace
