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

namespace app {

template <class T> void Forms::create(T*& instance) {
    auto object = std::make_unique<T>();
    instance = object.get();
    owned_.push_back({std::move(object), [&instance] { instance = nullptr; }});
}

Forms::Forms() {
    create(MainForm);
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

std::unique_ptr<Forms> createForms() {
    return std::make_unique<Forms>();
}

} // namespace app
