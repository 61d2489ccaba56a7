#include "support/MainWindowFixture.h"

#include <QMenu>
#include <QMenuBar>

namespace {

struct TKey {
    Qt::Key key;
    const char16_t* text;
};
constexpr TKey CyrillicPe{static_cast<Qt::Key>(0x41F), u"п"};
constexpr TKey CyrillicEf{static_cast<Qt::Key>(0x424), u"ф"};
constexpr TKey CyrillicEs{static_cast<Qt::Key>(0x421), u"с"};

class MenuAccessKeysTest : public MainWindowFixture {
protected:
    // Where the keyboard goes: the open menu, or else the editor.
    QWidget* KeyTarget() const
    {
        QWidget* popup = QApplication::activePopupWidget();
        return popup ? popup : window->MainMemo;
    }

    // As the keyboard sends it, through the shortcuts first (QTest::keyClick takes only ASCII).
    void Click(const TKey& key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::sendKeyEvent(QTest::Click, KeyTarget(), key.key, QString::fromUtf16(key.text), modifiers);
    }

    QString Press(const TKey& key, Qt::KeyboardModifiers modifiers)
    {
        Click(key, modifiers);
        QAction* open = window->menuBar()->activeAction();
        return open ? open->text() : QString();
    }

    QString SelectedInOpenMenu() const
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->activeAction() ? menu->activeAction()->text() : QString();
    }
};

TEST_F(MenuAccessKeysTest, ASharedAccessKeyOpensEachOfItsMenusInTurn)
{
    ShowActive();
    EXPECT_EQ(Press(CyrillicPe, Qt::AltModifier), QStringLiteral("&Правка"));
    EXPECT_EQ(Press(CyrillicPe, Qt::AltModifier), QStringLiteral("&Поиск"));
    EXPECT_EQ(Press(CyrillicPe, Qt::AltModifier), QStringLiteral("&Помощь"));
    EXPECT_EQ(Press(CyrillicPe, Qt::AltModifier), QStringLiteral("&Правка"));
    // Alt alone, as a user presses it before the letter, may close the menu: the turn goes on.
    QTest::keyClick(KeyTarget(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(Press(CyrillicPe, Qt::AltModifier), QStringLiteral("&Поиск"));
    EXPECT_EQ(SelectedInOpenMenu(), QStringLiteral("Найти...")) << "Enter runs the first item";
    EXPECT_TRUE(Text().isEmpty());
}

TEST_F(MenuAccessKeysTest, AClickStartsTheTurnAgain)
{
    ShowActive();
    Press(CyrillicPe, Qt::AltModifier);
    Press(CyrillicPe, Qt::AltModifier);
    QTest::keyClick(KeyTarget(), Qt::Key_Escape);
    QTest::mouseClick(window->MainMemo->viewport(), Qt::LeftButton);
    ASSERT_EQ(window->menuBar()->activeAction(), nullptr);
    EXPECT_EQ(Press(CyrillicPe, Qt::AltModifier), QStringLiteral("&Правка"));
}

// The menu opens with its first item selected, Создать; the key moves on from there.
TEST_F(MenuAccessKeysTest, ASharedAccessKeyInsideAMenuSelectsEachItemInTurnWithoutRunningIt)
{
    ShowActive();
    ASSERT_EQ(Press(CyrillicEf, Qt::AltModifier), QStringLiteral("&Файл"));
    Click(CyrillicEs);
    EXPECT_EQ(SelectedInOpenMenu(), QStringLiteral("&Сохранить"));
    Click(CyrillicEs);
    EXPECT_EQ(SelectedInOpenMenu(), QStringLiteral("&Создать"));
    Click(CyrillicEs);
    EXPECT_EQ(SelectedInOpenMenu(), QStringLiteral("&Сохранить"));
    EXPECT_TRUE(platform->events.isEmpty()) << "a command ran";
}

}  // namespace
