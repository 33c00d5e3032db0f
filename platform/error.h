#pragma once

#include <QString>
#include <stdexcept>

namespace palvexa {

// The one error type of the program: carries the text shown to the user in the error box.
// The store and the platform layer throw it; guarded handler entry points catch it.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// A text as a message may quote it: one that is too long to read keeps its start and its end,
// with an ellipsis for what is left out in between.
inline QString shortenedForMessage(const QString& text, int maxLength = 200) {
    if (text.size() <= maxLength)
        return text;
    const int tail = maxLength / 3;
    return text.left(maxLength - tail - 1) + QChar(0x2026) + text.right(tail);
}

} // namespace palvexa
