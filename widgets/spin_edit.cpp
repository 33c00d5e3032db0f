/*
 * Turns a QSpinBox into a field where any run of up to 12 digits may be typed, even past the
 * maximum. The number is clamped only when fixup runs or readValue is called. validate passes the
 * number through as Intermediate; fixup and readValue both go through valueOf, which clamps or
 * falls back to the minimum.
 */
#include "widgets/spin_edit.h"

#include <algorithm>

namespace widgets {

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
    setSingleStep(1);
    setAccelerated(false);
}

int SpinEdit::valueOf(const QString& text) const {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // Clamping happens in 64-bit before the cast to int, so huge numbers do not wrap. Unparsable
    // text gives minimum().
    return ok ? int(std::clamp<qlonglong>(v, minimum(), maximum())) : minimum();
}

QValidator::State SpinEdit::validate(QString& input, int& pos) const {
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid)
        return state;
    // Digits past the maximum stay as typed until the field is left.
    const QString t = input.trimmed();
    // The 12-digit cap keeps every accepted string within qlonglong. For example, "900" with
    // maximum 600 is Intermediate here and becomes "600" in fixup.
    const bool digits = !t.isEmpty() && t.size() <= 12 &&
                        std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    return digits ? QValidator::Intermediate : QValidator::Invalid;
}

void SpinEdit::fixup(QString& input) const {
    input = textFromValue(valueOf(input));
}

int SpinEdit::readValue() {
    // cleanText drops any prefix and suffix; setValue makes the field show the clamped number.
    const int v = valueOf(cleanText());
    setValue(v);
    return v;
}

} // namespace widgets
