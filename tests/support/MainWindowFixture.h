#pragma once

#include "document/Document.h"
#include "document/DocumentJournal.h"
#include "platform/Application.h"
#include "platform/JournalFile.h"
#include "platform/QtPlatform.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPlatform.h"
#include "support/Typing.h"
#include "ui/MarvoltU.h"
#include "widgets/RichEdit.h"

#include <QAction>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// A fresh main window whose dialogs and message boxes answer from a script.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No recovery journal that an earlier test's window left is offered.
        QDir(RecoveryFolder()).removeRecursively();
        scope.emplace(CreatePlatform());
        scope->Keep(StartDir);
        platform = &scope->platform;
        window = std::make_unique<TMarvoltMain>(nullptr);
        Application()->SetMainForm(window.get());
    }

    void TearDown() override
    {
        Application()->SetMainForm(nullptr);
        window.reset();
        scope.reset();
    }

    virtual std::unique_ptr<TScriptedPlatform> CreatePlatform() { return std::make_unique<TScriptedPlatform>(); }

    QAction* Action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }

    // Runs a menu command; a command that fails shows its own error, so nothing may escape it.
    void Run(const char* action) { Action(action)->trigger(); }

    void ShowActive()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->MainMemo->setFocus();
    }

    // The window goes without any of its closing steps, as a kill would end it, and a new one
    // starts.
    void Crash()
    {
        // The end of the last keystroke's turn of the event loop, which a kill a moment later
        // lets pass.
        QCoreApplication::sendPostedEvents(window->MainJournal);
        Application()->SetMainForm(nullptr);
        window.reset();
        window = std::make_unique<TMarvoltMain>(nullptr);
        Application()->SetMainForm(window.get());
    }

    void Type(const QString& text) { TypeText(window->MainMemo, text); }
    QString Text() const { return window->MainMemo->text(); }
    bool Modified() const { return window->MainDocument->Modified(); }

    std::optional<TScriptedScope> scope;
    TScriptedPlatform* platform = nullptr;
    std::unique_ptr<TMarvoltMain> window;
};
