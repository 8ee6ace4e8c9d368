/*
 * Centres a window's outer frame on the free area of its screen, or of the primary screen when it
 * has none, without resizing it.
 */
#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget& window) {
    const QScreen* display = window.screen();
    if (!display)
        display = QGuiApplication::primaryScreen();
    if (!display)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(display->availableGeometry().center());
    window.move(frame.topLeft());
}
