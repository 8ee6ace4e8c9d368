#pragma once

class QWidget;

// Moves a window to the middle of the screen it is on (its owner's, or the primary screen, before
// it first shows), keeping its size.
void centreOnScreen(QWidget& window);
