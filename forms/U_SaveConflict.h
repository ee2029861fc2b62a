#pragma once
#include "chart/DaySave.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvaro
{

// Shown when the day being saved was changed by someone else after the entry
// dialog showed it: who changed it and when, and the items where the stored
// day and the typed one differ. The nurse keeps what she typed (saved again
// over the stored day), takes the stored values into the dialog, or goes back
// to her typing; the dialog's result says which.
class TF_SaveConflict : public QDialog
{
public:
    enum Choice { GoBack = QDialog::Rejected, KeepMine = QDialog::Accepted, TakeStored };

    TF_SaveConflict(const DayConflict& conflict, const TemperatureData& typed, int startHour,
                    QWidget* parent = nullptr);

    // "2015-03-07 的数据已被 nurse2 于 2015-03-07 08:05:09 修改。" and the like.
    static QString WhoChanged(const DayConflict& conflict);

private:
    void FillDifferences(const DayConflict& conflict, const TemperatureData& typed, int startHour);

    QLabel* LbWho = nullptr;
    QTableWidget* GridDifferences = nullptr;
    QPushButton* BtnKeepMine = nullptr;
    QPushButton* BtnTakeStored = nullptr;
    QPushButton* BtnGoBack = nullptr;
};

} // namespace kelvaro
