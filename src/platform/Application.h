#pragma once

#include "platform/Platform.h"

#include <QApplication>

#include <exception>
#include <memory>
#include <vector>

class Exception;

// The application object: it owns the platform services, runs the message loop
// and shows every exception that escapes an event handler.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Loads the Russian texts of Qt's standard buttons and dialogs.
    void Initialize();

    // The first window created this way becomes the main form.
    // Forms are owned by the application object and live until it ends.
    template <class Form>
    void CreateForm(Form*& reference)
    {
        reference = new Form(nullptr);
        forms_.push_back(std::unique_ptr<QWidget>(reference));
        if (!mainForm_)
            mainForm_ = reference;
    }

    // Shows the main form and runs the message loop.
    int Run();

    // The secondary windows are centred over it; nullptr before the first form.
    QWidget* MainForm() const { return mainForm_; }
    // Stands another window in as the main form, as tests do with a main window of their own.
    void SetMainForm(QWidget* form) { mainForm_ = form; }

    TPlatform& Platform() const { return *platform_; }
    void SetPlatform(std::unique_ptr<TPlatform> platform);

    // Formed from the program file's name; captions the error display.
    QString Title() const { return title_; }

    // The standard error display.
    void ShowException(const Exception& exception);
    // Shows the exception in flight: an Exception with its message, anything else as an empty box.
    void HandleException(std::exception_ptr exception);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    std::vector<std::unique_ptr<QWidget>> forms_;
    std::unique_ptr<TPlatform> platform_;
    QWidget* mainForm_ = nullptr;
    QString title_;
};

// The application object of this process.
TApplication* Application();

// "/usr/bin/marvolt" gives "Marvolt"; "C:\\Bin\\MARVOLT.EXE" gives "Marvolt".
QString ApplicationTitleFromPath(const QString& programPath);

// The message with a full stop appended when it is not empty and its last character's code is
// greater than the full stop's: after "!" or "," nothing is appended, after a letter or a digit it is.
QString ErrorDisplayText(const QString& message);
