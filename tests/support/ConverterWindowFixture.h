#pragma once

#include "core/AngleConversions.h"
#include "platform/Application.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPlatform.h"
#include "ui/MarvoltCalcU.h"
#include "widgets/AngleEdit.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

// The four stored angle texts at one moment.
struct Stored {
    QString degrees, dms, radians, pi;
    bool operator==(const Stored&) const = default;
};

inline void PrintTo(const Stored& s, std::ostream* out)
{
    *out << '{' << s.degrees.toStdString() << " | " << s.dms.toStdString() << " | " << s.radians.toStdString()
         << " | " << s.pi.toStdString() << '}';
}

inline Stored Current()
{
    return {AngleDegrees, AngleDms, AngleRadians, AnglePi};
}

inline void Store(const Stored& s)
{
    AngleDegrees = s.degrees;
    AngleDms = s.dms;
    AngleRadians = s.radians;
    AnglePi = s.pi;
}

// One degree, as a commit in degrees stores it.
inline const Stored Earlier{"1", "1/0/0", "0,0174532925199433", "0,00555555555555556"};

// Converter windows on the real application object, with Russian regional settings and a
// platform that records the error boxes.
class ConverterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.Keep(AngleDegrees, AngleDms, AngleRadians, AnglePi);
        SetDecimalSeparator(',');
        Store({"0", "0", "0", "0"});
    }
    void TearDown() override
    {
        for (TMarvoltCalc* window : opened)
            window->close();
    }

    TMarvoltCalc* Open()
    {
        Application()->CreateForm(MarvoltCalc);
        opened.push_back(MarvoltCalc);
        Activate(MarvoltCalc);
        return MarvoltCalc;
    }

    static void Activate(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    static QRadioButton* Unit(TMarvoltCalc* window, int unit)
    {
        return std::array{window->RadioButton1, window->RadioButton2, window->RadioButton3, window->RadioButton4}[unit];
    }

    // Clicks into the field and replaces its text by typing.
    static void TypeIntoField(TMarvoltCalc* window, const QString& text)
    {
        QTest::mouseClick(window->Angle, Qt::LeftButton);
        window->Angle->selectAll();
        QTest::keyClick(window->Angle, Qt::Key_Delete);
        QTest::keyClicks(window->Angle, text);
    }

    TScriptedScope scope;
    TScriptedPlatform* platform = &scope.platform;
    std::vector<TMarvoltCalc*> opened;
};
