// The exam window's note and exhibit buttons.

#include "app/data_folder.h"
#include "app/dialogs.h"
#include "ui/exam/note_form.h"
#include "ui/exam/pict1_form.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"

void TTestForm::NoteButtonClick() {
    app::guard([this] {
        // Does nothing while the note window is unset. The item line takes the exam title.
        if (NoteForm)
            NoteForm->showFor(ExamTitle);
    });
}

void TTestForm::ExhBtnAClick() {
    app::guard([this] {
        // The file name comes from the current exam-set record's PICT1 field.
        if (Pict1Form)
            Pict1Form->showExhibit(app::exhibitFile(dtCurrentSet.asText(data::PICT1)));
    });
}
