/*
 * Builds the dialog a save shows when the day changed after the entry dialog showed it. The
 * constructor fills a label from WhoChanged and a read-only three-column table from
 * FillDifferences, then adds three buttons that each close the dialog with one Choice. The caller
 * runs it modally and reads that result.
 */
#include "forms/U_SaveConflict.h"

#include "model/DayDifferences.h"
#include "ui/Named.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvaro
{

TF_SaveConflict::TF_SaveConflict(const DayConflict& conflict, const TemperatureData& typed,
                                 int startHour, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SaveConflict"));
    setWindowTitle(QStringLiteral("保存冲突"));
    LbWho = new QLabel(WhoChanged(conflict) +
                           QStringLiteral("\n您录入的数据尚未保存。下表是两边不同的项目："),
                       this);
    LbWho->setObjectName(QStringLiteral("LbWho"));
    LbWho->setWordWrap(true);
    GridDifferences = new QTableWidget(0, 3, this);
    GridDifferences->setObjectName(QStringLiteral("GridDifferences"));
    GridDifferences->setHorizontalHeaderLabels(
        {QStringLiteral("项目"), QStringLiteral("已保存的"), QStringLiteral("您录入的")});
    GridDifferences->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDifferences->verticalHeader()->setVisible(false);
    GridDifferences->horizontalHeader()->setStretchLastSection(true);
    FillDifferences(conflict, typed, startHour);

    BtnKeepMine =
        NamedButton(QStringLiteral("BtnKeepMine"), QStringLiteral("保存我录入的(&K)"), this);
    BtnTakeStored =
        NamedButton(QStringLiteral("BtnTakeStored"), QStringLiteral("采用已保存的(&T)"), this);
    BtnGoBack = NamedButton(QStringLiteral("BtnGoBack"), QStringLiteral("返回(&B)"), this);
    BtnGoBack->setDefault(true); // Enter changes nothing
    connect(BtnKeepMine, &QPushButton::clicked, this, [this] { done(KeepMine); });
    connect(BtnTakeStored, &QPushButton::clicked, this, [this] { done(TakeStored); });
    // GoBack is QDialog::Rejected, so closing the window or pressing Escape gives the same result
    // as this button.
    connect(BtnGoBack, &QPushButton::clicked, this, [this] { done(GoBack); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {BtnKeepMine, BtnTakeStored, BtnGoBack})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbWho);
    layout->addWidget(GridDifferences);
    layout->addLayout(buttons);
    resize(460, 360);
}

QString TF_SaveConflict::WhoChanged(const DayConflict& conflict)
{
    const QString day = conflict.stored.Date;
    // There are three cases. A day no longer recorded was cleared. One recorded without log
    // entries says only that it changed. Otherwise the last log entry names the operator and the
    // time.
    if (!conflict.recorded)
        return QStringLiteral("%1 的数据在您打开后已被清除。").arg(day);
    if (conflict.mark.entries == 0)
        return QStringLiteral("%1 的数据在您打开后已被修改。").arg(day);
    return QStringLiteral("%1 的数据在您打开后已被 %2 于 %3 修改。")
        .arg(day, conflict.mark.last.Operator, conflict.mark.last.Date);
}

void TF_SaveConflict::FillDifferences(const DayConflict& conflict, const TemperatureData& typed,
                                      int startHour)
{
    // startHour is passed to DayDifferences unchanged. Each returned difference becomes one row of
    // item, stored value and typed value, so days that do not differ leave a table with headers
    // only.
    const std::vector<DayDifference> differences =
        DayDifferences(conflict.stored, typed, startHour);
    GridDifferences->setRowCount(int(differences.size()));
    for (int row = 0; row < int(differences.size()); ++row) {
        const DayDifference& difference = differences[size_t(row)];
        const QString texts[] = {difference.item, difference.stored, difference.typed};
        for (int column = 0; column < 3; ++column)
            GridDifferences->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    // Sized after all rows are in; the last column still stretches to the table's width.
    GridDifferences->resizeColumnsToContents();
}

} // namespace kelvaro
