#pragma once

// The find dialog's two options, named, so that a table of cases reads as the dialog does.
constexpr bool kWholeWord = true;
constexpr bool kAnyPart = false;
constexpr bool kMatchCase = true;
constexpr bool kAnyCase = false;
