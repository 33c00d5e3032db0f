/*
 * Keeps an unfinished exam as keyed byte values in the exam set's state store: a source record,
 * one record per sheet item, and an exam record with mode, title, candidate, counts, time and
 * position. saveExam rewrites them all in one transaction; saveExamPosition and saveAnswer then
 * replace single keys. loadSavedExam rejects anything that fails to decode or does not fit the
 * items now in the table.
 */
#include "exam/exam_journal.h"

#include "store/table.h"

#include <QDataStream>
#include <QIODevice>

namespace palvexa {

namespace {

// Written first in the exam and source records; a load that reads another number discards the
// saved exam.
constexpr qint32 Version = 1;
const QString ExamKey = QStringLiteral("exam");
const QString SourceKey = QStringLiteral("source");

// Item index 0 is stored under "item 1", so keys follow record numbers.
QString itemKey(int index) {
    return QStringLiteral("item %1").arg(index + 1);
}

// The field order here must match the reads in loadSavedExam exactly, since QDataStream stores no
// field names.
QByteArray encodeExam(const ExamState& s, bool graded, bool counting, int currentItem) {
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds << Version << s.examMode << s.examTitle << s.candidateName << s.itemCount
       << s.firstItemNumber << s.timeLimit << s.elapsedTime << graded << counting
       << qint32(currentItem);
    return out;
}

// Choice flags a..f in bits 0..5, the mark in bit 6, the correct flag in bit 7; the section.
QByteArray encodeEntry(const AnswerEntry& e) {
    // For example, choices a and c with a mark give 0x01 | 0x04 | 0x40 = 0x45.
    quint8 bits = 0;
    for (std::size_t i = 0; i < 6; ++i)
        bits |= quint8(e.choice[i] ? 1u << i : 0u);
    bits |= quint8(e.mark ? 0x40 : 0) | quint8(e.correct ? 0x80 : 0);
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds << bits << qint32(e.section);
    return out;
}

std::optional<AnswerEntry> decodeEntry(const QByteArray& bytes) {
    QDataStream ds(bytes);
    quint8 bits = 0;
    qint32 section = 0;
    ds >> bits >> section;
    // A missing or short value reads past its end, so it counts as a damaged entry and fails the
    // whole load.
    if (ds.status() != QDataStream::Ok)
        return std::nullopt;
    AnswerEntry e;
    for (std::size_t i = 0; i < 6; ++i)
        e.choice[i] = (bits >> i) & 1u;
    e.mark = bits & 0x40;
    e.correct = bits & 0x80;
    e.section = section;
    return e;
}

} // namespace

void saveExam(store::Table& examSet, const ExamState& state, bool userExam,
              const QString& bankFilter, bool counting, const AnswerSheet& sheet) {
    const int currentItem = examSet.recNo();
    const bool graded = false;
    examSet.beginTransaction();
    try {
        // Earlier keys are cleared first, so the entries of a longer previous sheet cannot linger.
        examSet.clearState();
        QByteArray source;
        QDataStream(&source, QIODevice::WriteOnly) << Version << userExam << bankFilter;
        examSet.putState(SourceKey, source);
        for (std::size_t i = 0; i < sheet.size(); ++i)
            examSet.putState(itemKey(int(i)), encodeEntry(sheet[i]));
        examSet.putState(ExamKey, encodeExam(state, graded, counting, currentItem));
        examSet.commit();
    } catch (...) {
        // Rollback errors are swallowed so that the original exception is the one rethrown.
        try {
            examSet.rollback();
        } catch (...) {
        }
        throw;
    }
}

void saveExamPosition(store::Table& examSet, const ExamState& state, bool graded, bool counting,
                      int currentItem) {
    examSet.putState(ExamKey, encodeExam(state, graded, counting, currentItem));
}

void saveAnswer(store::Table& examSet, int index, const AnswerEntry& entry) {
    examSet.putState(itemKey(index), encodeEntry(entry));
}

std::optional<SavedExam> loadSavedExam(store::Table& examSet) {
    const QByteArray exam = examSet.stateValue(ExamKey);
    if (exam.isNull())
        return std::nullopt;
    SavedExam saved;
    QDataStream ds(exam);
    qint32 version = 0, current = 0;
    ExamState& s = saved.state;
    ds >> version >> s.examMode >> s.examTitle >> s.candidateName >> s.itemCount >>
        s.firstItemNumber >> s.timeLimit >> s.elapsedTime >> saved.graded >> saved.counting >>
        current;
    const int records = examSet.recordCount();
    // The item count must equal the table's records, so a journal from another exam set is
    // dropped; the negated comparison also rejects an elapsed time that compares false, such as
    // NaN.
    if (ds.status() != QDataStream::Ok || version != Version ||
        (s.examMode != TestingMode && s.examMode != ReviewMode) || s.itemCount != records ||
        records <= 0 || current < 1 || current > records || !(s.elapsedTime >= 0))
        return std::nullopt;
    saved.currentItem = current;
    {
        QDataStream src(examSet.stateValue(SourceKey));
        qint32 sourceVersion = 0;
        src >> sourceVersion >> saved.userExam >> saved.bankFilter;
        if (src.status() != QDataStream::Ok || sourceVersion != Version)
            return std::nullopt;
    }
    // A graded exam resumes in review whatever mode was saved.
    if (saved.graded)
        s.examMode = ReviewMode;
    saved.sheet.resize(std::size_t(records));
    for (int i = 0; i < records; ++i) {
        const auto entry = decodeEntry(examSet.stateValue(itemKey(i)));
        if (!entry)
            return std::nullopt;
        saved.sheet[std::size_t(i)] = *entry;
    }
    return saved;
}

void dropSavedExam(store::Table& examSet) {
    examSet.clearState();
}

} // namespace palvexa
