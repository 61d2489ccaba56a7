#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Qt 6 asks for the words of the file dialogs' type column under a context of
// their own, which Russian catalogues of Qt 6.4 lack; they come in Russian all the same.
TEST(QtTranslations, TheFileTypeWordsAreRussian)
{
    const struct {
        const char* source;
        const char* disambiguation;
        const char* russian;
    } cases[] = {
        {"Folder", "All other platforms", "Папка"},
        {"Shortcut", "All other platforms", "Ярлык"},
        {"Drive", nullptr, "Диск"},
        {"Unknown", nullptr, "Неизвестный"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", c.source, c.disambiguation),
                  QString::fromUtf8(c.russian))
            << c.source;
}

// What the open and save dialogs show for a folder in their type column.
TEST(QtTranslations, TheFileDialogsNameAFolderInRussian)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("Папка"));
}

}  // namespace
