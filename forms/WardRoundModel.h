#pragma once
#include "chart/DaySave.h"
#include "chart/WardRound.h"
#include "db/OptionConfig.h"
#include "model/EarlyWarning.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace kelvaro
{

// The ward round's grid: one row per patient, the round slot's values as
// stored and as typed, the daily values, who is due, and how the last save
// of the row went.
class WardRoundModel : public QAbstractTableModel
{
public:
    // What the grid is a round of.
    struct Round {
        QDate day;
        int startHour = 2;
        int slot = 0;
        DueParameters parameters;
        OptionInfoMap options;
    };

    explicit WardRoundModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void Load(const Round& round, std::vector<RoundPatient> patients);
    const Round& round() const { return round_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    bool Touched(int row) const;
    bool AnyTouched() const;
    RoundPatient& Patient(int row) { return rows_[size_t(row)].patient; }
    const DayMark& Seen(int row) const { return rows_[size_t(row)].seen; }
    // The day the row's save stores: the slot's values and `dailyShown` daily values.
    TemperatureData DayToSave(int row, const std::vector<bool>& dailyShown) const;
    // The row shows its chart as held now, with `status` (failed: marked).
    void Refill(int row, const QString& status = {}, bool failed = false);
    // Marks a row that was not stored; what was typed stays.
    void Fail(int row, const QString& reason);
    // Why a cell's typed value is doubtful (the values the page cannot plot
    // or that lie outside the usual range); nothing when it is not.
    std::optional<QString> Doubt(int row, int column) const;
    // The doubtful values a save would store: the changed cells, row by row,
    // each with its line naming the patient ("3床 张三 14点 腋表：45（…）").
    struct DoubtfulCell {
        QModelIndex index;
        QString line;
    };
    std::vector<DoubtfulCell> DoubtfulTyped() const;
    // The slot's early warning score with the row's typed values.
    const EarlyWarningScore& Score(int row) const { return rows_[size_t(row)].score; }
    int DueCount() const;
    int EnteredCount() const; // of the due ones
    bool Due(int row) const;

private:
    struct RoundRow {
        RoundPatient patient;
        DayMark seen;
        std::vector<QString> stored, typed; // per column
        QString status;
        bool failed = false;
        EarlyWarningScore score;
    };
    void Fill(RoundRow& row) const;
    void ScoreRow(RoundRow& row) const;
    QVariant ScoreData(const RoundRow& row, int role) const;
    QString DateKey() const;
    QVariant Background(const RoundRow& row, int column) const;
    bool Editable(const RoundRow& row, int column) const;
    std::optional<QString> Doubt(const RoundRow& row, int column) const;
    QString ItemName(const RoundRow& row, int column) const;

    Round round_;
    std::vector<RoundRow> rows_;
};

} // namespace kelvaro
