// Learn Now: the answer key of the item on screen, shown on demand until the next move. It
// records nothing; the refresh after a move takes the key away again.

#include "ui/exam/question_controls.h"
#include "ui/exam/test_form.h"

#include <QLabel>

void TTestForm::LearnButtonClick() {
    ExpText->show();
    examview::showAnswerKey(*this, true);
}
