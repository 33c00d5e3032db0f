#pragma once

#include <QSpinBox>

namespace widgets {

// A number field as the dialogs use it: the arrows step by 1 within the range; a typed number
// is taken whole, also beyond the maximum, and brought into the range when the field is left
// or read (900 in 1..600 gives 600, not 90); text that is not a number reads as the minimum.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The value the typed text stands for, brought into the range; the field shows it after.
    int readValue();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int valueOf(const QString& text) const;
};

} // namespace widgets
