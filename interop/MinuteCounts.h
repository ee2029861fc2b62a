#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>

namespace kelvaro
{

// Events counted per key over each minute: one report per key and minute,
// the first event's text with how often it came, so that a client repeating
// itself a thousand times a second costs one audit row a minute. What is
// counted is reported when its minute ends, and at the latest when the
// counts go.
class MinuteCounts : public QObject
{
    Q_OBJECT

public:
    using Report = std::function<void(const QString& text, qint64 count)>;
    explicit MinuteCounts(Report report, QObject* parent = nullptr);
    ~MinuteCounts() override;
    MinuteCounts(const MinuteCounts&) = delete;
    MinuteCounts& operator=(const MinuteCounts&) = delete;

    void Add(const QString& key, const QString& text);
    // Reports every count now.
    void Flush();

private:
    struct Count {
        QString text;
        qint64 count = 0;
    };

    Report report_;
    std::map<QString, Count> counts_;
    QTimer minute_;
};

// "text" alone for one event, else with the count: "text（1分钟内 N 次）".
QString CountedText(const QString& text, qint64 count);

} // namespace kelvaro
