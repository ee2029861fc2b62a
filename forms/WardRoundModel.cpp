/*
 * Keeps one row per patient with two per-column text vectors. `stored` is read from the chart by
 * Fill, and `typed` is what the nurse has entered. Where the two differ, the cell turns blue, the
 * row counts as Touched, and DayToSave and DoubtfulTyped include the cell. Each edit rescores its
 * row through ScoreRow, which builds the day a save would store. After a save, Refill rereads the
 * chart, while Fail only marks the row and keeps the typing.
 */
#include "forms/WardRoundModel.h"

#include "chart/WarningScore.h"
#include "forms/WardRoundColumns.h"
#include "forms/WarningLook.h"
#include "model/EntryFields.h"
#include "model/EntryValues.h"
#include "model/ValueChecks.h"

#include <QBrush>
#include <QColor>

namespace kelvaro
{

namespace
{

using Kind = RoundColumn::Kind;

// The route of a slot's temperature; none without one.
std::optional<QString> SlotRoute(const TemperatureData& day, size_t slot)
{
    // Routes are tried in table order, so the first route with a non-empty value for the slot
    // names it.
    for (const TemperatureRoute& route : TemperatureRoutes()) {
        if (!(day.*route.value)[slot].isEmpty())
            return route.name;
    }
    return std::nullopt;
}

// The route of the slot's stored temperature; for a slot without one the
// route of the patient's last temperature before it (an infant measured
// rectally all along stays so), else the default one.
QString RouteOfSlot(const TemperatureDataMap& days, const QString& key, size_t slot,
                    const QString& byDefault)
{
    // upper_bound followed by a step back visits days at or before `key`, newest first, because
    // the yyyy-MM-dd keys sort by date. On the round's own day the search starts at the round's
    // slot, and on earlier days at the last slot. For example, slot 2 with no temperature checks
    // slots 2, 1 and 0, then the previous day from SlotCount-1 downward.
    for (auto day = days.upper_bound(key); day != days.begin();) {
        --day;
        const size_t last = day->first == key ? slot : size_t(SlotCount - 1);
        // `s-- > 0` runs s from `last` down to 0 without wrapping the unsigned counter.
        for (size_t s = last + 1; s-- > 0;) {
            if (const std::optional<QString> route = SlotRoute(day->second, s))
                return *route;
        }
    }
    return byDefault;
}

} // namespace

void WardRoundModel::Load(const Round& round, std::vector<RoundPatient> patients)
{
    beginResetModel();
    round_ = round;
    rows_.clear();
    for (RoundPatient& patient : patients) {
        // The row must already sit in rows_ before Fill runs, because ScoreRow finds its index
        // from the row's address. The reference is used only before the next emplace_back, which
        // may reallocate.
        RoundRow& row = rows_.emplace_back(RoundRow{std::move(patient), {}, {}, {}, {}, false, {}});
        Fill(row);
    }
    endResetModel();
}

QString WardRoundModel::DateKey() const
{
    // The same key format indexes the chart's day map.
    return round_.day.toString(QStringLiteral("yyyy-MM-dd"));
}

void WardRoundModel::Fill(RoundRow& row) const
{
    const TemperatureDataMap& days = row.patient.chart.Days();
    const auto found = days.find(DateKey());
    // A day the chart lacks becomes an empty TemperatureData, so every value text starts empty.
    const TemperatureData day = found != days.end() ? found->second : TemperatureData();
    const size_t slot = size_t(round_.slot);
    const QString route = RouteOfSlot(days, DateKey(), slot, round_.parameters.DefaultRoute);
    const auto& columns = RoundColumns();
    row.stored.assign(columns.size(), QString());
    for (size_t c = 0; c < columns.size(); ++c) {
        const RoundColumn& column = columns[c];
        QString& text = row.stored[c];
        // Bed, Name, Serial, Due and Score keep an empty stored text, because data reads them from
        // the patient or the score. The ventilator text is normalised through VentilatorText so it
        // compares with what setData writes. The blood pressure member depends on the start hour
        // and the slot.
        if (column.kind == Kind::Temperature)
            text = (day.*RouteValue(route))[slot];
        else if (column.kind == Kind::Route)
            text = route;
        else if (column.kind == Kind::Slot || column.kind == Kind::Warning)
            text = (day.*column.slotValue)[slot];
        else if (column.kind == Kind::Ventilator)
            text = VentilatorText(VentilatorInUse(day.HXJ[slot]));
        else if (column.kind == Kind::BloodPressure)
            text = day.*SlotBloodPressure(round_.startHour, round_.slot);
        else if (column.kind == Kind::Daily)
            text = day.*column.dailyValue;
    }
    // Typed starts equal to stored, so a freshly filled row is untouched. The score is taken only
    // after this, so it uses these values.
    row.typed = row.stored;
    ScoreRow(row);
    row.seen = MarkOf(days, DateKey());
    // Due times are recomputed on every fill from the round's parameters and the chart.
    row.patient.due = DueOnDay(round_.parameters, days, row.patient.patient.InHospitalDate,
                               round_.day, round_.startHour);
}

int WardRoundModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int WardRoundModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(RoundColumns().size());
}

bool WardRoundModel::Due(int row) const
{
    return DueInSlot(rows_[size_t(row)].patient.due.times, round_.startHour, round_.slot);
}

QVariant WardRoundModel::data(const QModelIndex& index, int role) const
{
    const RoundRow& row = rows_[size_t(index.row())];
    const int c = index.column();
    const Kind kind = RoundColumns()[size_t(c)].kind;
    const WardPatient& p = row.patient.patient;
    // The ventilator answers no text, only a check state. Every other value column shows its typed
    // text.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (kind) {
        case Kind::Bed:
            return p.BedNo;
        case Kind::Name:
            return p.Name;
        case Kind::Serial:
            return p.SerialNumber;
        case Kind::Due:
            return Due(index.row()) ? QStringLiteral("●") : QString();
        case Kind::Ventilator:
            return {};
        case Kind::Score:
            return ScoreData(row, role);
        default:
            return row.typed[size_t(c)];
        }
    }
    // The score's tooltip and colour are returned before the doubt checks, which never apply to
    // it.
    if (kind == Kind::Score && (role == Qt::ToolTipRole || role == Qt::BackgroundRole))
        return ScoreData(row, role);
    if (role == Qt::CheckStateRole && kind == Kind::Ventilator)
        return row.typed[size_t(c)] == VentilatorText(true) ? Qt::Checked : Qt::Unchecked;
    const std::optional<QString> doubt = Doubt(row, c);
    // A doubt's reason wins the tooltip over a failed row's status, and both win over the due
    // reason.
    if (role == Qt::ToolTipRole && doubt)
        return *doubt;
    if (role == Qt::ForegroundRole && doubt)
        return QBrush(QColor(170, 0, 0));
    if (role == Qt::ToolTipRole && row.failed)
        return row.status;
    if (role == Qt::ToolTipRole && kind == Kind::Due && Due(index.row()))
        return row.patient.due.reason;
    if (role == Qt::BackgroundRole)
        return Background(row, c);
    if (role == Qt::TextAlignmentRole && kind == Kind::Due)
        return int(Qt::AlignCenter);
    return {};
}

// A doubtful value is deep red; a row that failed is red; a due patient
// without a temperature yet is tinted; a changed cell is blue until it is stored.
QVariant WardRoundModel::Background(const RoundRow& row, int column) const
{
    if (Doubt(row, column))
        return QBrush(QColor(255, 170, 170));
    if (row.failed)
        return QBrush(QColor(255, 205, 205));
    if (row.typed[size_t(column)] != row.stored[size_t(column)])
        return QBrush(QColor(205, 225, 255));
    // The row's index is derived from its address, so `row` must be an element of rows_.
    const int index = int(&row - rows_.data());
    // The tint follows the chart as stored, not the typed text, so it stays until a save stores a
    // temperature.
    if (Due(index) && !SlotHasTemperature(row.patient.chart.Days(), round_.day, round_.slot))
        return QBrush(QColor(255, 243, 200));
    return {};
}

// The score of the row as typed: what its save would store.
void WardRoundModel::ScoreRow(RoundRow& row) const
{
    const int index = int(&row - rows_.data());
    // Every daily column counts as shown, so the score sees typed daily values too.
    const TemperatureData day = DayToSave(index, std::vector<bool>(RoundColumns().size(), true));
    row.score = WardScore(round_.parameters, day, round_.slot, round_.startHour);
}

// "5 密切观察", or the items missing; coloured by level, the points as tooltip.
QVariant WardRoundModel::ScoreData(const RoundRow& row, int role) const
{
    const EarlyWarningScore& score = row.score;
    // A ward with no scoring method gets no text, tooltip or colour in the score column.
    if (score.method == WarningMethod::None)
        return {};
    if (role == Qt::ToolTipRole)
        return WarningTip(score);
    // Only a complete score is coloured; an incomplete one shows its Brief without a background.
    if (role == Qt::BackgroundRole)
        return score.Complete() ? QVariant(QBrush(WarningColour(score.level))) : QVariant();
    return score.Brief();
}

bool WardRoundModel::Editable(const RoundRow& row, int column) const
{
    const RoundColumn& c = RoundColumns()[size_t(column)];
    // The temperature cell is governed by the option named by the route typed in the same row, so
    // changing the route can lock or unlock it.
    const QString option =
        c.kind == Kind::Temperature ? row.typed[size_t(RoundColumnOf(Kind::Route))] : c.option;
    const auto found = round_.options.find(option);
    // Only an option present in the map and set to false disables a cell. An empty or unlisted
    // option leaves it enabled.
    return option.isEmpty() || found == round_.options.end() || found->second;
}

Qt::ItemFlags WardRoundModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const RoundColumn& column = RoundColumns()[size_t(index.column())];
    // Without the edit flag, NextStop skips the cell and setData refuses writes to it.
    if (!Editable(rows_[size_t(index.row())], index.column()))
        return base;
    if (column.kind == Kind::Ventilator)
        return base | Qt::ItemIsUserCheckable;
    // The route column is editable although it is not a typed column.
    if (TypedColumn(column) || column.kind == Kind::Route)
        return base | Qt::ItemIsEditable;
    return base;
}

bool WardRoundModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const bool check = role == Qt::CheckStateRole;
    // A check write needs the checkable flag, and any other write must use EditRole. A DisplayRole
    // write, for example, returns false.
    if (!(flags(index) & (check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable)) ||
        (!check && role != Qt::EditRole))
        return false;
    QString& typed = rows_[size_t(index.row())].typed[size_t(index.column())];
    // Storing the check as VentilatorText keeps it comparable with the stored text.
    typed = check ? VentilatorText(value.toInt() == Qt::Checked) : value.toString();
    ScoreRow(rows_[size_t(index.row())]);
    // The whole row is signalled, because the score, backgrounds and the temperature's doubt can
    // all change after one edit.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QVariant WardRoundModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return RoundColumns()[size_t(section)].title;
    // Vertical headers show 1-based row numbers.
    return section + 1;
}

bool WardRoundModel::Touched(int row) const
{
    const RoundRow& r = rows_[size_t(row)];
    // Compares column by column, so any single differing cell counts as touched.
    return r.typed != r.stored;
}

bool WardRoundModel::AnyTouched() const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (Touched(row))
            return true;
    }
    return false;
}

TemperatureData WardRoundModel::DayToSave(int row, const std::vector<bool>& dailyShown) const
{
    const RoundRow& r = rows_[size_t(row)];
    const auto& columns = RoundColumns();
    const size_t routeColumn = size_t(RoundColumnOf(Kind::Route));
    std::vector<RoundValue> values;
    // When the route changed, a value with empty text goes first and clears the stored route's
    // member. The temperature is then written under the typed route, even if its text did not
    // change. For example, stored 37.2 under YB with KB typed clears YB and sets KB to 37.2.
    const bool moved = r.typed[routeColumn] != r.stored[routeColumn];
    if (moved) // the temperature goes to the other route
        values.push_back({RouteValue(r.stored[routeColumn]), nullptr, QString()});
    for (size_t c = 0; c < columns.size(); ++c) {
        const RoundColumn& column = columns[c];
        const bool changed =
            r.typed[c] != r.stored[c] || (column.kind == Kind::Temperature && moved);
        // Unchanged cells are left out, and so are daily columns whose `dailyShown` entry is
        // false.
        if (!changed || (column.kind == Kind::Daily && !dailyShown[c]))
            continue;
        if (column.kind == Kind::Temperature)
            values.push_back({RouteValue(r.typed[routeColumn]), nullptr, r.typed[c]});
        else if (column.kind == Kind::BloodPressure)
            values.push_back(
                {nullptr, SlotBloodPressure(round_.startHour, round_.slot), r.typed[c]});
        else if (column.slotValue || column.dailyValue)
            values.push_back({column.slotValue, column.dailyValue, r.typed[c]});
    }
    // RoundDay receives the collected changes together with the chart's days, the date key, the
    // start hour and the slot.
    return RoundDay(r.patient.chart.Days(), DateKey(), round_.startHour, round_.slot, values);
}

void WardRoundModel::Refill(int row, const QString& status, bool failed)
{
    RoundRow& r = rows_[size_t(row)];
    // Fill resets typed to the chart as the patient now holds it, so anything typed is lost.
    // Status and failure are set afterwards because Fill does not touch them.
    Fill(r);
    r.status = status;
    r.failed = failed;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void WardRoundModel::Fail(int row, const QString& reason)
{
    // Typed and stored stay as they were, so the row remains Touched and its changed cells stay
    // blue.
    rows_[size_t(row)].status = reason;
    rows_[size_t(row)].failed = true;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

std::optional<QString> WardRoundModel::Doubt(int row, int column) const
{
    return Doubt(rows_[size_t(row)], column);
}

std::optional<QString> WardRoundModel::Doubt(const RoundRow& row, int column) const
{
    const RoundColumn& c = RoundColumns()[size_t(column)];
    const QString& text = row.typed[size_t(column)];
    // The temperature is checked against the member of the typed route, not the stored one.
    if (c.kind == Kind::Temperature)
        return ImplausibleReason(RouteValue(row.typed[size_t(RoundColumnOf(Kind::Route))]), text);
    if (c.kind == Kind::BloodPressure)
        return ImplausibleReason(SlotBloodPressure(round_.startHour, round_.slot), text);
    if (c.kind == Kind::Slot || c.kind == Kind::Warning)
        return ImplausibleReason(c.slotValue, text);
    if (c.kind == Kind::Daily)
        return ImplausibleReason(c.dailyValue, text);
    // Bed, Name, Serial, Due, Route, Ventilator and Score are never doubtful.
    return std::nullopt;
}

// Named as the entry dialog names the item: the slot's values with the
// slot's hour, the blood pressure as 上午血压 or 下午血压.
QString WardRoundModel::ItemName(const RoundRow& row, int column) const
{
    const RoundColumn& c = RoundColumns()[size_t(column)];
    if (c.kind == Kind::BloodPressure) {
        const auto value = SlotBloodPressure(round_.startHour, round_.slot);
        // When no entry field matches the blood pressure member, the name falls through to the
        // slot naming with the column title.
        for (const DailyEditField& field : DailyEditFields()) {
            if (field.value == value)
                return field.Item();
        }
    }
    if (c.kind == Kind::Daily)
        return c.title;
    const QString item =
        c.kind == Kind::Temperature ? row.typed[size_t(RoundColumnOf(Kind::Route))] : c.title;
    return SlotItemName(round_.startHour, round_.slot, item);
}

std::vector<WardRoundModel::DoubtfulCell> WardRoundModel::DoubtfulTyped() const
{
    std::vector<DoubtfulCell> found;
    for (int r = 0; r < rowCount(); ++r) {
        const RoundRow& row = rows_[size_t(r)];
        for (int c = 0; c < columnCount(); ++c) {
            const QString& typed = row.typed[size_t(c)];
            const std::optional<QString> doubt = Doubt(row, c);
            // Cells that are unchanged or not doubtful are skipped, so the result lists rows, and
            // within them columns, left to right.
            if (typed == row.stored[size_t(c)] || !doubt)
                continue;
            const WardPatient& p = row.patient.patient;
            const ImplausibleValue value{ItemName(row, c), typed, *doubt};
            found.push_back(
                {index(r, c), QStringLiteral("%1床 %2 ").arg(p.BedNo, p.Name) + value.Line()});
        }
    }
    return found;
}

int WardRoundModel::DueCount() const
{
    int due = 0;
    for (int row = 0; row < rowCount(); ++row)
        due += Due(row) ? 1 : 0;
    return due;
}

int WardRoundModel::EnteredCount() const
{
    int entered = 0;
    for (int row = 0; row < rowCount(); ++row) {
        const RoundRow& r = rows_[size_t(row)];
        // The count reads the chart as stored, so typed but unsaved temperatures do not count.
        entered += Due(row) && SlotHasTemperature(r.patient.chart.Days(), round_.day, round_.slot);
    }
    return entered;
}

} // namespace kelvaro
