#pragma once

#include "exam/builders.h"

#include <QDialog>
#include <QElapsedTimer>

class QProgressBar;

// The small window that counts the records copied while an exam set is built. The build runs on
// the GUI thread without taking input, so the window lets the window system show and paint it a
// few times a second (a window is mapped and exposed only through the event loop).
class TProgressForm : public QDialog, public palvexa::BuildProgress {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    QProgressBar* ProgressBar1 = nullptr;

    // BuildProgress: shown before the build, position k before copying record k, closed after
    // (also when the build fails).
    void show(int max) override;
    using QDialog::show;
    void position(int k) override;
    void close() override;

private:
    void paintNow();
    QElapsedTimer sincePaint_;
};
