#include "platform/SystemServices.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>

#include <cwchar>

#include <windows.h>

namespace {

// Windows broadcasts WM_SETTINGCHANGE for "intl" when the user changes the regional
// settings; Qt 6.4 passes it on to nobody.
class TRegionalSettingsFilter : public QAbstractNativeEventFilter {
public:
    explicit TRegionalSettingsFilter(QCoreApplication& application) : application_(application) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
            std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0)
            QCoreApplication::postEvent(&application_, new QEvent(QEvent::LocaleChange));
        return false;
    }

private:
    QCoreApplication& application_;
};

}  // namespace

QString ProgramFor(const QString& program)
{
    return program;
}

QString InstalledFolder()
{
    // Everything installed is in the program's own folder.
    return QCoreApplication::applicationDirPath();
}

void WatchRegionalSettings(QCoreApplication& application)
{
    application.installNativeEventFilter(new TRegionalSettingsFilter(application));
}
