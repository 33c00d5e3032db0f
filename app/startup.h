#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace app {

// The program's windows and data module, created once in their fixed order (the start window
// first, so it is the main window) and destroyed in reverse order at the end. While it lives the
// single instances of ui/forms.h point at them.
class Forms {
public:
    // `startWindowCreated`, when given, runs as soon as the start window exists, before the
    // other windows are created.
    explicit Forms(const std::function<void()>& startWindowCreated = {});
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

private:
    template <class T> void create(T*& instance);
    // Each window with the single-instance pointer that names it.
    struct Owned {
        std::unique_ptr<QObject> object;
        std::function<void()> forget; // sets the pointer to null
    };
    std::vector<Owned> owned_;
};

std::unique_ptr<Forms> createForms(const std::function<void()>& startWindowCreated = {});

// Shows a top-level window and waits (a moment at most) until it is on the screen and painted.
// Input meanwhile stays queued for the event loop.
void showPainted(QWidget* window);

} // namespace app
