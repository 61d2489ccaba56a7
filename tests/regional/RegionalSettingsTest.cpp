#include "core/AngleConversions.h"
#include "platform/RegionalSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <QTime>

#ifdef Q_OS_WIN
#include <QSettings>

#include <windows.h>
#endif

#include <gtest/gtest.h>

namespace {

// What the system's regional settings give under the locale the test runs in, set by
// CTest for each locale: "decimal separator|long time of 9:05:07|short date of 11 April 2003".
QStringList Expected()
{
    return QString::fromUtf8(qgetenv("MARVOLT_EXPECTED_REGIONAL")).split(u'|');
}

TEST(RegionalSettings, AreTheSystemsAtStart)
{
    const QStringList expected = Expected();
    ASSERT_EQ(expected.size(), 3) << "MARVOLT_EXPECTED_REGIONAL is not set";
    EXPECT_EQ(QString(QChar::fromLatin1(DecimalSeparator())), expected[0]);
    EXPECT_EQ(FormatLongTime(QTime(9, 5, 7)), expected[1]);
    EXPECT_EQ(FormatShortDate(QDate(2003, 4, 11)), expected[2]);
}

#ifdef Q_OS_WIN
// The user changes the decimal symbol in the Control Panel, which broadcasts the change.
TEST(RegionalSettings, AreReadAgainWhenWindowsAnnouncesAChange)
{
    QSettings international(QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\International"), QSettings::NativeFormat);
    const QVariant before = international.value(QStringLiteral("sDecimal"));
    const char other = DecimalSeparator() == ',' ? '.' : ',';
    international.setValue(QStringLiteral("sDecimal"), QString(QChar::fromLatin1(other)));
    international.sync();
    static const wchar_t intl[] = L"intl";
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(intl)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const char announced = DecimalSeparator();

    if (before.isValid())
        international.setValue(QStringLiteral("sDecimal"), before);
    else
        international.remove(QStringLiteral("sDecimal"));
    international.sync();
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(intl)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(announced, other);
    EXPECT_NE(DecimalSeparator(), other);
}
#endif

}  // namespace
