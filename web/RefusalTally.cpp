#include "web/RefusalTally.h"

#include <QDateTime>

namespace kelvaro
{

void RefusalTally::Count(const QString& address, const QString& reason, qint64 minute,
                         const Writer& write)
{
    Flush(minute, write);
    Counted& counted = counts_[address];
    counted.minute = minute;
    ++counted.count;
    if (!counted.reasons.contains(reason))
        counted.reasons << reason;
}

void RefusalTally::Flush(qint64 minute, const Writer& write)
{
    for (auto it = counts_.begin(); it != counts_.end();) {
        if (it->minute >= minute) {
            ++it;
            continue;
        }
        const QString start = QDateTime::fromSecsSinceEpoch(it->minute * 60)
                                  .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        write(it.key(), QStringLiteral("%1：%2 起1分钟内拒绝%3次（%4）")
                            .arg(it.key(), start)
                            .arg(it->count)
                            .arg(it->reasons.join(QStringLiteral("，"))));
        it = counts_.erase(it);
    }
}

} // namespace kelvaro
