#pragma once

#include <string>

// Angle texts in four units: decimal degrees, degrees/minutes/seconds ("D/M/S"),
// radians and multiples of pi. Each conversion takes a text and returns a new text,
// or throws EConvertError for a text that is not a number and EOverflow for a value
// beyond the range of its precision (see Exceptions.h).

// The decimal separator used for reading and writing number texts; "." until set.
void SetDecimalSeparator(char separator);
char DecimalSeparator();

// Reads a number text in 80-bit extended precision.
long double TextToNumber(const std::string& text);
// Writes a value in general format with 15 significant digits.
std::string NumberToText(long double value);

std::string DegToRad(const std::string& degrees);
std::string DegToDms(const std::string& degrees);
std::string DegToPi(const std::string& degrees);
std::string RadToDeg(const std::string& radians);
std::string RadToDms(const std::string& radians);
std::string RadToPi(const std::string& radians);
std::string DmsToDeg(const std::string& dms);
std::string DmsToRad(const std::string& dms);
std::string DmsToPi(const std::string& dms);
std::string PiToDeg(const std::string& pi);
std::string PiToRad(const std::string& pi);
std::string PiToDms(const std::string& pi);
