#include "exam/builders.h"

#include "data/exam_tables.h"
#include "data/fields.h"
#include "exam/exam_journal.h"
#include "platform/error.h"
#include "store/table.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace palvexa {

namespace {

using store::FieldType;

// The bank's fields, in the order they are written into a new exam-set record, each read as an
// integer, boolean or text.
QList<store::FieldCopy> bankCopy() {
    using namespace data;
    return {
        {Q_EXAM_N, Q_EXAM_N, FieldType::Integer},
        {Q_SECT, Q_SECT, FieldType::Integer},
        {Q_TEXT, Q_TEXT, FieldType::Text},
        {Q_EXPL, Q_EXPL, FieldType::Text},
        {Q_TYPE, Q_TYPE, FieldType::Boolean},
        {Q1, Q1, FieldType::Text},
        {Q2, Q2, FieldType::Text},
        {Q3, Q3, FieldType::Text},
        {Q4, Q4, FieldType::Text},
        {Q5, Q5, FieldType::Text},
        {Q6, Q6, FieldType::Text},
        {Q_SIM, Q_SIM, FieldType::Text},
        {A1, A1, FieldType::Boolean},
        {A2, A2, FieldType::Boolean},
        {A3, A3, FieldType::Boolean},
        {A4, A4, FieldType::Boolean},
        {A5, A5, FieldType::Boolean},
        {A6, A6, FieldType::Boolean},
        {PICT1, PICT1, FieldType::Text},
        {PICT2, PICT2, FieldType::Text},
        {Q_OR_NUMBER, Q_ID, FieldType::Integer},
        {U_MEMO, U_MEMO, FieldType::Text},
    };
}

// User questions carry no exam number, simulation or exhibits; the rest as the bank's.
QList<store::FieldCopy> userCopy() {
    using namespace data;
    QList<store::FieldCopy> fields = bankCopy();
    fields.removeIf([](const store::FieldCopy& f) {
        return f.target == Q_EXAM_N || f.target == Q_SIM || f.target == PICT1 || f.target == PICT2;
    });
    return fields;
}

// Holds one read of the source table across the build, so each record read costs no lock round
// trip of its own; ends however the build ends.
class ReadScope {
public:
    explicit ReadScope(store::Table& table) : table_(table) { table_.beginRead(); }
    ~ReadScope() {
        try {
            table_.endRead();
        } catch (...) {
        }
    }

private:
    store::Table& table_;
};

enum class Source { Bank, User };

// Without a count: every candidate.
void build(Source kind, store::Table& source, store::Table& examSet, std::optional<int> wanted,
           ExamState& state, BuildProgress* progress) {
    // Bank candidates are record numbers (equal to Q_ID there); user candidates are Q_ID values,
    // which may have gaps.
    ReadScope reading(source);
    std::vector<std::int32_t> candidates;
    candidates.reserve(std::size_t(std::max(0, source.recordCount())));
    source.first();
    while (!source.eof()) {
        candidates.push_back(kind == Source::Bank ? source.recNo()
                                                  : source.readField(data::Q_ID).toInt());
        source.next();
    }
    const int n = int(candidates.size());
    const int count = wanted.value_or(n);
    if (wanted && (count < 1 || count > n))
        throw Error(QStringLiteral("The number of questions must be between 1 and %1.").arg(n));

    ProgressScope scope(progress, count);
    Rng& rng = sharedRng();
    rng.seed();
    const std::vector<std::int32_t> chosen = drawChosen(candidates, count, rng);

    // Held from before it is emptied to the end of the exam: another program gets the
    // store's error instead of writing into this exam.
    examSet.setExclusive(true);
    if (!examSet.isOpen())
        examSet.open();

    const auto fill = [&] {
        // Each record is appended, its fields set as read from the source, and posted.
        store::RecordCopy copy(source, examSet, kind == Source::Bank ? bankCopy() : userCopy());
        for (int k = 0; k < count; ++k) {
            // A miss would copy whatever record is current: a wrong item, so refuse it.
            if (!source.findKey(chosen[std::size_t(k)]))
                throw Error(QStringLiteral("Question %1 was not found in the question set.")
                                .arg(chosen[std::size_t(k)]));
            scope.position(k);
            copy.append();
        }
    };
    try {
        refillExamSet(examSet, fill);
    } catch (...) {
        // A build starts from an emptied exam set, so a failed one leaves it empty.
        try {
            examSet.emptyTable();
            dropSavedExam(examSet);
        } catch (...) {
        }
        throw;
    }

    examSet.first();
    state.firstItemNumber = examSet.recNo();
    state.itemCount = examSet.recordCount();
}

} // namespace

void refillExamSet(store::Table& examSet, const std::function<void()>& fill) {
    // Not waited for: nothing is promised to the candidate before the exam is kept, and keeping
    // it (saveExam) syncs this commit along.
    examSet.beginTransaction(false);
    try {
        examSet.emptyTable();
        dropSavedExam(examSet);
        fill();
        examSet.commit();
    } catch (...) {
        // Keep the original error; undo what can be undone.
        try {
            if (examSet.state() == store::State::Insert || examSet.state() == store::State::Edit)
                examSet.cancel();
        } catch (...) {
        }
        try {
            examSet.rollback();
        } catch (...) {
        }
        throw;
    }
}

std::vector<std::int32_t> drawChosen(const std::vector<std::int32_t>& candidates, int count,
                                     Rng& rng) {
    const std::int32_t n = std::int32_t(candidates.size());
    if (count < 0 || count > n)
        throw Error(QStringLiteral("Cannot pick %1 of %2 questions.").arg(count).arg(n));
    // A zero would match an unfilled slot and a repeated value could never be placed twice: with
    // either, drawing would never end.
    {
        std::unordered_set<std::int32_t> seen;
        seen.reserve(candidates.size());
        for (std::int32_t c : candidates)
            if (c == 0 || !seen.insert(c).second)
                throw Error(QStringLiteral("The question set holds an invalid or repeated "
                                           "question number (%1).")
                                .arg(c));
    }
    // Candidates are distinct, so "already chosen" is a flag per candidate index: the same
    // verdict as comparing with every slot of chosen, without the scan.
    std::vector<bool> taken(candidates.size(), false);
    std::vector<std::int32_t> chosen(std::size_t(count), 0);
    for (int k = 0; k < count; ++k) {
        std::int32_t r;
        do
            r = rng.below(n);
        while (taken[std::size_t(r)]);
        taken[std::size_t(r)] = true;
        chosen[std::size_t(k)] = candidates[std::size_t(r)];
    }
    return chosen;
}

void BuildShuffledSet(store::Table& bank, store::Table& examSet, ExamState& state,
                      BuildProgress* progress) {
    build(Source::Bank, bank, examSet, std::nullopt, state, progress);
}

void BuildRandomSet(store::Table& bank, store::Table& examSet, int count, ExamState& state,
                    BuildProgress* progress) {
    build(Source::Bank, bank, examSet, count, state, progress);
}

void BuildUserSet(store::Table& userSet, store::Table& examSet, ExamState& state,
                  BuildProgress* progress) {
    build(Source::User, userSet, examSet, std::nullopt, state, progress);
}

void BuildShuffledSet(data::ExamTables& tables, ExamState& state, BuildProgress* progress) {
    BuildShuffledSet(tables.dtQSet, tables.dtCurrentSet, state, progress);
}

void BuildRandomSet(data::ExamTables& tables, int count, ExamState& state,
                    BuildProgress* progress) {
    BuildRandomSet(tables.dtQSet, tables.dtCurrentSet, count, state, progress);
}

void BuildUserSet(data::ExamTables& tables, ExamState& state, BuildProgress* progress) {
    BuildUserSet(tables.dtUserSet, tables.dtCurrentSet, state, progress);
}

} // namespace palvexa
