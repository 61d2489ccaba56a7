#pragma once

class QString;
class QWidget;

// A secondary window: fixed dialog frame with only a close box, its designed
// size, centred over the main window (never above or left of the screen's
// corner), and shown at once.
void ShowAsDialogWindow(QWidget* window);

// Fonts are designed in pixels at 96 pixels per inch.
void SetPixelFont(QWidget* widget, const QString& family, int pixels, bool bold = false);
