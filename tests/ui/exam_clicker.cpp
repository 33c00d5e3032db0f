// A candidate at work in a real program, for the kill test: over the program folder given,
// resumes the exam cut short (or starts All Questions), then answers, marks and moves at random
// without end. Before each action it prints "doing ITEM", after it "done ITEM BITS" (the
// item's answer sheet entry: choices a..f in bits 0..5, the mark in bit 6), once the click has
// returned.
#include "exam/answer_sheet.h"
#include "support/exam_fixture.h"
#include "ui/exam/test_form.h"
#include "ui/forms.h"
#include "widgets/shape_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>

#include "app/startup.h"

using testsupport::ExamFixture;

namespace {

int bits(const palvexa::AnswerEntry& e) {
    int b = 0;
    for (std::size_t i = 0; i < 6; ++i)
        b |= e.choice[i] ? 1 << i : 0;
    return b | (e.mark ? 0x40 : 0);
}

void say(const char* what, int item, int value = -1) {
    if (value < 0)
        std::printf("%s %d\n", what, item);
    else
        std::printf("%s %d %d\n", what, item, value);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QStandardPaths::setTestModeEnabled(true);
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    auto forms = app::createForms();
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    if (!ExamFixture::showExamWindow())
        return 3;
    if (TestForm->ResumeBtn->isVisible())
        QTest::mouseClick(TestForm->ResumeBtn, Qt::LeftButton);
    else if (!ExamFixture::startExam(testsupport::ExamKind::AllQuestions))
        return 4;
    if (TestForm->ExamMode != palvexa::TestingMode)
        return 5;
    say("ready", TestForm->dtCurrentSet.recNo());

    QRandomGenerator rng(quint32(QByteArray(argv[2]).toUInt()));
    for (;;) {
        const int item = TestForm->dtCurrentSet.recNo();
        const int action = rng.bounded(10);
        say("doing", item);
        if (action < 6)
            ExamFixture::answer(QString(QChar(u'a' + rng.bounded(2))));
        else if (action < 8)
            QTest::mouseClick(TestForm->MarkBox, Qt::LeftButton);
        else if (action == 8 && TestForm->NextButton->isEnabled())
            ExamFixture::next();
        else if (TestForm->PrevButton->isEnabled())
            QTest::mouseClick(TestForm->PrevButton, Qt::LeftButton);
        say("done", item, bits(palvexa::answerSheet()[std::size_t(item - 1)]));
    }
}
