#pragma once

class QPrintPreviewDialog;

namespace report {

// Makes a print preview work without a mouse and read by a screen reader: its tool buttons
// (Print among them) take the focus with Tab and are pressed by Enter or Space, Ctrl+P
// prints, and the page view, the zoom box and the page number box have names.
void reachPreviewByKeyboard(QPrintPreviewDialog& preview);

} // namespace report
