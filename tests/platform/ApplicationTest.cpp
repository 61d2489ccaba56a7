/*
 * Checks how a program path becomes a title and how a message gains its closing full stop, then
 * follows exceptions out of a Qt event handler into error boxes. The two text functions run over
 * small tables. The last test queues box answers on the scripted platform, sends events to an
 * object that throws, and reads back the recorded boxes.
 */
#include "core/Exceptions.h"
#include "platform/Application.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, IsTheProgramFileNameCutAtItsFirstDot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/marvolt", "Marvolt"},
        {"C:\\Program Files\\Marvolt\\MARVOLT.EXE", "Marvolt"},
        {"/opt/x/marvolt.bin.old", "Marvolt"},
        {"relative/mArVoLt", "Marvolt"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ApplicationTitleFromPath(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
}

// The last character decides: a full stop is added when its code is above that of '.', U+002E.
// Letters qualify, while '!' (U+0021) and ',' (U+002C) lie below and stay as they are, as does the
// empty message.
TEST(ErrorDisplayText, AppendsAFullStopAfterCharactersAboveIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Cannot open file /tmp/a.txt", "Cannot open file /tmp/a.txt."},
        {"'x' is not a valid floating point value", "'x' is not a valid floating point value."},
        {"Текст", "Текст."},
        {"ends with a stop.", "ends with a stop."},
        {"ends with a comma,", "ends with a comma,"},
        {"ends with a bang!", "ends with a bang!"},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(ErrorDisplayText(QString::fromUtf8(message)), QString::fromUtf8(shown)) << message;
}

class ErrorDisplayTest : public ::testing::Test {
protected:
    TScriptedScope scope;
    // Points into scope, so it has to be declared after it.
    TScriptedPlatform* platform = &scope.platform;
};

// An object whose event handler fails as a command does.
class Failing : public QObject {
public:
    std::function<void()> fail;
    bool event(QEvent*) override
    {
        fail();
        return true;
    }
};

TEST_F(ErrorDisplayTest, EventHandlerExceptionsReachTheErrorBoxAndTheLoopGoesOn)
{
    platform->boxAnswers = {TMessageAnswer::Ok, TMessageAnswer::Ok, TMessageAnswer::Ok};
    Failing failing;
    QEvent event(QEvent::User);
    failing.fail = [] { throw EConvertError("'x' is not a valid floating point value"); };
    QCoreApplication::sendEvent(&failing, &event);
    // An int carries no message, and the text of a std::runtime_error is not shown either: both
    // end in a box with empty text.
    failing.fail = [] { throw 42; };
    QCoreApplication::sendEvent(&failing, &event);
    failing.fail = [] { throw std::runtime_error("not ours"); };
    QCoreApplication::sendEvent(&failing, &event);

    ASSERT_EQ(platform->boxes.size(), 3u);
    EXPECT_EQ(platform->boxes[0].text, QStringLiteral("'x' is not a valid floating point value."));
    EXPECT_TRUE(platform->boxes[1].text.isEmpty());
    EXPECT_TRUE(platform->boxes[2].text.isEmpty());
    for (const auto& box : platform->boxes) {
        EXPECT_EQ(box.caption, Application()->Title());
        EXPECT_TRUE(box.IsErrorBox());
    }
}

}  // namespace
