#include "platform/RegionalSettings.h"

#include "core/AngleConversions.h"

#include <QLocale>

void ReadRegionalSettings()
{
    const QString decimal = QLocale::system().decimalPoint();
    const bool usable = decimal.size() == 1 && decimal.front().unicode() < 0x80;
    SetDecimalSeparator(usable ? static_cast<char>(decimal.front().unicode()) : '.');
}
