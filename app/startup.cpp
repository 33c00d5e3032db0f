#include "app/startup.h"

#include "app/about_form.h"
#include "app/main_form.h"
#include "authoring/dm.h"
#include "authoring/sampler_form.h"
#include "exam/name_form.h"
#include "exam/progress_form.h"
#include "grading/review_form.h"
#include "grading/score_form.h"
#include "settings/options_form.h"
#include "ui/exam/note_form.h"
#include "ui/exam/pict1_form.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"

#include <QEventLoop>
#include <QTimer>
#include <QWindow>

namespace app {

template <class T> void Forms::create(T*& instance) {
    auto object = std::make_unique<T>();
    instance = object.get();
    owned_.push_back({std::move(object), [&instance] { instance = nullptr; }});
}

Forms::Forms(const std::function<void()>& startWindowCreated) {
    create(MainForm);
    if (startWindowCreated)
        startWindowCreated();
    create(TestForm);
    create(ProgressForm);
    create(ScoreForm);
    create(NameForm);
    create(ReviewForm);
    create(NoteForm);
    create(OptionsForm);
    create(DM);
    create(AboutForm);
    create(SamplerForm);
    create(Pict1Form);
}

Forms::~Forms() {
    // Each pointer goes before its window: what runs while a window or the data module is torn
    // down (a table closing, a window hiding) finds the windows already gone as null, never as
    // a destroyed object.
    while (!owned_.empty()) {
        owned_.back().forget();
        owned_.pop_back();
    }
}

std::unique_ptr<Forms> createForms(const std::function<void()>& startWindowCreated) {
    return std::make_unique<Forms>(startWindowCreated);
}

namespace {

// Ends `loop` once the window it watches has been exposed, after its first paint.
class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued: the window paints while it handles this very event.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
        return false;
    }

private:
    QEventLoop& loop_;
};

} // namespace

void showPainted(QWidget* window) {
    window->show();
    QWindow* handle = window->windowHandle();
    if (!handle || handle->isExposed())
        return;
    QEventLoop loop;
    ExposeWatch watch(loop);
    handle->installEventFilter(&watch);
    // Never long: a display that shows nothing (a minimised start) must not hold up start-up.
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    handle->removeEventFilter(&watch);
}

} // namespace app
