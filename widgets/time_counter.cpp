/*
 * Keeps a start instant and emits tick from a coarse one-second QTimer while enabled. Elapsed time
 * is computed from the platform clock on demand, not from the ticks.
 */
#include "widgets/time_counter.h"

#include "platform/clock.h"

#include <algorithm>

#include <QTimer>

namespace widgets {

TimeCounter::TimeCounter(QObject* parent)
    : QObject(parent), timer_(new QTimer(this)), start_(platform::nowUtc()) {
    timer_->setObjectName(QStringLiteral("TimeCounterTimer"));
    timer_->setInterval(IntervalMs);
    timer_->setTimerType(Qt::CoarseTimer);
    connect(timer_, &QTimer::timeout, this, &TimeCounter::tick);
}

void TimeCounter::setEnabled(bool enabled) {
    // Returns early when the requested state matches the timer, so enabling an active counter does
    // not restart its tick phase.
    if (enabled == timer_->isActive())
        return;
    if (enabled)
        timer_->start();
    else
        timer_->stop();
}

bool TimeCounter::isEnabled() const {
    return timer_->isActive();
}

void TimeCounter::resumeAt(qint64 seconds) {
    // Negative seconds count as 0, so resumeAt(-5) acts like reset().
    start_ = platform::nowUtc().addSecs(-std::max<qint64>(0, seconds));
}

void TimeCounter::reset() {
    start_ = platform::nowUtc();
}

qint64 TimeCounter::elapsedSeconds() const {
    const qint64 ms = start_.msecsTo(platform::nowUtc());
    // Integer division drops partial seconds, so 2999 ms reads as 2. A start instant in the future
    // reads 0.
    return ms > 0 ? ms / 1000 : 0;
}

} // namespace widgets
