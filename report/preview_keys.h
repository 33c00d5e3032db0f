#pragma once

class QPrintPreviewDialog;

namespace report {

// Makes a print preview work without a mouse: its tool buttons (Print among them) take the
// focus with Tab, and Ctrl+P prints.
void reachPreviewByKeyboard(QPrintPreviewDialog& preview);

} // namespace report
