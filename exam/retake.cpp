/*
 * Picks the items of a graded sheet to retake, gives them a share of the exam time, and rebuilds
 * the exam set from those records alone. missedItems yields 1-based item numbers, which
 * BuildRetakeSet takes as exam-set record numbers. The rebuild reads every record, draws an order
 * from the shared generator, then refills the set within refillExamSet.
 */
#include "exam/retake.h"

#include "data/fields.h"
#include "platform/error.h"
#include "store/table.h"

#include <algorithm>
#include <cmath>

namespace palvexa {

std::vector<int> missedItems(const AnswerSheet& sheet) {
    std::vector<int> items;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const AnswerEntry& e = sheet[i];
        const bool answered =
            std::any_of(e.choice.begin(), e.choice.end(), [](bool chosen) { return chosen; });
        // An entry marked correct but with no choice set still counts as missed.
        if (!e.correct || !answered)
            items.push_back(int(i) + 1);
    }
    return items;
}

int retakeMinutes(int defaultMinutes, int missed, int total) {
    if (total <= 0 || missed <= 0 || defaultMinutes <= 0)
        return 1;
    // Rounds up in 64 bits, so the product cannot overflow: 45 minutes with 7 of 30 missed gives
    // (315 + 29) / 30 = 11.
    const std::int64_t scaled = std::int64_t(defaultMinutes) * missed;
    return int(std::max<std::int64_t>(1, (scaled + total - 1) / total));
}

void BuildRetakeSet(store::Table& examSet, const std::vector<int>& items, ExamState& state,
                    BuildProgress* progress) {
    if (items.empty())
        throw Error(NothingMissed);
    const QList<store::FieldDef> fields = data::examSetSchema().fields;

    // Read every missed record first: the set is emptied only once they are all in hand.
    std::vector<std::vector<QVariant>> records;
    records.reserve(items.size());
    std::vector<std::int32_t> candidates;
    for (int item : items) {
        examSet.setRecNo(item);
        // Checked by reading back, so a record number the set does not hold stops the build before
        // the set is changed.
        if (examSet.recNo() != item)
            throw Error(QStringLiteral("Item %1 was not found in the exam set.").arg(item));
        std::vector<QVariant> values;
        values.reserve(std::size_t(fields.size()));
        for (const store::FieldDef& f : fields)
            values.push_back(examSet.value(f.name));
        records.push_back(std::move(values));
        // These are 1-based positions in records, not item numbers, hence the - 1 when chosen is
        // used below.
        candidates.push_back(std::int32_t(records.size()));
    }

    const int count = int(records.size());
    ProgressScope scope(progress, count);
    Rng& rng = sharedRng();
    rng.seed();
    const std::vector<std::int32_t> chosen = drawChosen(candidates, count, rng);

    refillExamSet(examSet, [&] {
        for (int k = 0; k < count; ++k) {
            scope.position(k);
            const std::vector<QVariant>& values = records[std::size_t(chosen[std::size_t(k)] - 1)];
            examSet.append();
            for (int f = 0; f < fields.size(); ++f)
                examSet.setValue(fields[f].name, values[std::size_t(f)]);
            examSet.post();
        }
    });

    examSet.first();
    state.firstItemNumber = examSet.recNo();
    state.itemCount = examSet.recordCount();
}

} // namespace palvexa
