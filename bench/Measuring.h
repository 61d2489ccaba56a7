#pragma once

// What the large-document benchmark and its child built against the system's QScintilla share:
// timing until the result is on the screen, key presses, and the "name value" lines of a child.

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename Action>
double Time(Action action)
{
    const auto start = Clock::now();
    action();
    return Seconds(start);
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline void Report(const char* name, double value)
{
    std::printf("%s %.9g\n", name, value);
    std::fflush(stdout);
}

// Notes every paint of a widget, so a measurement can run until the result is on the screen.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }

    // Runs the action, then the event loop until the widget has painted.
    double Time(const std::function<void()>& action)
    {
        painted_ = false;
        const auto start = Clock::now();
        action();
        const auto deadline = start + std::chrono::minutes(5);
        while (!painted_ && Clock::now() < deadline)
            QCoreApplication::processEvents();
        if (!painted_) {
            std::fprintf(stderr, "no paint within five minutes\n");
            std::exit(1);
        }
        return Seconds(start);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    bool painted_ = false;
};

inline void ShowAndSettle(QWidget* window, PaintWatch& watch)
{
    watch.Time([&] {
        window->resize(1024, 768);
        window->show();
    });
    // Lets fonts and the window system finish their first work before memory is read.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

inline void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

// Keystrokes of digits at the caret, each timed until it is painted.
inline std::vector<double> TypeDigits(QWidget* editor, PaintWatch& watch, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const QString digit(QChar(u'0' + i % 10));
        times.push_back(watch.Time([&] { PressKey(editor, Qt::Key_0 + i % 10, Qt::NoModifier, digit); }));
    }
    return times;
}
