/*
 * Runs the event loop and shows exceptions that escape event handling in a message box, after
 * which the loop goes on. Both notify and the callback registered in the constructor end in
 * HandleException, which picks the message by the exception's type and passes it to ShowException.
 * Neither the constructor nor Run calls Initialize, so that is left to the caller.
 */
#include "platform/Application.h"

#include "core/Exceptions.h"
#include "platform/Handlers.h"
#include "platform/QtPlatform.h"
#include "platform/QtTranslations.h"
#include "platform/RegionalSettings.h"
#include "platform/SystemServices.h"

#include <QRegularExpression>
#include <QWidget>

#include <new>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      platform_(std::make_unique<TQtPlatform>()),
      title_(ApplicationTitleFromPath(applicationFilePath()))
{
    // The process ends only through the Exit command, never by the loop running out of windows.
    setQuitOnLastWindowClosed(false);
    SetHandlerErrorDisplay([this](std::exception_ptr exception) { HandleException(exception); });
}

TApplication::~TApplication()
{
    // The callback holds this object's address, so it is taken back before the object goes.
    SetHandlerErrorDisplay({});
}

void TApplication::Initialize()
{
    InstallQtTranslations(*this);
    ReadRegionalSettings();
    WatchRegionalSettings(*this);
}

bool TApplication::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        ReadRegionalSettings();
    return QApplication::event(event);
}

int TApplication::Run()
{
    if (mainForm_)
        mainForm_->show();
    return exec();
}

void TApplication::SetPlatform(std::unique_ptr<TPlatform> platform)
{
    // The former platform is destroyed here, so references got earlier from Platform() end with
    // it. The new one must not be null, as errors are shown through it.
    platform_ = std::move(platform);
}

void TApplication::ShowException(const Exception& exception)
{
    platform_->MessageBox(activeWindow(), ErrorDisplayText(QString::fromStdString(exception.Message())), title_,
                          TMessageButtons::Ok, TMessageIcon::Error);
}

void TApplication::HandleException(std::exception_ptr exception)
{
    try {
        // Rethrown only to sort it by type, so the pointer must not be null.
        std::rethrow_exception(exception);
    } catch (const Exception& error) {
        ShowException(error);
    } catch (const std::bad_alloc&) {
        ShowException(Exception("Out of memory"));
    } catch (...) {
        ShowException(Exception());
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The command that raised it stops here; the program goes on.
        HandleException(std::current_exception());
        return false;
    }
}

TApplication* Application()
{
    // The cast is unchecked: the process's application object must be a TApplication. Before it is
    // made the result is nullptr.
    return static_cast<TApplication*>(QCoreApplication::instance());
}

QString ApplicationTitleFromPath(const QString& programPath)
{
    // Without a separator the index is -1, so the whole path is taken as the name.
    QString name = programPath.mid(programPath.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))) + 1);
    // Cuts at the first dot: "tool.v1.exe" leaves "tool".
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    // Program files here are named in lower case where Windows names them
    // "Marvolt.exe", so the first letter is raised to give the same title.
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString ErrorDisplayText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
