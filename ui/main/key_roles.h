#pragma once

class QKeyEvent;

// What a key press means to the main window beyond the text it carries.

// A printable character typed with Alt held and Ctrl not: an access key (Alt+W opens the Window
// menu), never typing, even where no control has that letter. Windows reports AltGr as Ctrl+Alt,
// and AltGr types (@ on a German keyboard); so does Option on macOS.
[[nodiscard]] bool IsAltTyping(const QKeyEvent& key);

// +1 for Ctrl+Tab, -1 for Ctrl+Shift+Tab, 0 for any other key. They move the focus on from any
// control, the matrix boxes too, where Tab types a tab.
[[nodiscard]] int FocusStep(const QKeyEvent& key);

// Ctrl+Y or Ctrl+Shift+Z: redo, whatever the desktop's own key for it.
[[nodiscard]] bool IsRedoKey(const QKeyEvent& key);
