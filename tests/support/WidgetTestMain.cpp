#include "platform/Application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Widget tests run on the offscreen platform with the real application object, and keep their
// recovery journals in a folder of their own, never the user's.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    application.Initialize();
    return RUN_ALL_TESTS();
}
