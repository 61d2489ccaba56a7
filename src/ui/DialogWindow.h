#pragma once

class QString;
class QWidget;

// A secondary window: fixed dialog frame with only a close box, its designed
// size, centred over the window `over`, or the screen when that is nullptr
// (never above or left of the screen's corner), and shown at once.
void ShowAsDialogWindow(QWidget* window, const QWidget* over);

// Fonts are designed in pixels at 96 pixels per inch.
void SetPixelFont(QWidget* widget, const QString& family, int pixels, bool bold = false);
